// The spectrum export's files: a small fixture event written and compared
// byte for byte, read back by Python's csv module, in a second locale, a
// full-size band's row count, the temporary files and the failure of an
// unwritable folder.
#include "analysiscore/FourierCsv.h"
#include "platform/fft/FFTX.h"
#include "platform/fs/Files.h"
#include "platform/vb/ShownNumber.h"
#include "tests/support/CsvReading.h"
#include "texts/Texts.h"
#include "vxfile/fixture/Fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace analysiscore;

namespace {

// Builds the event and computes its spectrum in the constructor, so a test gets a finished
// spectrum to write. The event itself is local to the constructor.
struct FixtureSpectrum {
    std::array<std::vector<std::int32_t>, 4> arrays;
    Spectrum spectrum;

    FixtureSpectrum(const vxfile::fixture::WaveformSpec &spec, double recordTime, BandLimits band,
                    Weighting w)
    {
        const auto e = vxfile::fixture::makeWaveform(spec).expected;
        const std::vector<std::int32_t> *channels[4] = {&e.r, &e.t, &e.v, &e.a};
        SpectrumEvent event;
        for (std::size_t c = 0; c < 4; ++c) {
            // Index 0 is a filler, because the samples are addressed from 1.
            arrays[c].assign(1, 0);
            arrays[c].insert(arrays[c].end(), channels[c]->begin(), channels[c]->end());
            // The pointer is taken once the vector has its final size, as an insert may move the
            // buffer.
            event.channels[c] = arrays[c].data();
        }
        event.sampleRate = spec.sampleRate;
        event.recordTime = recordTime;
        event.validSamples = int(e.r.size());
        fft::FFTX fftx;
        // The default selection takes the whole record, so the record time passed in decides how
        // many samples are analysed.
        spectrum = computeSpectrum(fftx, event, {}, band, w);
    }
};

// 64 samples a second for one second, whole-cycle sines on bins: radial
// 4 Hz, vertical 8 Hz, air 2 Hz; transverse flat. Under Hann each sine reads
// 1 on its bin and ½ on both neighbours.
FixtureSpectrum smallSpectrum()
{
    // The 64 samples need no padding and give bins of 1 Hz, so the band from 1 to 8 Hz has eight
    // rows. All three sines have 1500 counts yet read 1.0000 in the file, so the columns show
    // relative values and not counts.
    vxfile::fixture::WaveformSpec spec;
    spec.sampleRate = 64;
    spec.recordSeconds = 1;
    spec.extraSamples = 0;
    spec.radial = {1500, 4, 0, 4};
    spec.transverse = {0, 0, 0, 0};
    spec.vertical = {1500, 8, 0, 8};
    spec.air = {1500, 2, 0, 2};
    return FixtureSpectrum(spec, 1, {1, 8}, Weighting::Hann);
}

// The values are picked to exercise the formatting. The quotes in the company name must come out
// doubled, and the vector sum of 1.625, an exact binary value, must round up to 1.63.
SpectrumCsvEvent knownEvent(const QString &type)
{
    SpectrumCsvEvent e;
    e.details.Company = QStringLiteral("Quarry \"North\" Ltd");
    e.details.Location = QStringLiteral("Pit 3");
    e.details.Operator = QStringLiteral("J. Smith");
    e.header.Event_Type = type;
    e.header.Serial_Text = QStringLiteral("VX3-10421");
    e.header.Event_Number = QStringLiteral("12");
    e.header.Event_Date = QStringLiteral("10-Mar-21");
    e.header.Event_Time = QStringLiteral("14:30:05");
    e.header.Sample_Rate = 64;
    e.header.Record_Time = 1;
    e.header.Seismic_Trigger = 0.02;
    e.header.Air_Trigger = QStringLiteral("120");
    e.header.Battery_Level = 6.75;
    e.peaks.Air_dB = QStringLiteral("118");
    e.peaks.Air_Freq = 8;
    e.peaks.Peak_R = 0.5;
    e.peaks.Peak_T = 0.25;
    e.peaks.Peak_V = 1.5;
    e.peaks.Freq_R = 4;
    e.peaks.Freq_T = 12.5;
    e.peaks.Freq_V = 6;
    e.peaks.Vector_Sum = 1.625;
    // A factor of 1 gives velocities in in/s. The unit test raises it to 25.4 for mm/s.
    e.velFactor = 1;
    return e;
}

// Twenty header lines come first, then the column names, a blank line and eight rows, 30 lines in
// all. The columns run air, radial, vertical, transverse, while the header lists transverse before
// vertical. Row values below 1 have no leading zero, unlike the header's 0.5.
const char *const ExpectedEnglish0A =
    "\"Quarry \"\"North\"\" Ltd\"\r\n"
    "\"Pit 3\"\r\n"
    "\"J. Smith\"\r\n"
    "\" \"\r\n"
    "\"Graph: VX3-10421\"\r\n"
    "\"Event #: 12\"\r\n"
    "\"Date: 10-Mar-21\"\r\n"
    "\"Time: 14:30:05\"\r\n"
    "\"Air: 118 dB @ 8 Hz\"\r\n"
    "\"Radial: 0.5 (in/s) @ 4 Hz\"\r\n"
    "\"Transverse: 0.25 (in/s) @ 12.5 Hz\"\r\n"
    "\"Vertical: 1.5 (in/s) @ 6 Hz\"\r\n"
    "\"Vector Sum: 1.63 (in/s)\"\r\n"
    "\"Sample Rate:64/sec\"\r\n"
    "\"Record Duration: 1 seconds\"\r\n"
    "\"Air Trigger: 120 dBL\"\r\n"
    "\"Seismic Trigger: 0.02 (in/s)\"\r\n"
    "\"Battery Level: 6.75\"\r\n"
    "\" \"\r\n"
    "\" \"\r\n"
    "\"Frequency\",\"Air\",\"Radial\",\"Vertical\",\"Transverse\"\r\n"
    "\" \"\r\n"
    "\"1.00\",\".5000\",\".0000\",\".0000\",\".0000\"\r\n"
    "\"2.00\",\"1.0000\",\".0000\",\".0000\",\".0000\"\r\n"
    "\"3.00\",\".5000\",\".5000\",\".0000\",\".0000\"\r\n"
    "\"4.00\",\".0000\",\"1.0000\",\".0000\",\".0000\"\r\n"
    "\"5.00\",\".0000\",\".5000\",\".0000\",\".0000\"\r\n"
    "\"6.00\",\".0000\",\".0000\",\".0000\",\".0000\"\r\n"
    "\"7.00\",\".0000\",\".0000\",\".5000\",\".0000\"\r\n"
    "\"8.00\",\".0000\",\".0000\",\"1.0000\",\".0000\"\r\n";

// The file is opened without text mode, so the CR LF line ends reach the comparison unchanged. A
// file that cannot be opened reads as empty, which fails the comparisons that expect content.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SpectrumCsvTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table language and the number locale are shared by the whole process, so both are
        // set before each test and do not depend on which test ran earlier.
        texts::setTableLanguage(texts::Language::English);
        vb::setShownNumberLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(dir.isValid());
        // The temporary files get a folder of their own, apart from the result, so a test can take
        // away one location and leave the other usable.
        work = dir.filePath(QStringLiteral("QUILLON.TMP"));
        ASSERT_TRUE(QDir().mkpath(work));
        result = dir.filePath(QStringLiteral("EVENT0012.CSV"));
    }
    // Runs even when an assertion has ended the test body early, so the German test cannot leave
    // its language or locale to the tests after it.
    void TearDown() override
    {
        texts::setTableLanguage(texts::Language::English);
        vb::resetShownNumberLocale();
    }
    // Each test has its own fixture object and so its own folder, which is removed with its
    // contents when the object is destroyed.
    QTemporaryDir dir;
    QString work, result;
};

} // namespace

