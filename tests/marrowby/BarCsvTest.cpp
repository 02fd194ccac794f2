// The bar-graph CSV of events from the fixture builder, as whole files.
#include "marrowby/CsvFiles.h"

#include "ReaderFixture.h"

#include "tests/marrowby/ServiceMonths.h"
#include "texts/Texts.h"

namespace marrowby::testing {
namespace {

// Takes a built event through read() into the global Event_Record, exports it with Write_Bar_CSV
// and checks the bytes that reach the disk. A test has to read an event before it calls written(),
// and may change the record in between, since the export works from the record and not from the
// event file.
class BarCsvTest : public ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        texts::setTableLanguage(texts::Language::English);
        csvPath = dir.path() + QStringLiteral("/BAR.CSV");
    }
    void TearDown() override { texts::setTableLanguage(texts::Language::English); }
    QByteArray written()
    {
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // stand in a function that returns one. After a failed write the file is still read, so
        // the comparison that follows fails too.
        EXPECT_TRUE(Write_Bar_CSV(csvPath));
        return fileBytes(csvPath);
    }
    QString csvPath;
};

// Ten interval records of 60 s from 14:05:30: nine intervals.
fx::BarSpec nineIntervals()
{
    fx::BarSpec spec;
    spec.eventNumber = 12;
    spec.barIntervalSeconds = 60;
    spec.eventTime = {21, 3, 10, 14, 5, 30};
    spec.endTime = {21, 3, 10, 14, 15, 30};
    spec.blocks = {{10}};
    return spec;
}

TEST_F(BarCsvTest, NineIntervalsWholeFile)
{
    read(QStringLiteral("B12.VXC"), fx::makeBarGraph(nineIntervals()));
    ASSERT_EQ(Event_Record.Event_Type, QStringLiteral("0B"));
    // The duration is 600 s / 3600 = 0.17 hr. Row times are the start plus (row - 1) x 60 s, so
    // row 9 stands at 14:13:30, and unlike the Start line they carry no leading zeros.
    const QByteArray expected = "\"Tremlog Test Co\"\r\n"
                                "\"North Quarry\"\r\n"
                                "\"J. Smith\"\r\n"
                                "\" \"\r\n"
                                "\"Graph: VX3-10421\"\r\n"
                                "\"BarGraph Job # 12\"\r\n"
                                "\"Start: 10-Mar-21 @ 14:05:30\"\r\n"
                                "\"End: 10-Mar-21 @ 14:15:30\"\r\n"
                                "\"Bar Interval (sec): 60\"\r\n"
                                "\"Count: 9\"\r\n"
                                "\"Air: 126dB @ 0.0 Hz\"\r\n"
                                "\"Radial: 0.528564453125 (in/s) @ 0.0 Hz @ 00:00:00\"\r\n"
                                "\"Transverse: 0.17578125 (in/s) @ 0.0 Hz @ 00:00:00\"\r\n"
                                "\"Vertical: 0.263671875 (in/s) @ 0.0 Hz @ 00:00:00\"\r\n"
                                "\"Vector Sum: .75 (in/s)\"\r\n"
                                "\"Sample Rate:1024/sec\"\r\n"
                                "\"Record Duration: 00.17 hr\"\r\n"
                                "\"Battery Level: 0\"\r\n"
                                "\" \"\r\n"
                                "\" \"\r\n"
                                "\"Bar\",\"Bar\",\"Air\",\"Seismic\",\"Vector Sum\"\r\n"
                                "\"interval\",\"Time\",\"dBL\",\"Peak (in/s)\",\" (in/s)\"\r\n"
                                "\" \"\r\n"
                                "1,\"14:5:30\",\"116\",\"0.12207\",\"0.17212\"\r\n"
                                "2,\"14:6:30\",\"118\",\"0.16724\",\"0.23682\"\r\n"
                                "3,\"14:7:30\",\"120\",\"0.2124\",\"0.30029\"\r\n"
                                "4,\"14:8:30\",\"121\",\"0.25757\",\"0.36377\"\r\n"
                                "5,\"14:9:30\",\"122\",\"0.30273\",\"0.42847\"\r\n"
                                "6,\"14:10:30\",\"123\",\"0.3479\",\"0.49194\"\r\n"
                                "7,\"14:11:30\",\"124\",\"0.39307\",\"0.55542\"\r\n"
                                "8,\"14:12:30\",\"125\",\"0.43823\",\"0.62012\"\r\n"
                                "9,\"14:13:30\",\"126\",\"0.4834\",\"0.68359\"\r\n";
    EXPECT_EQ(written().toStdString(), marrowbytest::withServiceMonthNames(expected).toStdString());
}

