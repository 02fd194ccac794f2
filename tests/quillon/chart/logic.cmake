# The standards database.
quillon_add_test(chart_standards_db_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/StandardsDbTest.cpp
  LIBS quillon_logic)
# Limit curves, mapping, event points, the screen chart's lists and the
# standards' reading and writing.
quillon_add_test(chart_core_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LimitCurvesTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ChartPointsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/StandardsChartTest.cpp
  LIBS chart_core)
