# The analysis window's window-free rules: the details panel's texts and the
# distance and charge edits, the zoom levels and the drag, the cursor readout
# and its texts, the drawings on surfaces, the frequency-domain procedures
# (weighting, filter, A-weighting) with their transforms, the window's layout
# and the event-details editor's rules and writes, and the spectrum window's
# plots and captions.
target_sources(quillon_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AnalysisDetails.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZoomState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CursorReadout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnalysisDrawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KRPCalculations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrequencyDomain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnalysisLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailsEditRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FourierPlot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphDrawing.cpp
)
# The VX200 analysis window's rules: its layout, the zoom levels and cursors,
# and the weighting, filter and A-weighting.
target_sources(quillon_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/vx200/Vx200Filters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vx200/Vx200Zoom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vx200/Vx200AnalysisLayout.cpp
)
target_link_libraries(quillon_logic PUBLIC platform_fft)
# The passes over a record's samples that fill a transform's block are
# vectorised where marked (#pragma omp simd; no OpenMP runtime), which -O2
# leaves undone for loops of unknown length.
target_compile_options(quillon_logic PRIVATE -fopenmp-simd)
