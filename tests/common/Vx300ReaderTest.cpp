// The VX300/VX400 reader on events built by the fixture builder: the values
// that come out are the synthetic input.
#include "common/Vx300Reader.h"
#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/Peaks.h"
#include "common/SettingsCache.h"
#include "platform/app/UserDates.h"
#include "platform/fs/Files.h"
#include "vxfile/fixture/Fixture.h"

#include "support/FifoWatch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <string>
#include <utility>

using namespace common;
namespace fx = vxfile::fixture;

namespace {

// Tests talk to the reader through shared names that live outside the fixture: a test sets
// Current_File, Summary_Only and Settings_Cache, calls Read_VX300_Event(), then checks
// Event_Header, Event_Peaks, Channel_Data and the like. What one read leaves behind is still there
// at the next, and several tests depend on that to show that old values are cleared.
class Vx300Reader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // each test its own work folder: test processes run side by side
        qputenv("QUILLON_ROOT", dir.path().toLocal8Bit());
        QDir().mkpath(dir.path() + QStringLiteral("/QUILLON.TMP"));
        // These settings outlive a single test, so they are put back here. The VX400 test switches
        // Units to MM, the bar graph test sets Graphs to NNS and others leave Summary_Only at Yes;
        // without the reset the outcome would depend on the order of tests run in one process.
        Settings_Cache.Units = QStringLiteral("IN");
        Settings_Cache.Graphs = QStringLiteral("NNN");
        Summary_Only = QStringLiteral("No");
    }
    // The name is taken relative to the test's folder and may hold a subfolder. A function that
    // returns a value cannot use ASSERT, so a failed write marks the test as failed but still
    // hands back the path, and the test goes on.
    QString write(const QString &name, const fx::Bytes &bytes)
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(fx::writeFile(path.toStdString(), bytes));
        return path;
    }
    // GoogleTest builds a new fixture object for each test, so each gets a fresh folder, which is
    // removed with the object.
    QTemporaryDir dir;
};

// Expected samples count from 0 and the channel arrays from 1, so e.r[0] belongs to Channel_R[1].
// The t, v and a lists are indexed by the length of r and must be at least as long. A failing
// ASSERT leaves this helper only; the calling test carries on.
void expectSamples(const fx::Expected &e)
{
    // With no expected samples the loop below would compare nothing and pass.
    ASSERT_FALSE(e.r.empty());
    for (std::size_t i = 0; i < e.r.size(); ++i) {
        ASSERT_EQ(Channel_Data.Channel_R[int(i) + 1], e.r[i]) << i;
        ASSERT_EQ(Channel_Data.Channel_T[int(i) + 1], e.t[i]) << i;
        ASSERT_EQ(Channel_Data.Channel_V[int(i) + 1], e.v[i]) << i;
        ASSERT_EQ(Channel_Data.Channel_A[int(i) + 1], e.a[i]) << i;
    }
    // The element just past the last sample must be zero, which catches one sample too many and
    // remains of a longer event read before.
    EXPECT_EQ(Channel_Data.Channel_R[int(e.r.size()) + 1], 0);
    // The calibration pulse is compared over the length of calR, so an event without expected
    // pulse samples skips this part.
    for (std::size_t i = 0; i < e.calR.size(); ++i) {
        ASSERT_EQ(Channel_Data.Preview_R[i + 1], e.calR[i]) << i;
        ASSERT_EQ(Channel_Data.Preview_A[i + 1], e.calA[i]) << i;
    }
}

} // namespace

