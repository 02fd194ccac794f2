# The summary listing's window-free rules: the text blocks of generated
# events read from their files.
quillon_add_test(report_listing_logic_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EventTextReportTest.cpp
  LIBS quillon_logic vxfile_fixture)
# The multi-use window's window-free rules: the header presets, the seismic
# scale, and copying and moving event files on real files.
quillon_add_test(report_logic_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/HeaderPresetsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FileMaintenanceTest.cpp
  LIBS quillon_logic vxfile_fixture)
# The per-event waveform and bar-graph CSV files of generated events, read
# back by Python's csv module too.
quillon_add_test(report_event_csv_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EventCsvTest.cpp
  LIBS quillon_logic vxfile_fixture)
target_compile_definitions(report_event_csv_test PRIVATE
  CSV_CHECK_SCRIPT="${CMAKE_SOURCE_DIR}/tests/support/csv_check.py")
# The summary report and the log listing on recorded report documents, with
# generated events read from their files.
quillon_add_test(report_summary_pages_test GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SummaryReportTest.cpp
  LIBS quillon_logic vxfile_fixture)
# The transcription on recorded documents and on PDFs read back with
# poppler-utils, with generated events read from their files.
quillon_add_test(report_transcription_test GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TranscriptionTest.cpp
  LIBS quillon_logic vxfile_fixture)

# The same cases under de_DE.UTF-8 and fr_FR.UTF-8 (quillon_add_locale_runs).
quillon_add_locale_runs(report_event_csv_test FILTER "*")
