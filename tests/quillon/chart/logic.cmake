# The scaled-distance regression against numpy's fits (data/), the
# regression grid's rules, its files and the chart on recording surfaces.
quillon_add_test(chart_regression_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RegressionTest.cpp ${CMAKE_CURRENT_LIST_DIR}/RegressionGridTest.cpp
  LIBS quillon_logic)
target_compile_definitions(chart_regression_test PRIVATE
  REGRESSION_CASES="${CMAKE_CURRENT_LIST_DIR}/data/regression_cases.csv")
