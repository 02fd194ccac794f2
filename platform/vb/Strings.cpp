#include "platform/vb/Strings.h"

namespace vb {
QString Left(const QString &s, int) { return s; }
QString Right(const QString &s, int) { return s; }
QString Mid(const QString &s, int, int) { return s; }
void MidSet(QString &, int, const QString &, int) {}
int InStr(const QString &, const QString &) { return 0; }
int InStr(int, const QString &, const QString &, bool) { return 0; }
int InStrRev(const QString &, const QString &) { return 0; }
int Len(const QString &s) { return int(s.size()); }
QString Trim(const QString &s) { return s; }
QString LTrim(const QString &s) { return s; }
QString RTrim(const QString &s) { return s; }
QString UCase(const QString &s) { return s; }
QString LCase(const QString &s) { return s; }
QString Space(int) { return {}; }
QString String(int, QChar) { return {}; }
QString String(int, const QString &) { return {}; }
QString Chr(int) { return {}; }
int Asc(const QString &) { return 0; }
QString Replace(const QString &s, const QString &, const QString &) { return s; }
} // namespace vb
