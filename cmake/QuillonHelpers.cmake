# quillon_add_test(<name> SOURCES <files...> LIBS <targets...> [QT | GUI | NO_QT] [TIMEOUT <s>])
#
# One GoogleTest executable, its cases registered with CTest one by one.
# Every test case runs with the offscreen Qt platform and with its own
# settings, root and program folders under the build tree (cmake/test-sandbox.sh),
# so no case touches the user's real configuration or another case's files.
# Every test main installs the scripted dialogs and fails a test on any
# unexpected message (tests/support/DialogCheck.h). QT links the Qt test main
# (with a QApplication on the offscreen platform); GUI the main with a
# QGuiApplication on the offscreen platform and no widgets (real fonts,
# images, PDFs; it builds in the sanitizer build too); other tests get the
# plain test main of tests/support, or with NO_QT, for a test that links
# nothing of Qt (it builds in the sanitizer build too), GoogleTest's own.
function(quillon_add_test name)
  cmake_parse_arguments(T "QT;GUI;NO_QT" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_QT)
    target_link_libraries(${name} PRIVATE ${T_LIBS} quillon_test_qt_main GTest::gtest GTest::gmock)
    quillon_reuse_window_pch(${name})
  elseif(T_GUI)
    target_link_libraries(${name} PRIVATE ${T_LIBS} quillon_test_gui_main)
    target_precompile_headers(${name} REUSE_FROM quillon_test_main)
  elseif(T_NO_QT)
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} quillon_test_main)
    target_precompile_headers(${name} REUSE_FROM quillon_test_main)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  # A test program's own code needs little optimising, and -O1 compiles it in
  # about half the time of -O2. The code under test keeps its libraries' level,
  # and the shared precompiled headers stay valid (both levels optimise).
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O1>)
  quillon_batch_test_sources(${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(sandbox ${CMAKE_BINARY_DIR}/test-sandbox/${name})
  # The sandbox environment goes in through a launcher: gtest_discover_tests
  # flattens a list-valued ENVIRONMENT property, which would leave every
  # variable but the first unset and the tests in the user's real folders.
  # The launcher also gives each case folders of its own (cmake/test-sandbox.sh).
  # The sanitizer build's leak check skips what system libraries keep
  # (cmake/lsan-suppressions.txt names each and why).
  set(leak_options)
  if(QUILLON_SANITIZER_BUILD)
    set(leak_options LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan-suppressions.txt:print_suppressions=0)
  endif()
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
    ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen QUILLON_TEST_SANDBOX=${sandbox} ${leak_options}
    ${CMAKE_SOURCE_DIR}/cmake/test-sandbox.sh)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      TIMEOUT ${T_TIMEOUT})
endfunction()

# quillon_batch_test_sources(<target>): a test's sources compile as one unit
# (a unity build), and its automoc file without a precompiled header. Loading
# the shared precompiled header costs each compile several seconds of its own,
# more than most test files take to compile, so one compile per test program
# in place of one per file about halves the time the tests take to build.
# Names a test file keeps to itself therefore stay apart from its neighbours'
# (anonymous namespaces are shared within the program). QUILLON_UNITY_TESTS=OFF
# compiles each file on its own, to find such a clash.
function(quillon_batch_test_sources target)
  if(QUILLON_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  endif()
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# quillon_add_bench(<name> SOURCES <files...> LIBS <targets...>)
# A benchmark program: built with the tree, run on demand (never by ctest).
function(quillon_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT QUILLON_BENCHMARKS)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
endfunction()

# Precompiled headers. A window file preprocesses to about 160k lines, most
# of it Qt Widgets, so the Qt-heavy targets share a few precompiled headers
# instead of parsing Qt again in every file:
#   platform_ui                <QtWidgets>            the window libraries and window tests reuse it
#   quillon_test_main          <QtCore>, GoogleTest   the other tests with Qt reuse it
# Reuse needs the same compiler flags as the header was built with; gcc's
# -Winvalid-pch (added by CMake) reports a header it had to skip. The window
# header holds no Qt Test: Qt Test defines QT_TESTCASE_BUILDDIR per test
# folder, and a macro the header was built with must not differ.

# quillon_reuse_window_pch(<target>): a library of windows reuses platform_ui's header.
function(quillon_reuse_window_pch target)
  target_precompile_headers(${target} REUSE_FROM platform_ui)
endfunction()
