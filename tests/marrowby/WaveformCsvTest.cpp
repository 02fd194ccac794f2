// The waveform CSV of short events from the fixture builder, as whole files.
#include "marrowby/CsvFiles.h"

#include "ReaderFixture.h"

#include "tests/marrowby/ServiceMonths.h"
#include "texts/Texts.h"

#include <QFile>

#include <array>
#include <cmath>
#include <numbers>

namespace marrowby::testing {
namespace {

// Checks the waveform CSV by building short events, writing them to a file and comparing the text.
// A test shapes an event through a WaveformSpec, in some cases overwrites its samples frame by
// frame, loads it with read() into the shared Event_Record and then calls written(), which writes
// the file at csvPath and returns its bytes. So read() must come before written(), and a second
// event replaces the record and the file of the first. The table language is shared state as well,
// so it is put back to English before and after each test.
class WaveformCsvTest : public ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        texts::setTableLanguage(texts::Language::English);
        csvPath = dir.path() + QStringLiteral("/Waveform/E1.CSV");
        // Write_Waveform_CSV does not make a missing folder: the last test gets false for a path
        // in NoFolder. Without this line written() would fail the same way.
        QDir().mkpath(dir.path() + QStringLiteral("/Waveform"));
    }
    void TearDown() override { texts::setTableLanguage(texts::Language::English); }
    // A quiet event of 16 samples a second for one second, with the frames given.
    static fx::Event shortEvent(const std::vector<Frame> &frames, const std::string &company)
    {
        fx::WaveformSpec spec;
        spec.sampleRate = 16;
        spec.recordSeconds = 1;
        spec.extraSamples = 0;
        spec.calFrames = 2;
        // At high gain a count is 2.5 / 2048 in/s, so 205 counts come to 0.2502 and the header
        // line of the whole-file test reads 0.250.
        spec.seismicTrigger = 205; // counts
        spec.airTrigger = 120;     // dB
        spec.details.company = company;
        spec.radial = spec.transverse = spec.vertical = spec.air = fx::Burst{0, 0, 0, 0};
        fx::Event ev = fx::makeWaveform(spec);
        // Replaces samples from the start of the event; frames beyond the list keep the silence of
        // the zero bursts. The peaks in the record are not worked out again, which is why the
        // expected file shows 0.000 in its header beside samples that reach 0.122 in/s.
        for (std::size_t j = 0; j < frames.size(); ++j)
            putFrame(ev, j, frames[j]);
        return ev;
    }
    QByteArray written()
    {
        EXPECT_TRUE(Write_Waveform_CSV(csvPath));
        return fileBytes(csvPath);
    }
    QString csvPath;
};

// A radial sine of period 8 (peaks at 3, 7, 11, 15), an air sample of
// 2048 at the start and a vertical square of 2 samples a half.
std::vector<Frame> shortFrames()
{
    std::vector<Frame> frames(16);
    for (int i = 1; i <= 16; ++i) {
        Frame &f = frames[std::size_t(i - 1)];
        // Rounded to whole counts a half cycle is 0, 71, 100, 71, 0. The zeros belong to neither
        // half, so a half counts 3 samples and its frequency is 16 / (2 * 3) = 2.67 Hz.
        f.r = std::int32_t(std::lround(100 * std::sin(2 * std::numbers::pi * (i - 1) / 8)));
        // Integer division pairs the samples: i = 1, 2 give 8 and i = 3, 4 give -8. Two samples a
        // half make 16 / (2 * 2) = 4.0 Hz.
        f.v = ((i - 1) / 2) % 2 == 0 ? 8 : -8;
        f.t = 3; // never a peak
    }
    // The CSV turns the sign and scales air by 0.0025 mb a count: 2048 becomes -5.12 and -4
    // becomes 0.01. The one-sample half at -4 gives the 8.0 (1) of the second row.
    frames[0].a = 2048;
    frames[1].a = -4;
    return frames;
}

