// The per-event waveform and bar-graph CSV files of generated events read
// from their files: byte for byte against lines the test composes from the
// fixture's counts with the exact constants, and read back by Python's csv
// module.

#include "quillon/printing/BarCsv.h"
#include "quillon/printing/EventWriters.h"
#include "quillon/printing/WaveformCsv.h"

#include "common/CsvLines.h"
#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Vx200Reader.h"
#include "common/Vx300Reader.h"
#include "platform/fs/Paths.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"
#include "vxfile/FrameLayout.h"
#include "vxfile/fixture/Fixture.h"
#include "vxfile/fixture/Vx200Fixture.h"

#include "tests/quillon/startup/StartupFixture.h"
#include "tests/support/CsvReading.h"
#include "tests/support/TestBytes.h"
#include "tests/support/UserMonths.h"

#include <QBuffer>
#include <QDir>

#include <QRegularExpression>

#include <array>
#include <cmath>

namespace {

namespace fx = vxfile::fixture;

// Fixture for both CSV writers. readEvent puts a generated event on disk and reads it into the
// shared records of the common namespace; waveformCsv and barCsv take no event and write whatever
// those records hold. A test must therefore call readEvent first, and has to call it again after
// changing the event's bytes.
class EventCsv : public startuptest::StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here before the settings and folders below are touched.
        if (IsSkipped())
            return;
        // The expected texts are written with a decimal point, so shown numbers are pinned to the
        // C locale. The tests of the user's locale undo this themselves with
        // resetShownNumberLocale.
        vb::setShownNumberLocale(QLocale::c());
        common::Settings_Cache.VXType = QStringLiteral("VX300");
        common::Settings_Cache.Units = QStringLiteral("IN");
        folder = platform::fs::Paths::join(platform::fs::Paths::root(), QStringLiteral("Events"));
        QDir().mkpath(folder);
        // The work folder has to exist before a test places a flat file in it or looks there for a
        // leftover VANTABAR.TMP.
        QDir().mkpath(platform::fs::Paths::workFolder());
    }
    // GoogleTest calls TearDown after a skipped SetUp too; resetting a locale that was not set
    // here does no harm to the next test.
    void TearDown() override { vb::resetShownNumberLocale(); }

    // Reads a VX300/VX400 event in full from its file.
    void readEvent(const fx::Event &event, const char *name = "00001.VXZ",
                   fx::Kind kind = fx::Kind::Vxz)
    {
        // Current_File stays set after the read. The test of a refused file relies on this when it
        // overwrites the file at this path and exports again.
        common::Current_File = platform::fs::Paths::join(folder, QString::fromLatin1(name));
        ASSERT_TRUE(fx::writeFile(common::Current_File.toStdString(), fx::encode(event, kind)));
        common::Summary_Only = QStringLiteral("No");
        // ASSERT macros need a function that returns void, and a failure leaves this helper but
        // not its caller. A failed read thus shows up here first, and the mismatches the caller
        // reports after it are its consequences.
        ASSERT_EQ(common::Read_VX300_Event(), common::ReadOk);
    }
    static QByteArray waveformCsv()
    {
        // Each call writes to a new buffer, so the result is one complete file, and a test can
        // write the same read event twice and compare the two.
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        printing::Write_Waveform_CSV(out);
        return out.data();
    }
    static QByteArray barCsv(const QString &choice, bool *exported = nullptr)
    {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        // The return value tells whether the export succeeded. It is kept apart from the bytes
        // because a refused export still leaves a header and headings in the buffer.
        const bool ok = printing::Write_Bar_CSV(out, choice);
        if (exported)
            *exported = ok;
        return out.data();
    }

    static bool writeCsv(const QString &path, const QByteArray &bytes)
    {
        return fx::writeFile(path.toStdString(), fx::Bytes(bytes.begin(), bytes.end()));
    }

    QString folder;
};

// ---- Helpers of the expected bytes -------------------------------------------

const QByteArray CrLf("\r\n");
// Puts quotes around the text and does not double quotes inside it: a caller that expects an
// embedded quote has to write it as two, as the notes line of expectedHead does.
QByteArray q(const QString &text)
{
    return '"' + text.toLatin1() + '"';
}
QByteArray q(const char *text)
{
    return q(QString::fromLatin1(text));
}
// A bare number, as it stands in an unquoted field. It goes through the program's own plainNumber,
// so these comparisons test the value and the column, not how plainNumber spells a number.
QByteArray n(double value)
{
    return common::plainNumber(value);
}
QString f(double value, const char *pattern)
{
    return vb::Format(value, QString::fromLatin1(pattern));
}
QString plain(double value)
{
    return common::plainNumberText(value);
}

// Splits at CR LF and adds no empty line after the last one: "a CR LF b CR LF" gives a and b.
// Empty input gives no lines, and a lone LF stays inside its line, where a comparison will show
// it.
std::vector<QByteArray> linesOf(const QByteArray &bytes)
{
    std::vector<QByteArray> lines;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype end = bytes.indexOf(CrLf, at);
        if (end < 0) {
            // A rest without its line end is marked in the text, so a file that lacks the final CR
            // LF fails the comparison instead of passing as complete.
            lines.push_back(bytes.mid(at) + "<no CR LF>");
            break;
        }
        lines.push_back(bytes.mid(at, end - at));
        at = end + 2;
    }
    return lines;
}
// Splits at every comma, quoted or not. That suits lines written in the C locale, whose values
// hold no comma; a line with decimal commas needs csvFields.
std::vector<QByteArray> fieldsOf(const QByteArray &line)
{
    const QByteArrayList fields = line.split(',');
    return std::vector<QByteArray>(fields.begin(), fields.end());
}

// GoogleTest prints std::string as text, which makes a failed comparison of lines legible.
std::vector<std::string> readable(const std::vector<QByteArray> &lines)
{
    std::vector<std::string> out;
    for (const QByteArray &l : lines)
        out.push_back(l.toStdString());
    return out;
}
// A macro and not a function, so that a failure is reported at the line of the test that used it.
#define EXPECT_LINES(actual, expected) EXPECT_EQ(readable(actual), readable(expected))

