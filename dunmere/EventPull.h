#pragma once
// The reading of the instrument's quick summary into the event list, and the inventory
// of a location folder that tells which events are new. Pure functions and a folder
// listing; the pulls themselves are steps of the Caller (dunmere/Caller.h).

#include <QString>
#include <QStringList>

#include <vector>

namespace dunmere {

// The last stored and last downloaded event numbers in the identification reply held as
// hex text from its header on: bytes 36-37 and 38-39.
constexpr qsizetype LastStoredAt = 72, LastDownloadedAt = 76;

// A database flag is set: "Yes".
inline bool isYes(const QString &flag)
{
    return flag == QLatin1String("Yes");
}

// One summary entry as the pulls read it.
struct EventEntry {
    QString Entry_Type;   // "W", "B", "C", "P"
    QString Entry_Number; // decimal, no leading zeros
    QString Entry_Date;   // "07-JUN-15", or "current" while the event is being recorded
    QString Entry_Time;   // "14:05", or "record"
};

struct ParsedSummary {
    int count = 0;
    QString unitText;
};

// Build_EventArray's parse of a DQS reply held as hex text from its header on: the
// entries go into entries[0 .. count-1] (the list grows as needed; later entries of an
// earlier parse stay). Markers are found on byte boundaries only, the next entry at the
// first marker at least 40 bytes after the current one; the parse stops at a run of three
// marker bytes or at the end of the text.
ParsedSummary parseSummaryEntries(const QString &hex, std::vector<EventEntry> &entries);
// "# Events stored on " & unit & " = " & count, or "Summary data was received empty.".
QString summaryLogLine(const ParsedSummary &parsed);

// The base names (up to the first ".") of the files "*.VXH", "*.VXC" and "*.VXZ" of a
// folder, extensions matched without regard to letter case, in that order; the folder
// text is in drive-letter form.
QStringList folderBaseNames(const QString &graphFolder);
// The base name an event's file has: the number, or serial "-" number with USESERIAL.
QString eventKey(const QString &number, const QString &serial, bool useSerial);

} // namespace dunmere
