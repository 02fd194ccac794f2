# The browser's event drawings (until the browse logic list takes them).
target_sources(quillon_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EventDrawing.cpp
)
