# The locale runs' cases are picked from a program's one listing by its
# GoogleTest filter (quillon_filter_cases): each filter must pick what
# --gtest_filter picks. Run as cmake -DENTRIES=<QuillonTestEntries.cmake> -P.
include("${ENTRIES}")

set(cases A.one AXone A.two B.one Seeds/C.x/0 Seeds/C.x/1 D.a_b "E.dotted.name")
set(failures 0)
# expect(<filter> <picked cases...>)
function(expect filter)
  quillon_filter_cases(picked "${filter}" ${cases})
  if(NOT "${picked}" STREQUAL "${ARGN}")
    message(SEND_ERROR "filter \"${filter}\" picked \"${picked}\", not \"${ARGN}\"")
  endif()
endfunction()

expect("*" ${cases})
expect("A.one" A.one)
expect("A.*" A.one A.two)
expect("A.*:B.*" A.one A.two B.one)
expect("*-A.two:B.one" A.one AXone Seeds/C.x/0 Seeds/C.x/1 D.a_b E.dotted.name)
expect("-A.*" AXone B.one Seeds/C.x/0 Seeds/C.x/1 D.a_b E.dotted.name)
expect("Seeds/C.x/?" Seeds/C.x/0 Seeds/C.x/1)
expect("D.a?b" D.a_b)
expect("A.on")
expect("B.one-B.*")
expect("E.dotted.*" E.dotted.name)
