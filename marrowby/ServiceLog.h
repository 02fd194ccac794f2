#pragma once
// The service's own log, QUILLON.TMP/marrowby.log in the work folder: one line per
// failure the service contains and goes on from, and per stand-in notice, each with the
// date, the time, what failed and where (docs/formats.md). A line never holds a
// password, an unlock code or the mail logon: callers pass what and where only.

#include <QString>

namespace marrowby {

// The log file's path.
QString serviceLogPath();

// Appends "yyyy-MM-dd HH:mm:ss  what: where" (": where" left out when where is empty),
// the time from the program clock. A log that cannot be written is skipped.
void serviceLog(const QString &what, const QString &where = QString());

} // namespace marrowby
