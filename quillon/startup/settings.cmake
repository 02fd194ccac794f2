# Settings window with its standards page, filter, backup, sensitivity and
# line-data windows (their logic is in logic.cmake).
target_sources(quillon_lib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KRPBackups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KRPCONFIG.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KRPCONFIG_Chart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KRPCONFIG_Handlers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KRPCONFIG_Load.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KRPCONFIG_Save.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KRPChangeAmp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KRPDataBind.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KRPFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PortChoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StandardsPage.cpp
)
target_link_libraries(quillon_lib PUBLIC platform_serial)
