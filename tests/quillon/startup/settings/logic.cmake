# Settings logic: fields, checks, backups and filter settings.
quillon_add_test(quillon_settings_logic_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SettingsLogicTest.cpp
  LIBS quillon_logic)
