# The standards database.
quillon_add_test(chart_standards_db_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/StandardsDbTest.cpp
  LIBS quillon_logic)
# Limit curves, mapping and event points of the standards chart.
quillon_add_test(chart_core_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LimitCurvesTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ChartPointsTest.cpp
  LIBS chart_core)
