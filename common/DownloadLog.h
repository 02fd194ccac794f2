#pragma once
// The download log VANTADL.LOG in the work folder: one line per event of a
// download run, in the user's language, 8-bit text with CR LF line ends.
// This is its only reader and writer. A line is
//   <text 1347> -----> <event file written>                   (success)
//   <result text> ----->  <text 1042> <event number>          (library failure)
//   <reason> -----> <text 1042> <event number>                (event not received)
// The log only ever grows during a run; a download command removes it first.

#include <QString>
#include <QStringList>

#include <optional>

namespace common {

QString downloadLogPath();

// Removes the log; true when it is gone (or was never there).
bool removeDownloadLog();

// The line of a library result (0 success, 1-16, 17 output missing, 100
// version); `detail` is the file written (success) or the event number.
QString downloadLogLine(int result, const QString &detail);
// The line of an event that was not received, for the reason given.
QString skippedDownloadLine(const QString &why, const QString &eventNumber);

// Append one line; false when the log cannot be written.
bool appendDownloadResult(int result, const QString &detail);
bool appendDownloadSkipped(const QString &why, const QString &eventNumber);

// The log's lines in file order, blank lines left out; nothing when the log
// cannot be opened.
std::optional<QStringList> readDownloadLog();

// True for the line of an event that was downloaded and saved.
bool isDownloadSuccess(const QString &line);

} // namespace common
