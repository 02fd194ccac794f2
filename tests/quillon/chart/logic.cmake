# The standards database.
quillon_add_test(chart_standards_db_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/StandardsDbTest.cpp
  LIBS quillon_logic)
