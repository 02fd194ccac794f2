#!/bin/sh
# The folder namespace check on small trees of its own: it must pass a tree
# whose headers open their folder's namespace (nested ones, forward
# declarations of other folders' types, a using-directive, Forms and a
# subfolder sharing its parent's included), and fail a stray namespace, a folder of headers without
# a README naming one, a README naming two, and two folders naming the same
# one, each failure naming its file; a tree without headers stops it.
#   folder-namespaces-test.sh <python> <path of folder-namespaces.py> <scratch folder>
python=$1
check=$2
scratch=$3
failures=0

readme() {  # readme <folder> <namespace>
    mkdir -p "$scratch/$1"
    printf '# %s/\n\nLayer: logic.\n\nNamespace: `%s`\n' "$1" "$2" > "$scratch/$1/README.md"
}

# quillon/instrument (namespace instrument, with ui/ of its own files) and
# platform/ with its part draw/.
make_tree() {
    rm -rf "$scratch" && mkdir -p "$scratch/quillon/instrument/ui" "$scratch/platform/draw"
    readme quillon/instrument instrument
    readme platform/draw draw
    printf '# platform/\n\nEach part names its own namespace.\n' > "$scratch/platform/README.md"
    cat > "$scratch/quillon/instrument/Fields.h" <<'CODE'
#pragma once
// namespace stray { in a comment is no namespace }
namespace draw {
class Surface;
enum class Align : int;
}
namespace ui {
using namespace instrument::cfg;
}
namespace instrument::cfg {
namespace field {
constexpr int Serial = 1;
}
int count(const char* text = "namespace other {");
}  // namespace instrument::cfg
namespace instrument {
namespace {
constexpr int Local = 2;
}
struct Row { int value; };
}  // namespace instrument
CODE
    cat > "$scratch/quillon/instrument/KRPConfig.h" <<'CODE'
#pragma once
class KRPConfig {
    void Load();
};
namespace Forms {
inline KRPConfig& KRPConfig() { static ::KRPConfig f; return f; }
}
CODE
    printf 'namespace instrument {\nvoid drawPanel();\n}\n' > "$scratch/quillon/instrument/ui/Panel.h"
    printf 'namespace draw {\nclass Surface {};\n}\n' > "$scratch/platform/draw/Surface.h"
}

run_check() { "$python" "$check" "$scratch"; }
. "$(dirname "$0")/selftest-expect.sh"

make_tree
expect "headers in their folder's namespace pass" 0 "every header opens its folder's namespace"

make_tree
printf 'namespace updater_colour {\nconstexpr int Red = 1;\n}\n' >> "$scratch/quillon/instrument/ui/Panel.h"
expect "a stray namespace fails" 1 \
    "quillon/instrument/ui/Panel.h: namespace \`updater_colour\` is not its folder's \`instrument\`"

make_tree
printf 'namespace draw {\nclass Surface;\nusing Point = int;\n}\n' >> "$scratch/quillon/instrument/KRPConfig.h"
expect "a block that declares more than types ahead fails" 1 \
    "quillon/instrument/KRPConfig.h: namespace \`draw\`"

make_tree
rm "$scratch/platform/draw/README.md"
expect "a folder of headers without a README naming its namespace fails" 1 \
    "platform/draw: holds headers but no README.md names its namespace"

make_tree
printf '\nNamespace: `cfg`\n' >> "$scratch/quillon/instrument/README.md"
expect "a README naming two namespaces fails" 1 "quillon/instrument/README.md: names 2 namespaces"

make_tree
readme quillon/instrument/ui draw
expect "two folders naming one namespace fail" 1 \
    "quillon/instrument/ui/README.md: namespace \`draw\` is also platform/draw's"

rm -rf "$scratch" && mkdir -p "$scratch/quillon"
printf 'void f() {}\n' > "$scratch/quillon/Plain.cpp"
expect "a tree without headers stops the check" 2

rm -rf "$scratch"
[ $failures -eq 0 ] && echo "every case holds"
exit $failures
