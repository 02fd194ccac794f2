#!/bin/sh
# The unity names check on small trees of its own: it must pass a tree whose
# files keep their own names apart, fail one where two files of one target
# define the same file-scope name in one namespace (naming both files),
# whatever their place in the list, fail a file's own name that a header of
# the target declares, leave names of other namespaces and
# targets and aliases of the same thing alone, and stop on a listing that
# names a missing file.
#   unity-names-test.sh <python> <path of unity-names.py> <scratch folder>
python=$1
check=$2
scratch=$3
failures=0

# Two targets: lib (a.cpp, b.cpp, c.cpp) and other (d.cpp).
make_tree() {
    rm -rf "$scratch" && mkdir -p "$scratch/lib" "$scratch/other"
    printf 'lib\tlib/a.cpp\nlib\tlib/b.cpp\nlib\tlib/c.cpp\nother\tother/d.cpp\n' > "$scratch/listing"
    cat > "$scratch/lib/a.cpp" <<'CODE'
#include "lib/a.h"
namespace draw {
namespace {
constexpr long Red = 0x0000FF;  // "namespace { int Red; }" in a comment is no name
struct Axis { int from, to; };
int twice(int v) { return 2 * v; }
}  // namespace
int Shared::count() const { return twice(1); }
}  // namespace draw
CODE
    cat > "$scratch/lib/b.cpp" <<'CODE'
#include <QString>
namespace browse {
namespace {
constexpr long Red = 0x0000FF;
const QString Text = QStringLiteral("namespace { int Axis; }");
enum class Mode { Axis, Scale };
using Row = std::vector<int>;
}
static int twice(double v) { return int(2 * v); }
int useTwice() { return twice(1.5); }
}
CODE
    cat > "$scratch/lib/c.cpp" <<'CODE'
namespace {
using Row = std::vector<int>;
namespace v2 = vxfile::vx200;
}
namespace browse {
namespace { using Row = std::vector<int>; }
Widget::Widget(int a) : a_(a), b_{a} { int Red = 0; (void)Red; }
}
CODE
    cat > "$scratch/other/d.cpp" <<'CODE'
namespace browse {
namespace { constexpr long Red = 0x0000FF; }
}
CODE
}

run_check() { "$python" "$check" "$scratch" "$scratch/listing"; }
. "$(dirname "$0")/selftest-expect.sh"

make_tree
expect "names kept apart by namespace, target or alias pass" 0

make_tree
printf 'namespace draw {\nnamespace {\nconstexpr long Red = 255;\n}\n}\n' >> "$scratch/lib/c.cpp"
expect "a constant of two files in one namespace fails" 1 "lib: Red (draw) in lib/a.cpp, lib/c.cpp"

make_tree
printf 'namespace browse {\nint twice(int v, int w) { return v + w; }\n}\n' >> "$scratch/lib/c.cpp"
expect "a function beside another file's static one passes (it links)" 0
printf 'namespace browse {\nnamespace {\nint twice(int v) { return v; }\n}\n}\n' >> "$scratch/lib/c.cpp"
expect "an overload in another file's anonymous namespace fails" 1 "lib: twice (browse) in lib/b.cpp, lib/c.cpp"

make_tree
printf 'namespace draw {\nstruct Axis { double at; };\n}\n' > "$scratch/lib/c.cpp"
expect "a type of one file defined again in another fails" 1 "lib: Axis (draw) in lib/a.cpp, lib/c.cpp"

make_tree
printf 'namespace browse {\nconst QString Text = QStringLiteral("x");\n}\n' > "$scratch/lib/c.cpp"
expect "a const object at namespace scope is the file's own" 1 "lib: Text (browse) in lib/b.cpp, lib/c.cpp"

make_tree
printf 'namespace {\nusing Row = std::vector<long>;\n}\n' > "$scratch/lib/c.cpp"
printf 'namespace {\nusing Row = std::vector<int>;\n}\n' > "$scratch/lib/b.cpp"
expect "aliases of different things fail" 1 "lib: Row (the global namespace) in lib/b.cpp, lib/c.cpp"

make_tree
printf 'namespace browse { namespace { enum Kind { Axis, Scale }; } }\n' > "$scratch/lib/c.cpp"
printf 'namespace browse { static int Scale = 2; }\n' >> "$scratch/lib/b.cpp"
expect "an enumerator is a name of its namespace" 1 "lib: Scale (browse) in lib/b.cpp, lib/c.cpp"

make_tree
printf '#define CHECK_LIMIT 4\n' >> "$scratch/lib/a.cpp"
printf '#define CHECK_LIMIT 5\n' >> "$scratch/lib/c.cpp"
expect "a macro two files define fails" 1 "lib: CHECK_LIMIT (macro) in lib/a.cpp, lib/c.cpp"
printf '#undef CHECK_LIMIT\n' >> "$scratch/lib/a.cpp"
printf '#undef CHECK_LIMIT\n' >> "$scratch/lib/c.cpp"
expect "a macro undefined at the end of its file passes" 0

make_tree
printf 'namespace browse {\nQString unitText();\n}\n' > "$scratch/lib/units.h"
printf '#include "lib/units.h"\n' >> "$scratch/lib/b.cpp"
printf 'namespace browse {\nnamespace {\nQString unitText() { return {}; }\n}\n}\n' >> "$scratch/lib/c.cpp"
expect "a file's own name that a header of the target declares fails" 1 "lib: unitText (browse) in lib/c.cpp, lib/units.h"

make_tree
rm "$scratch/lib/b.cpp"
expect "a listed file that is missing stops the check" 2 "lib/b.cpp"

make_tree
: > "$scratch/listing"
expect "an empty listing stops the check" 2 "names no source"

rm -rf "$scratch"
[ $failures -eq 0 ]
