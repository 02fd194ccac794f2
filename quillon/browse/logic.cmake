# The browser's window-free rules: the event grid's rows, headers and sort,
# the detail panel's texts and the calculator, the layout arithmetic and the
# caption list, the event drawings, the commands' rules (file commands,
# toolbar, export names, print plans), and the VX200 browser's drawings, panel
# texts and list, with the conversion window's packed-event conversion.
target_sources(quillon_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EventGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BrowserLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BrowserCaptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventDrawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToolbarCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BrowserMessages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vx200/Vx200Drawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vx200/Vx200Details.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vx200/Vx200List.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vx200/Vx200Conversion.cpp
)
