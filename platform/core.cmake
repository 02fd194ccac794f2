# platform_core: settings store, paths and files, the files the suite ships, the share map,
# database, clock, single instance,
# running a program and waiting for its end,
# the dialog interface (message and input boxes, choosers; scripted for tests)
# the classic text and number functions and Base64 coding. Qt Core and Sql only, no widgets.
find_package(SQLite3 REQUIRED)

add_library(platform_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/settings/Settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fs/Paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fs/Files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fs/FileCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fs/ShareMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fs/ShippedFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db/Database.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db/Recordset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db/SqlValues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clock/Clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/SingleInstance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/NumericLocale.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/UserLanguage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/UserDates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/FirstPaint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell/RunAndWait.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/Dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vb/Format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vb/NumberText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vb/ShownNumber.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vb/Convert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vb/Strings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vb/Dates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/codec/Base64.cpp
)
target_include_directories(platform_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_core PUBLIC Qt6::Core Qt6::Sql PRIVATE SQLite::SQLite3)
# Where an installed program finds the files the suite ships (fs/ShippedFiles.h).
target_compile_definitions(platform_core PRIVATE
  QUILLON_DATA_FROM_BIN="${QUILLON_DATA_FROM_BIN}"
  QUILLON_HELPERS_FROM_BIN="${QUILLON_HELPERS_FROM_BIN}")
