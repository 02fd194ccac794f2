#pragma once
// The read-only files the suite ships beside its programs (the alert tone, the FTP
// runner). In the build folder they lie beside the program binaries; an installed
// suite keeps them in its own folders relative to the programs' folder bin/:
// data under ../share/quillon-suite, helper programs under ../libexec/quillon-suite
// (the install layout, packaging/CMakeLists.txt). Never the source tree, never the
// build folder of an installed program.

#include <QString>

namespace platform::fs {

enum class Shipped { Data, Helper };

// The file `name` of the running program: shippedFileOf(the folder of its binary).
QString shippedFile(Shipped kind, const QString &name);

// <programDir>/<name> when that file exists (the build folder), else the installed
// place <programDir>/<installed folder of kind>/<name> when that exists, else
// <programDir>/<name> (so a message names where the build keeps it).
QString shippedFileOf(const QString &programDir, Shipped kind, const QString &name);

} // namespace platform::fs
