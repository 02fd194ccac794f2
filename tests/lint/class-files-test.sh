#!/bin/sh
# The class files check on small trees of its own: it must pass a tree where
# each class's parts stand beside it (or in its folder's ui/), fail one where
# a part stands in another folder (naming the part), leave file names with an
# underscore of no class, two classes of one name and build trees alone, and
# stop on a root that is not a folder.
#   class-files-test.sh <python> <path of class-files.py> <scratch folder>
python=$1
check=$2
scratch=$3
failures=0

# The window KRPShow in show/ with two parts, a header part and a window half
# in show/ui/; a logic class Units in calc/; a tool make_sound.cpp; and a
# StandardsChart in both chart/ and pages/.
make_tree() {
    rm -rf "$scratch" && mkdir -p "$scratch/show/ui" "$scratch/calc" "$scratch/chart" "$scratch/pages"
    for file in show/KRPShow.h show/KRPShow.cpp show/KRPShow_Grid.cpp show/KRPShow_Place.h \
                show/ui/KRPShow_Screen.cpp calc/Units.h calc/Units.cpp calc/make_sound.cpp \
                chart/StandardsChart.h chart/StandardsChart.cpp chart/StandardsChart_Labels.cpp \
                pages/StandardsChart.h pages/StandardsChart_Blocks.cpp; do
        printf '// %s\n' "$file" > "$scratch/$file"
    done
}

run_check() { "$python" "$check" "$scratch"; }
. "$(dirname "$0")/selftest-expect.sh"

make_tree
expect "parts beside their class and in its ui/ pass" 0

make_tree
mv "$scratch/show/KRPShow_Grid.cpp" "$scratch/calc/"
expect "a part in another folder fails" 1 "class KRPShow" "  calc/KRPShow_Grid.cpp: a part away from its class"

make_tree
mv "$scratch/show/KRPShow_Place.h" "$scratch/calc/"
expect "a header part in another folder fails" 1 "calc/KRPShow_Place.h"

make_tree
mkdir -p "$scratch/calc/ui" && mv "$scratch/show/ui/KRPShow_Screen.cpp" "$scratch/calc/ui/"
expect "a part in another folder's ui/ fails" 1 "calc/ui/KRPShow_Screen.cpp"

make_tree
rm "$scratch/calc/Units.cpp"
mkdir -p "$scratch/calc/more" && printf '// part\n' > "$scratch/calc/more/Units_Table.cpp"
expect "a part of a header-only class away from it fails" 1 "calc/more/Units_Table.cpp"

make_tree
mkdir -p "$scratch/build/show" && : > "$scratch/build/CMakeCache.txt"
printf '// moc\n' > "$scratch/build/show/KRPShow_Grid.cpp"
expect "a build tree is left alone" 0

rm -rf "$scratch"
expect "a root that is not a folder stops the check" 2 "no folder"

[ $failures -eq 0 ]
