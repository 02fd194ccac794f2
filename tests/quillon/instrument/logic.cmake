# The configuration window's window-free rules: the records and their
# decoders, the level arithmetic and the profiles; and the read dialogue
# over a real pseudo-terminal against the simulated instrument.
quillon_add_test(instrument_logic_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ConfigRecordTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ConfigLevelsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ProfileStoreTest.cpp
  LIBS quillon_logic)
quillon_add_test(instrument_read_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ConfigReadTest.cpp
  LIBS quillon_logic vxsim
  TIMEOUT 120)
