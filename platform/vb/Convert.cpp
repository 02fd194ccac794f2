#include "platform/vb/Convert.h"

namespace vb {
double Val(const QString &) { return 0; }
bool IsNumeric(const QString &) { return false; }
double Round(double v, int) { return v; }
int CInt(double v) { return int(v); }
std::int32_t CLng(double v) { return std::int32_t(v); }
int CInt(const QString &) { return 0; }
std::int32_t CLng(const QString &) { return 0; }
double CDbl(const QString &) { return 0; }
std::optional<int> tryCInt(const QString &) { return {}; }
std::optional<std::int32_t> tryCLng(const QString &) { return {}; }
std::optional<double> tryCDbl(const QString &) { return {}; }
double Fix(double v) { return v; }
double Int(double v) { return v; }
QString Str(double) { return {}; }
QString CStr(double) { return {}; }
QString CStr(bool) { return {}; }
QString Hex(double) { return {}; }
} // namespace vb
