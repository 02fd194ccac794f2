// The summary listing's text block of each kind of event, read from
// generated event files, line for line.

#include "quillon/printing/EventTextReport.h"
#include "quillon/printing/EventWriters.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Vx200Reader.h"
#include "common/Vx300Reader.h"
#include "platform/fs/Paths.h"
#include "platform/vb/ShownNumber.h"
#include "vxfile/FrameLayout.h"
#include "vxfile/fixture/Fixture.h"
#include "vxfile/fixture/Vx200Fixture.h"

#include "tests/quillon/printing/EventFolderFixture.h"

#include <QDir>

namespace {

namespace fx = vxfile::fixture;

// The rule of 83 dashes that opens the expected block in every test comparing a whole one. It is
// kept apart from lines() because it carries no line end; each expectation adds its own.
const QString Separator(83, QLatin1Char('-'));

// Drives the real chain from file to text: a generated event is written to the folder, a reader
// fills the global record in common, and the report builder turns that record and the settings
// into text. Nothing is passed between these steps as arguments, so the order write, read, build
// matters. SetUp puts units, graph flags and the vector sum back before each test, which is why
// the tests change them freely.
class EventTextReport : public reporttest::EventFolderTest {
protected:
    // The block of a VX300/VX400 event read from its file.
    QString blockOf(const fx::Event &event, const char *name = "00001.VXZ")
    {
        // The reader takes its path from this global, so it must be set before the read. With the
        // default name, repeated calls in one test reuse the same path.
        common::Current_File = platform::fs::Paths::join(folder, QString::fromLatin1(name));
        fx::writeFile(common::Current_File.toStdString(), fx::encode(event, fx::Kind::Vxz));
        common::Summary_Only = QStringLiteral("Yes");
        // A failed read is recorded without stopping the test: the ASSERT macros return from the
        // function with no value, which does not compile in a function returning QString.
        EXPECT_EQ(common::Read_VX300_Event(), common::ReadOk);
        return built();
    }
    // Renders whatever the last read left in the globals, under the current settings and language.
    // It can therefore be called again without a new read, as the test of the unreadable file
    // does.
    static QString built()
    {
        QString listing;
        printing::Build_Event_Text_Report(listing);
        return listing;
    }
    // Ends every text with CR LF, the last one too, so an empty text stands for a blank line and
    // an expectation can be joined from several calls.
    static QString lines(std::initializer_list<const char *> texts)
    {
        QString out;
        for (const char *t : texts)
            out += QString::fromUtf8(t) + QStringLiteral("\r\n");
        return out;
    }
};

// The waveform event of every case: triggers on, the fixture's bursts.
fx::WaveformSpec textReportWaveform()
{
    fx::WaveformSpec s;
    s.seismicTrigger = 100; // counts: 100 / 2048 x 2.5 in/s
    s.airTrigger = 120;     // dB
    return s;
}

// The head stays the same in all four cases and only the tail varies. The blank line that closes
// the block belongs to the air line: with the air graph off it goes as well, so the last case ends
// right after the V line. The vector sum of 1.2844 is below the 1.505 that the three printed peaks
// would give (root of 0.7324² + 0.4883² + 1.2207²), so it can't be worked out from the lines above
// it.
TEST_F(EventTextReport, WaveformBlockWithAndWithoutTheVectorSumAndAirLines)
{
    const QString head =
        Separator + QStringLiteral("\r\n") +
        lines({"Event #1 / 10-Mar-21 at 14:30:05 Graph: VX3-10421", "Seismic Trigger :  0.122 in/s",
               "Air Trigger :      120.0dBL / 120dB", "Battery Level :    6.75", "",
               "         Velocity            Frequency", "R :      0.7324 in/s               40.0",
               "T :      0.4883 in/s               25.0",
               "V :      1.2207 in/s               60.0"});
    const struct {
        const char *printVs, *graphs;
        QString tail;
    } cases[] = {
        {"Y", "NSN",
         lines(
             {"VS :     1.2844 in/s               ", "Air: .010875psi / 131 dBL @ 15.00 Hz", ""})},
        {"N", "NSN", lines({"Air: .010875psi / 131 dBL @ 15.00 Hz", ""})},
        {"Y", "NNN", lines({"VS :     1.2844 in/s               "})},
        {"N", "SNS", QString()}, // only the second flag counts
    };
    const fx::Event event = fx::makeWaveform(textReportWaveform());
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.printVs) + " " + c.graphs);
        common::Settings_Cache.Print_VS = QString::fromLatin1(c.printVs);
        common::Settings_Cache.Graphs = QString::fromLatin1(c.graphs);
        EXPECT_EQ(blockOf(event), head + c.tail);
    }
}

