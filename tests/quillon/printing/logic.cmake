# The summary listing's window-free rules: the text blocks of generated
# events read from their files; the multi-use window's window-free rules:
# the header presets, the seismic scale, and copying and moving event files
# on real files; the per-event waveform and bar-graph CSV files of generated
# events, read back by Python's csv module too.
quillon_add_test(report_logic_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EventTextReportTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/HeaderPresetsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FileMaintenanceTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/EventCsvTest.cpp
  LIBS quillon_logic vxfile_fixture)
target_compile_definitions(report_logic_test PRIVATE
  CSV_CHECK_SCRIPT="${CMAKE_SOURCE_DIR}/tests/support/csv_check.py")
# On recorded report documents, with generated events read from their files:
# the summary report and the log listing; the transcription, also on PDFs
# read back with poppler-utils.
quillon_add_test(report_pages_logic_test GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SummaryReportTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/TranscriptionTest.cpp
  LIBS quillon_logic vxfile_fixture)

# The CSV files' cases under de_DE.UTF-8 and fr_FR.UTF-8 (quillon_add_locale_runs).
quillon_add_locale_runs(report_logic_test FILTER "EventCsv.*:BarGraphCsv.*:FormatBarValue.*")