TEST_F(BarCsvTest, PastMidnightInMillimetres)
{
    // 23:00 to 01:30 on the next day is 2.5 hours, which comes out only if the end date is counted
    // in. Six records of 1800 s give five rows, the third of them at 0:0:0.
    fx::BarSpec spec;
    spec.barIntervalSeconds = 1800;
    spec.eventTime = {21, 3, 10, 23, 0, 0};
    spec.endTime = {21, 3, 11, 1, 30, 0};
    spec.blocks = {{6}};
    Units = QStringLiteral("MM");
    read(QStringLiteral("B2.VXC"), fx::makeBarGraph(spec));
    const QList<QByteArray> lines = written().split('\n');
    // 23 heading lines, 5 rows and the empty piece after the last line break. Splitting at the
    // line feed alone leaves the carriage return on each line, hence the \r in the expected texts.
    ASSERT_EQ(lines.size(), 23 + 5 + 1);
    EXPECT_EQ(lines[16], "\"Record Duration: 02.50 hr\"\r");
    EXPECT_EQ(lines[21], "\"interval\",\"Time\",\"dBL\",\"Peak (mm/s)\",\" (mm/s)\"\r");
    const char *times[] = {"23:0:0", "23:30:0", "0:0:0", "0:30:0", "1:0:0"};
    for (int j = 1; j <= 5; ++j)
        EXPECT_TRUE(lines[22 + j].startsWith(QByteArray::number(j) + ",\"" + times[j - 1] + "\","))
            << lines[22 + j].toStdString();
}

TEST_F(BarCsvTest, AirLevelsInDecibels)
{
    // Air level counts 100 and 1 give 122 and 82 dB; 0 has no level.
    read(QStringLiteral("B12.VXC"), fx::makeBarGraph(nineIntervals()));
    // A hundredfold count adds 20 log10(100) = 40 dB, and 32767 adds 90.3 dB to the 82 of one
    // count, giving 172. Zero and negative counts have no logarithm and leave an empty quoted
    // field.
    const struct {
        int level;
        const char *text;
    } cases[] = {{100, "\"122\""}, {1, "\"82\""}, {0, "\"\""}, {-3, "\"\""}, {32767, "\"172\""}};
    for (const auto &c : cases) {
        Event_Record.Channel_A[1] = c.level;
        const QList<QByteArray> lines = written().split('\n');
        // Index 23 is the first row after the 23 heading lines, and it shows entry 1 of the
        // channel arrays. Field 2 is the air level.
        EXPECT_EQ(lines[23].split(',')[2], c.text) << c.level;
    }
    // Seismic counts at S = 2.5: 100 gives 0.12207 and 2047 gives 2.49878.
    Event_Record.Channel_R[1] = 100;
    // Channel_V feeds the vector sum column: 2047 x 2.5 / 2048 = 2.49878.
    Event_Record.Channel_V[1] = 2047;
    const QList<QByteArray> row = written().split('\n')[23].split(',');
    EXPECT_EQ(row[3], "\"0.12207\"");
    EXPECT_EQ(row[4], "\"2.49878\"\r");
    // Called directly, because written() expects the export to succeed.
    EXPECT_FALSE(Write_Bar_CSV(dir.path() + QStringLiteral("/NoFolder/B.CSV")));
}

} // namespace
} // namespace marrowby::testing
