# The configuration window's window-free rules: its field lists and steps,
# the change marks, the running instrument clock and the erase hints.
target_sources(quillon_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/InstrumentFields.cpp
)
