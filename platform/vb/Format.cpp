#include "platform/vb/Format.h"

namespace vb {
QString Format(double v, const QString &) { return QString::number(v); }
QString Format(const QDateTime &v, const QString &) { return v.toString(); }
QString Format(const QDate &v, const QString &) { return v.toString(); }
QString Format(const QTime &v, const QString &) { return v.toString(); }
} // namespace vb