// One synthetic event is encoded in three ways, and each encoding has to give the same header,
// peaks, details and samples. The frequency check after the loop works on the arrays left by the
// last read, the VXH.
TEST_F(Vx300Reader, WaveformOfEveryKindReadsTheSyntheticInput)
{
    fx::WaveformSpec spec;
    const fx::Event ev = fx::makeWaveform(spec);
    // The value of a full half range: a peak of 2048 counts, half of the 4096 ADC counts, comes
    // out as exactly s. The 4.0 makes the division a floating point one.
    const double s = spec.sampleKind / 4.0 / 100; // gain byte 0: gain 4
    struct Case {
        const char *name;
        fx::Kind kind;
    };
    for (const Case &c : {Case{"1.VXZ", fx::Kind::Vxz}, Case{"1.VXC", fx::Kind::Vxc},
                          Case{"1.VXH", fx::Kind::Vxh}}) {
        Current_File = write(QString::fromLatin1(c.name), fx::encode(ev, c.kind));
        ASSERT_EQ(Read_VX300_Event(), ReadOk) << c.name << " library " << lastLibraryResult();
        const EventHeader &h = Event_Header;
        EXPECT_EQ(h.Event_Type, QLatin1String("0A"));
        EXPECT_EQ(h.Event_Number, QLatin1String("1"));
        // The order is day, month name, two-digit year. The month comes from Month_Name, so the
        // test holds in whatever language the name is given.
        EXPECT_EQ(h.Event_Date,
                  QStringLiteral("10-") + platform::app::Month_Name(3) + QStringLiteral("-21"));
        EXPECT_EQ(h.Event_Time, QLatin1String("14:30:05"));
        EXPECT_EQ(h.Sample_Rate, 1024);
        EXPECT_EQ(h.Extra_Samples, 256);
        EXPECT_EQ(h.Sample_Count, 2048);
        // 2.25 seconds at 1024 samples a second are 2304 samples: the 2048 of Sample_Count and the
        // 256 of Extra_Samples.
        EXPECT_DOUBLE_EQ(h.Record_Time, 2.25);
        EXPECT_EQ(h.ADC_Counts, 4096);
        EXPECT_EQ(h.Gain_Setting, 4);
        EXPECT_EQ(h.Air_Trigger, QLatin1String("N"));
        EXPECT_EQ(h.Seismic_Trigger, 0);
        EXPECT_DOUBLE_EQ(h.Battery_Level, 6.75);
        EXPECT_EQ(h.Serial_Text, QLatin1String("VX3-10421"));
        EXPECT_EQ(h.File_Units, QLatin1String("IN"));
        EXPECT_EQ(Instrument_Code, QLatin1String("VX3"));
        EXPECT_DOUBLE_EQ(Event_Peaks.Peak_R, ev.expected.peakR / 2048.0 * s);
        EXPECT_DOUBLE_EQ(Event_Peaks.Peak_V, ev.expected.peakV / 2048.0 * s);
        EXPECT_DOUBLE_EQ(Event_Peaks.Peak_Max, Event_Peaks.Peak_V);
        // The expected frequency is kept in tenths, so a stored 155 would mean 15.5.
        EXPECT_DOUBLE_EQ(Event_Peaks.Freq_R, ev.expected.freqR / 10.0);
        EXPECT_NEAR(Event_Peaks.Air_Peak, ev.expected.peakA * 0.00003625, 1e-12);
        EXPECT_EQ(Event_Details.Company, QLatin1String("Tremlog Test Co"));
        EXPECT_EQ(Event_Details.Notes, QLatin1String("Synthetic event"));
        EXPECT_EQ(Event_Details.Blast_Distance, QLatin1String("305"));
        EXPECT_EQ(Event_Details.Charge_Weight, QLatin1String("126"));
        expectSamples(ev.expected);
        // For a VXH the buffer keeps the hex text of the file. The eight digits looked for spell
        // the bytes AA BB BB AA, the same marker the flat image test places at offset 38.
        if (c.kind == fx::Kind::Vxh) {
            EXPECT_TRUE(Receive_Buffer.contains(QLatin1String("AABBBBAA")));
        } else
            EXPECT_EQ(Receive_Buffer.size(), 1468);
    }
    // the frequencies measured on the decoded samples are the bursts' own
    int r, t, v, a, vs;
    // Each result is a half period in samples: at 1024 samples a second, 32 gives 1024 / 64 = 16
    // Hz. As it is a whole number the frequency moves in steps, 33 giving about 15.5 Hz, hence the
    // ten percent tolerance. A zero would give infinity and fail the comparison.
    Peak_And_Frequency(r, t, v, a, vs, true, true, true, true, false);
    EXPECT_NEAR(1024.0 / (2 * r), spec.radial.frequencyHz, spec.radial.frequencyHz * 0.1);
    EXPECT_NEAR(1024.0 / (2 * t), spec.transverse.frequencyHz, spec.transverse.frequencyHz * 0.1);
    EXPECT_NEAR(1024.0 / (2 * v), spec.vertical.frequencyHz, spec.vertical.frequencyHz * 0.1);
    EXPECT_NEAR(1024.0 / (2 * a), spec.air.frequencyHz, spec.air.frequencyHz * 0.1);
}

