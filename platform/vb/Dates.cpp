#include "platform/vb/Dates.h"

namespace vb {
qint64 DateDiff(const QString &, const QDateTime &, const QDateTime &) { return 0; }
QDateTime DateAdd(const QString &, qint64, const QDateTime &d) { return d; }
QDate DateSerial(int y, int m, int d) { return QDate(y, m, d); }
QTime TimeSerial(int h, int m, int s) { return QTime(h, m, s); }
} // namespace vb
