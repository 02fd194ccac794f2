# Writes the CTest entries of one GoogleTest program (quillon_add_test), run
# by CTest before the tests from the program's include file: the program lists
# its cases (--gtest_list_tests), and the entries go to OUTPUT.
#
# One entry per test suite, named after the suite, which runs the suite's cases
# in one process (--gtest_filter=<suite>.*); the test main gives each case
# folders of its own (tests/support/CaseSandbox.h). With LOCALE_FILTER, each
# suite's cases that the filter picks run once more under each comma locale, as
# <suite>.de_DE and <suite>.fr_FR. With MODE cases (QUILLON_TEST_CASES=1 in
# CTest's environment) each case is an entry of its own, <suite>.<case> and
# <suite>.<case>.<locale>, so that `ctest -R` picks a single case.
#
# quillon_write_test_entries(EXECUTABLE <program> EXECUTOR <launcher...>
#   WORKING_DIR <dir> MODE suites|cases TIMEOUT <s per case> [LABELS <labels...>]
#   [LOCALE_FILTER <filter> LOCALE_TIMEOUT <s per case> LOCALE_ENV <value>
#    LOCALES <locale...>] [COSTS <file>] OUTPUT <file>)
#
# COSTS names a table of entries and the seconds each took in a whole run
# (tests/test-costs.txt, written by scripts/record-test-costs): those entries
# carry it as their CTest COST, so that on a fresh tree, with no timings of its
# own yet, CTest starts the longest first and the run does not end waiting on
# one long suite started last.

cmake_policy(VERSION 3.20)

# A suite's timeout: its cases' timeouts added up, at most this (a case's own
# timeout when that is longer).
set(QUILLON_SUITE_TIMEOUT_CAP 600)

# quillon_list_cases(<variable> <filter>): "<suite>.<case>" of every case the
# program runs under the filter, in its order.
function(quillon_list_cases variable filter)
  execute_process(
    COMMAND ${ARG_EXECUTOR} ${ARG_EXECUTABLE} --gtest_list_tests --gtest_filter=${filter}
    WORKING_DIRECTORY ${ARG_WORKING_DIR}
    TIMEOUT 60
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARG_EXECUTABLE} does not list its cases (${status}):\n${output}${errors}")
  endif()
  string(REPLACE ";" "\\;" output "${output}")
  string(REPLACE "\n" ";" lines "${output}")
  set(cases)
  set(suite)
  foreach(line IN LISTS lines)
    # A parameterised suite or case carries "  # GetParam() = ..." after its name.
    string(REGEX REPLACE " *#.*$" "" line "${line}")
    if(line MATCHES "^([^ ].*)\\.$")
      set(suite ${CMAKE_MATCH_1})
    elseif(line MATCHES "^  ([^ ]+)$" AND suite)
      set(name ${CMAKE_MATCH_1})
      if(NOT name MATCHES "^DISABLED_" AND NOT suite MATCHES "^DISABLED_")
        list(APPEND cases "${suite}.${name}")
      endif()
    endif()
  endforeach()
  set(${variable} ${cases} PARENT_SCOPE)
endfunction()

# quillon_gtest_pattern_regex(<variable> <patterns>): one regular expression
# for GoogleTest's ":"-separated patterns, each matching a whole name ("*" any
# text, "?" any character).
function(quillon_gtest_pattern_regex variable patterns)
  string(REPLACE ":" ";" patterns "${patterns}")
  set(alternatives)
  foreach(pattern IN LISTS patterns)
    string(REGEX REPLACE "([][.+^$(){}|\\])" "\\\\\\1" pattern "${pattern}")
    string(REPLACE "*" ".*" pattern "${pattern}")
    string(REPLACE "?" "." pattern "${pattern}")
    list(APPEND alternatives "${pattern}")
  endforeach()
  list(JOIN alternatives "|" regex)
  set(${variable} "^(${regex})$" PARENT_SCOPE)
endfunction()

