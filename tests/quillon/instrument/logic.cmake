# The firmware updater's window-free rules: the image check and the state keys.
quillon_add_test(instrument_logic_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FirmwareImageTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/UpdaterStatesTest.cpp
  LIBS quillon_logic vxfile_fixture)