namespace {

// Every file below `folder` with its bytes.
std::map<QString, QByteArray> filesBelow(const QString &folder)
{
    // Keyed by full path and kept sorted, so two snapshots can be compared with ==. An added,
    // removed, renamed or altered file makes them differ.
    std::map<QString, QByteArray> files;
    // Hidden files are asked for as well, or a dot file left by a read would go unnoticed. Folders
    // are not listed, so an empty one does not show.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // A file that cannot be opened gets a marker text, which keeps it apart from an empty
        // file.
        files[f.fileName()] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
    }
    return files;
}

} // namespace

TEST_F(Vx300Reader, ReadsWriteNoFileAndNeedNoWorkFolder)
{
    // Another event's flat file stands in the work folder: no read takes,
    // changes or removes it, and none leaves a file of its own.
    const QString work = dir.path() + QStringLiteral("/QUILLON.TMP");
    // The number 99 gives a wrong source away: a reader that picked up this flat file would report
    // event 99 where the test expects 7.
    fx::WaveformSpec other;
    other.eventNumber = 99;
    write(QStringLiteral("QUILLON.TMP/VANTAFILE.TMP"), fx::flatFile(fx::makeWaveform(other)));
    fx::WaveformSpec spec;
    spec.eventNumber = 7;
    const fx::Event ev = fx::makeWaveform(spec);
    QStringList events;
    for (const auto &[name, kind] : {std::pair{"7.VXZ", fx::Kind::Vxz},
                                     {"7.VXC", fx::Kind::Vxc},
                                     {"7.VXH", fx::Kind::Vxh},
                                     {"7.VX4", fx::Kind::Vxz}})
        events << write(QString::fromLatin1(name), fx::encode(ev, kind));
    // Taken after all the inputs are written, so the snapshot covers the event files themselves as
    // well as the flat file in the work folder.
    const std::map<QString, QByteArray> before = filesBelow(dir.path());
    // The full reads come second, which leaves Summary_Only at No. The reads without a work folder
    // further down rely on that and are full reads too.
    for (bool summary : {true, false}) {
        for (const QString &event : events) {
            Summary_Only = summary ? QStringLiteral("Yes") : QStringLiteral("No");
            Current_File = event;
            ASSERT_EQ(Read_VX300_Event(), ReadOk)
                << qPrintable(event) << " library " << lastLibraryResult();
            EXPECT_EQ(Event_Header.Event_Number, QLatin1String("7")) << qPrintable(event);
            // Comparing inside EXPECT_TRUE keeps the bytes of whole files out of the failure
            // message; the event and the mode are printed instead.
            EXPECT_TRUE(filesBelow(dir.path()) == before)
                << qPrintable(event) << (summary ? " summary" : " full");
        }
    }
    // From here on the work folder is gone. The reads must still succeed, and the last check shows
    // that none of them made it again.
    ASSERT_TRUE(QDir(work).removeRecursively());
    for (const QString &event : events) {
        Current_File = event;
        EXPECT_EQ(Read_VX300_Event(), ReadOk) << qPrintable(event) << " without a work folder";
        EXPECT_EQ(Event_Header.Sample_Count, 2048) << qPrintable(event);
    }
    EXPECT_FALSE(QFileInfo::exists(work));
}

