/*
 * Holds the naming and wording rules of an export, apart from the writers themselves. CsvNames is
 * the only part that keeps state: one object has to serve a whole export, because it can tell
 * repeated names apart only among those it gave out itself. The other functions work on their
 * arguments, the language texts and, for existingFiles, the disk.
 */
#include "quillon/browse/ExportNames.h"

#include "texts/Texts.h"

#include <QFileInfo>
#include <QRegularExpression>

using texts::LoadResString;

namespace browse {

namespace {

const QString CsvExtension = QStringLiteral(".CSV");

QString quotedLine(const QString &text)
{
    return QLatin1Char('"') + text + QStringLiteral("\"\r\n");
}

QString starred(const QString &text)
{
    return QStringLiteral("** ") + text + QStringLiteral(" **");
}

} // namespace

QString csvNameOf(const QString &eventFileName)
{
    const qsizetype dot = eventFileName.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? eventFileName : eventFileName.left(dot)) + CsvExtension;
}

QString CsvNames::take(const QString &eventFileName)
{
    QString name = csvNameOf(eventFileName);
    if (taken_.contains(name)) {
        QString stem = name.chopped(CsvExtension.size());
        static const QRegularExpression numbered(QStringLiteral("\\((\\d+)\\)$"));
        // Starting at 0 makes the first repeat "(1)". If "00012(3).CSV" is taken, the stem shrinks
        // to "00012" and n is 3, so the next try is "00012(4).CSV".
        long long n = 0;
        if (const auto m = numbered.match(stem); m.hasMatch()) {
            n = m.captured(1).toLongLong();
            stem.chop(m.capturedLength());
        }
        // Loops because the next number may itself be taken, for instance by an event file already
        // named that way.
        do
            name = stem + QLatin1Char('(') + QString::number(++n) + QLatin1Char(')') + CsvExtension;
        while (taken_.contains(name));
    }
    taken_.insert(name);
    return name;
}

QByteArray csvClosingLines()
{
    return (quotedLine(QStringLiteral(" ")) + quotedLine(LoadResString(1438))).toLatin1();
}

QString summaryStartLines()
{
    return starred(LoadResString(1229)) + QStringLiteral("\r\n\r\n");
}

QString summaryEndLine()
{
    return starred(LoadResString(1230));
}

void takeHeaderDetails(SummaryHeader &header, const common::EventDetails &details)
{
    // The first event with details wins, so the order in which events are summarised decides the
    // header. All three boxes come from that one event, never mixed from several.
    if (!header.isEmpty())
        return;
    if (details.Company.isEmpty() && details.Location.isEmpty() && details.Notes.isEmpty())
        return;
    header.company = details.Company;
    header.location = details.Location;
    header.notes = QString(details.Notes).remove(QStringLiteral("\r\n"));
}

ExportKinds exportKinds(const QStringList &kindLetters)
{
    ExportKinds kinds;
    for (const QString &letter : kindLetters) {
        kinds.bars = kinds.bars || letter == QLatin1String("B");
        kinds.waves = kinds.waves || letter == QLatin1String("W");
    }
    return kinds;
}

QString skippedFilesMessage(const QStringList &eventFileNames)
{
    return LoadResString(1510) + QLatin1Char('\n') + eventFileNames.join(QLatin1Char('\n'));
}

QStringList existingFiles(const QStringList &paths)
{
    QStringList existing;
    // A folder of the same name does not count as a file. The order of the paths is kept for the
    // question.
    for (const QString &path : paths)
        if (QFileInfo(path).isFile())
            existing << path;
    return existing;
}

QString replaceFilesQuestion(const QStringList &existing)
{
    // An empty list would get the wording for several files, so ask only when something exists.
    if (existing.size() == 1)
        return LoadResString(1592).arg(existing.front());
    return LoadResString(1600) + QLatin1Char('\n') + existing.join(QLatin1Char('\n'));
}

} // namespace browse
