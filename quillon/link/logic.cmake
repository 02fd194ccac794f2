# The VX200 text dialogue's rules, without a port or a window.
target_sources(quillon_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Vx200Dialogue.cpp
)