TEST_F(Vx300Reader, StampTextsHaveAtLeastTwoDigitsPerByte)
{
    // M stands for the month as the user's language names it.
    struct Case {
        // The bytes run year, month, day, hour, minute, second: {99, 3, 31, 23, 59, 59} is
        // expected as 31-M-99 and 23:59:59. The calibration date uses the same order as the event
        // date but without dashes, and carries no time.
        fx::Stamp stamp;
        const char *date, *time, *calDate;
    };
    const Case cases[] = {
        {{0, 1, 0, 0, 0, 0}, "00-M-00", "00:00:00", "00M00"},
        {{9, 12, 9, 9, 9, 9}, "09-M-09", "09:09:09", "09M09"},
        {{10, 3, 10, 10, 10, 10}, "10-M-10", "10:10:10", "10M10"},
        {{99, 3, 31, 23, 59, 59}, "31-M-99", "23:59:59", "31M99"},
        {{255, 3, 255, 255, 255, 255}, "255-M-255", "255:255:255", "255M255"}, // never set
    };
    // The header texts are all that is checked here, so a summary read is enough.
    Summary_Only = QStringLiteral("Yes");
    for (const Case &c : cases) {
        fx::WaveformSpec spec;
        spec.eventTime = c.stamp;
        spec.calTime = c.stamp;
        Current_File =
            write(QStringLiteral("s.VXZ"), fx::encode(fx::makeWaveform(spec), fx::Kind::Vxz));
        ASSERT_EQ(Read_VX300_Event(), ReadOk) << c.date;
        // The month number of the case picks the name that replaces M. Inserted text is not
        // searched again, so a name that itself contains an M comes out whole.
        const auto named = [&c](const char *text) {
            return QString::fromLatin1(text).replace(QLatin1Char('M'),
                                                     platform::app::Month_Name(c.stamp.month));
        };
        EXPECT_EQ(Event_Header.Event_Date, named(c.date));
        EXPECT_EQ(Event_Header.Event_Time, QLatin1String(c.time));
        EXPECT_EQ(Event_Header.Cal_Date, named(c.calDate));
    }
}

// Both inputs hold the same event as the plain upper-case digits in upperText. One adds lower
// case, a line end and a second line, the other adds text behind the digits on the same line.
TEST_F(Vx300Reader, HexTextOfAVxhIsItsFirstLineTrimmedInUpperCase)
{
    const fx::Event ev = fx::makeWaveform({});
    fx::EncodeOptions bare;
    // Without the line end the encoded file is nothing but digits, so its text can serve directly
    // as the expected result.
    bare.lineEnd = false;
    const fx::Bytes upper = fx::encode(ev, fx::Kind::Vxh, bare);
    const QString upperText =
        QString::fromLatin1(reinterpret_cast<const char *>(upper.data()), qsizetype(upper.size()));
    fx::EncodeOptions lower;
    lower.hexLowerCase = true;
    fx::Bytes lowerFile = fx::encode(ev, fx::Kind::Vxh, lower); // ends CR CR LF
    // The second line must not reach the buffer, and the CR CR LF before it must be trimmed away.
    for (char c : std::string("second line\r\n"))
        lowerFile.push_back(std::uint8_t(c));
    fx::Bytes latinFile = upper; // a text after the hex digits, with a letter past ASCII
    // 0xE9 is a small e with acute accent in Latin-1, and its capital is U+00C9. The space in
    // front of the word stays, since trimming takes only the ends of the line.
    latinFile.insert(latinFile.end(), {' ', 'c', 'a', 'f', 0xE9, '\r', '\n'});
    struct Case {
        const char *name;
        const fx::Bytes &bytes;
        QString expected;
    };
    const Case cases[] = {
        {"lower.VXH", lowerFile, upperText},
        {"latin.VXH", latinFile, upperText + QStringLiteral(" CAF\u00C9")},
    };
    for (const Case &c : cases) {
        // The text has to be kept in both modes, so a summary read must not skip it.
        for (const char *summary : {"Yes", "No"}) {
            Summary_Only = QLatin1String(summary);
            Current_File = write(QString::fromLatin1(c.name), c.bytes);
            ASSERT_EQ(Read_VX300_Event(), ReadOk) << c.name;
            EXPECT_TRUE(Receive_Buffer == c.expected) << c.name << " summary " << summary;
        }
    }
}

