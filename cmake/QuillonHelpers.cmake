# quillon_add_test(<name> SOURCES <files...> LIBS <targets...> [QT | WM | GUI | NO_QT] [E2E]
#                  [TIMEOUT <s>] [SCREEN <width>x<height>] [BATCH <files>])
#
# One GoogleTest executable, registered with CTest one entry per test suite
# (cmake/QuillonTestEntries.cmake): a suite's cases run in one process, one
# after another. TIMEOUT is a case's; a suite's is its cases' added up, capped.
# One program per folder and kind: a folder's suites of one kind (the flags
# below, E2E and SCREEN alike) share a program that links what each of them
# needs, where they also pass run whole together, since each program costs
# the build a precompiled header load, the headers outside it, an automoc
# unit and a link of its own; TIMEOUT is then the longest its parts need.
# BATCH cuts a program whose files take long to compile into units of that
# many files (quillon_batch_test_sources).
# Every process runs with the offscreen Qt platform in a sandbox folder under
# the build tree (cmake/test-sandbox.sh), and the test main gives every case
# its own settings, root and program folders inside it (tests/support/
# CaseSandbox.h), so no case touches the user's real configuration or another
# case's files.
# Every test main installs the scripted dialogs and fails a test on any
# unexpected message (tests/support/DialogCheck.h). QT links the Qt test main
# (with a QApplication on the offscreen platform); GUI the main with a
# QGuiApplication on the offscreen platform and no widgets (real fonts,
# images, PDFs; it builds in the sanitizer build too); other tests get the
# plain test main of tests/support, or with NO_QT, for a test that links
# nothing of Qt (it builds in the sanitizer build too), GoogleTest's own.
# WM is QT on a real X display with a window manager in place of the
# offscreen platform (cmake/wm-session.sh: Xvfb and openbox, one per suite), for
# the tests of placement, frames, focus and real key events (xdotool); SCREEN
# gives that display another size than its 1600 x 1000 (a user's smaller or
# larger screen).
# Labels: every entry of a WM test carries "wm"; E2E marks an end-to-end test
# (the programs or their windows against the instrument simulator, a program
# process, or real servers on loopback), label "e2e". These are the suites a
# busy machine tests hardest: scripts/soak-tests runs them again and again.
function(quillon_add_test name)
  cmake_parse_arguments(T "QT;WM;GUI;NO_QT;E2E" "TIMEOUT;SCREEN;BATCH" "SOURCES;LIBS" ${ARGN})
  set(platform_run env QT_QPA_PLATFORM=offscreen)
  set(labels)
  if(T_E2E)
    list(APPEND labels e2e)
  endif()
  if(T_WM)
    list(APPEND labels wm)
    set(T_QT ON)
    set(platform_run ${CMAKE_SOURCE_DIR}/cmake/wm-session.sh env)
    if(T_SCREEN)
      set(platform_run env QUILLON_WM_SCREEN=${T_SCREEN}x24 ${platform_run})
    endif()
  endif()
  add_executable(${name} ${T_SOURCES})
  if(T_QT)
    target_link_libraries(${name} PRIVATE ${T_LIBS} quillon_test_qt_main GTest::gtest GTest::gmock)
    quillon_reuse_window_test_pch(${name})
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
  # A test program's own code needs little optimising: -Og compiles it in
  # about 40 % of the time -O2 takes (and 0.8 times -O1's). The code under
  # test keeps its libraries' level, and the shared precompiled headers stay
  # valid (every level but -O0 optimises).
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-Og>)
  if(NOT T_BATCH)
    set(T_BATCH 0)
  endif()
  quillon_batch_test_sources(${name} ${T_BATCH})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(sandbox ${CMAKE_BINARY_DIR}/test-sandbox/${name})
  # The sandbox environment goes in through a launcher, which also gives each
  # process a folder of its own (cmake/test-sandbox.sh).
  # The sanitizer build's leak check skips what system libraries keep
  # (cmake/lsan-suppressions.txt names each and why).
  set(leak_options)
  if(QUILLON_SANITIZER_BUILD)
    set(leak_options LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan-suppressions.txt:print_suppressions=0)
  endif()
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
    ${CMAKE_COMMAND} -E env QUILLON_TEST_SANDBOX=${sandbox} ${leak_options}
    ${CMAKE_SOURCE_DIR}/cmake/test-sandbox.sh ${platform_run})
  set_property(TARGET ${name} PROPERTY QUILLON_CASE_TIMEOUT ${T_TIMEOUT})
  set_property(TARGET ${name} PROPERTY QUILLON_LABELS "${labels}")
  quillon_register_test_entries(${name})
endfunction()

