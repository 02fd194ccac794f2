# platform_serial: the serial-port control over a byte transport (termios for
# real ports and pseudo-terminals, a tracing wrapper for any transport, the
# line channel of pseudo-terminals whose far end drives modem lines).
find_package(Threads REQUIRED)
add_library(platform_serial STATIC
  ${CMAKE_CURRENT_LIST_DIR}/serial/CommPort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serial/CommPort.h
  ${CMAKE_CURRENT_LIST_DIR}/serial/LineChannel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serial/LineChannel.h
  ${CMAKE_CURRENT_LIST_DIR}/serial/SerialDevices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serial/SerialDevices.h
  ${CMAKE_CURRENT_LIST_DIR}/serial/Transport.h
  ${CMAKE_CURRENT_LIST_DIR}/serial/TermiosTransport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serial/TermiosTransport.h
  ${CMAKE_CURRENT_LIST_DIR}/serial/TraceTransport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serial/TraceTransport.h
)
target_include_directories(platform_serial PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_serial PUBLIC Qt6::Core platform_core Threads::Threads)
