# Settings window, filter, backup, sensitivity and line-data windows, with
# their logic.
target_sources(quillon_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ConfigFields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConfigValidation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DatabaseBackup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilterSettings.cpp
)
target_sources(quillon_lib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KRPBackups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KRPCONFIG.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KRPCONFIG_Handlers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KRPCONFIG_Load.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KRPCONFIG_Save.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KRPChangeAmp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KRPDataBind.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KRPFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PortChoice.cpp
)
target_link_libraries(quillon_lib PUBLIC platform_serial)
