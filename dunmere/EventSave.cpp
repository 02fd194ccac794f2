/*
 * Builds the log texts, file names and paths used in storing a received event. Results come in as
 * numbers; resultLine turns them into text, and resultReason cuts that text at its arrow to get
 * the bare reason.
 */
#include "dunmere/EventSave.h"

#include "common/DownloadLog.h"
#include "platform/fs/Paths.h"
#include "texts/Texts.h"

namespace dunmere {

using platform::fs::Paths;

QString resultLine(int code, const QString &eventNumber)
{
    if (code == 0)
        return texts::LoadResString(1347) + QStringLiteral(" -----> ");
    if (code == 2)
        return QStringLiteral("VXC Partially received (2) -----> ") + QLatin1Char(' ') +
               texts::LoadResString(1042) + QLatin1Char(' ') + eventNumber;
    return common::downloadLogLine(code, eventNumber);
}

QString resultReason(int code)
{
    // The event number can stay empty, since everything from the first arrow on is dropped.
    return resultLine(code, QString()).section(QStringLiteral(" -----> "), 0, 0);
}

QString eventName(const QString &number)
{
    return texts::LoadResString(1042) + QLatin1Char(' ') + number;
}

QString eventNotStoredLine(const QString &number, const QString &reason)
{
    // One arg call fills both places, so a "%2" inside the event's name would not be replaced in
    // its turn.
    return texts::LoadResString(pulltexts::EventNotStored).arg(eventName(number), reason);
}

QString carriedEventsLine(const QString &numbers)
{
    return texts::LoadResString(pulltexts::EventsCarried).arg(numbers);
}

QString notInInstrumentLine(const QString &number, int lastStored)
{
    return texts::LoadResString(pulltexts::EventNotInInstrument)
        .arg(eventName(number), QString::number(lastStored));
}

QString eventFileName(const QString &number, const QString &serial, bool useSerial)
{
    // The part before ".VXZ" must match eventKey, or a stored event would not be recognised in the
    // folder: serial "AB12" and number "39" give "AB12-39.VXZ", without the serial "39.VXZ".
    return (useSerial ? serial + QLatin1Char('-') : QString()) + number + QStringLiteral(".VXZ");
}

QString joinDriveLetterPath(const QString &folder, const QString &name)
{
    // "D:\" already ends in its backslash; "D:\DATA" and "39.VXZ" need one and give
    // "D:\DATA\39.VXZ".
    return folder.size() == 3 ? folder + name : folder + QLatin1Char('\\') + name;
}

QString fallbackFolderText()
{
    return QStringLiteral("C:\\QUILLON.TMP\\TMP");
}

QString folderMissingLine(const QString &folder)
{
    return QStringLiteral("Data folder missing! -----> ") + folder;
}

QString programScratch(const char *name)
{
    return Paths::join(Paths::programFolder(), QString::fromLatin1(name));
}

QString completionInPath()
{
    return Paths::join(Paths::workFolder(), QStringLiteral("DUNMERE_IN.TMP"));
}

QString completionOutPath()
{
    return Paths::join(Paths::workFolder(), QStringLiteral("DUNMERE_OUT.TMP"));
}

} // namespace dunmere
