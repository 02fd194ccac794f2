# platform_ui: windows, dialogs, timers, colour numbers, twips, screen and
# grids over Qt Widgets.
set(_ui ${CMAKE_CURRENT_LIST_DIR}/ui)
add_library(platform_ui STATIC
  ${_ui}/Form.h ${_ui}/Form.cpp
  ${_ui}/Dialogs.h ${_ui}/Dialogs.cpp ${_ui}/QtDialogs.cpp
  ${_ui}/VbTimer.h ${_ui}/VbTimer.cpp
  ${_ui}/VbColor.h ${_ui}/VbColor.cpp
  ${_ui}/Twips.h ${_ui}/Twips.cpp
  ${_ui}/Screen.h ${_ui}/Screen.cpp
  ${_ui}/FlexGrid.h ${_ui}/FlexGrid.cpp
  ${_ui}/DataGrid.h ${_ui}/DataGrid.cpp
  ${_ui}/FolderLists.h ${_ui}/FolderLists.cpp
)
target_include_directories(platform_ui PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_ui PUBLIC platform_core Qt6::Widgets)
target_precompile_headers(platform_ui PRIVATE <QtWidgets>)
unset(_ui)
