# The browser's window-free rules: grid rows, headers and sort, the panel's
# texts and the calculator, the layout arithmetic and the captions, and the
# commands' rules (file names, toolbar and View menu, export names, print
# plans); the event drawings on recording surfaces; the peak and vector-sum
# search both media share, through the wave pictures' and the report pages'
# paths; the VX200 drawings on recording surfaces, the VX200 panel texts and
# list, and the packed-event conversion.
quillon_add_test(browse_logic_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EventGridTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DetailTextsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/BrowserLayoutTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/BrowserCaptionsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ExportNamesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ToolbarCommandsLogicTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/PrintCommandsLogicTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FileCommandsLogicTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/BrowserMessagesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/EventDrawingTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/TraceScanTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/vx200/Vx200DrawingTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/vx200/Vx200DetailsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/vx200/Vx200ListTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/vx200/Vx200ConversionTest.cpp
  LIBS quillon_logic report_pages vxfile_fixture vx200_files)