TEST_F(SpectrumCsvTest, WritesTheExpectedFileByteForByteAndPythonReadsIt)
{
    const FixtureSpectrum fx = smallSpectrum();
    // M = 7 means eight rows, the number the expected text contains. Checking it first separates a
    // wrong band from wrong formatting.
    ASSERT_EQ(fx.spectrum.M, 7);
    std::vector<int> progress;
    const auto outcome =
        writeSpectrumCsv(result, work, spectrumCsvHeader(knownEvent(QStringLiteral("0A"))),
                         fx.spectrum, [&](int v) { progress.push_back(v); });
    ASSERT_TRUE(outcome.written) << outcome.failedPath.toStdString();
    EXPECT_EQ(readAll(result).toStdString(), std::string(ExpectedEnglish0A));
    // The callback must report these four values in this order, ending at 100.
    EXPECT_EQ(progress, (std::vector<int>{25, 50, 75, 100}));

    // The keys are row and column, both counted from 0. The data start at row 22 with 1 Hz, so
    // 25:2 is the radial value at 4 Hz, the peak of its sine.
    const auto csv =
        testsupport::readWithPython(result, {QStringLiteral("0:0"), QStringLiteral("15:0"),
                                             QStringLiteral("20:4"), QStringLiteral("25:2")});
    EXPECT_EQ(csv.rows, 30);
    for (int row = 22; row < 30; ++row)
        EXPECT_EQ(csv.fields[std::size_t(row)], 5) << row;
    EXPECT_EQ(csv.fields[20], 5);
    EXPECT_EQ(csv.cells.at(QStringLiteral("0:0")), QStringLiteral("Quarry \"North\" Ltd"));
    EXPECT_EQ(csv.cells.at(QStringLiteral("15:0")), QStringLiteral("Air Trigger: 120 dBL"));
    EXPECT_EQ(csv.cells.at(QStringLiteral("20:4")), QStringLiteral("Transverse"));
    EXPECT_EQ(csv.cells.at(QStringLiteral("25:2")), QStringLiteral("1.0000"));
}

