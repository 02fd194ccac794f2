#pragma once
// The browser's command line: the event file the program is started with,
// split into its folder and its name.

#include <QString>

#include <optional>

namespace browse {

// Splits a command line (quotes removed) into the text up to and including
// its last backslash and the text after it, both trimmed. Returns false for
// a command line without a backslash.
bool Get_Command_File(const QString &commandLine, QString &folder, QString &file);

// The program's command line as the browser takes it: its first argument,
// "" when it has none. Tests set one in its place (nullopt: the real one).
QString Command_Line();
void setCommandLineForTests(const std::optional<QString> &line);

} // namespace browse
