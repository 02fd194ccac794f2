# The analysis window's window-free rules: the details panel's texts and the
# distance and charge edits.
quillon_add_test(analysis_logic_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AnalysisDetailsTest.cpp
  LIBS quillon_logic vxfile_fixture)
