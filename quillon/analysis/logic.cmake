# The analysis window's window-free rules: the details panel's texts and the
# distance and charge edits.
target_sources(quillon_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AnalysisDetails.cpp
)
