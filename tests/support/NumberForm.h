#pragma once
// One number form on a page: every decimal number a text holds is written
// with one decimal separator. The other separator found between digits, or
// before a digit after a blank, a colon or a slash (".5", "/.00922"), is
// a number in the other form. Dotted triples (a version "1.0.0", a date
// "10.03.21") are no decimal numbers.

#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

namespace testsupport {

inline void expectOneNumberForm(QString text, QChar point)
{
    text.remove(QRegularExpression(QStringLiteral("\\d+\\.\\d+\\.\\d+")));
    const QString other = point == QLatin1Char(',') ? QStringLiteral("\\.") : QStringLiteral(",");
    const QRegularExpression otherForm(QStringLiteral("(\\d|^|[\\s:/(])%1\\d").arg(other),
                                       QRegularExpression::MultilineOption);
    for (auto m = otherForm.globalMatch(text); m.hasNext();) {
        const auto found = m.next();
        const qsizetype from = std::max<qsizetype>(0, found.capturedStart() - 30);
        ADD_FAILURE() << "a number written with \"" << (point == QLatin1Char(',') ? '.' : ',')
                      << "\" where \"" << QString(point).toStdString() << "\" is the page's: \""
                      << text.mid(from, 40).simplified().toStdString() << "\"";
    }
}

// A number a division by zero wrote ("nan", "inf", "-inf", any case) in a
// page's text. An absolute path the text names is left out: a random folder
// name may hold the letters ("/tmp/Quillon-NANixZ").
inline bool showsNonFinite(QString text)
{
    static const QRegularExpression absolutePath(QStringLiteral("(^|\\s)/\\S*"));
    text.remove(absolutePath);
    return text.contains(QLatin1String("nan"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("inf"), Qt::CaseInsensitive);
}

} // namespace testsupport