# quillon_filter_cases(<variable> <filter> <cases...>): the cases a GoogleTest
# filter picks ("positive patterns[-negative patterns]", an empty positive
# part picking every case), as --gtest_filter would, without running the
# program again.
function(quillon_filter_cases variable filter)
  string(FIND "${filter}" "-" dash)
  if(dash EQUAL -1)
    set(positive "${filter}")
    set(negative "")
  else()
    string(SUBSTRING "${filter}" 0 ${dash} positive)
    math(EXPR after "${dash} + 1")
    string(SUBSTRING "${filter}" ${after} -1 negative)
  endif()
  if(positive STREQUAL "")
    set(positive "*")
  endif()
  quillon_gtest_pattern_regex(picked "${positive}")
  set(left_out "")
  if(NOT negative STREQUAL "")
    quillon_gtest_pattern_regex(left_out "${negative}")
  endif()
  set(chosen)
  foreach(case IN LISTS ARGN)
    if(case MATCHES "${picked}" AND (left_out STREQUAL "" OR NOT case MATCHES "${left_out}"))
      list(APPEND chosen "${case}")
    endif()
  endforeach()
  set(${variable} ${chosen} PARENT_SCOPE)
endfunction()

# quillon_suite_of(<variable> <suite.case>): the suite part (a suite name holds no period).
function(quillon_suite_of variable case)
  string(FIND "${case}" "." dot)
  string(SUBSTRING "${case}" 0 ${dot} suite)
  set(${variable} ${suite} PARENT_SCOPE)
endfunction()

# quillon_entry(<name> <gtest filter> <timeout> <extra properties...>): one
# add_test and its properties, appended to `script` of the caller.
function(quillon_entry name filter timeout)
  list(JOIN ARGN " " extra)
  string(MAKE_C_IDENTIFIER "${name}" cost_key)
  if(DEFINED cost_${cost_key})
    string(APPEND extra " COST ${cost_${cost_key}}")
  endif()
  string(APPEND script
    "add_test([==[${name}]==] ${launcher} [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${ARG_WORKING_DIR}]==]"
    " TIMEOUT ${timeout} ${extra})\n")
  set(script "${script}" PARENT_SCOPE)
endfunction()

# quillon_suite_timeout(<variable> <cases> <timeout per case>)
function(quillon_suite_timeout variable count case_timeout)
  math(EXPR timeout "${count} * ${case_timeout}")
  if(timeout GREATER QUILLON_SUITE_TIMEOUT_CAP)
    set(timeout ${QUILLON_SUITE_TIMEOUT_CAP})
  endif()
  if(timeout LESS case_timeout)
    set(timeout ${case_timeout})
  endif()
  set(${variable} ${timeout} PARENT_SCOPE)
endfunction()

# quillon_entries(<suffix> <timeout per case> <cases> PROPERTIES <extra properties...>):
# the entries of these cases, one per suite or one per case (MODE), appended
# to `script` of the caller.
function(quillon_entries suffix case_timeout)
  cmake_parse_arguments(E "" "" "CASES;PROPERTIES" ${ARGN})
  if(ARG_MODE STREQUAL "cases")
    foreach(case IN LISTS E_CASES)
      # A case skipped by GTEST_SKIP shows as skipped, as gtest_discover_tests has it.
      quillon_entry("${case}${suffix}" "${case}" ${case_timeout}
        SKIP_REGULAR_EXPRESSION "${skipped_regex}" ${E_PROPERTIES})
    endforeach()
  else()
    set(suites)
    foreach(case IN LISTS E_CASES)
      quillon_suite_of(suite "${case}")
      string(MAKE_C_IDENTIFIER "${suite}" key)
      if(NOT suite IN_LIST suites)
        list(APPEND suites ${suite})
        set(members_${key})
      endif()
      list(APPEND members_${key} "${case}")
    endforeach()
    foreach(suite IN LISTS suites)
      string(MAKE_C_IDENTIFIER "${suite}" key)
      list(LENGTH members_${key} count)
      quillon_suite_timeout(timeout ${count} ${case_timeout})
      list(JOIN members_${key} ":" filter)
      quillon_entry("${suite}${suffix}" "${filter}" ${timeout} ${E_PROPERTIES})
    endforeach()
  endif()
  set(script "${script}" PARENT_SCOPE)
