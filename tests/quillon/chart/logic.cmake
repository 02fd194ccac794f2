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
# The scaled-distance regression against numpy's fits (data/), the
# regression grid's rules, its files and the chart on recording surfaces.
quillon_add_test(chart_regression_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RegressionTest.cpp ${CMAKE_CURRENT_LIST_DIR}/RegressionGridTest.cpp
  LIBS quillon_logic)
target_compile_definitions(chart_regression_test PRIVATE
  REGRESSION_CASES="${CMAKE_CURRENT_LIST_DIR}/data/regression_cases.csv")
