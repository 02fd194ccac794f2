# The pointer's absolute position.
quillon_add_test(link_mouse_position_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MousePositionTest.cpp
  LIBS quillon_logic)
quillon_add_test(link_address_book_sort_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AddressBookSortTest.cpp
  LIBS quillon_logic)

# The address book's rows in a real KRPCONFIG.mdb.
quillon_add_test(link_address_book_store_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AddressBookStoreTest.cpp
  LIBS quillon_logic)

# The download window's run over its listed events, against a recording view
# over a real pseudo-terminal and the simulated instrument.
quillon_add_test(link_download_run_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DownloadRunTest.cpp
  LIBS quillon_logic vxsim vxfile_fixture
  TIMEOUT 120)

# The runs that start with the unlock (the download window's summary, the
# configuration window's record reads), against recording views over a real
# pseudo-terminal and the simulated instrument.
quillon_add_test(link_unlock_runs_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/UnlockRunsTest.cpp
  LIBS quillon_logic vxsim vxfile_fixture
  TIMEOUT 120)
