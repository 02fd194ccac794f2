# The firmware updater's window-free rules: the image check and the state
# keys with the progress box.
target_sources(quillon_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FirmwareImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpdaterStates.cpp
)