TEST_F(Vx300Reader, SummaryOnlyLeavesTheArraysEmpty)
{
    const fx::Event ev = fx::makeWaveform({});
    Current_File = write(QStringLiteral("2.VXZ"), fx::encode(ev, fx::Kind::Vxz));
    // A full read comes first to fill the arrays; otherwise the zeros found after the summary read
    // would prove nothing. Its result is not checked here, because the count of non-zero samples
    // below takes that role.
    Read_VX300_Event();
    int nonZero = 0;
    for (int i = 1; i <= 3000; ++i)
        nonZero += Channel_Data.Channel_V[i] != 0;
    ASSERT_GT(nonZero, 0);
    Summary_Only = QStringLiteral("Yes");
    ASSERT_EQ(Read_VX300_Event(), ReadOk);
    EXPECT_EQ(Event_Header.Sample_Count, 2048);
    // The range runs past the 2304 samples of the event, so remains beyond its end would be found
    // too.
    for (int i = 1; i <= 3000; ++i)
        ASSERT_EQ(Channel_Data.Channel_V[i], 0) << i;
    EXPECT_EQ(Event_Header.Bar_Count, 0);
}

TEST_F(Vx300Reader, Vx400WaveformWithSixteenBitSamples)
{
    fx::WaveformSpec spec;
    spec.model = fx::Model::VX400;
    spec.serial = "VX4-2001";
    spec.sampleKind = 51200;
    // An amplitude of 20000 lies far outside the plus or minus 2048 of a 4096-count range, so the
    // samples only come out right when read as sixteen bits.
    spec.radial.amplitude = 20000;
    const fx::Event ev = fx::makeWaveform(spec);
    // Chosen before the read, metric units change the air factor but leave velocity at MG with
    // factor 1.
    Settings_Cache.Units = QStringLiteral("MM");
    Current_File = write(QStringLiteral("3.vx4"), fx::encode(ev, fx::Kind::Vxz));
    ASSERT_EQ(Read_VX300_Event(), ReadOk) << lastLibraryResult();
    EXPECT_EQ(Instrument_Code, QLatin1String("VX4"));
    EXPECT_EQ(Event_Header.ADC_Counts, 65536);
    EXPECT_EQ(Velocity_Unit, QLatin1String("MG"));
    EXPECT_EQ(Unit_Factors.Vel_Factor, 1); // acceleration is never converted
    EXPECT_NEAR(Unit_Factors.Air_Factor, 6.894757, 1e-6);
    // 51200 / 4 / 100 is 128 for a full half range, now 32768 counts: a peak of 16384 would give
    // 64. The first division is in floating point, so nothing is cut off along the way.
    EXPECT_DOUBLE_EQ(Event_Peaks.Peak_R, ev.expected.peakR / 32768.0 * 51200 / 4 / 100);
    expectSamples(ev.expected);
}

TEST_F(Vx300Reader, CalibrationPulseEvent)
{
    // 402 frames: the largest stored count, every one of them in the pulse arrays
    for (int frames : {300, 402}) {
        fx::WaveformSpec spec;
        spec.eventType = 0x0D;
        spec.calFrames = std::uint16_t(frames);
        const fx::Event ev = fx::makeWaveform(spec);
        Current_File = write(QStringLiteral("4.VXC"), fx::encode(ev, fx::Kind::Vxc));
        ASSERT_EQ(Read_VX300_Event(), ReadOk);
        EXPECT_EQ(Event_Header.Event_Type, QLatin1String("0D"));
        EXPECT_EQ(Event_Header.Sample_Count, frames);
        EXPECT_EQ(Event_Header.Cal_Point_Count, frames);
        // Rate and record time are the same for both lengths; they do not follow the number of
        // frames.
        EXPECT_EQ(Event_Header.Sample_Rate, 100);
        EXPECT_EQ(Event_Header.Record_Time, 1);
        // In this event type the pulse is the recording itself, so the same frames must stand in
        // both the preview and the channel arrays.
        for (int i = 1; i <= Event_Header.Cal_Point_Count; ++i)
            ASSERT_EQ(Channel_Data.Preview_R[i], Channel_Data.Channel_R[i]) << frames << " " << i;
        expectSamples(ev.expected);
    }
}

