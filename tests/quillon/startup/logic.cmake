# Start-up logic: configuration database, settings cache, text tables.
quillon_add_test(quillon_startup_logic_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ConfigDatabaseTest.cpp ${CMAKE_CURRENT_LIST_DIR}/GetDefaultsTest.cpp
  LIBS quillon_logic)
