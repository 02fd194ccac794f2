# The instrument windows' window-free rules: the configuration records and
# their decoders, the level arithmetic, the profiles, the configuration
# window's field rules, the firmware image check and the updater's state
# keys; the configuration records built from field values, the write answers
# and the profile writer; and, over real pseudo-terminals against the
# simulated instrument and boot loaders in virtual time, the read, write and
# monitoring exchanges, the updater's dialogue with the boot loaders and its
# start on a switched-off VX300 (against a recording view over simulated
# ports with boot loaders and silent terminals).
quillon_add_test(instrument_logic_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ConfigRecordTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConfigLevelsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ProfileStoreTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/InstrumentFieldsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MainDisplayTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FirmwareImageTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/UpdaterStatesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConfigReadTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConfigBuildTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/WriteReplyTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConfigWriteTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FirmwareUploadTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/UpdaterStartRunTest.cpp
  LIBS quillon_logic vxsim vxfile_fixture
  TIMEOUT 120)
# The three image transfers at 115200 and 38400 baud on the system clock
# (a benchmark, run by hand).
quillon_add_bench(firmware_upload_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/FirmwareUploadBench.cpp
  LIBS quillon_logic vxsim vxfile_fixture)
