# The summary listing's window-free rules: the text blocks of generated
# events read from their files.
quillon_add_test(report_listing_logic_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EventTextReportTest.cpp
  LIBS quillon_logic vxfile_fixture)
