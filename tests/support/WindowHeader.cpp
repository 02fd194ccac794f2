// The window tests' precompiled header of the sanitizer build, where the
// tests' own code compiles without the sanitizers and so cannot use the
// window library's (tests/support/CMakeLists.txt). This unit only carries it.
#include <QtWidgets>