// Type 0D drops one line, leaving 19 instead of 20, and the battery level moves up to index 16. An
// air trigger of N is printed without the dBL unit.
TEST_F(SpectrumCsvTest, ZeroDHasNoSeismicTriggerLineAndAnOffAirTriggerReadsN)
{
    SpectrumCsvEvent e = knownEvent(QStringLiteral("0D"));
    e.header.Air_Trigger = QStringLiteral("N");
    const QStringList header = spectrumCsvHeader(e);
    ASSERT_EQ(header.size(), 19); // the column names and a blank follow: 21 lines
    EXPECT_EQ(header[15], QStringLiteral("Air Trigger: N"));
    EXPECT_EQ(header[16], QStringLiteral("Battery Level: 6.75"));
    EXPECT_EQ(spectrumCsvHeader(knownEvent(QStringLiteral("0A"))).size(), 20);
}

TEST_F(SpectrumCsvTest, UnitTextsFollowTheFactorAndTheAccelerationKind)
{
    SpectrumCsvEvent e = knownEvent(QStringLiteral("0A"));
    e.velFactor = 25.4;
    EXPECT_EQ(spectrumCsvHeader(e)[9], QStringLiteral("Radial: 12.7 (mm/s) @ 4 Hz"));
    e.header.Sample_Kind = 51200;
    // With this sample kind only the unit text changes, to mg without brackets. The figure is
    // still multiplied by the factor.
    EXPECT_EQ(spectrumCsvHeader(e)[9], QStringLiteral("Radial: 12.7 mg @ 4 Hz"));
}

// A decimal comma is also the field separator, so without the quotes each number would split in
// two. The check for five fields guards this.
TEST_F(SpectrumCsvTest, GermanGivesCommaDecimalsInsideQuotesAndStillParses)
{
    texts::setTableLanguage(texts::Language::German);
    vb::setShownNumberLocale(QLocale(QLocale::German, QLocale::Germany));
    const FixtureSpectrum fx = smallSpectrum();
    ASSERT_TRUE(writeSpectrumCsv(result, work, spectrumCsvHeader(knownEvent(QStringLiteral("0A"))),
                                 fx.spectrum)
                    .written);
    const QByteArray bytes = readAll(result);
    // This is the 3 Hz row, where the air sine at 2 Hz and the radial sine at 4 Hz both leave a
    // half.
    EXPECT_TRUE(bytes.contains("\"3,00\",\",5000\",\",5000\",\",0000\",\",0000\"\r\n"))
        << bytes.toStdString();
    const auto csv =
        testsupport::readWithPython(result, {QStringLiteral("24:2"), QStringLiteral("20:0")});
    EXPECT_EQ(csv.rows, 30);
    EXPECT_EQ(csv.fields[24], 5);
    EXPECT_EQ(csv.cells.at(QStringLiteral("24:2")), QStringLiteral(",5000"));
    // The expected heading comes from the text table while German is set, so the test does not
    // repeat the translation.
    EXPECT_EQ(csv.cells.at(QStringLiteral("20:0")), texts::LoadResString(1199));
}

