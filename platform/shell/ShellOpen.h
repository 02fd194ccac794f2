#pragma once
// Opening a document with the program the desktop associates with its kind:
// xdg-open (xdg-utils) run with the document's path as its one argument,
// never through a shell. QDesktopServices is not used: it hands the path to
// xdg-open without waiting for its answer, so a failure could not be told,
// and under the offscreen platform it opens nothing at all.

#include <QString>

namespace platform::shell {

// Results in the numbers the callers test.
inline constexpr int ShellFileNotFound = 2;   // the file does not exist
inline constexpr int ShellNoAssociation = 31; // the opener reported failure
inline constexpr int ShellOpened = 33;        // above 32: the document was handed over

// A missing file is found before anything is run. The opener missing, or
// ending with a status other than 0, counts as failure. An opener still
// running after a short wait is showing the document (xdg-open waits on the
// viewer when no desktop is known): the document was handed over.
int ShellOpen(const QString &path);

} // namespace platform::shell