TEST_F(WaveformCsvTest, ShortEventWholeFile)
{
    // Quotes in the company name must come out doubled, and its CR and LF as one space each, since
    // a line break there would split the header line.
    read(QStringLiteral("E1.VXC"), shortEvent(shortFrames(), "Tremlog \"Test\" Co\r\nLine 2"));
    ASSERT_EQ(Event_Record.Event_Type, QStringLiteral("0A"));
    const QByteArray expected =
        "\"Tremlog \"\"Test\"\" Co  Line 2\"\r\n"
        "\"North Quarry\"\r\n"
        "\"J. Smith\"\r\n"
        "\" \"\r\n"
        "\"Graph: VX3-10421\"\r\n"
        "\"Event #: 1\"\r\n"
        "\"Date: 10-Mar-21\"\r\n"
        "\"Time: 14:30:05\"\r\n"
        "\"Air: 0 dB @ 0 Hz\"\r\n"
        "\"Radial: 0.000 (in/s) @ 0 Hz\"\r\n"
        "\"Transverse: 0.000 (in/s) @ 0 Hz\"\r\n"
        "\"Vertical: 0.000 (in/s) @ 0 Hz\"\r\n"
        "\"Vector Sum: .00 (in/s)\"\r\n"
        "\"Sample Rate:16/sec\"\r\n"
        "\"Record Duration: 1 seconds\"\r\n"
        "\"Air Trigger (dBL): 120 dB\"\r\n"
        "\"Seismic Trigger: 0.250 (in/s)\"\r\n"
        "\"Battery Level: 6.75\"\r\n"
        "\" \"\r\n"
        "\" \"\r\n"
        "\"sample\",\"Air\",\"Radial\",\"Transverse\",\"Vertical\",\"Air\",\"Radial\","
        "\"Transverse\",\"Vertical\"\r\n"
        "\"Time\",\"millibars\",\" (in/s)\",\" (in/s)\",\" (in/s)\",\" Hz\",\" Hz\",\" Hz\",\" "
        "Hz\"\r\n"
        "\" \"\r\n"
        "0,-5.12,0,-0.003662109375,-0.009765625,\"\",\"\",\"\",\"\"\r\n"
        "0.0625,0.01,-0.086669921875,-0.003662109375,-0.009765625,\"8.0 (1)\",\"\",\"\",\"8.0 "
        "(1)\"\r\n"
        "0.125,0,-0.1220703125,-0.003662109375,0.009765625,\"\",\"2.67 (3)\",\"\",\"4.0 (2)\"\r\n"
        "0.1875,0,-0.086669921875,-0.003662109375,0.009765625,\"\",\"\",\"\",\"\"\r\n"
        "0.25,0,0,-0.003662109375,-0.009765625,\"\",\"\",\"\",\"4.0 (2)\"\r\n"
        "0.3125,0,0.086669921875,-0.003662109375,-0.009765625,\"\",\"\",\"\",\"\"\r\n"
        "0.375,0,0.1220703125,-0.003662109375,0.009765625,\"\",\"2.67 (3)\",\"\",\"4.0 (2)\"\r\n"
        "0.4375,0,0.086669921875,-0.003662109375,0.009765625,\"\",\"\",\"\",\"\"\r\n"
        "0.5,0,0,-0.003662109375,-0.009765625,\"\",\"\",\"\",\"4.0 (2)\"\r\n"
        "0.5625,0,-0.086669921875,-0.003662109375,-0.009765625,\"\",\"\",\"\",\"\"\r\n"
        "0.625,0,-0.1220703125,-0.003662109375,0.009765625,\"\",\"2.67 (3)\",\"\",\"4.0 (2)\"\r\n"
        "0.6875,0,-0.086669921875,-0.003662109375,0.009765625,\"\",\"\",\"\",\"\"\r\n"
        "0.75,0,0,-0.003662109375,-0.009765625,\"\",\"\",\"\",\"4.0 (2)\"\r\n"
        "0.8125,0,0.086669921875,-0.003662109375,-0.009765625,\"\",\"\",\"\",\"\"\r\n"
        "0.875,0,0.1220703125,-0.003662109375,0.009765625,\"\",\"2.67 (3)\",\"\",\"4.0 (2)\"\r\n"
        "0.9375,0,0.086669921875,-0.003662109375,0.009765625,\"\",\"\",\"\",\"\"\r\n";
    EXPECT_EQ(written().toStdString(), marrowbytest::withServiceMonthNames(expected).toStdString());
}

