#pragma once
// Opening a document with the program the desktop associates with its kind
// (xdg-open through QDesktopServices).

#include <QString>

namespace platform::shell {

// Results in the numbers the callers test.
inline constexpr int ShellFileNotFound = 2;   // the file does not exist
inline constexpr int ShellNoAssociation = 31; // the opener reported failure
inline constexpr int ShellOpened = 33;        // above 32: the document was handed over

int ShellOpen(const QString& path);

}  // namespace platform::shell
