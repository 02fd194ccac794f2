# The report document layer in two libraries:
#   platform_print_doc  the document (PageDoc, PrintPreview5, SurfaceDoc) and
#                       the PDF sink over QPdfWriter; Qt Gui only, so the
#                       background service writes PDFs with no widgets and
#                       the sanitizer build takes it
#   platform_print      the printer sink and "Print to File", the preview
#                       window and the printer set-up (platform/print/ui);
#                       Qt PrintSupport and Widgets
set(_print ${CMAKE_CURRENT_LIST_DIR}/print)
add_library(platform_print_doc STATIC
  ${_print}/PageDoc.h ${_print}/PageDoc.cpp
  ${_print}/PrintPreview5.h ${_print}/PrintPreview5.cpp
  ${_print}/SurfaceDoc.h ${_print}/SurfaceDoc.cpp
  ${_print}/PdfSink.h ${_print}/PdfSink.cpp
  ${_print}/PagePainter.h ${_print}/PagePainter.cpp
)
target_include_directories(platform_print_doc PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_print_doc PUBLIC platform_draw Qt6::Gui)

if(QUILLON_WINDOWS)
  add_library(platform_print STATIC
    ${_print}/ui/PrinterSetup.h ${_print}/ui/PrinterSetup.cpp
    ${_print}/ui/PrinterSink.h ${_print}/ui/PrinterSink.cpp
    ${_print}/ui/PreviewWindow.h ${_print}/ui/PreviewWindow.cpp
    ${_print}/ui/WidgetDestinations.h ${_print}/ui/WidgetDestinations.cpp
  )
  target_include_directories(platform_print PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(platform_print PUBLIC platform_print_doc platform_ui Qt6::PrintSupport Qt6::Widgets)
endif()
unset(_print)
