# The link's window-free rules: the address book's sort and the pointer's
# absolute position, the address book's store and where the alert sound is
# found; the download window's run over its listed events and the runs that
# start with the unlock; the workbench's state bound to the link line and its
# link operations.
target_sources(quillon_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AddressBookSort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MousePosition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AddressBookStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AlertSound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DownloadRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UnlockRuns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorkbenchLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorkbenchLink.cpp
)
