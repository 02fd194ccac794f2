# The multi-use window's window-free rules: the header presets, the
# transcription's seismic scale and the copying and moving of event files.
target_sources(quillon_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FileMaintenance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeaderPresets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SeismicScale.cpp
)
