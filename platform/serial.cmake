# platform_serial: the serial-port control over POSIX termios.
add_library(platform_serial STATIC
  ${CMAKE_CURRENT_LIST_DIR}/serial/CommPort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serial/CommPort.h
)
target_include_directories(platform_serial PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_serial PUBLIC Qt6::Core platform_core)
