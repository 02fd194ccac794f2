# Start-up and settings logic: the configuration database and its upgrades,
# its fields and checks, the settings cache defaults, database backups, the
# filter settings and the window placement rules.
target_sources(quillon_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ConfigDatabase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConfigFields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConfigValidation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DatabaseBackup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilterSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GetDefaults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowPlacement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorkFolder.cpp
)