TEST_F(WaveformCsvTest, CalibrationEventHasNoTriggerLineAndAHundredRows)
{
    fx::WaveformSpec spec;
    spec.eventType = 0x0D;
    spec.calFrames = 120;
    read(QStringLiteral("C1.VXC"), fx::makeWaveform(spec));
    ASSERT_EQ(Event_Record.Event_Type, QStringLiteral("0D"));
    const QList<QByteArray> lines = written().split('\n');
    // 22 header lines, one fewer than in the other tests because the seismic trigger line is left
    // out; then 100 rows, although 120 calibration frames were asked for; then the empty piece
    // that split leaves after the last line end.
    ASSERT_EQ(lines.size(), 22 + 100 + 1);
    EXPECT_EQ(lines[15], "\"Air Trigger (dBL): N dB\"\r");
    EXPECT_EQ(lines[16], "\"Battery Level: 6.75\"\r"); // moved up
    EXPECT_EQ(lines[21], "\" \"\r");
    EXPECT_TRUE(lines[22].startsWith("0,"));
    EXPECT_TRUE(lines[121].startsWith("0.99,"));
}

TEST_F(WaveformCsvTest, SineAtTheRecordRateAndTheAccelerationUnitLine)
{
    fx::WaveformSpec spec;
    spec.sampleKind = 51200;
    spec.recordSeconds = 1;
    spec.extraSamples = 0;
    spec.calFrames = 2;
    spec.radial = spec.transverse = spec.vertical = spec.air = fx::Burst{0, 0, 0, 0};
    fx::Event ev = fx::makeWaveform(spec);
    for (int i = 1; i <= 1024; ++i) {
        Frame f;
        // Period 40: zeros at samples 1, 21, 41 and peaks at 11, 31, 51, with 19 nonzero samples
        // between two zeros. At 1024 samples a second that is 1024 / (2 * 19) = 26.95 Hz.
        f.t = std::int32_t(std::lround(100 * std::sin(2 * std::numbers::pi * (i - 1) / 40)));
        putFrame(ev, std::size_t(i - 1), f);
    }
    read(QStringLiteral("E2.VXC"), ev);
    const QList<QByteArray> lines = written().split('\n');
    ASSERT_EQ(lines.size(), 23 + 1024 + 1);
    EXPECT_EQ(lines[21],
              "\"Time\",\"millibars\",\" mg\",\" mg\",\" mg\",\" Hz\",\" Hz\",\" Hz\",\" Hz\"\r");
    for (int i = 1; i <= 1024; ++i) {
        const QByteArray freq = lines[23 + i - 1].split(',')[7];
        // The last full peak is at 1011. After the zero at 1021 just three samples of the next
        // half remain, so rows 1015 to 1024 are not checked.
        const bool peak = i % 20 == 11 && i + 9 <= 1024; // the last half cycle is cut short
        if (peak) {
            EXPECT_EQ(freq, "\"26.95 (19)\"") << "sample " << i;
        } else if (i < 1015) {
            EXPECT_EQ(freq, "\"\"") << "sample " << i;
        }
    }
}