endfunction()

# quillon_claim_suites(<program> <cases...>): the entries are named after the
# suites, so a suite lives in one program; CTest stops at a suite that another
# program of the tree has too, naming both.
function(quillon_claim_suites program)
  set(suites)
  foreach(case IN LISTS ARGN)
    quillon_suite_of(suite "${case}")
    list(APPEND suites "[==[${suite}]==]")
  endforeach()
  list(REMOVE_DUPLICATES suites)
  list(JOIN suites " " suites)
  string(APPEND script
    "set(program [==[${program}]==])\n"
    "foreach(suite IN ITEMS ${suites})\n"
    "  get_property(owner GLOBAL PROPERTY \"quillon_suite_\${suite}\")\n"
    "  if(owner)\n"
    "    message(FATAL_ERROR \"test suite \${suite} is in \${owner} and in \${program}: \"\n"
    "                        \"rename it in one of them, the suite names the CTest entry\")\n"
    "  endif()\n"
    "  set_property(GLOBAL PROPERTY \"quillon_suite_\${suite}\" \"\${program}\")\n"
    "endforeach()\n")
  set(script "${script}" PARENT_SCOPE)
endfunction()

# quillon_labels_property(<variable> <labels...>): "LABELS" and the labels as
# one argument of the entries' script; the labels' separator stands in for the
# list's ";" until the script is written (an entry's properties pass through
# lists on the way).
function(quillon_labels_property variable)
  list(JOIN ARGN "<label-separator>" joined)
  set(${variable} LABELS "[==[${joined}]==]" PARENT_SCOPE)
endfunction()

# quillon_read_costs(<file>): cost_<entry as a C identifier> of each entry the
# table names, in the caller's scope ("<entry> <seconds>" a line, # comments).
macro(quillon_read_costs file)
  if(EXISTS "${file}")
    file(STRINGS "${file}" cost_lines REGEX "^[^#]")
    foreach(line IN LISTS cost_lines)
      if(line MATCHES "^([^ ]+) +([0-9.]+)$")
        string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_1}" cost_key)
        set(cost_${cost_key} ${CMAKE_MATCH_2})
      endif()
    endforeach()
  endif()
endmacro()

function(quillon_write_test_entries)
  cmake_parse_arguments(ARG "" "EXECUTABLE;WORKING_DIR;MODE;TIMEOUT;LOCALE_FILTER;LOCALE_TIMEOUT;LOCALE_ENV;COSTS;OUTPUT"
    "EXECUTOR;LABELS;LOCALES" ${ARGN})
  quillon_read_costs("${ARG_COSTS}")
  set(launcher)
  foreach(part IN LISTS ARG_EXECUTOR ARG_EXECUTABLE)
    string(APPEND launcher " [==[${part}]==]")
  endforeach()
  set(skipped_regex [===[[==[\[  SKIPPED \]]==]]===])
  set(script "")
  quillon_list_cases(all "*")
  quillon_claim_suites("${ARG_EXECUTABLE}" ${all})
  set(labels)
  if(ARG_LABELS)
    quillon_labels_property(labels ${ARG_LABELS})
  endif()
  quillon_entries("" ${ARG_TIMEOUT} CASES ${all} PROPERTIES ${labels})
  if(NOT ARG_LOCALE_FILTER STREQUAL "")
    quillon_filter_cases(chosen "${ARG_LOCALE_FILTER}" ${all})
    quillon_labels_property(locale_labels locale ${ARG_LABELS})
    foreach(locale IN LISTS ARG_LOCALES)
      quillon_entries(".${locale}" ${ARG_LOCALE_TIMEOUT} CASES ${chosen} PROPERTIES
        ENVIRONMENT "[==[QUILLON_TEST_LOCALE=${locale}.UTF-8:${ARG_LOCALE_ENV}]==]"
        FIXTURES_REQUIRED comma_locales ${locale_labels})
    endforeach()
  endif()
  string(REPLACE "<label-separator>" ";" script "${script}")
  file(WRITE "${ARG_OUTPUT}" "${script}")
endfunction()
