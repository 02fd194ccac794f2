# platform_fft: complex Fourier transforms over FFTW 3 (FFTX). No Qt.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FFTW3 REQUIRED IMPORTED_TARGET GLOBAL fftw3)
add_library(platform_fft STATIC ${CMAKE_CURRENT_LIST_DIR}/fft/FFTX.cpp)
target_include_directories(platform_fft PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_fft PRIVATE PkgConfig::FFTW3)