// Each searched text begins and ends with a line break where it can, so the whole line has to
// match and not just a part of it.
TEST_F(EventTextReport, AirValuesInMillibarAndTriggersOff)
{
    startuptest::saveSetting("psimb", QStringLiteral("1"));
    fx::WaveformSpec s = textReportWaveform();
    const QString block = blockOf(fx::makeWaveform(s));
    // 10^(120/20) x 2e-7 mb; 0.010875 psi x 68.94757 mb/psi.
    EXPECT_TRUE(block.contains(QStringLiteral("\r\nAir Trigger :      .20mb / 120dB\r\n")))
        << block.toStdString();
    EXPECT_TRUE(block.contains(QStringLiteral("\r\nAir: .7498mb / 131 dBL @ 15.00 Hz\r\n")))
        << block.toStdString();

    startuptest::saveSetting("psimb", QStringLiteral("0"));
    // 0x1FFF in a trigger field stands for a trigger that is off: the seismic line then shows
    // 0.000 and the air line shows N for both values.
    s.seismicTrigger = 0x1FFF;
    s.airTrigger = 0x1FFF;
    // With no air signal the pressure becomes N and the level 0 dBL. The check stops at the @, so
    // the frequency printed for a silent channel is left open.
    s.air.amplitude = 0;
    const QString off = blockOf(fx::makeWaveform(s));
    EXPECT_TRUE(off.contains(
        QStringLiteral("\r\nSeismic Trigger :  0.000 in/s\r\nAir Trigger :      N dBL / NdB\r\n")))
        << off.toStdString();
    EXPECT_TRUE(off.contains(QStringLiteral("\r\nAir: N psi / 0 dBL @ "))) << off.toStdString();
}

// The scale works out at counts / 16: the R peak of 600 counts gives 37.5 mg and the trigger of
// 100 counts gives 6.25 mg. The unit changes on the trigger, peak and vector sum lines, while the
// column heading still says Velocity.
TEST_F(EventTextReport, AccelerationEventsShowMgAfterEveryVelocityValue)
{
    fx::WaveformSpec s = textReportWaveform();
    s.sampleKind = 51200; // counts / 2048 x 51200 / 4 / 100 mg
    EXPECT_EQ(
        blockOf(fx::makeWaveform(s)),
        Separator + QStringLiteral("\r\n") +
            lines({"Event #1 / 10-Mar-21 at 14:30:05 Graph: VX3-10421",
                   "Seismic Trigger :  6.250 mg", "Air Trigger :      120.0dBL / 120dB",
                   "Battery Level :    6.75", "", "         Velocity            Frequency",
                   "R :      37.5000 mg               40.0",
                   "T :      25.0000 mg               25.0",
                   "V :      62.5000 mg               60.0", "VS :     65.7589 mg               ",
                   "Air: .010875psi / 131 dBL @ 15.00 Hz", ""}));
}

TEST_F(EventTextReport, MetricDisplayConvertsVelocitiesAndAir)
{
    common::Settings_Cache.Units = QStringLiteral("MM");
    const QString block = blockOf(fx::makeWaveform(textReportWaveform()));
    // 600 / 2048 x 2.5 in/s x 25.4; 0.010875 psi x 6.894757 kPa/psi.
    EXPECT_TRUE(block.contains(QStringLiteral("\r\nR :      18.6035 mm/s               40.0\r\n")))
        << block.toStdString();
    EXPECT_TRUE(block.contains(QStringLiteral("\r\nSeismic Trigger :  3.101 mm/s\r\n")))
        << block.toStdString();
    EXPECT_TRUE(block.contains(QStringLiteral("\r\nAir: .075kPa / 131 dBL @ 15.00 Hz\r\n")))
        << block.toStdString();
}

