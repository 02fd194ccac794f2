#pragma once
// Format(value, pattern) with the classic rules.
// Numbers: "0" digit or zero, "#" digit or nothing (a lone leading "#" drops the zero:
// Format(0.5, "#.00") is ".50"), "." decimal point, "," thousands between digit
// places, "%" times 100, "\x" and "..." literals, sections "pos;neg;zero", and the
// names "General Number", "Fixed", "Standard", "Percent". Rounding is half away from
// zero on the shown digits. Dates: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss,
// "m" after "h" is minutes, AM/PM am/pm A/P, and the names "General Date",
// "Long Date", "Short Date", "Long Time", "Short Time" (English forms).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <memory>

namespace vb {

QString Format(double value, const QString &pattern = QString());

// A number pattern read once for many numbers: NumberFormat(pattern)(value)
// is Format(value, pattern).
class NumberFormat {
public:
    explicit NumberFormat(const QString &pattern);
    QString operator()(double value) const;

private:
    struct Compiled;
    static std::shared_ptr<const Compiled> compile(const QString &pattern);
    std::shared_ptr<const Compiled> compiled_;
};

QString Format(const QDateTime &value, const QString &pattern = QString());
QString Format(const QDate &value, const QString &pattern = QString());
QString Format(const QTime &value, const QString &pattern = QString());

} // namespace vb