TEST_F(Vx300Reader, BarGraphBlocks)
{
    fx::BarSpec spec;
    const fx::Event ev = fx::makeBarGraph(spec);
    Current_File = write(QStringLiteral("5.VXZ"), fx::encode(ev, fx::Kind::Vxz));
    ASSERT_EQ(Read_VX300_Event(), ReadOk) << lastLibraryResult();
    const auto &e = ev.expected;
    EXPECT_EQ(Event_Header.Event_Type, QLatin1String("0B"));
    EXPECT_EQ(Event_Header.Bar_Count, 17);
    EXPECT_EQ(Event_Header.Summary_Count, 2);
    EXPECT_EQ(Event_Header.Bar_Interval, 5);
    EXPECT_EQ(Event_Header.Summary_Interval, 5);
    EXPECT_EQ(Event_Header.End_Time, QLatin1String("15:30:05"));
    // Stops the test before the loop if the fixture made fewer bars, since the loop indexes the
    // expected lists without a check.
    ASSERT_EQ(e.barSeismic.size(), 17u);
    for (int i = 1; i <= 17; ++i) {
        EXPECT_EQ(Channel_Data.Channel_R[i], e.barSeismic[std::size_t(i - 1)]) << i;
        EXPECT_EQ(Channel_Data.Channel_A[i], e.barAir[std::size_t(i - 1)]) << i;
        // The file holds the square of the vector sum and the reader gives its rounded root: 50
        // has the root 7.07 and becomes 7, 60 has 7.75 and becomes 8.
        EXPECT_EQ(Channel_Data.Channel_V[i],
                  std::lround(std::sqrt(double(e.barVectorSquared[std::size_t(i - 1)]))))
            << i;
        EXPECT_EQ(Channel_Data.Channel_T[i], 0);
    }
    EXPECT_EQ(Channel_Data.Channel_R[18], 0);
    // the third Graphs flag shows the vector sum in place of the seismic level
    Settings_Cache.Graphs = QStringLiteral("NNS");
    // The same event is read again with the flag set, because the flag acts on what the read puts
    // into Channel_R.
    Read_VX300_Event();
    EXPECT_EQ(Channel_Data.Channel_R[3], Channel_Data.Channel_V[3]);
}

TEST_F(Vx300Reader, BadFilesGiveFailureAndLeaveTheEventCleared)
{
    const fx::Event ev = fx::makeWaveform({});
    const fx::Bytes vxz = fx::encode(ev, fx::Kind::Vxz);
    const QString good = write(QStringLiteral("good.VXZ"), vxz);
    // The cases fail in different ways: no bytes, a cut in the middle, foreign content, and a text
    // made of valid hex digits that is still no event.
    std::vector<std::pair<QString, fx::Bytes>> bad = {
        {QStringLiteral("empty.VXZ"), {}},
        {QStringLiteral("half.VXZ"), fx::Bytes(vxz.begin(), vxz.begin() + long(vxz.size() / 2))},
        {QStringLiteral("foreign.VXC"), fx::Bytes(2000, 0x41)},
        {QStringLiteral("text.VXH"), fx::Bytes(1000, '7')},
    };
    fx::Bytes flipped = vxz;
    // Inverting one byte keeps the length, so this damage can be noticed only from the content.
    flipped[flipped.size() / 2] ^= 0xFF;
    bad.emplace_back(QStringLiteral("flipped.VXZ"), flipped);
    for (const auto &[name, bytes] : bad) {
        // A good event is loaded before each bad one. The empty fields afterwards therefore show
        // that the failed read cleared them, not that they were never set.
        Current_File = good;
        ASSERT_EQ(Read_VX300_Event(), ReadOk);
        Current_File = write(name, bytes);
        EXPECT_EQ(Read_VX300_Event(), ReadNoSummary) << name.toStdString();
        EXPECT_TRUE(Event_Header.Event_Type.isEmpty()) << name.toStdString();
        EXPECT_TRUE(Event_Details.Company.isEmpty());
        EXPECT_EQ(Event_Peaks.Peak_Max, 0);
        EXPECT_EQ(Channel_Data.Channel_R[500], 0);
    }
    Current_File = dir.path() + QStringLiteral("/missing.VXZ");
    EXPECT_EQ(Read_VX300_Event(), ReadNoSummary);
}

