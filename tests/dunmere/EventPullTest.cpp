// The summary's reading into the event list and the folder inventory of the pull.
#include "dunmere/EventPull.h"

#include "sim/Instrument.h"

#include "platform/fs/Paths.h"
#include "support/CaseSandbox.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace dunmere;

namespace {

struct Entry {
    std::uint8_t type;
    std::uint16_t number;
    std::uint8_t year, month, day, hour, minute;
};

// A DQS frame as hex text: 40-byte entries (marker, type, number, unit text in the
// first one, stamp at 24), then the closing run, unless left out.
// A stride over 40 bytes fills the gap with 0C C0 ..., a "CC" across two bytes.
QString summaryHex(const std::vector<Entry> &entries, const std::string &unit = "VX300",
                   bool closed = true, std::size_t stride = 40)
{
    vxsim::Bytes body;
    bool first = true;
    for (const Entry &e : entries) {
        vxsim::Bytes rec(stride, 0);
        for (std::size_t i = 40; i + 1 < stride; i += 2) {
            rec[i] = 0x0C;
            rec[i + 1] = 0xC0;
        }
        rec[0] = 0xCC;
        rec[1] = e.type;
        rec[2] = std::uint8_t(e.number >> 8);
        rec[3] = std::uint8_t(e.number);
        if (first)
            std::copy(unit.begin(), unit.end(), rec.begin() + 4);
        first = false;
        const vxsim::Bytes stamp{e.year, e.month, e.day, 0, 0, e.hour, e.minute, 0, 0};
        std::copy(stamp.begin(), stamp.end(), rec.begin() + 24);
        body.insert(body.end(), rec.begin(), rec.end());
    }
    if (closed)
        body.insert(body.end(), 40, 0xCC);
    return QString::fromStdString(vxsim::hexText(vxsim::frame("DQSx01", body)));
}

} // namespace

TEST(BuildEventArray, EntriesOfEachTypeAndTheEventBeingRecorded)
{
    std::vector<EventEntry> list;
    const QString hex = summaryHex({{0x0A, 7, 15, 6, 7, 14, 5},
                                    {0x0B, 12, 24, 2, 29, 0, 0},
                                    {0x0C, 0x0102, 24, 12, 31, 23, 59},
                                    {0x0D, 40, 24, 1, 0xFF, 0xFF, 0}});
    const ParsedSummary p = parseSummaryEntries(hex, list);
    ASSERT_EQ(p.count, 4);
    EXPECT_EQ(p.unitText, "VX300");
    const std::vector<std::vector<QString>> want = {
        {"W", "7", "07-JUN-15", "14:05"},
        {"B", "12", "29-FEB-24", "00:00"},
        {"C", "258", "31-DEC-24", "23:59"},
        {"P", "40", "current", "record"},
    };
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(list[i].Entry_Type, want[i][0]) << i;
        EXPECT_EQ(list[i].Entry_Number, want[i][1]) << i;
        EXPECT_EQ(list[i].Entry_Date, want[i][2]) << i;
        EXPECT_EQ(list[i].Entry_Time, want[i][3]) << i;
    }
    EXPECT_EQ(summaryLogLine(p), "# Events stored on VX300 = 4");
}

TEST(BuildEventArray, EmptyUnitlessUnclosedAndLongSummaries)
{
    std::vector<EventEntry> list;
    // No entries: the first marker starts the closing run.
    ParsedSummary p = parseSummaryEntries(summaryHex({}), list);
    EXPECT_EQ(p.count, 0);
    EXPECT_EQ(summaryLogLine(p), "Summary data was received empty.");
    // The reply of an empty summary ("DQS" as hex text) holds no marker at all.
    EXPECT_EQ(parseSummaryEntries(QStringLiteral("445153"), list).count, 0);

    // Without a unit text the entries still count.
    p = parseSummaryEntries(summaryHex({{0x0A, 1, 24, 1, 1, 1, 1}}, ""), list);
    EXPECT_EQ(p.count, 1);
    EXPECT_EQ(summaryLogLine(p), "Summary data was received empty.");

    // No closing run: the parse ends at the end of the text.
    p = parseSummaryEntries(
        summaryHex({{0x0A, 1, 24, 1, 1, 1, 1}, {0x0A, 2, 24, 1, 1, 1, 1}}, "VX3", false), list);
    EXPECT_EQ(p.count, 2);

    // More than 1500 entries: every one is in the list.
    std::vector<Entry> many;
    for (std::uint16_t n = 1; n <= 1600; ++n)
        many.push_back({0x0A, n, 24, 1, 1, 1, 1});
    p = parseSummaryEntries(summaryHex(many), list);
    EXPECT_EQ(p.count, 1600);
    ASSERT_GE(list.size(), 1600u);
    EXPECT_EQ(list[1599].Entry_Number, "1600");
}

TEST(BuildEventArray, MarkersOnlyOnByteBoundaries)
{
    std::vector<EventEntry> list;
    // 44-byte entries: 40 bytes on, "0CC0" holds a "CC" across two bytes, which is no
    // marker; the next entry is at its own marker 4 bytes later.
    const ParsedSummary p = parseSummaryEntries(
        summaryHex({{0x0A, 0x0CC0, 24, 1, 1, 1, 1}, {0x0B, 5, 24, 1, 1, 1, 1}}, "VX300", true, 44),
        list);
    ASSERT_EQ(p.count, 2);
    EXPECT_EQ(list[0].Entry_Number, QString::number(0x0CC0));
    EXPECT_EQ(list[1].Entry_Number, "5");
}

TEST(PullInventory, BaseNamesKeysAndLetterCase)
{
    const QString folder =
        platform::fs::Paths::join(platform::fs::Paths::root(), QStringLiteral("Sites/North"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (const char *name :
         {"12.VXZ", "12.vxh", "13(1).VXZ", "S1-14.VxC", "15.txt", "16.VXZ.bak", "17.tar.VXZ"})
        QFile(folder + "/" + name).open(QIODevice::WriteOnly);
    QDir().mkpath(folder + "/18.VXZ"); // a folder counts as a name too
    const QStringList names = folderBaseNames(QStringLiteral("c:\\sites\\NORTH"));
    EXPECT_EQ(names.count("12"), 2) << "one event in two files";
    for (const char *present : {"13(1)", "S1-14", "17", "18"})
        EXPECT_TRUE(names.contains(present)) << present;
    for (const char *absent : {"13", "15", "16"})
        EXPECT_FALSE(names.contains(absent)) << absent;

    struct Case {
        const char *number;
        const char *serial;
        bool useSerial;
        bool present;
    };
    const Case cases[] = {
        {"12", "S1", false, true},  {"12", "S1", true, false},
        {"14", "S1", true, true},   {"14", "s1", true, false}, // base names compare exactly
        {"13", "S1", false, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(names.contains(eventKey(c.number, c.serial, c.useSerial)), c.present)
            << c.number << c.serial;
    EXPECT_TRUE(folderBaseNames(QStringLiteral("C:\\Sites\\Gone")).isEmpty());
}
