# The link's window-free rules: the pointer's absolute position, the address
# book's sort and its rows in a real KRPCONFIG.mdb; the download window's run
# over its listed events and the runs that start with the unlock (the download
# window's summary, the configuration window's record reads), against
# recording views over a real pseudo-terminal and the simulated instrument.
quillon_add_test(link_logic_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MousePositionTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/AddressBookSortTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/AddressBookStoreTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DownloadRunTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/UnlockRunsTest.cpp
  LIBS quillon_logic vxsim vxfile_fixture
  TIMEOUT 120)