// A calibration has no trigger lines, no battery line and no blank line before the heading, and
// its number follows the # after a space. Here the vector sum does equal the root of the three
// squared peaks: 0.4883, 0.6104 and 0.7324 give 1.0712.
TEST_F(EventTextReport, CalibrationAndCombinationBlocks)
{
    fx::WaveformSpec s = textReportWaveform();
    s.eventType = 0x0D;
    s.eventNumber = 3;
    EXPECT_EQ(
        blockOf(fx::makeWaveform(s)),
        Separator + QStringLiteral("\r\n") +
            lines({"Calibration # 3 / 10-Mar-21 at 14:30:05 Graph: VX3-10421",
                   "         Velocity            Frequency",
                   "R :      0.4883 in/s               40.0",
                   "T :      0.6104 in/s               25.0",
                   "V :      0.7324 in/s               60.0", "VS :     1.0712 in/s               ",
                   "Air: .025375psi / 139 dBL @ 15.00 Hz", ""}));
    // Type 0x0C yields the separator and its line end alone, even though vector sum and air graph
    // are both on.
    s.eventType = 0x0C;
    EXPECT_EQ(blockOf(fx::makeWaveform(s)), Separator + QStringLiteral("\r\n"));
}

// Bar-graph frequencies are the rate over 2n - 1 half cycles, one decimal.
void putBarFrequency(fx::Event &e, std::size_t at, std::uint16_t halfCycles)
{
    // The count is stored high byte first.
    e.summary[at] = std::uint8_t(halfCycles >> 8);
    e.summary[at + 1] = std::uint8_t(halfCycles);
}
void putPeakTime(fx::Event &e, std::size_t at, std::uint8_t h, std::uint8_t m, std::uint8_t sec)
{
    // Only the three bytes for hour, minute and second are replaced; the five before them keep
    // what the fixture put there.
    e.summary[at + 5] = h;
    e.summary[at + 6] = m;
    e.summary[at + 7] = sec;
}

TEST_F(EventTextReport, BarGraphBlockPadsEachFrequencyToItsPeakTime)
{
    namespace sm = vxfile::summary;
    // The frequency of V is not set below, and its line is expected to show 0.0.
    fx::Event e = fx::makeBarGraph({});
    putBarFrequency(e, sm::FreqR, 10); // 1024 / 19 = 53.9: four characters, 20 blanks
    putBarFrequency(e, sm::FreqT, 2);  // 341.3: five, 19 blanks
    // 1024 / 199 is 5.146, cut to one decimal as 5.1; the air line prints two decimals, hence 5.10
    // and not 5.15.
    putBarFrequency(e, sm::FreqAir, 100);
    putPeakTime(e, sm::PeakTimeR, 14, 31, 7);
    putPeakTime(e, sm::PeakTimeT, 14, 32, 8);
    putPeakTime(e, sm::PeakTimeV, 15, 1, 2);
    putPeakTime(e, sm::PeakTimeA, 15, 10, 0);
    const QString expected =
        Separator + QStringLiteral("\r\n") +
        lines({"BarGraph Job #2 / 10-Mar-21 at 14:30:05 Graph: VX3-10421",
               "         Velocity            Frequency                  Time",
               "R :      0.8447 in/s               53.9                    14:31:07",
               "T :      0.2808 in/s               341.3                   14:32:08",
               "V :      0.4224 in/s               0.0                       15:01:02"});
    EXPECT_EQ(blockOf(e),
              expected + lines({"Air: .0093525psi / 130 dBL @ 5.10 Hz            15:10:00", ""}));
    // Print_VS is still Y from SetUp. Dropping the air line also drops the blank line after it, as
    // in the waveform block.
    common::Settings_Cache.Graphs = QStringLiteral("NNN");
    EXPECT_EQ(blockOf(e), expected); // no vector-sum line whatever Print_VS says
}