// The header is empty here, so the result starts with the column names and a blank line, and bin
// position k stands in row k + 2.
TEST_F(SpectrumCsvTest, TemporaryFilesHoldTheColumnsTheResultRowsShow)
{
    const FixtureSpectrum fx = smallSpectrum();
    ASSERT_TRUE(writeSpectrumCsv(result, work, {}, fx.spectrum).written);
    const auto rows = testsupport::readWithPython(result, {});
    // Radial (FFT1) is result column 2, transverse (FFT2) column 4, vertical (FFT3) column 3.
    const int columnOf[3] = {2, 4, 3};
    for (int c = 0; c < 3; ++c) {
        const QString temp = QDir(work).filePath(QStringLiteral("FFT%1.csv").arg(c + 1));
        QStringList cells;
        for (int k = 0; k <= fx.spectrum.M; ++k)
            cells << QStringLiteral("%1:0").arg(k);
        const auto t = testsupport::readWithPython(temp, cells);
        // Each temporary file has one row for each band position and no heading, so its row k is
        // position k.
        ASSERT_EQ(t.rows, fx.spectrum.M + 1) << c;
        QStringList resultCells;
        for (int k = 0; k <= fx.spectrum.M; ++k)
            resultCells << QStringLiteral("%1:%2").arg(k + 2).arg(columnOf[c]);
        const auto r = testsupport::readWithPython(result, resultCells);
        for (int k = 0; k <= fx.spectrum.M; ++k)
            EXPECT_EQ(t.cells.at(cells[k]), r.cells.at(resultCells[k])) << c << ' ' << k;
    }
}

// The 6144 samples are padded to 8192 points with bins of 0.125 Hz, so the band takes (256 - 1) /
// 0.125 + 1 = 2041 rows. They follow 22 lines, which puts the last one at row 22 + 2040 = 2062.
TEST_F(SpectrumCsvTest, SixSecondsAt1024PerSecondGive2041RowsFrom1To256Hz)
{
    vxfile::fixture::WaveformSpec spec;
    spec.sampleRate = 1024;
    spec.recordSeconds = 6;
    spec.extraSamples = 0;
    const FixtureSpectrum fx(spec, 6, {1, 256}, Weighting::Rectangular);
    ASSERT_TRUE(writeSpectrumCsv(result, work, spectrumCsvHeader(knownEvent(QStringLiteral("0A"))),
                                 fx.spectrum)
                    .written);
    const auto csv =
        testsupport::readWithPython(result, {QStringLiteral("22:0"), QStringLiteral("2062:0")});
    EXPECT_EQ(csv.rows, 22 + 2041);
    EXPECT_EQ(csv.cells.at(QStringLiteral("22:0")), QStringLiteral("1.00"));
    EXPECT_EQ(csv.cells.at(QStringLiteral("2062:0")), QStringLiteral("256.00"));
}

TEST_F(SpectrumCsvTest, AMissingWorkFolderOrAnUncreatableResultNamesThePathAndLeavesNoResult)
{
    const FixtureSpectrum fx = smallSpectrum();
    const QString missing = dir.filePath(QStringLiteral("gone"));
    auto outcome = writeSpectrumCsv(result, missing, {}, fx.spectrum);
    EXPECT_FALSE(outcome.written);
    // The first temporary file is the first thing that cannot be created, so its path is the one
    // reported, and the result must not have been started.
    EXPECT_EQ(outcome.failedPath, QDir(missing).filePath(QStringLiteral("FFT1.csv")));
    EXPECT_FALSE(QFileInfo::exists(result));

    // A result beside a plain file taken for a folder cannot be created, whoever runs the test.
    const QString notAFolder = dir.filePath(QStringLiteral("plain"));
    ASSERT_TRUE(platform::fs::writeFileAtomic(notAFolder, "x"));
    // No file can be created below a path that is itself a plain file, whatever rights the user
    // has. A folder made read-only would not stop an administrator.
    const QString lockedResult = QDir(notAFolder).filePath(QStringLiteral("EVENT0012.CSV"));
    outcome = writeSpectrumCsv(lockedResult, work, {}, fx.spectrum);
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.failedPath, lockedResult);
    // Hidden files are listed too, so a leftover under a temporary name would also show. Folders
    // are not listed, so the work folder does not appear.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("plain")});
}
