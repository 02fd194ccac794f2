# platform_ftp: the FTP script reader and its run against an FTP server, over libcurl.
# Only the background service's FTP runner links it.
find_package(CURL REQUIRED)
add_library(platform_ftp STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ftp/FtpScript.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ftp/FtpScript.h
  ${CMAKE_CURRENT_LIST_DIR}/ftp/FtpClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ftp/FtpClient.h
)
target_include_directories(platform_ftp PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_ftp PUBLIC Qt6::Core platform_core PRIVATE CURL::libcurl)
