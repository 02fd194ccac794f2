#!/bin/sh
# The link rules on the real tree: a configure that gives report_pages a link
# to the main program's logic (QUILLON_FORBIDDEN_LINK_PROBE) must stop at
# quillon_forbid_links with a message naming both targets.
#   forbidden-link-test.sh <cmake> <source root> <scratch folder> <C compiler> <C++ compiler>
cmake=$1 source=$2 scratch=$3 cc=$4 cxx=$5
rm -rf "$scratch"
output=$("$cmake" -S "$source" -B "$scratch" -DQUILLON_FORBIDDEN_LINK_PROBE=ON \
    -DQUILLON_TESTS=OFF -DQUILLON_BENCHMARKS=OFF \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" 2>&1)
code=$?
rm -rf "$scratch"
if [ "$code" -eq 0 ]; then
    echo "FAIL the configure with a forbidden link succeeded"; echo "$output"; exit 1
fi
if ! echo "$output" | tr -s ' \n' ' ' | grep -qF "quillon_forbid_links: report_pages must not link quillon_logic"; then
    echo "FAIL the configure stopped without naming the forbidden link"; echo "$output"; exit 1
fi
echo "ok   a forbidden link stops the configure"
