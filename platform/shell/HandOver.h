#pragma once
// Handing a document or a message to a desktop helper (xdg-open,
// xdg-email): the program run with an argument list, never through a shell,
// and its answer awaited for a moment.

#include <QString>
#include <QStringList>

namespace platform::shell {

// True when `program` (found on PATH) ran and ended with status 0, or is
// still running after `waitMs`: a helper that stays with the viewer or the
// composer has taken the job, and is left running. False when the program is
// missing, cannot start or ends with another status.
bool handOver(const QString &program, const QStringList &arguments, int waitMs = 3000);

} // namespace platform::shell