# quillon_register_test_entries(<test target>): after each link of the
# program, and before a ctest run when the program, this registration or the
# cost table is newer than them, the program's entries are written afresh
# (cmake/QuillonTestEntries.cmake); the locale runs come
# from the target's properties, which quillon_add_locale_runs may set later.
# QUILLON_TEST_CASES=1 in ctest's environment registers every case on its own.
function(quillon_register_test_entries name)
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set(script ${CMAKE_SOURCE_DIR}/cmake/QuillonTestEntries.cmake)
  set(program $<TARGET_FILE:${name}>)
  get_property(launcher TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR)
  set(executor)
  foreach(part IN LISTS launcher)
    string(APPEND executor " [==[${part}]==]")
  endforeach()
  set(property "$<TARGET_PROPERTY:${name},QUILLON")
  # The writer of the entries, run after each link of the program (so that a
  # build lists the cases while other files compile) and again by CTest when
  # something newer than the entries came since: mode "suites" or "cases".
  string(CONCAT writer
    "include(\"${script}\")\n"
    "quillon_write_test_entries(\n"
    "  EXECUTABLE [==[${program}]==]\n"
    "  EXECUTOR${executor}\n"
    "  WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==]\n"
    "  MODE \${mode}\n"
    "  TIMEOUT ${property}_CASE_TIMEOUT>\n"
    "  LABELS [==[${property}_LABELS>]==]\n"
    "  LOCALE_FILTER [==[${property}_LOCALE_FILTER>]==]\n"
    "  LOCALE_TIMEOUT [==[${property}_LOCALE_TIMEOUT>]==]\n"
    "  LOCALE_ENV [==[${QUILLON_COMMA_LOCALE_DIR}]==]\n"
    "  LOCALES ${QUILLON_TEST_LOCALES}\n"
    "  COSTS [==[${CMAKE_SOURCE_DIR}/tests/test-costs.txt]==]\n"
    "  OUTPUT \"${base}_\${mode}.cmake\")\n")
  file(GENERATE OUTPUT ${base}_write_entries.cmake CONTENT "${writer}")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -Dmode=suites -P ${base}_write_entries.cmake
    VERBATIM)
  string(CONCAT content
    "set(mode suites)\n"
    "if(\"\$ENV{QUILLON_TEST_CASES}\")\n"
    "  set(mode cases)\n"
    "endif()\n"
    "set(entries \"${base}_\${mode}.cmake\")\n"
    "if(EXISTS \"${program}\")\n"
    "  if(NOT EXISTS \"\${entries}\" OR NOT \"\${entries}\" IS_NEWER_THAN \"${program}\"\n"
    "     OR NOT \"\${entries}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\"\n"
    "     OR NOT \"\${entries}\" IS_NEWER_THAN \"${base}_write_entries.cmake\"\n"
    "     OR NOT \"\${entries}\" IS_NEWER_THAN \"${script}\"\n"
    "     OR NOT \"\${entries}\" IS_NEWER_THAN \"${CMAKE_SOURCE_DIR}/tests/test-costs.txt\")\n"
    "    include(\"${base}_write_entries.cmake\")\n"
    "  endif()\n"
    "  include(\"\${entries}\")\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT ${base}_entries.cmake CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_entries.cmake)
endfunction()

# quillon_batch_test_sources(<target> <batch>): a test's sources compile as
# one unit (a unity build), or in units of <batch> files when it is not 0, and
# its automoc file without a precompiled header. Loading the shared
# precompiled header costs each compile several seconds of its own, more than
# most test files take to compile, so one compile per test program in place
# of one per file about halves the time the tests take to build; a program
# whose one unit would take much longer than the others is cut in batches, so
# that it does not end a parallel build alone. Names a test file keeps to
# itself therefore stay apart from its neighbours' (anonymous namespaces are
# shared within the program). QUILLON_UNITY_TESTS=OFF compiles each file on
# its own, to find such a clash.
function(quillon_batch_test_sources target batch)
  if(QUILLON_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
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

# quillon_optimise_in_sanitizer_build(<sources...>): the sources compile at
# -O1 in the sanitizer build (still instrumented; clang's own advice for
# AddressSanitizer), where the rest of that build compiles at -O0. For the few
# files whose loops run over every sample or stroke of a page: unoptimised,
# the sanitizer build's page tests spend most of their time in those loops'
# unfolded templates (the VX300 landscape traces about 14 CPU-seconds against
# 5). Such a source leaves its unity unit.
function(quillon_optimise_in_sanitizer_build)
  if(QUILLON_SANITIZER_BUILD)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -O1)
  endif()
endfunction()

# quillon_reuse_window_pch(<target>): a library of windows reuses platform_ui's header.
function(quillon_reuse_window_pch target)
  target_precompile_headers(${target} REUSE_FROM platform_ui)
endfunction()

# quillon_reuse_window_test_pch(<test target>): a window test reuses the same
# header, except in the sanitizer build, where the tests' code compiles
# without the sanitizers (tests/CMakeLists.txt) and a header serves only
# units compiled as it was: there the tests' own (tests/support).
function(quillon_reuse_window_test_pch target)
  if(QUILLON_SANITIZER_BUILD)
    target_precompile_headers(${target} REUSE_FROM quillon_test_window_pch)
  else()
    quillon_reuse_window_pch(${target})
  endif()
endfunction()

# quillon_forbid_links(<target> <forbidden targets...>)
#
# Walks the link closure of <target> (its own and its interface links, and
# theirs in turn, imported Qt targets included) and stops the configure when
# it meets one of the forbidden targets, naming the chain that leads there.
# Call it after every folder is added: the closure names targets of later
# folders. A <target> that does not exist stops the configure too, so a
# misspelt or renamed library cannot pass unseen.
function(quillon_forbid_links target)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "quillon_forbid_links: no target ${target}")
  endif()
  set(forbidden ${ARGN})
  set(seen ${target})
  set(queue ${target})
  string(MAKE_C_IDENTIFIER "${target}" key)
  set(chain_${key} ${target})
  while(queue)
    list(POP_FRONT queue current)
    string(MAKE_C_IDENTIFIER "${current}" current_key)
    quillon_real_target(${current} real)
    get_target_property(type ${real} TYPE)
    set(properties INTERFACE_LINK_LIBRARIES)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      list(APPEND properties LINK_LIBRARIES)
    endif()
    set(links)
    foreach(property IN LISTS properties)
      get_target_property(value ${real} ${property})
      if(value)
        list(APPEND links ${value})
      endif()
    endforeach()
    foreach(link IN LISTS links)
      # A private link of a static library reads $<LINK_ONLY:name>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link MATCHES "^\\$<" OR NOT TARGET ${link} OR link IN_LIST seen)
        continue()
      endif()
      string(MAKE_C_IDENTIFIER "${link}" key)
      set(chain_${key} "${chain_${current_key}} -> ${link}")
      quillon_real_target(${link} real_link)
      if(link IN_LIST forbidden OR real_link IN_LIST forbidden)
        message(FATAL_ERROR "quillon_forbid_links: ${target} must not link ${link}, "
                            "but does: ${chain_${key}}")
      endif()
      list(APPEND seen ${link})
      list(APPEND queue ${link})
    endforeach()
  endwhile()
