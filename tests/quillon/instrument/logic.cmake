# The instrument windows' window-free rules: the configuration records and
# their decoders, the level arithmetic, the profiles, the configuration
# window's field rules, the firmware image check and the updater's state
# keys; and the read dialogue over a real pseudo-terminal against the
# simulated instrument.
quillon_add_test(instrument_logic_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ConfigRecordTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConfigLevelsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ProfileStoreTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/InstrumentFieldsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MainDisplayTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FirmwareImageTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/UpdaterStatesTest.cpp
  LIBS quillon_logic vxfile_fixture)
quillon_add_test(instrument_read_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ConfigReadTest.cpp
  LIBS quillon_logic vxsim
  TIMEOUT 120)
# The configuration records built from field values, the write answers, the
# profile writer, and the write and monitoring exchanges over a real
# pseudo-terminal against the simulated instrument, in virtual time.
quillon_add_test(instrument_write_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ConfigBuildTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/WriteReplyTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConfigWriteTest.cpp
  LIBS quillon_logic vxsim
  TIMEOUT 120)

# The updater's dialogue with the simulated boot loaders over real
# pseudo-terminals in virtual time.
quillon_add_test(firmware_upload_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FirmwareUploadTest.cpp
  LIBS quillon_logic vxsim vxfile_fixture
  TIMEOUT 120)
# The three image transfers at 115200 and 38400 baud on the system clock
# (a benchmark, run by hand).
quillon_add_bench(firmware_upload_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/FirmwareUploadBench.cpp
  LIBS quillon_logic vxsim vxfile_fixture)

# The updater's start on a switched-off VX300, against a recording view over
# simulated ports with boot loaders and silent terminals, in virtual time.
quillon_add_test(instrument_updater_start_run_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/UpdaterStartRunTest.cpp
  LIBS quillon_logic vxsim
  TIMEOUT 120)