TEST_F(Vx300Reader, EventNamedInAnOlderEncodingIsListedAndRead)
{
    // Names as an older system wrote them: Latin-1 bytes, not UTF-8.
    const fx::Event ev = fx::makeWaveform({});
    // The names are joined as raw bytes and not passed through QString, which would encode them
    // anew. In the literals below the character after each hex escape is no hex digit; one that
    // was would be swallowed by the escape.
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    ASSERT_TRUE(fx::writeFile(folder + "/caf\xe9.VXZ", fx::encode(ev, fx::Kind::Vxz)));
    ASSERT_TRUE(fx::writeFile(folder + "/d\xe9p\xf4t.VXH", fx::encode(ev, fx::Kind::Vxh)));
    const QStringList listed = platform::fs::listFiles(dir.path(), QStringLiteral("*.VX?"));
    ASSERT_EQ(listed.size(), 2);
    for (const QString &name : listed) {
        Current_File = dir.path() + QLatin1Char('/') + name;
        // The native bytes are printed in hex, as such a name may not be printable.
        ASSERT_EQ(Read_VX300_Event(), ReadOk) << platform::fs::nativeName(name).toHex().constData();
        EXPECT_EQ(Event_Header.Serial_Text, QLatin1String("VX3-10421"));
        expectSamples(ev.expected);
    }
    // The buffer belongs to the last read, so this relies on the VXH being listed after the VXZ.
    EXPECT_TRUE(Receive_Buffer.contains(
        QLatin1String("AABBBBAA"))); // the VXH text line, read again by name
    for (const QString &name : listed)
        EXPECT_TRUE(platform::fs::deleteFile(dir.path() + QLatin1Char('/') + name));
}

TEST_F(Vx300Reader, FifoWithAnEventNameIsRefusedWithoutBlocking)
{
    for (const char *name : {"f.VXZ", "f.VX4", "f.VXH"}) {
        const QString path = dir.path() + QLatin1Char('/') + QLatin1String(name);
        // Opening a FIFO for reading normally waits until something opens it for writing, so a
        // reader that simply opened the path would hang. The watch reports whether that happened.
        fifotest::FifoWatch fifo(QFile::encodeName(path).toStdString());
        ASSERT_TRUE(fifo.made());
        Current_File = path;
        EXPECT_EQ(Read_VX300_Event(), ReadNoSummary) << name;
        EXPECT_EQ(lastLibraryResult(), 7) << name;
        EXPECT_FALSE(fifo.blocked()) << name;
    }
}

TEST_F(Vx300Reader, EveryTruncationOfABinaryEventIsSafe)
{
    // One second at 64 samples plus 16 extra and 10 pulse frames keep the event small, since it is
    // written and read once for every seventh byte.
    fx::WaveformSpec spec;
    spec.recordSeconds = 1;
    spec.sampleRate = 64;
    spec.extraSamples = 16;
    spec.calFrames = 10;
    const fx::Bytes vxc = fx::encode(fx::makeWaveform(spec), fx::Kind::Vxc);
    // a file cut before the end of its event block is no event: nothing of it is read
    const std::size_t eventEnd = vxc.size() - 4 - 3; // less the CRC and the line end
    // The CRC and line end together are seven bytes, as long as the step, so exactly one length
    // falls between eventEnd and the full size and must read well. All shorter ones, starting with
    // the empty file, must fail.
    for (std::size_t n = 0; n < vxc.size(); n += 7) {
        Current_File =
            write(QStringLiteral("t.VXC"), fx::Bytes(vxc.begin(), vxc.begin() + long(n)));
        const int r = Read_VX300_Event();
        EXPECT_EQ(r, n < eventEnd ? ReadNoSummary : ReadOk) << n;
        if (r != ReadOk) {
            EXPECT_TRUE(Event_Header.Event_Type.isEmpty());
        }
    }
}

