# platform_mail: one e-mail through an SMTP server, over libcurl. Only the
# background service links it.
find_package(CURL REQUIRED)
add_library(platform_mail STATIC
  ${CMAKE_CURRENT_LIST_DIR}/mail/SmtpMail.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mail/SmtpMail.h
)
target_include_directories(platform_mail PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_mail PUBLIC Qt6::Core platform_core PRIVATE CURL::libcurl)
