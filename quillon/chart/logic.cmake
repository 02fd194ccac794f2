# Standards chart logic, in its own small library chart_core so that the
# report pages (report_pages) and later the background service link it
# without the rest of the main program: the standards database and its
# shipped curves, the limit curves of a standard, the chart's log-log mapping
# and the event's half-cycle points. quillon_logic links it.
add_library(chart_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ShippedStandards.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StandardsDb.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LimitCurves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartMapping.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventPoints.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StandardsChart.cpp
)
target_include_directories(chart_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(chart_core PUBLIC common platform_core platform_draw Qt6::Core Qt6::Sql)
target_link_libraries(quillon_logic PUBLIC chart_core)
# The scaled-distance regression: the fit, the regression grid's rules, its
# files and the chart on drawing surfaces.
target_sources(quillon_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Regression.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegressionGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RgrFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegressionChart.cpp
)
