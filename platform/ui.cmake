# platform_ui: windows, the on-screen dialogs, timers, colour numbers, twips, screen and
# grids and pictures over Qt Widgets; the default-printer question over Qt PrintSupport;
# the shell's document opener and mail composer (platform/shell).
set(_ui ${CMAKE_CURRENT_LIST_DIR}/ui)
add_library(platform_ui STATIC
  ${_ui}/Form.h ${_ui}/Form.cpp
  ${_ui}/QtDialogs.h ${_ui}/QtDialogs.cpp
  ${_ui}/VbTimer.h ${_ui}/VbTimer.cpp
  ${_ui}/VbColor.h ${_ui}/VbColor.cpp
  ${_ui}/Twips.h ${_ui}/Twips.cpp
  ${_ui}/Screen.h ${_ui}/Screen.cpp
  ${_ui}/WindowLook.h ${_ui}/WindowLook.cpp
  ${_ui}/FlexGrid.h ${_ui}/FlexGrid.cpp
  ${_ui}/DataGrid.h ${_ui}/DataGrid.cpp
  ${_ui}/DataControl.h ${_ui}/DataControl.cpp
  ${_ui}/FolderLists.h ${_ui}/FolderLists.cpp
  ${_ui}/Printers.h ${_ui}/Printers.cpp
  ${_ui}/InputCodes.h ${_ui}/InputCodes.cpp
  ${_ui}/PictureBox.h ${_ui}/PictureBox.cpp
  ${_ui}/PopupMenu.h ${_ui}/PopupMenu.cpp
  ${_ui}/Slider.h ${_ui}/Slider.cpp
  ${_ui}/StatusLine.h ${_ui}/StatusLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell/HandOver.h ${CMAKE_CURRENT_LIST_DIR}/shell/HandOver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell/MailComposer.h ${CMAKE_CURRENT_LIST_DIR}/shell/MailComposer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell/ShellOpen.h ${CMAKE_CURRENT_LIST_DIR}/shell/ShellOpen.cpp
)
target_include_directories(platform_ui PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_ui PUBLIC platform_core platform_draw Qt6::Widgets Qt6::PrintSupport)
target_precompile_headers(platform_ui PRIVATE <QtWidgets>)
unset(_ui)

# platform_sound: a sound file played by name, over Qt Multimedia.
add_library(platform_sound STATIC
  ${CMAKE_CURRENT_LIST_DIR}/sound/Sound.h ${CMAKE_CURRENT_LIST_DIR}/sound/Sound.cpp)
target_include_directories(platform_sound PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_sound PUBLIC Qt6::Core Qt6::Multimedia)
