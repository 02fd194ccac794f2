# The VX200 analysis window's rules (layout, zoom levels and cursors, the
# weighting, filter and A-weighting) and the packed-event conversion.
target_sources(quillon_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Vx200Filters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Vx200Zoom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Vx200Conversion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Vx200AnalysisLayout.cpp
)
