/*
 * Reads the quick summary from hex text into event entries and lists the event names that a folder
 * holds. Positions count hex characters, two to a byte, so charsOf doubles the byte offsets of the
 * frame layout. parseSummaryEntries goes from marker to marker and lets readEntry fill one slot
 * for each entry, while the unit text comes from the first entry alone. eventKey gives a name that
 * can be looked up in the list from folderBaseNames.
 */
#include "dunmere/EventPull.h"

#include "dunmere/Schedule.h"

#include "common/HexValue.h"
#include "platform/bytes/QtHex.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "vxfile/FrameLayout.h"

#include <QDir>

namespace dunmere {

namespace {

namespace rp = vxfile::reply;
namespace st = vxfile::stamp;

// The quick summary's layout, as the link's reader (vxlink::parseSummary) has it, in
// characters of its hex text.
constexpr qsizetype charsOf(std::size_t bytes)
{
    return qsizetype(2 * bytes);
}
const QString Marker = platform::bytes::hexQString(std::span(&rp::QuickRecordOpen, 1));
constexpr qsizetype EntryStride = charsOf(rp::QuickRecordBytes);
constexpr qsizetype TypeAt = charsOf(rp::QuickType), NumberAt = charsOf(rp::QuickNumber);
constexpr qsizetype UnitAt = charsOf(rp::QuickModel), StampAt = charsOf(rp::QuickStamp);
constexpr qsizetype StampYear = charsOf(st::Year), StampMonth = charsOf(st::Month),
                    StampDay = charsOf(st::Day);
constexpr qsizetype StampHour = charsOf(st::Hour), StampMinute = charsOf(st::Minute);

// The first marker on a byte boundary at or after from; -1 when none.
qsizetype markerFrom(const QString &hex, qsizetype from)
{
    // A hit at an odd position lies across two bytes. The search goes on by one character, not
    // two: with CC as the marker, "0CCC" is hit at 1 first and then properly at 2.
    for (qsizetype p = hex.indexOf(Marker, from); p >= 0; p = hex.indexOf(Marker, p + 1))
        if (p % 2 == 0)
            return p;
    return -1;
}

int pairAt(const QString &hex, qsizetype at)
{
    return int(common::Hex_To_Dec(hex.mid(at, 2)));
}

QString unitTextAt(const QString &hex, qsizetype p)
{
    QString unit;
    // Ends at a zero byte, at three CC bytes in a row or at the end of the text; a lone CC is
    // taken as a character.
    for (qsizetype at = p + UnitAt; at < hex.size(); at += 2) {
        if (hex.mid(at, 2) == QLatin1String("00") || hex.mid(at, 6) == QLatin1String("CCCCCC"))
            break;
        unit += QChar(pairAt(hex, at));
    }
    return unit;
}

void readEntry(const QString &hex, qsizetype p, EventEntry &e)
{
    static const char *types[] = {"W", "B", "C", "P"};
    const int type = pairAt(hex, p + TypeAt);
    // The range test keeps the index inside the table: 0x0B gives types[1], "B".
    if (type >= 0x0A && type <= 0x0D)
        e.Entry_Type = QString::fromLatin1(types[type - 0x0A]);
    // Four characters make one 16-bit number: "0027" becomes "39".
    e.Entry_Number = QString::number(qint64(common::Hex_To_Dec(hex.mid(p + NumberAt, 4))));
    const QString stamp = hex.mid(p + StampAt, 18);
    e.Entry_Date = twoDigits(pairAt(stamp, StampDay)) + QLatin1Char('-') +
                   findMTH(pairAt(stamp, StampMonth)) + QLatin1Char('-') +
                   twoDigits(pairAt(stamp, StampYear));
    // A day byte of FF comes out as 255, which no real day reaches; the hour byte below is tested
    // in the same way.
    if (e.Entry_Date.startsWith(QLatin1String("255")))
        e.Entry_Date = QStringLiteral("current");
    e.Entry_Time = twoDigits(pairAt(stamp, StampHour)) + QLatin1Char(':') +
                   twoDigits(pairAt(stamp, StampMinute));
    if (e.Entry_Time.startsWith(QLatin1String("255")))
        e.Entry_Time = QStringLiteral("record");
}

} // namespace

ParsedSummary parseSummaryEntries(const QString &hex, std::vector<EventEntry> &entries)
{
    ParsedSummary out;
    qsizetype p = markerFrom(hex, 0);
    if (p < 0)
        return out;
    out.unitText = unitTextAt(hex, p);
    // The marker at p supplies the first character, so five more C's complete the run that ends
    // the list.
    while (p >= 0 && hex.mid(p + 1, 5) != QLatin1String("CCCCC")) {
        if (entries.size() <= size_t(out.count))
            entries.resize(size_t(out.count) + 1);
        readEntry(hex, p, entries[size_t(out.count)]);
        ++out.count;
        // Stepping over the whole entry keeps a marker value among its own bytes from starting a
        // false entry.
        p = markerFrom(hex, p + EntryStride);
    }
    return out;
}

QString summaryLogLine(const ParsedSummary &parsed)
{
    if (parsed.unitText.isEmpty())
        return QStringLiteral("Summary data was received empty.");
    return QStringLiteral("# Events stored on ") + parsed.unitText + QStringLiteral(" = ") +
           QString::number(parsed.count);
}

QStringList folderBaseNames(const QString &graphFolder)
{
    QStringList names;
    const QString folder = platform::fs::Paths::resolveFolder(graphFolder, false);
    if (folder.isEmpty())
        return names;
    const QStringList all =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    // The same base name appears once for each matching file, so the list can hold duplicates.
    for (const char *ext : {".VXH", ".VXC", ".VXZ"})
        for (const QString &name : all)
            if (name.endsWith(QLatin1String(ext), Qt::CaseInsensitive))
                names << name.section(QLatin1Char('.'), 0, 0);
    return names;
}

QString eventKey(const QString &number, const QString &serial, bool useSerial)
{
    return useSerial ? serial + QLatin1Char('-') + number : number;
}

} // namespace dunmere
