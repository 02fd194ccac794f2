# The event drawings, on recording surfaces.
quillon_add_test(browse_event_drawing_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EventDrawingTest.cpp
  LIBS quillon_logic)
