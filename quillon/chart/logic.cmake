# The standards chart logic is the library chart_core (chart/); the
# main program's logic links it.
target_link_libraries(quillon_logic PUBLIC chart_core)
# The scaled-distance regression: the fit, the regression grid's rules, its
# files and the chart on drawing surfaces.
target_sources(quillon_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Regression.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegressionGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RgrFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegressionChart.cpp
)
