# Standards chart logic: the standards database and its shipped curves.
target_sources(quillon_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ShippedStandards.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StandardsDb.cpp
)