// The fields of a CSV line, a quoted field with its quotes (commas inside
// quotes belong to the field).
std::vector<QByteArray> csvFields(const QByteArray &line)
{
    // Starts with one empty field, so an empty line gives one field and a trailing comma gives an
    // empty last one.
    std::vector<QByteArray> out(1);
    bool quoted = false;
    for (const char c : line) {
        // A doubled quote flips the state twice and leaves it as it was, so an escaped quote does
        // not end the field. For example "0,5",1 splits into "0,5" and 1.
        if (c == '"')
            quoted = !quoted;
        if (c == ',' && !quoted)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// A file written under the user's locale against the same file of the C run:
// bare numbers are the same and read as numbers; inside quotes each number
// ("0.250") is well formed in the C run and carries the user's decimal
// separator in the user's run; every other character is the same.
void expectOnlyShownSeparatorsDiffer(const QByteArray &cRun, const QByteArray &userRun)
{
    // Finds candidates, wider than real numbers: the first branch takes digits around any run of
    // points and commas, and also a lone point such as the one after "Disp". The stricter
    // wellFormed pattern then judges those with a digit.
    static const QRegularExpression number(QStringLiteral("[0-9]*[.,][0-9.,]*|[0-9]+"));
    static const QRegularExpression wellFormed(QStringLiteral("^([0-9]*\\.[0-9]+|[0-9]+\\.?)$"));
    const QString point = vb::shownDecimalSeparator();
    const std::vector<QByteArray> c = linesOf(cRun), u = linesOf(userRun);
    ASSERT_EQ(c.size(), u.size());
    for (std::size_t l = 0; l < c.size(); ++l) {
        const std::vector<QByteArray> cf = csvFields(c[l]), uf = csvFields(u[l]);
        ASSERT_EQ(cf.size(), uf.size()) << "line " << l + 1 << ": " << u[l].toStdString();
        for (std::size_t k = 0; k < cf.size(); ++k) {
            SCOPED_TRACE(testing::Message()
                         << "line " << l + 1 << " field " << k + 1 << ": " << cf[k].toStdString());
            const QString cText = QString::fromLatin1(cf[k]);
            if (!cText.startsWith(QLatin1Char('"'))) {
                EXPECT_EQ(uf[k], cf[k]);
                bool isNumber = cText.isEmpty();
                if (!isNumber)
                    cText.toDouble(&isNumber);
                EXPECT_TRUE(isNumber);
                continue;
            }
            // The expected field is rebuilt from the C run: text between matches is copied, each
            // match with a digit is put through shownNumberText, and the rest after the last match
            // is added in the comparison below. The variable from holds the end of the last match.
            QString shown;
            qsizetype from = 0;
            for (auto it = number.globalMatch(cText); it.hasNext();) {
                const auto m = it.next();
                // A match without a digit is punctuation, so it is neither checked nor converted;
                // "(Disp. 0.0012" has the point after Disp copied and 0.0012 converted.
                const bool hasDigit =
                    m.captured().contains(QRegularExpression(QStringLiteral("[0-9]")));
                if (hasDigit && m.captured() != QLatin1String(".")) {
                    EXPECT_TRUE(wellFormed.match(m.captured()).hasMatch() ||
                                m.captured().endsWith(QLatin1Char(',')))
                        << m.captured().toStdString();
                }
                shown += cText.mid(from, m.capturedStart() - from) +
                         (hasDigit ? vb::shownNumberText(m.captured()) : m.captured());
                from = m.capturedEnd();
            }
            EXPECT_EQ(QString::fromLatin1(uf[k]), shown + cText.mid(from));
        }
    }
}

constexpr double Pi = 3.14159265358979323846;
// Standard gravity in inches: 9.80665 m/s^2 x 1000 / 25.4 is about 386.09 in/s^2. Velocities here
// are in in/s, so dividing an acceleration by G gives g's.
constexpr double G = 9.80665 * 1000 / 25.4; // in/s^2
// Millibars in one psi. The head's air level is worked out against 2.9e-9 psi, which is about
// 2.0e-7 mb, so it agrees with the 2e-7 mb reference of the sample rows to within a few
// thousandths of a dB.
constexpr double MbPerPsi = 68.94757293168361;

// A VX300 velocity count: counts / 2048 x 1000 / gain 4 / 100 in/s.
double inPerS(double counts)
{
    // Full scale of 2048 counts is 2.5 in/s. The seismic trigger of 100 counts gives 0.12207,
    // which the head shows as 0.122, or 3.101 in mm/s.
    return counts / 2048 * 1000 / 4 / 100;
}

// ---- Waveform CSV --------------------------------------------------------------

// The waveform event of the head cases: both triggers on.
fx::WaveformSpec triggeredWaveform(std::uint8_t type = 0x0A)
{
    // The notes carry a quote and a line break on purpose. The head must show them as doubled
    // quotes and two blanks, since a raw line break would add a line and shift each row after it.
    fx::WaveformSpec s;
    s.eventType = type;
    s.seismicTrigger = 100;
    s.airTrigger = 120;
    s.details.notes = "Blast \"7\"\r\nbench 2";
    return s;
}

// The head lines 1-23 of the fixture's event, composed from its counts.
std::vector<QByteArray> expectedHead(const fx::Event &e, bool calibration, double vf)
{
    const fx::Expected &x = e.expected;
    // The display unit is taken from the factor alone: vf is 1 for inches and 25.4 for
    // millimetres, and any value other than 1 selects the mm texts.
    const bool mm = vf != 1;
    const QString u = mm ? " (mm/s)" : " (in/s)", du = mm ? " mm" : " in";
    std::vector<QByteArray> l = {
        q("Tremlog Test Co"),
        q("North Quarry"),
        q("J. Smith"),
        q("Blast \"\"7\"\"  bench 2"),
        q("Graph: VX3-10421"),
        q("Event #: 1"),
        q(testsupport::withUserMonthNames(QStringLiteral("Date: 10-Mar-21"))),
        q("Time: 14:30:05")};
    // The level is rounded to whole dB before it is formatted, so its decimal is a plain 0. The
    // frequency is held in tenths of a hertz.
    l.push_back(
        q(QStringLiteral("Air: %1dBL @ %2 Hz")
              .arg(f(std::lround(20 * std::log10(x.peakA * 5.12 / 2048 / MbPerPsi / 2.9e-9)),
                     "###.0"),
                   plain(x.freqA / 10.0))));
    // Displacement is velocity divided by 2 pi f, and acceleration is velocity times 2 pi f.
    // Displacement starts from the velocity already in the display unit, while acceleration starts
    // from in/s because G is in inches; the g value is therefore the same in both units.
    const auto peak = [&](const char *label, std::uint16_t counts, std::uint16_t freq) {
        const double p = inPerS(counts) * vf, fr = freq / 10.0;
        const double disp = p / (2 * Pi * fr), accel = inPerS(counts) * 2 * Pi * fr / G;
        EXPECT_NEAR(disp, (mm ? 25.4 : 1) * inPerS(counts) / (2 * Pi * fr), 1e-12);
        l.push_back(q(QStringLiteral("%1: %2%3 @ %4 Hz (Disp. %5%6) (Accel. %7 g's)")
                          .arg(QLatin1String(label), f(p, "0.000"), u, plain(fr), f(disp, "0.0000"),
                               du, f(accel, "0.000"))));
    };
    peak("Radial", x.peakR, x.freqR);
    peak("Transverse", x.peakT, x.freqT);
    peak("Vertical", x.peakV, x.freqV);
    // The record holds the vector sum squared, in counts, so the root comes first and the scaling
    // after it. Scaling the square would apply the factor twice.
    l.push_back(q(QStringLiteral("Vector Sum: ") +
                  f(inPerS(std::sqrt(double(x.vectorSumSquared))) * vf, "##0.0#") + u));
    l.push_back(q(calibration ? "Sample Rate:100/sec" : "Sample Rate:1024/sec"));
    l.push_back(q(calibration ? "Record Duration: 1 seconds" : "Record Duration: 2.25 seconds"));
    l.push_back(q("Air Trigger: 120.0dBL"));
    // A calibration pulse leaves this line out, so its head has 22 lines and those from the
    // battery level on move up by one.
    if (!calibration)
        l.push_back(q(QStringLiteral("Seismic Trigger: ") + f(inPerS(100) * vf, "0.000") + u));
    l.push_back(q("Battery Level: 6.75"));
    l.push_back(q(" "));
    l.push_back(q(" "));
    l.push_back(
        R"("sample","Air","Air","Radial","Transverse","Vertical","Air","Radial","Transverse","Vertical")");
    l.push_back(QByteArray(R"("Time","dBL","millibars",")") + u.toLatin1() + "\",\"" +
                u.toLatin1() + "\",\"" + u.toLatin1() + R"("," Hz"," Hz"," Hz"," Hz")");
    l.push_back(q(" "));
    return l;
}

// The fields 1-6 of sample i (from 1) of the fixture's event.
QByteArray expectedSampleStart(const fx::Event &e, int i, double rate, double vf)
{
    // Samples count from 1, so sample i sits at index i - 1 and at time (i - 1) / rate. The four
    // channels are written with the sign of their counts turned round.
    const fx::Expected &x = e.expected;
    const std::size_t k = std::size_t(i) - 1;
    // One count of air is 5.12 / 2048 = 0.0025 mb. Against 2e-7 mb that is 81.9 dB, shown as 82.
    const double p = -x.a[k] * 5.12 / 2048;
    // Zero pressure has no logarithm, so the level is then a bare 0 without quotes. The absolute
    // value lets negative pressure have a level too.
    const QByteArray dB =
        p == 0 ? QByteArray("0") : q(f(20 * std::log10(std::abs(p) / 2e-7), "###"));
    return n((i - 1) / rate) + ',' + dB + ',' + n(p) + ',' + n(-inPerS(x.r[k]) * vf) + ',' +
           n(-inPerS(x.t[k]) * vf) + ',' + n(-inPerS(x.v[k]) * vf);
}

TEST_F(EventCsv, WaveformHeadFirstAndLastRowsInBothUnits)
{
    for (const char *units : {"IN", "MM"}) {
        SCOPED_TRACE(units);
        common::Settings_Cache.Units = QString::fromLatin1(units);
        // The comparison goes through std::string because two char pointers would be compared by
        // address.
        const double vf = units == std::string("MM") ? 25.4 : 1;
        const fx::Event e = fx::makeWaveform(triggeredWaveform());
        readEvent(e);
        const std::vector<QByteArray> lines = linesOf(waveformCsv());
        const std::vector<QByteArray> head = expectedHead(e, false, vf);
        ASSERT_EQ(lines.size(), head.size() + 2304); // 1024/s x 2.25 s
        // The head is compared as a block and the samples on their own, so a wrong head line is
        // shown next to its expected text without 2304 rows of samples around it.
        EXPECT_LINES(std::vector<QByteArray>(lines.begin(), lines.begin() + qsizetype(head.size())),
                     head);
        const QByteArray &first = lines[head.size()];
        const QByteArray &last = lines.back();
        // Checks fields 1 to 6; the half-cycle columns after them have their own test. The added
        // comma ends field 6, so a longer number that begins with the same digits does not pass.
        EXPECT_TRUE(first.startsWith(expectedSampleStart(e, 1, 1024, vf) + ','))
            << first.toStdString();
        EXPECT_TRUE(first.startsWith("0,0,0,")) << first.toStdString(); // time 0, a zero air sample
        EXPECT_TRUE(last.startsWith(expectedSampleStart(e, 2304, 1024, vf) + ','))
            << last.toStdString();
        // The first sample is at time 0, so the last of 2304 is at 2303 / 1024 s, one step short
        // of 2.25 s.
        EXPECT_TRUE(last.startsWith(n(2303.0 / 1024) + ',')) << last.toStdString();
        // Every sample, its peak rows among them, has its six values.
        for (int i : {1, 600, 800, 1000, 2304})
            EXPECT_TRUE(lines[head.size() + std::size_t(i) - 1].startsWith(
                expectedSampleStart(e, i, 1024, vf) + ','))
                << i;
    }
}

// Under the user's locale (the locale runs) the waveform file differs from the
// C run only in the separator of the numbers inside quotes.
TEST_F(EventCsv, WaveformUnderTheUsersLocaleDiffersOnlyInShownSeparators)
{
    readEvent(fx::makeWaveform(triggeredWaveform()));
    const QByteArray cRun = waveformCsv();
    // The event is not read again: both files come from the same records, so any difference stems
    // from the locale alone.
    vb::resetShownNumberLocale();
    expectOnlyShownSeparatorsDiffer(cRun, waveformCsv());
}

TEST_F(EventCsv, CalibrationPulseHasNoSeismicTriggerLine)
{
    const fx::Event e = fx::makeWaveform(triggeredWaveform(0x0D));
    readEvent(e);
    const std::vector<QByteArray> lines = linesOf(waveformCsv());
    const std::vector<QByteArray> head = expectedHead(e, true, 1);
    ASSERT_EQ(lines.size(), head.size() + 100); // 100/s x 1 s
    EXPECT_LINES(std::vector<QByteArray>(lines.begin(), lines.begin() + qsizetype(head.size())),
                 head);
    EXPECT_EQ(lines[16], q("Battery Level: 6.75"));
}

// Channels with samples of the test's own: the half-cycle lengths against
// their closed forms, and a channel that never reaches 4 counts.
TEST_F(EventCsv, HalfCycleFrequenciesOfSineSquareAndNoiseBeforeTheTrigger)
{
    fx::Event e = fx::makeWaveform(triggeredWaveform());
    const int frames = int(e.expected.r.size());
    // The sine is 0 at sample 1 and has a period of 40 samples, so its half cycles are 20 samples
    // apart and at 1024 samples a second its frequency is 25.6 Hz.
    const auto sine = [](int i, double a) {
        return int(std::lround(a * std::sin(2 * Pi * (i - 1) / 40)));
    };
    // Channels are numbered air, radial, transverse, vertical, in the order of the offset table
    // below and of the last four CSV columns.
    const auto sample = [&](int channel, int i) {
        switch (channel) {
        case 0:
            return i % 7 == 0 ? 3 : 0; // air: below 4 counts
        case 1:
            return sine(i, 100); // radial: a sine of 40 samples
        case 2:
            return ((i - 1) / 20) % 2 == 0 ? 100 : -100; // transverse: a square wave
        default:
            return i == 1 ? 50 : sine(i, 30); // vertical: a large first sample
        }
    };
    const std::size_t offset[] = {vxfile::event::A, vxfile::event::R, vxfile::event::T,
                                  vxfile::event::V};
    for (int i = 1; i <= frames; ++i)
        for (int c = 0; c < 4; ++c) {
            // The file holds a sample as 2048 minus its counts, high byte first: 3 counts become
            // 2045, stored as 07 FD. Frame i starts at FrameBytes x (i - 1).
            const std::uint16_t word = std::uint16_t(2048 - sample(c, i));
            const std::size_t at = vxfile::event::FrameBytes * std::size_t(i - 1) + offset[c];
            e.eventBlock[at] = std::uint8_t(word >> 8),
            e.eventBlock[at + 1] = std::uint8_t(word & 0xFF);
        }
    readEvent(e);
    const std::vector<QByteArray> lines = linesOf(waveformCsv());
    ASSERT_EQ(lines.size(), 23u + 2304);
    const int count = 2304;
    // The expected text of every sample, from the closed forms: the sine's
    // half cycles peak at 11, 31, ... and are 19 long, also after the large
    // first sample; the square wave's first is 19 long (it starts at sample
    // 1), every later one 20.
    const auto expectedAt = [=](int channel, int i) -> QString {
        // A half cycle of n samples has the frequency 1024 / (2n): 19 give 26.95, 20 give 25.6,
        // and the cut ones of 3 and 4 give 170.67 and 128.0.
        const QString nineteen = QStringLiteral("26.95 (19)"), twenty = QStringLiteral("25.6 (20)");
        // The half cycle the record's end cuts (from sample 2301 on) counts
        // its samples to the end, at its largest sample so far.
        const int cutStart = count - count % 20 + 1;
        if (i == count && (channel == 1 || channel == 3))
            return QStringLiteral("170.67 (3)"); // 2302-2304
        // The square wave is as large at its first sample as at any later one, so the text stands
        // at 2301. The sines are still rising at the end, so theirs stands at the last sample.
        if (i == cutStart && channel == 2)
            return QStringLiteral("128.0 (4)"); // 2301-2304
        // The 30-count sine reaches its rounded top (30) first one sample earlier.
        if (channel == 1)
            return i % 20 == 11 && i < cutStart ? nineteen : QString();
        // The sample before the top is 0.988 of the amplitude: 30 x 0.988 rounds to 30 and already
        // equals the top, while the radial 100 x 0.988 rounds to 99. Hence the vertical text
        // stands at 10, 30, ... and the radial one at 11, 31, ...
        if (channel == 3)
            return i % 20 == 10 && i < cutStart ? nineteen : QString();
        if (channel == 2)
            return i == 2 ? nineteen : (i % 20 == 1 && i > 1 && i < cutStart) ? twenty : QString();
        return {};
    };
    int compared = 0;
    for (int i = 1; i <= count; ++i) {
        // The head fills indexes 0 to 22, so sample i is at 22 + i.
        const std::vector<QByteArray> fields = fieldsOf(lines[22 + std::size_t(i)]);
        ASSERT_EQ(fields.size(), 10u) << i;
        for (int c = 0; c < 4; ++c) {
            const QByteArray expected = q(expectedAt(c, i));
            if (fields[6 + std::size_t(c)] != expected) {
                ADD_FAILURE() << "sample " << i << " channel " << c << ": "
                              << fields[6 + std::size_t(c)].toStdString() << " expected "
                              << expected.toStdString();
                // Stops at the eleventh mismatch: one shifted half cycle could otherwise report
                // thousands of fields.
                if (++compared > 10)
                    return;
            }
        }
    }
    // The air column: 3 counts give 20 log10(3 x 5.12 / 2048 / 2e-7) dB.
    const double p = -3 * 5.12 / 2048;
    // Sample 7 is the first with 3 counts of air: 0.0075 mb is 91.5 dB, and the millibar column
    // shows it as negative.
    EXPECT_EQ(fieldsOf(lines[22 + 7])[1], q(f(20 * std::log10(-p / 2e-7), "###")));
    EXPECT_EQ(fieldsOf(lines[22 + 7])[2], n(p));
}

TEST_F(EventCsv, WaveformCsvReadByPython)
{
    const fx::Event e = fx::makeWaveform(triggeredWaveform());
    readEvent(e);
    const QString path = platform::fs::Paths::join(folder, QStringLiteral("00001.CSV"));
    ASSERT_TRUE(writeCsv(path, waveformCsv()));
    // Cells are named row:column, both from 0. Row 3 is the notes line, 20 and 21 are the
    // headings, 23 is the first sample and 2326 = 23 + 2303 the last.
    const testsupport::CsvReading r =
        testsupport::readWithPython(path, {"3:0", "20:0", "21:3", "23:0", "2326:0"});
    EXPECT_EQ(r.rows, 23 + 2304);
    ASSERT_EQ(r.fields.size(), std::size_t(23 + 2304));
    // The texts of the head must each read as one field. The line break in the notes would show up
    // here as a shifted row if it had reached the file.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(r.fields[std::size_t(i)], 1) << i;
    EXPECT_EQ(r.fields[20], 10);
    EXPECT_EQ(r.fields[21], 10);
    for (std::size_t i = 23; i < r.fields.size(); ++i)
        ASSERT_EQ(r.fields[i], 10) << i;
    EXPECT_EQ(r.cells.at("3:0"),
              QStringLiteral("Blast \"7\"  bench 2")); // the quote survives, no extra row
    EXPECT_EQ(r.cells.at("20:0"), QStringLiteral("sample"));
    EXPECT_EQ(r.cells.at("21:3"), QStringLiteral(" (in/s)"));
    EXPECT_EQ(r.cells.at("23:0"), QStringLiteral("0"));
    EXPECT_EQ(r.cells.at("2326:0"), QString::fromLatin1(n(2303.0 / 1024)));
}

// VX200 events: six columns under six headings, the samples in the display
// unit in every combination of file unit and display unit.
TEST_F(EventCsv, Vx200SamplesInTheDisplayUnitForEveryUnitPair)
{
    // Replaces the VX300 that SetUp stored; it has to be set before the event is read and written.
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    // The factor depends on the display unit and not on the file's unit, so each pair of rows with
    // the same display unit expects the same numbers.
    struct Case {
        const char *fileUnits, *units;
        double factor; // in/s to the display unit
        const char *u;
    } cases[] = {
        {"IN", "IN", 1, " (in/s)"},
        {"IN", "MM", 25.4, " (mm/s)"},
        {"MM", "MM", 25.4, " (mm/s)"},
        {"MM", "IN", 1, " (in/s)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.fileUnits) + " shown " + c.units);
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        fx::Vx200Event v;
        v.units = c.fileUnits;
        // Series 0 is radial, 1 transverse and 3 air. Series 2, the vertical one, is left as the
        // fixture has it, which is why the expected rows end in a bare 0.
        v.samples[0] = fx::vx200Series(5120, [](int i) { return i % 50 - 25; });
        v.samples[1] = fx::vx200Series(5120, [](int i) { return 100 - i % 200; });
        v.samples[3] = fx::vx200Series(5120, [](int i) { return i == 3 ? 0 : i % 9 - 4; });
        common::Current_File = platform::fs::Paths::join(folder, QStringLiteral("EVENTA.ETB"));
        const std::string text = fx::vx200Text(v);
        ASSERT_TRUE(
            fx::writeFile(common::Current_File.toStdString(), fx::Bytes(text.begin(), text.end())));
        common::Summary_Only = QStringLiteral("No");
        ASSERT_EQ(common::Read_VX200_Event(), 0);
        const std::vector<QByteArray> lines = linesOf(waveformCsv());
        ASSERT_EQ(lines.size(), 23u + 5120); // 512/s x 10 s
        // The four half-cycle columns of a VX300 file are absent here, in the headings as well as
        // in the rows.
        EXPECT_EQ(lines[20],
                  QByteArray(R"("sample","Air","Air","Radial","Transverse","Vertical")"));
        EXPECT_EQ(lines[21], QByteArray(R"("Time","dBL","millibars",")") + c.u + "\",\"" + c.u +
                                 "\",\"" + c.u + '"');
        EXPECT_TRUE(lines[9].contains(c.u)) << lines[9].toStdString();
        const double gain = 2; // serial "/H"
        for (int i : {1, 3, 77, 5120}) {
            // Air is written as an absolute value, 2 / 512 mb a count, while the seismic channels
            // keep a sign and have it turned round. With gain 2 one seismic count is 4 / 512 x 2 =
            // 0.015625 in/s.
            const double air = std::abs(v.samples[3][std::size_t(i) - 1]) * 2.0 / 512;
            const QByteArray dB =
                air == 0 ? QByteArray("0") : q(f(20 * std::log10(air / 2e-7), "###"));
            const double r = -v.samples[0][std::size_t(i) - 1] * 4.0 / 512 * gain * c.factor;
            const double t = -v.samples[1][std::size_t(i) - 1] * 4.0 / 512 * gain * c.factor;
            EXPECT_EQ(lines[22 + std::size_t(i)],
                      n((i - 1) / 512.0) + ',' + dB + ',' + n(air) + ',' + n(r) + ',' + n(t) + ",0")
                << i;
        }
        // Index 99 is sample 77, at 76 / 512 = 0.1484375 s. This guards against a run in which the
        // samples were not read and zeros agree with zeros.
        EXPECT_NE(lines[23 + 76], QByteArray("0.1484375,0,0,0,0,0")); // never all zeros
    }
}

// ---- Bar-graph CSV ------------------------------------------------------------

// Sets the fields of interval summary `block` (from 0) that the fixture
// leaves 0: displacement, acceleration and peak times.
void setIntervalExtras(fx::Event &e, int block, std::uint32_t disp[3], std::uint32_t accel[3],
                       const std::array<std::uint8_t, 3> times[4])
{
    namespace eb = vxfile::event;
    // Closing marker k + 1: walk the markers.
    std::size_t m = 0;
    // Counting from -1 makes the opening marker number 0, so marker block + 1 closes the interval
    // wanted. The count goes up only after all four bytes match, since && stops at the first that
    // does not.
    int seen = -1;
    for (std::size_t at = 0; at + 4 <= e.eventBlock.size(); ++at)
        if (e.eventBlock[at] == 0xEE && e.eventBlock[at + 1] == 0xCC &&
            e.eventBlock[at + 2] == 0xCC && e.eventBlock[at + 3] == 0xEE && ++seen == block + 1) {
            m = at;
            break;
        }
    // m stays 0 when the marker is not found. The check also keeps m - 200 from wrapping round, as
    // std::size_t has no negative values.
    ASSERT_GT(m, 200u);
    // An interval's summary is the 200 bytes in front of its closing marker, and the offsets of
    // the fields count from there.
    const std::size_t base = m - 200;
    const std::size_t d[] = {eb::IntervalDispR, eb::IntervalDispT, eb::IntervalDispV};
    const std::size_t a[] = {eb::IntervalAccelR, eb::IntervalAccelT, eb::IntervalAccelV};
    const std::size_t t[] = {eb::IntervalTimeAir, eb::IntervalTimeR, eb::IntervalTimeT,
                             eb::IntervalTimeV};
    for (int c = 0; c < 3; ++c)
        fx::putBe32(e.eventBlock, base + d[c], disp[c]),
            fx::putBe32(e.eventBlock, base + a[c], accel[c]);
    // Each time is three single bytes, hour, minute and second; the air time comes first, then
    // radial, transverse and vertical.
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 3; ++k)
            e.eventBlock[base + t[c] + std::size_t(k)] = times[c][std::size_t(k)];
}

fx::BarSpec barSpec()
{
    fx::BarSpec s;
    s.endTime = {21, 3, 10, 16, 45, 35}; // 2:15:30 after the start
    // Two intervals of 4 and 3 bars: the summary kind gives 2 rows, the detail kind 7.
    s.blocks = {{4}, {3}};
    return s;
}

// In channel order: air, radial, transverse, vertical. The four differ, so swapped columns are
// noticed, and 9:05:00 shows whether the leading zeros are written.
const std::array<std::uint8_t, 3> BarTimes[4] = {{14, 31, 2}, {14, 32, 3}, {9, 5, 0}, {23, 59, 59}};

// The interval summary values of the fixture's block k (from 0).
struct BlockValues {
    // The Freq members are lengths in samples, not hertz. A length n becomes 1024 / (2n - 1) Hz in
    // expectedSummaryLine. The other members are counts, the vector sum still squared.
    double air, airFreq, r, rFreq, t, tFreq, v, vFreq, vectorSquared;
};
BlockValues blockValues(const fx::Expected &x, int block)
{
    // Bars of all intervals stand in one list, so an interval starts after the bars of those
    // before it: interval 1 of this fixture starts at index 4.
    std::size_t first = 0;
    for (int b = 0; b < block; ++b)
        first += std::size_t(x.blockRecords[std::size_t(b)]);
    double seismic = 0, air = 0, vector = 0;
    for (std::size_t i = first; i < first + std::size_t(x.blockRecords[std::size_t(block)]); ++i) {
        seismic = std::max(seismic, double(x.barSeismic[i]));
        air = std::max(air, double(x.barAir[i]));
        vector = std::max(vector, double(x.barVectorSquared[i]));
    }
    // Transverse and vertical peaks are a third and a half of the seismic peak, rounded down, and
    // the four lengths differ. A value taken from the wrong channel therefore does not match.
    return {air, 25, seismic, 40, std::floor(seismic / 3), 70, std::floor(seismic / 2), 55, vector};
}

std::vector<QByteArray> expectedBarHead(const char *line9, const char *count)
{
    std::vector<QByteArray> l = {
        q("Tremlog Test Co"),
        q("North Quarry"),
        q("J. Smith"),
        q(" "),
        q("Graph: VX3-10421"),
        q("BarGraph Job # 2"),
        q(testsupport::withUserMonthNames(QStringLiteral("Start: 10-Mar-21 @ 14:30:05"))),
        q(testsupport::withUserMonthNames(QStringLiteral("End: 10-Mar-21 @ 16:45:35")))};
    // The interval line and the count line go together: a null line9 leaves out both and does not
    // look at count.
    if (line9)
        l.push_back(q(line9)), l.push_back(q(count));
    return l;
}

// Adds a bar-graph event with two filled intervals. SetUp builds the event but does not read it,
// so a test can change its bytes or replace it before calling readEvent.
class BarGraphCsv : public EventCsv {
protected:
    void SetUp() override
    {
        EventCsv::SetUp();
        if (IsSkipped())
            return;
        event = fx::makeBarGraph(barSpec());
        // The largest displacement and acceleration sit on different channels in each interval:
        // transverse and vertical in the first, radial and vertical in the second. The
        // displacement layout shows the largest of three, so a writer that took a fixed channel
        // would fail.
        std::uint32_t disp0[] = {1200000, 3400000, 2200000}, accel0[] = {56000, 12000, 78000};
        std::uint32_t disp1[] = {9000000, 100, 200}, accel1[] = {1000, 2000, 3000};
        setIntervalExtras(event, 0, disp0, accel0, BarTimes);
        setIntervalExtras(event, 1, disp1, accel1, BarTimes);
    }
    fx::Event event;
};

// Line k of the summary kind of block k - 1, computed from the counts.
QByteArray expectedSummaryLine(const fx::Expected &x, int k, const char *start, const char *layout,
                               double maxDisp, double maxAccel)
{
    // Rows count from 1 and intervals from 0.
    const BlockValues b = blockValues(x, k - 1);
    const double H = 2048, S = 1000.0 / 4 / 100, R = 1024;
    const double level = 20 * std::log10(b.air * 5.12 / H / 2e-7);
    // The millibar field is worked back from the level after rounding to whole dB, not from the
    // counts. Using the exact level here would give other digits.
    const double shownLevel = vb::Val(f(level, "###"));
    // The length 25 gives 1024 / 49 = 20.898 Hz. This differs from the waveform file, which
    // divides by 2n.
    const auto freq = [&](double n) { return q(f(R / (2 * n - 1), "##0.0##")); };
    const auto time = [](const std::array<std::uint8_t, 3> &t) {
        return q(QStringLiteral("%1:%2:%3")
                     .arg(t[0], 2, 10, QLatin1Char('0'))
                     .arg(t[1], 2, 10, QLatin1Char('0'))
                     .arg(t[2], 2, 10, QLatin1Char('0')));
    };
    // Fifteen fields common to the three layouts. The plain layout adds the vector sum for 16, the
    // A-weighted one a further level for 17, and the displacement one comes to 18.
    QByteArrayList f17 = {n(k),
                          q(start),
                          q(f(level, "###")),
                          q(f(std::pow(10, shownLevel / 20) * 2e-7, "0.0000000")),
                          freq(b.airFreq),
                          time(BarTimes[0]),
                          n(b.r / H * S),
                          freq(b.rFreq),
                          time(BarTimes[1]),
                          n(b.t / H * S),
                          freq(b.tFreq),
                          time(BarTimes[2]),
                          n(b.v / H * S),
                          freq(b.vFreq),
                          time(BarTimes[3])};
    const QByteArray vs = q(f(std::sqrt(b.vectorSquared) / H * S, "##0.0##"));
    if (layout == std::string("DA")) {
        // Here displacement and acceleration stand before the vector sum, not after it.
        // Displacement is stored in millionths of a count and acceleration in thousandths: 9000000
        // becomes 9 / 2048 x 2.5 = 0.0110 in.
        f17 << q(f(maxDisp / 1e6 / H * S, "0.0000")) << q(f(maxAccel / 1000 / H * S / G, "0.0000"))
            << vs;
    } else {
        f17 << vs;
        if (layout == std::string("A")) {
            const double fA = R / (2 * b.airFreq - 1);
            // IEC 61672 A-weighting, 0 dB at 1 kHz.
            const auto ra = [](double fr) {
                const double f2 = fr * fr;
                return 12194.217 * 12194.217 * f2 * f2 /
                       ((f2 + 20.598997 * 20.598997) *
                        std::sqrt((f2 + 107.65265 * 107.65265) * (f2 + 737.86223 * 737.86223)) *
                        (f2 + 12194.217 * 12194.217));
            };
            // Dividing by the value at 1000 Hz makes the gain 0 dB there. The gain is then added
            // to the rounded level, the one shown in the dBL column.
            const double g = 20 * std::log10(ra(fA) / ra(1000));
            f17 << q(f(shownLevel + g, "###.0"));
        }
    }
    return f17.join(',');
}

TEST_F(BarGraphCsv, SummaryKindInItsThreeLayouts)
{
    readEvent(event, "00002.VXC", fx::Kind::Vxc);
    const std::vector<QByteArray> head = [] {
        std::vector<QByteArray> l = expectedBarHead("Summary Interval: 5", "Count: 2");
        return l;
    }();
    // The last case switches on both settings and expects the displacement layout without a dBA
    // column, so ReportDA takes precedence over aWeighting.
    struct Case {
        const char *reportDA, *aWeighting, *layout;
        QByteArray heading1, heading2;
    } cases[] = {
        {"0", "0", "plain",
         R"("summary","Start","Air","Air","Air","Air","R","R","R","T","T","T","V","V","V","Vector Sum")",
         R"x("interval","Time","dBL","mb","Hz","Time"," (in/s)","Hz","Time"," (in/s)","Hz","Time"," (in/s)","Hz","Time"," (in/s)")x"
         "\r\n\" \""},
        {"0", "1", "A",
         R"("summary","Start","Air","Air","Air","Air","R","R","R","T","T","T","V","V","V","Vector Sum","Air")",
         R"x("interval","Time","dBL","mb","Hz","Time"," (in/s)","Hz","Time"," (in/s)","Hz","Time"," (in/s)","Hz","Time"," (in/s)","(dBA)")x"
         "\r\n\" \""},
        {"1", "1", "DA",
         R"("summary","Start","Air","Air","Air","Air","R","R","R","T","T","T","V","V","V","Disp.","Accel.","Vector Sum")",
         R"x("interval","Time","dBL","mb","Hz","Time"," (in/s)","Hz","Time"," (in/s)","Hz","Time"," (in/s)","Hz","Time"," (in)","(g's)"," (in/s)"," ")x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        startuptest::saveSetting("ReportDA", QString::fromLatin1(c.reportDA));
        startuptest::saveSetting("aWeighting", QString::fromLatin1(c.aWeighting));
        // Puts the kept setting back to -1 so that each case takes up the value just saved and not
        // that of the case before. The displacement layout does not need it, which is why -1 is
        // still expected there at the end.
        common::AWeighting_Setting = -1;
        bool exported = false;
        const std::vector<QByteArray> lines = linesOf(barCsv(QStringLiteral("Summary"), &exported));
        EXPECT_TRUE(exported);
        std::vector<QByteArray> expected = head;
        const fx::Expected &x = event.expected;
        const BlockValues b0 = blockValues(x, 0), b1 = blockValues(x, 1);
        // The head's air level comes from the louder of the two intervals, rounded to whole dB.
        expected.push_back(
            q(QStringLiteral("Air: %1dBL @ 0 Hz")
                  .arg(f(double(std::lround(
                             20 * std::log10(std::max(b0.air, b1.air) * 5.12 / 2048 / 2e-7))),
                         "###.0"))));
        (void)b1;
        const double peakR = inPerS(x.peakR), peakT = inPerS(x.peakT), peakV = inPerS(x.peakV);
        expected.push_back(
            q(QStringLiteral("Radial: %1 (in/s) @ 0 Hz @ 00:00:00").arg(plain(peakR))));
        expected.push_back(
            q(QStringLiteral("Transverse: %1 (in/s) @ 0 Hz @ 00:00:00").arg(plain(peakT))));
        expected.push_back(
            q(QStringLiteral("Vertical: %1 (in/s) @ 0 Hz @ 00:00:00").arg(plain(peakV))));
        expected.push_back(q(QStringLiteral("Vector Sum: ") +
                             f(inPerS(std::sqrt(double(x.vectorSumSquared))), "####.#0") +
                             " (in/s)"));
        expected.push_back(q("Sample Rate:1024/sec"));
        expected.push_back(q("Record Duration: 02.26 hr")); // 2:15:30
        expected.push_back(q("Battery Level: 0"));
        expected.push_back(q(" "));
        expected.push_back(q(" "));
        expected.push_back(c.heading1);
        // In the plain and A-weighted layouts the blank text is a line of its own, while in the
        // displacement layout it is a 19th field of the heading line. Splitting here lets one
        // table describe both, with 23 lines above the data in the first two and 22 in the last.
        for (const QByteArray &l : c.heading2.split('\n'))
            expected.push_back(l.endsWith('\r') ? l.chopped(1) : l);
        // Start times go up by the summary interval of 5 minutes, from 14:30 to 14:35.
        expected.push_back(expectedSummaryLine(x, 1, "14:30", c.layout, 3400000, 78000));
        expected.push_back(expectedSummaryLine(x, 2, "14:35", c.layout, 9000000, 3000));
        EXPECT_LINES(lines, expected);
        EXPECT_EQ(common::AWeighting_Setting,
                  c.layout == std::string("DA") ? -1 : vb::Val(QString::fromLatin1(c.aWeighting)));
    }
}

TEST_F(BarGraphCsv, DetailKindAndAnUnknownKind)
{
    fx::BarSpec s = barSpec();
    // A start at 9:05:00 tells apart the two ways of writing times: the detail rows drop leading
    // zeros (9:5:0), the head and the summary rows keep them (09:05).
    s.eventTime = {21, 3, 10, 9, 5, 0};
    s.endTime = {21, 3, 10, 9, 5, 30};
    event = fx::makeBarGraph(s);
    readEvent(event);
    const std::vector<QByteArray> lines = linesOf(barCsv(QStringLiteral("Detail")));
    ASSERT_EQ(lines.size(), 20u + 3 + 7);
    EXPECT_EQ(lines[6],
              q(testsupport::withUserMonthNames(QStringLiteral("Start: 10-Mar-21 @ 09:05:00"))));
    EXPECT_EQ(lines[8], q("Bar Interval (sec): 5"));
    EXPECT_EQ(lines[9], q("Count: 7"));
    EXPECT_EQ(lines[16], q("Record Duration: 00.01 hr")); // 30 s
    EXPECT_EQ(lines[20], QByteArray(R"("Bar","Bar","Air","Air","Seismic","Vector Sum")"));
    EXPECT_EQ(lines[21], QByteArray(R"x("interval","Time","dBL","mb","Peak (in/s)"," (in/s)")x"));
    EXPECT_EQ(lines[22], q(" "));
    const fx::Expected &x = event.expected;
    const char *times[] = {"9:5:0", "9:5:5", "9:5:10", "9:5:15", "9:5:20", "9:5:25", "9:5:30"};
    for (std::size_t i = 0; i < 7; ++i) {
        // The pressure is kept in single precision, as its rounding can reach the digits that the
        // patterns below show.
        const float p = float(x.barAir[i] * 5.12 / 2048);
        // The detail kind rounds the vector sum to whole counts before scaling; the summary kind
        // scales the unrounded root.
        const double vector = std::round(std::sqrt(double(x.barVectorSquared[i])));
        EXPECT_EQ(lines[23 + i], n(double(i + 1)) + ',' + q(times[i]) + ',' +
                                     q(f(20 * std::log10(p / float(2e-7)), "###")) + ',' +
                                     q(f(p, ".0####")) + ',' +
                                     q(f(inPerS(x.barSeismic[i]), "#0.0####")) + ',' +
                                     q(f(inPerS(vector), "#0.0####")))
            << i;
    }

    // The summary kind's start times keep their two digits.
    const std::vector<QByteArray> summary = linesOf(barCsv(QStringLiteral("Summary")));
    ASSERT_EQ(summary.size(), 20u + 3 + 2);
    EXPECT_EQ(fieldsOf(summary[23])[1], q("09:05"));
    EXPECT_EQ(fieldsOf(summary[24])[1], q("09:10"));

    const std::vector<QByteArray> other = linesOf(barCsv(QString()));
    // An empty choice is neither kind: the interval and count lines drop out of the 20, no
    // headings or rows follow, and the air line moves up to index 8.
    ASSERT_EQ(other.size(), 18u); // the header block without line 9
    EXPECT_EQ(other[8].left(6), QByteArray("\"Air: "));
    EXPECT_EQ(other[17], q(" "));
}

TEST_F(BarGraphCsv, OneTwoAndThreeMarkers)
{
    for (int blocks : {0, 1, 2}) {
        SCOPED_TRACE(blocks);
        // n intervals have n + 1 markers, so no interval at all still means one marker and must
        // give the head and headings without a row.
        fx::BarSpec s = barSpec();
        s.blocks.resize(std::size_t(blocks), fx::BarBlock{3});
        readEvent(fx::makeBarGraph(s));
        const std::vector<QByteArray> lines = linesOf(barCsv(QStringLiteral("Summary")));
        EXPECT_EQ(lines.size(), 20u + 3 + std::size_t(blocks)); // the count line added
    }
}

TEST_F(BarGraphCsv, ZeroCountsAndMillibars)
{
    // Block 1: no air at all, no air frequency.
    namespace eb = vxfile::event;
    // The third marker closes the second interval; the values cleared below lie in the 200 bytes
    // before it.
    std::size_t m = 0;
    for (int seen = 0, at = 0; at + 4 <= int(event.eventBlock.size()); ++at)
        if (event.eventBlock[std::size_t(at)] == 0xEE &&
            event.eventBlock[std::size_t(at) + 1] == 0xCC && ++seen == 3)
            m = std::size_t(at);
    ASSERT_GT(m, 0u);
    event.eventBlock[m - 200 + eb::IntervalPeakAir] = 0,
                               event.eventBlock[m - 200 + eb::IntervalPeakAir + 1] = 0;
    event.eventBlock[m - 200 + eb::IntervalFreqAir] = 0,
                               event.eventBlock[m - 200 + eb::IntervalFreqAir + 1] = 0;
    startuptest::saveSetting("psimb", QStringLiteral("1"));
    startuptest::saveSetting("aWeighting", QStringLiteral("1"));
    readEvent(event, "00002.VXC", fx::Kind::Vxc);
    const std::vector<QByteArray> lines = linesOf(barCsv(QStringLiteral("Summary")));
    ASSERT_EQ(lines.size(), 20u + 3 + 2);
    const double level = vb::Val(common::Event_Peaks.Air_dB);
    // With psimb set, the head shows millibars worked back from the level in dB and rounded to 7
    // places.
    EXPECT_EQ(lines[10], q(QStringLiteral("Air: %1mb @ 0 Hz")
                               .arg(f(vb::Round(std::pow(10, level / 20) * 2e-7, 7), "#.00##"))));
    const std::vector<QByteArray> second = fieldsOf(lines.back());
    ASSERT_EQ(second.size(), 17u);
    // Without air there is no level to show: the dBL, mb and dBA fields are empty texts but keep
    // their places, so the row still has 17 fields.
    EXPECT_EQ(second[2], QByteArray("\"\""));
    EXPECT_EQ(second[3], QByteArray("\"\""));
    EXPECT_EQ(second[4], QByteArray("0"));          // the bare number
    EXPECT_EQ(second[7].left(1), QByteArray("\"")); // other frequencies stay texts
    EXPECT_EQ(second[16], QByteArray("\"\""));
}

TEST_F(BarGraphCsv, EveryKindOfFileGivesTheSameSummaryLines)
{
    readEvent(event, "00002.VXC", fx::Kind::Vxc);
    const QByteArray reference = barCsv(QStringLiteral("Summary"));
    // 23 lines of head and headings and 2 rows. Without this check four equally empty exports
    // would pass as the same.
    ASSERT_EQ(linesOf(reference).size(), 25u);
    struct Case {
        const char *name;
        fx::Kind kind;
    } cases[] = {
        {"00002.VXZ", fx::Kind::Vxz}, {"00002.VXH", fx::Kind::Vxh}, {"00002.VX4", fx::Kind::Vxz}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        readEvent(event, c.name, c.kind);
        EXPECT_EQ(barCsv(QStringLiteral("Summary")), reference);
        // The export must leave no temporary flat file behind in the work folder, whichever kind
        // of file it started from.
        EXPECT_FALSE(QFile::exists(platform::fs::Paths::join(platform::fs::Paths::workFolder(),
                                                             QStringLiteral("VANTABAR.TMP"))));
    }
}

TEST_F(BarGraphCsv, AFileTheLibraryRefusesIsNotExported)
{
    readEvent(event, "00002.VX4", fx::Kind::Vxz);
    // A flat file stands in the work folder (as a download's conversion
    // leaves one); the event file is damaged after it was read.
    ASSERT_TRUE(fx::writeFile(common::flatTempPath().toStdString(), fx::flatFile(event)));
    ASSERT_TRUE(fx::writeFile(common::Current_File.toStdString(), fx::Bytes(3000, 0x5A)));
    // Starts as true so that the false expected below has to come from the writer.
    bool exported = true;
    const std::vector<QByteArray> lines = linesOf(barCsv(QStringLiteral("Summary"), &exported));
    EXPECT_FALSE(exported);
    // The head comes from the records read before the damage. No row follows, which shows that the
    // flat file left in the work folder was not used in place of the damaged event.
    EXPECT_EQ(lines.size(), 20u + 3); // header and headings only
    EXPECT_FALSE(QFile::exists(platform::fs::Paths::join(platform::fs::Paths::workFolder(),
                                                         QStringLiteral("VANTABAR.TMP"))));
}

TEST_F(BarGraphCsv, GermanTextsAndDecimalCommas)
{
    texts::setTableLanguage(texts::Language::German);
    vb::setShownNumberLocale(QLocale(QLocale::German));
    readEvent(event, "00002.VXC", fx::Kind::Vxc);
    const std::vector<QByteArray> lines = linesOf(barCsv(QStringLiteral("Detail")));
    ASSERT_GT(lines.size(), 23u);
    // Dropping the closing quote turns the quoted text into a prefix of the line, which goes on
    // with the date.
    EXPECT_TRUE(lines[6].startsWith(q(texts::LoadResString(1106)).chopped(1)))
        << lines[6].toStdString();
    EXPECT_EQ(lines[16], q(texts::LoadResString(1059) + QStringLiteral(": 02,26 hr")));
    // Decimal commas inside quoted values: a CSV reader still sees six fields.
    EXPECT_TRUE(lines[23].contains(",\"0,")) << lines[23].toStdString();
    const QString path = platform::fs::Paths::join(folder, QStringLiteral("00002.CSV"));
    ASSERT_TRUE(writeCsv(path, barCsv(QStringLiteral("Detail"))));
    const testsupport::CsvReading r = testsupport::readWithPython(path, {"23:4"});
    ASSERT_EQ(r.fields.size(), 30u);
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_EQ(r.fields[i], 1) << i;
    // Rows 20 and 21 are the headings, 22 is the blank text and 23 to 29 are the seven bars.
    for (std::size_t i = 20; i < 30; ++i)
        EXPECT_EQ(r.fields[i], i == 22 ? 1 : 6) << i;
    EXPECT_EQ(r.cells.at("23:4"),
              vb::FormatShown(inPerS(event.expected.barSeismic[0]), QStringLiteral("#0.0####")));
}

TEST_F(BarGraphCsv, UnderTheUsersLocaleOnlyShownSeparatorsDiffer)
{
    readEvent(event, "00002.VXC", fx::Kind::Vxc);
    for (const char *choice : {"Summary", "Detail"}) {
        SCOPED_TRACE(choice);
        // The pass before ended in the user's locale, so the C locale has to be set again before
        // each reference file.
        vb::setShownNumberLocale(QLocale::c());
        const QByteArray cRun = barCsv(QString::fromLatin1(choice));
        vb::resetShownNumberLocale();
        expectOnlyShownSeparatorsDiffer(cRun, barCsv(QString::fromLatin1(choice)));
    }
}

TEST_F(BarGraphCsv, TheDisplacementLayoutReadByPython)
{
    startuptest::saveSetting("ReportDA", QStringLiteral("1"));
    readEvent(event, "00002.VXC", fx::Kind::Vxc);
    const QString path = platform::fs::Paths::join(folder, QStringLiteral("00002.CSV"));
    ASSERT_TRUE(writeCsv(path, barCsv(QStringLiteral("Summary"))));
    const testsupport::CsvReading r =
        testsupport::readWithPython(path, {"21:18", "22:0", "22:4", "23:15"});
    // 22 lines of head and headings and 2 rows: this layout has no separate blank line after its
    // headings.
    ASSERT_EQ(r.rows, 24);
    EXPECT_EQ(r.fields[20], 18);
    EXPECT_EQ(r.fields[21], 19); // the " " closes the second heading line
    EXPECT_EQ(r.fields[22], 18);
    EXPECT_EQ(r.cells.at("21:18"), QStringLiteral(" "));
    EXPECT_EQ(r.cells.at("22:0"), QStringLiteral("1"));
    EXPECT_EQ(r.cells.at("22:4"), QStringLiteral("20.898"));
    EXPECT_EQ(r.cells.at("23:15"), QStringLiteral("0.0110")); // 9000000 / 1e6 / 2048 x 2.5 in
}

// Bytes that read as EE CC CC EE across byte boundaries (0E EC CC CE E0)
// stand in an interval summary's reserved bytes: they are no marker.
TEST_F(BarGraphCsv, OnlyWholeBytesMakeAMarker)
{
    readEvent(event, "00002.VXC", fx::Kind::Vxc);
    const QByteArray reference = barCsv(QStringLiteral("Summary"));
    std::size_t m = 0;
    // Passes over a marker at the very start of the block; the loop ends at the next one, which
    // closes the first interval.
    for (std::size_t at = 0; at + 4 <= event.eventBlock.size() && m == 0; ++at)
        if (at > 0 && event.eventBlock[at] == 0xEE && event.eventBlock[at + 1] == 0xCC &&
            event.eventBlock[at + 2] == 0xCC)
            m = at;
    ASSERT_GT(m, 200u);
    const std::uint8_t straddling[] = {0x0E, 0xEC, 0xCC, 0xCE, 0xE0};
    // Offset 150 lies within the 200-byte summary, so the bytes are part of what the writer has to
    // read past.
    std::copy(std::begin(straddling), std::end(straddling),
              event.eventBlock.begin() + std::ptrdiff_t(m - 200 + 150));
    // A search on the hexadecimal text would take it for a marker.
    const QByteArray hex = testbytes::bytesOf(fx::flatFile(event)).toHex().toUpper();
    // An odd position in the hexadecimal text is the middle of a byte. Searching on from at + 1
    // also finds matches that overlap.
    qsizetype odd = -1;
    for (qsizetype at = hex.indexOf("EECCCCEE"); at >= 0 && odd < 0;
         at = hex.indexOf("EECCCCEE", at + 1))
        if (at % 2 == 1)
            odd = at;
    // Proves that the misleading pattern is really in the file; otherwise the equality below would
    // hold without testing anything.
    ASSERT_GT(odd, 0);
    readEvent(event, "00002.VXC", fx::Kind::Vxc);
    EXPECT_EQ(barCsv(QStringLiteral("Summary")), reference);
}

TEST(FormatBarValue, AWeightingOfIec61672)
{
    // This test has no fixture, so it sets the locale itself and puts it back at the end.
    vb::setShownNumberLocale(QLocale::c());
    struct Case {
        double level, frequency;
        const char *text;
    } cases[] = {
        {120, 10, "49.6"},    // G = -70.4
        {60, 10, ".0"},       // below 0: 0
        {100, 2500, "101.3"}, // a positive gain raises the level
        {100, 0, "100.0"},    // no frequency: unweighted
        {80, 1000, "80.0"},
    };
    // At 10 Hz the gain is -70.4 dB: 120 becomes 49.6, while 60 would be -10.4 and is held at 0,
    // which the pattern shows as ".0".
    for (const Case &c : cases)
        EXPECT_EQ(printing::Format_Bar_Value(c.level, c.frequency), QString::fromLatin1(c.text))
            << c.level << " " << c.frequency;
    vb::resetShownNumberLocale();
}

} // namespace