// One blast recorded by a VX300 and by a VX400 (16 times the counts on
// every channel): each sample row of the one reads the millibars and the
// velocities of the other's, within a VX300 count's rounding.
TEST_F(WaveformCsvTest, AVx400EventReadsTheMillibarsAndVelocitiesOfTheSameVx300Event)
{
    fx::WaveformSpec motion;
    motion.sampleRate = 256;
    motion.recordSeconds = 1;
    motion.extraSamples = 0;
    motion.calFrames = 2;
    motion.radial = {600, 40, 0.2, 4}, motion.transverse = {400, 25, 0.3, 3};
    motion.vertical = {1000, 60, 0.4, 5}, motion.air = {300, 15, 0.1, 2};
    // Reads, writes and parses one event. Both events go through the same record and CSV file, so
    // the rows are copied out before the next call replaces them.
    const auto rowsOf = [this](const QString &name, const fx::WaveformSpec &spec) {
        read(name, fx::makeWaveform(spec));
        std::vector<std::array<double, 4>> rows;
        const QList<QByteArray> lines = written().split('\n');
        for (qsizetype k = 23; k < lines.size(); ++k) {
            const QList<QByteArray> cells = lines[k].split(',');
            if (cells.size() < 5)
                break;
            rows.push_back({cells[1].toDouble(), cells[2].toDouble(), cells[3].toDouble(),
                            cells[4].toDouble()});
        }
        return rows;
    };
    const auto vx300 = rowsOf(QStringLiteral("E1.VXC"), motion);
    const auto vx400 = rowsOf(QStringLiteral("E2.VXZ"), fx::recordedBy(motion, fx::Model::VX400));
    // Event_Record holds the event read last, so this looks at the VX400 one: 16 * 2048 = 32768.
    ASSERT_EQ(Event_Record.Half_Scale, 32768);
    ASSERT_EQ(vx300.size(), 256u);
    ASSERT_EQ(vx400.size(), vx300.size());
    // A VX300 count: 0.0025 mb of air, S / 2048 = 0.00122 in/s at high gain.
    const double count[4] = {0.0025, 2.5 / 2048, 2.5 / 2048, 2.5 / 2048};
    double airPeak = 0;
    for (std::size_t i = 0; i < vx300.size(); ++i)
        for (int c = 0; c < 4; ++c) {
            // A VX300 value is the finer VX400 one rounded to a whole count, so the two differ by
            // half a count at most: 0.00125 mb of air, 0.00061 in/s of motion.
            EXPECT_NEAR(vx400[i][c], vx300[i][c], count[c] / 2) << "row " << i << " column " << c;
            airPeak = std::max(airPeak, std::abs(vx300[i][0]));
        }
    EXPECT_NEAR(airPeak, 300 * 0.0025, 0.0025) << "the air burst's peak in millibars";
}

TEST_F(WaveformCsvTest, FrenchTextsAndAFileThatCannotBeWritten)
{
    texts::setTableLanguage(texts::Language::French);
    read(QStringLiteral("E1.VXC"), shortEvent(shortFrames(), "Co"));
    const QList<QByteArray> lines = written().split('\n');
    EXPECT_EQ(lines[5], "\"Ev\xe9nement #: 1\"\r");
    // The literal is split because a hex escape takes in the hex digits that follow it: \xe9c
    // would be read as one character. The n after \xe9 in the event line is no hex digit, so that
    // one needs no split.
    EXPECT_EQ(lines[13], "\"Taux d'\xe9"
                         "chantillonnage:16/sec\"\r");
    EXPECT_EQ(lines[14], "\"Dur\xe9"
                         "e d'enregistrement: 1 secondes\"\r");
    EXPECT_EQ(lines[20], "\"echantillon\",\"Surpression\",\"Radial\",\"Transversal\",\"Vertical\","
                         "\"Surpression\",\"Radial\",\"Transversal\",\"Vertical\"\r");
    EXPECT_FALSE(Write_Waveform_CSV(dir.path() + QStringLiteral("/NoFolder/E1.CSV")));
    EXPECT_EQ(eventCsvName(QStringLiteral("Quarry12.vxz")), QStringLiteral("QUARRY12.CSV"));
}

} // namespace
} // namespace marrowby::testing
