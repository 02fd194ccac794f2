# The VX200 dialogue's rules.
quillon_add_test(link_vx200_rules_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Vx200DialogueTest.cpp
  LIBS quillon_logic)
