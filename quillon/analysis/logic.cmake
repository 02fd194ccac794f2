# The analysis window's window-free rules: the zoom levels and the drag, the
# cursor readout and its texts, and the drawings on surfaces.
target_sources(quillon_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ZoomState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CursorReadout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnalysisDrawing.cpp
)