TEST_F(EventTextReport, EveryVx200EventTakesTheWaveformBlock)
{
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    common::Current_File = platform::fs::Paths::join(folder, QStringLiteral("EVENTA.ETB"));
    const std::string text = fx::vx200Text(fx::Vx200Event{});
    fx::writeFile(common::Current_File.toStdString(), fx::Bytes(text.begin(), text.end()));
    ASSERT_EQ(common::Read_VX200_Event(), 0);
    // Pins the condition this test is about: the VX200 reader leaves the event type empty, and the
    // builder must still choose the waveform block.
    ASSERT_TRUE(common::Event_Header.Event_Type.isEmpty());
    EXPECT_EQ(
        built(),
        Separator + QStringLiteral("\r\n") +
            lines({"Event #123-A / 05Jan21 at 10:20:30 Graph: 1234567/H",
                   "Seismic Trigger :  0.020 in/s", "Air Trigger :      N dBL / NdB",
                   "Battery Level :    0", "", "         Velocity            Frequency",
                   "R :      0.2500 in/s               12.5",
                   "T :      0.1250 in/s               8.0",
                   // a frequency the instrument wrote as a text stays as written
                   "V :      0.5000 in/s               >100", "VS :     0.0000 in/s               ",
                   "Air: .00200psi / 120 dBL @ 4.00 Hz", ""}));
}

// A failed read must still leave a trace in the listing. The line gives the file name without its
// folder, and the second call shows that its wording follows the table language at the time of
// building, with no new read.
TEST_F(EventTextReport, AnUnreadableFileGetsALineNamingIt)
{
    common::Current_File = platform::fs::Paths::join(folder, QStringLiteral("00009.VXZ"));
    fx::writeFile(common::Current_File.toStdString(), fx::Bytes(3000, 0x5A));
    common::Summary_Only = QStringLiteral("Yes");
    ASSERT_NE(common::Read_VX300_Event(), common::ReadOk);
    EXPECT_EQ(built(), Separator + QStringLiteral("\r\n00009.VXZ: File could not be read\r\n"));
    texts::setTableLanguage(texts::Language::German);
    EXPECT_EQ(built(),
              Separator + QStringLiteral("\r\n00009.VXZ: Datei konnte nicht gelesen werden\r\n"));
}

// Language and number locale are set separately: the first changes the labels, the second the
// decimal sign.
TEST_F(EventTextReport, GermanTextsAndDecimalCommas)
{
    texts::setTableLanguage(texts::Language::German);
    vb::setShownNumberLocale(QLocale(QLocale::German));
    const QStringList block =
        blockOf(fx::makeWaveform(textReportWaveform())).split(QStringLiteral("\r\n"));
    // Stops the test before an index runs past the end. Splitting at the line ends puts the
    // separator at 0, the blank line at 5 and the air line at 11.
    ASSERT_GT(block.size(), 11);
    EXPECT_TRUE(block[1].startsWith(QStringLiteral("Ereignis #1 / "))) << block[1].toStdString();
    EXPECT_TRUE(block[1].endsWith(QStringLiteral(" um 14:30:05 Ger\u00e4t: VX3-10421")))
        << block[1].toStdString();
    // The labels in German, their values in one column.
    EXPECT_EQ(block[2], QStringLiteral("Seismischer Trigger :  0,122 in/s"));
    // All three German labels are padded to 23 characters, against 19 in English, so the values
    // still line up under the longer words.
    EXPECT_TRUE(block[3].startsWith(QStringLiteral("Luftdruck-Trigger :    ")))
        << block[3].toStdString();
    EXPECT_EQ(block[4], QStringLiteral("Batteriestand :        6,75"));
    EXPECT_EQ(block[6], QStringLiteral("         Geschwindigkeit            Frequenz"));
    EXPECT_EQ(block[7], QStringLiteral("R :      0,7324 in/s               40,0"));
    EXPECT_EQ(block[11], QStringLiteral("Luft: ,010875psi / 131 dBL @ 15,00 Hz"));
}

} // namespace
