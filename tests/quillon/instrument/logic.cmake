# The configuration window's field rules: lists, steps, change marks, the
# running instrument clock and the erase hints.
quillon_add_test(instrument_fields_logic_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/InstrumentFieldsTest.cpp
  LIBS quillon_logic)
