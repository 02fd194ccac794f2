# The analysis window's window-free rules: the details panel's texts and the
# distance and charge edits, the zoom levels and the drag, the cursor readout
# and its texts, and the drawings on surfaces.
target_sources(quillon_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AnalysisDetails.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZoomState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CursorReadout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnalysisDrawing.cpp
)