endfunction()

# quillon_real_target(<target> <variable>): the target an alias stands for,
# or the target itself.
function(quillon_real_target target variable)
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(${variable} ${aliased} PARENT_SCOPE)
  else()
    set(${variable} ${target} PARENT_SCOPE)
  endif()
endfunction()

# quillon_list_unity_sources(<file> <folders...>)
#
# Writes "<target><TAB><source>" for every C++ source of the libraries and
# programs defined in the folders (and the folders below them), the sources
# relative to the source root. The unity names check (tests/lint) reads it:
# the build puts a few of a target's files into one unit, so two files of one
# target must keep no file-scope name in common. Every target is listed,
# whatever QUILLON_UNITY_LIBS says, so the check gives one answer for every
# build; generated sources are left out.
function(quillon_list_unity_sources file)
  set(folders)
  foreach(folder IN LISTS ARGN)
    list(APPEND folders ${CMAKE_SOURCE_DIR}/${folder})
  endforeach()
  set(lines "")
  while(folders)
    list(POP_FRONT folders folder)
    get_property(below DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${below})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
        continue()
      endif()
      get_target_property(sources ${target} SOURCES)
      foreach(source IN LISTS sources)
        if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
          continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} NORMALIZE OUTPUT_VARIABLE path)
        get_source_file_property(generated ${path} DIRECTORY ${folder} GENERATED)
        get_source_file_property(alone ${path} DIRECTORY ${folder} SKIP_UNITY_BUILD_INCLUSION)
        if(generated OR alone)
          continue()
        endif()
        file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${path})
        string(APPEND lines "${target}\t${relative}\n")
      endforeach()
    endforeach()
  endwhile()
  file(GENERATE OUTPUT ${file} CONTENT "${lines}")
endfunction()

# quillon_add_locale_runs(<test target> FILTER <gtest filter> [TIMEOUT <s>])
# Runs the chosen cases of a test program once more under each decimal-comma
# locale of the C library and of Qt: LC_ALL=de_DE.UTF-8 and fr_FR.UTF-8 (the
# sanitizer build the first alone, QUILLON_TEST_LOCALES in tests/), built
# by cmake/comma-locales.sh into the build tree (LOCPATH), so no root and no
# installed locale is needed. The cases compare every number with the text of
# the C run; one written with the user's comma where a period belongs fails.
# The chosen cases of each suite run in one process, as <suite>.de_DE and
# <suite>.fr_FR, label "locale" (cmake/QuillonTestEntries.cmake); the sandbox
# launcher sets the locale from QUILLON_TEST_LOCALE. TIMEOUT is a case's.
function(quillon_add_locale_runs target)
  cmake_parse_arguments(L "" "FILTER;TIMEOUT" "" ${ARGN})
  if(NOT L_TIMEOUT)
    set(L_TIMEOUT 120)
  endif()
  set_target_properties(${target} PROPERTIES QUILLON_LOCALE_FILTER "${L_FILTER}" QUILLON_LOCALE_TIMEOUT ${L_TIMEOUT})
endfunction()