TEST_F(Vx300Reader, FlatImageWithAbsurdCountsStaysInsideTheArrays)
{
    QByteArray img(741, '\0');
    img.replace(38, 4, QByteArray("\xAA\xBB\xBB\xAA", 4));
    // Writes the low n bytes of v with the highest first, at an offset counted from the marker at
    // 38. be(174, 2, 30000) puts 0x75 at 212 and 0x30 at 213.
    auto be = [&img](int k, int n, quint32 v) {
        for (int i = 0; i < n; ++i)
            img[38 + k + i] = char(v >> (8 * (n - 1 - i)));
    };
    be(690, 1, 0x0A);
    be(116, 2, 65535);   // rate
    be(168, 4, 4000000); // record time
    be(176, 2, 65535);   // pulse frames
    be(24, 4, 0xFFFFFFFF);
    be(174, 2, 30000); // pre-trigger samples
    // The parser is called directly, so the state is cleared by hand before each call.
    Clear_Event_Data();
    EXPECT_EQ(parseFlatImage(img, false), ReadOk);
    EXPECT_EQ(Event_Header.Extra_Samples, 30000);
    // The extra samples are taken as given, so it is the sample count that has to give way to keep
    // the sum within MaxSamples.
    EXPECT_LE(Event_Header.Sample_Count + Event_Header.Extra_Samples, MaxSamples);
    EXPECT_LE(Event_Header.Cal_Point_Count, 402);
    // The same image is turned into a bar graph event, type 0B, and must then yield no bars.
    be(690, 1, 0x0B);
    Clear_Event_Data();
    EXPECT_EQ(parseFlatImage(img, false), ReadOk);
    EXPECT_EQ(Event_Header.Bar_Count, 0);
}

TEST_F(Vx300Reader, FailureIsReportedAlikeForEveryKindAndOnlyAFullReadNamesTheEvent)
{
    const fx::Event ev = fx::makeWaveform({});
    const fx::Bytes vxz = fx::encode(ev, fx::Kind::Vxz);
    const fx::Bytes damaged(vxz.begin(), vxz.begin() + long(vxz.size() / 2));
    for (const char *name : {"d.VXZ", "d.VX4", "d.vx4", "d.VXC"}) {
        // A value set beforehand shows that the failed read empties Event_File.
        Event_File = QStringLiteral("before");
        Current_File = write(QString::fromLatin1(name), damaged);
        EXPECT_EQ(Read_VX300_Event(), ReadNoSummary) << name;
        EXPECT_TRUE(Event_Header.Event_Type.isEmpty()) << name;
        EXPECT_TRUE(Event_File.isEmpty()) << name;
    }
    for (const char *name : {"e.VXZ", "e.VX4"}) {
        Current_File = write(QString::fromLatin1(name), vxz);
        // The summary read has to come before the full one, which sets Event_File; the clearing at
        // the end of the round restores the empty start for the next name.
        Summary_Only = QStringLiteral("Yes");
        EXPECT_EQ(Read_VX300_Event(), ReadOk) << name;
        EXPECT_TRUE(Event_File.isEmpty()) << name;
        Summary_Only = QStringLiteral("No");
        EXPECT_EQ(Read_VX300_Event(), ReadOk) << name;
        EXPECT_EQ(Event_File, Current_File) << name;
        Clear_Event_Data();
        EXPECT_TRUE(Event_File.isEmpty());
    }
}
