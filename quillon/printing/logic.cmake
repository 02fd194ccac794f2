# The listing and export rules that need no window: the per-event writers
# (the waveform and bar-graph CSV files),
# the event text blocks of the summary listing, the summary CSV and the
# listing window's files, the summary report and log listing pages, the
# transcription's pages; the multi-use window's header presets, the
# transcription's seismic scale and the copying and moving of event files.
target_sources(quillon_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BarCsv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CsvSummary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventTextReport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventWriters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileMaintenance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeaderPresets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListingFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SeismicScale.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WaveformCsv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SummaryReport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Transcription.cpp
)
# The summary report and the log listing draw on the headless report document.
target_link_libraries(quillon_logic PUBLIC platform_print_doc)
# The transcription's strips draw their traces through the report pages' trace engine.
target_link_libraries(quillon_logic PUBLIC report_pages)
