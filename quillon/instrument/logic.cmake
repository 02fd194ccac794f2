# The instrument windows' window-free rules: the three configuration records
# (layout, view, decoders), the level arithmetic, the read dialogue over the
# link exchange, the profiles, the configuration window's field lists and
# steps, change marks, instrument clock and erase hints; the firmware image
# check, the upload dialogue and the updater's start on a VX300 as a run over
# its view, and the updater's state keys with the progress box.
target_sources(quillon_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ConfigRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConfigLevels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConfigRead.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConfigBuild.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WriteReply.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConfigWrite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstrumentFields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainDisplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirmwareImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirmwareUpload.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpdaterStartRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpdaterStates.cpp
)
target_link_libraries(quillon_logic PUBLIC vxlink)
