# platform_draw: the drawing surfaces (the interface, the painter and image
# surfaces, the recording surface of the tests), colour numbers and the text
# metrics. Qt Gui only, no widgets: logic code draws on these surfaces, and
# the sanitizer build takes them too.
set(_draw ${CMAKE_CURRENT_LIST_DIR}/draw)
add_library(platform_draw STATIC
  ${_draw}/ColorNumbers.h ${_draw}/Color.h ${_draw}/Color.cpp
  ${_draw}/Surface.h ${_draw}/Surface.cpp
  ${_draw}/TextMetrics.h ${_draw}/TextMetrics.cpp
  ${_draw}/PainterSurface.h ${_draw}/PainterSurface.cpp
  ${_draw}/ImageSurface.h ${_draw}/ImageSurface.cpp
  ${_draw}/RecordingSurface.h ${_draw}/RecordingSurface.cpp
)
target_include_directories(platform_draw PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_draw PUBLIC Qt6::Gui)
unset(_draw)
# Every page's strokes pass through the recording surface: optimised in the
# sanitizer build too (quillon_optimise_in_sanitizer_build).
quillon_optimise_in_sanitizer_build(draw/RecordingSurface.cpp)
