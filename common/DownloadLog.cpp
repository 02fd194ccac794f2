/*
 * Composes the lines of the download log, appends them and reads them back. The two append
 * functions get their text from downloadLogLine or skippedDownloadLine and hand it to appendLine,
 * which finds the path anew and adds the line end. A success is recognised later only by its
 * start, text 1347 and the arrow, so downloadLogLine and isDownloadSuccess must change together.
 */
#include "common/DownloadLog.h"

#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "texts/Texts.h"

#include <QFile>
#include <QRegularExpression>

using texts::LoadResString;

namespace common {

namespace {

using platform::fs::Paths;

const QString Arrow = QStringLiteral(" -----> ");

bool appendLine(const QString &line)
{
    return platform::fs::appendFileOwnerOnly(downloadLogPath(), line.toLatin1() + "\r\n");
}

QString eventText(const QString &eventNumber)
{
    return LoadResString(1042) + QLatin1Char(' ') + eventNumber;
}

} // namespace

QString downloadLogPath()
{
    return Paths::join(Paths::workFolder(), QStringLiteral("VANTADL.LOG"));
}

bool removeDownloadLog()
{
    QFile f(downloadLogPath());
    // A log that was never there counts as removed; false means an existing file could not be
    // deleted.
    return !f.exists() || f.remove();
}

QString downloadLogLine(int result, const QString &detail)
{
    if (result == 0)
        return LoadResString(1347) + Arrow + detail;
    QString head;
    switch (result) {
    case 1:
        head = QStringLiteral("VXH file Partially received (1)");
        break;
    case 2:
        head = QStringLiteral("VXC file Partially received (2)");
        break;
    case 3:
    case 4:
    case 5:
        head = QStringLiteral("CRC (%1)").arg(result);
        break;
    case 6:
        head = QStringLiteral("RAM (6)");
        break;
    case 7:
    case 8:
    case 9:
    case 14:
    case 15:
    case 16:
        head = LoadResString(1285) + QStringLiteral(" (%1)").arg(result);
        break;
    case 10:
    case 11:
    case 12:
    case 13:
        head = LoadResString(1288) + QStringLiteral(" (%1)").arg(result);
        break;
    case 17:
        head = LoadResString(1285) + QStringLiteral(" INIT (17)");
        break;
    // Codes without a case of their own end here, among them WrongEventResult, which is logged as
    // text 1257 followed by "(18)".
    default:
        head = LoadResString(1257) + QStringLiteral(" (%1)").arg(result);
        break;
    }
    // Arrow already ends in a blank, so a failure line has two blanks before the event text, where
    // a skipped line has one.
    return head + Arrow + QLatin1Char(' ') + eventText(detail);
}

QString skippedDownloadLine(const QString &why, const QString &eventNumber)
{
    return why + Arrow + eventText(eventNumber);
}

bool appendDownloadResult(int result, const QString &detail)
{
    return appendLine(downloadLogLine(result, detail));
}

bool appendDownloadSkipped(const QString &why, const QString &eventNumber)
{
    return appendLine(skippedDownloadLine(why, eventNumber));
}

std::optional<QStringList> readDownloadLog()
{
    QFile f(downloadLogPath());
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));
    // The piece after the last line end is empty and is dropped here, so an empty log gives an
    // empty list, not nullopt.
    return QString::fromLatin1(f.readAll()).split(lineEnd, Qt::SkipEmptyParts);
}

bool isDownloadSuccess(const QString &line)
{
    return line.startsWith(LoadResString(1347) + Arrow);
}

} // namespace common
