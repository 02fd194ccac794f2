# The listing and export rules that need no window: the per-event writers,
# the event text blocks of the summary listing, the summary CSV and the
# listing window's files.
target_sources(quillon_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CsvSummary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventTextReport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventWriters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListingFiles.cpp
)
