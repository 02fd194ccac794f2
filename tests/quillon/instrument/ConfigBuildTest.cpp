// The three configuration records built from field values: the main
// record's layout, encodings, checks, corrections and refusals, the value
// checks, the modem and flash records, and the round trip through the
// decoders of the read; started from the simulated instruments' own
// configurations.

#include "quillon/instrument/ConfigBuild.h"
#include "quillon/instrument/ProfileStore.h"

#include "FieldsOfRecord.h"

#include "link/VxFrames.h"
#include "platform/bytes/QtHex.h"
#include "platform/vb/ShownNumber.h"
#include "sim/Instrument.h"
#include "texts/Texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using namespace instrument;
namespace fld = instrument::cfg::field;

// Pairs the field values with the hex of the main frame they were decoded from, so that a test can
// compare a built record with the original reply.
struct Read {
    ConfigFields fields;
    QString mainHex;
};

// The fields of the simulated instrument's configuration, as read.
Read readFrom(vxsim::Model model, int fwMajor = -1, int fwMinor = -1)
{
    // The simulator encodes its own configuration as frames, and the decoders under test in the
    // round trip turn those into fields, so the starting values do not depend on the builders.
    vxsim::Instrument in;
    in.config.model = model;
    // A negative major number leaves the firmware the simulator starts with, and the minor number
    // is then ignored.
    if (fwMajor >= 0)
        in.configuration().setFirmware(fwMajor, fwMinor);
    const QString main = QString::fromStdString(vxsim::hexText(in.dcmFrame()));
    const QString modem = QString::fromStdString(vxsim::hexText(in.dmmFrame()));
    const bool vx400 = model == vxsim::Model::VX400;
    const Model m = vx400 ? Model::Vx400 : Model::Vx300;
    testsupport::ReadContext c;
    c.instrumentCode = vx400 ? QStringLiteral("VX4") : QStringLiteral("VX3");
    // The reply is kept as hex because the builder copies frame bytes 52 to 83 out of it; without
    // it the main build is refused.
    c.replyCopy = main;
    Read r{testsupport::fieldsOf(*decodeMain(main, m), *decodeModem(modem), c), main};
    // The window reads the first clock and timer; the tests set what they need.
    r.fields.combo[fld::StopYear] = QStringLiteral("2022");
    return r;
}

// Firmware 1.55 lies at or above the limits the tests probe: 1.52 for switching both triggers off
// and 1.55 for the air unit flag. Tests of older behaviour pass their own minor number.
ConfigFields vx300(int major = 1, int minor = 55)
{
    return readFrom(vxsim::Model::VX300, major, minor).fields;
}

ConfigFields vx400(int major = 2, int minor = 5)
{
    return readFrom(vxsim::Model::VX400, major, minor).fields;
}

// Gives the frame as bytes, with the index equal to the frame offset. The first 16 characters of a
// record are plain text and stand for one byte each, while the rest is already hex, so only the
// header is turned into hex before both parts are read together. Trimming drops the line end,
// which is not hex.
std::vector<std::uint8_t> frameOf(const BuildResult &r)
{
    const QString hex = vxlink::hexOfText(r.recordText.left(16)) + r.recordText.mid(16).trimmed();
    auto reader = platform::bytes::hexReader(QStringView(hex));
    return reader.bytes(std::size_t(hex.size() / 2));
}

// Cuts the hex digits of a span of frame bytes out of a record. The header takes one character per
// byte and everything after it two, so offset 104 with 2 bytes starts at character 16 + 2 × 88 =
// 192 and is 4 characters long. The offset must be 16 or more, since the subtraction is unsigned.
// A span past the end, as in a refused record, comes back shorter or empty.
QString digitsAt(const BuildResult &r, std::size_t offset, std::size_t bytes)
{
    return r.recordText.mid(qsizetype(16 + 2 * (offset - 16)), qsizetype(2 * bytes));
}

// Builds a main record that is expected to succeed. It uses EXPECT because the fatal ASSERT macros
// can only stand in functions that return void; after a failure the partial record is still
// returned, and the refusal's message is printed.
BuildResult built(const ConfigFields &f)
{
    BuildResult r = buildMainRecord(f);
    EXPECT_TRUE(r.ok) << (r.refusal ? r.refusal->message.toStdString() : std::string());
    return r;
}

TEST(MainRecord, HasItsLengthHeaderCrcAndLineEnd)
{
    for (const ConfigFields &f : {vx300(), vx400()}) {
        const BuildResult r = built(f);
        ASSERT_EQ(r.recordText.size(), MainRecordChars);
        EXPECT_TRUE(r.recordText.startsWith(QStringLiteral("UCMx000000044400")));
        EXPECT_TRUE(r.recordText.endsWith(QStringLiteral("\r\n")));
        EXPECT_TRUE(checkedMainText(r.recordText.trimmed()).has_value())
            << "the CRC passes the profile check";
        // The work text is the record with a second line end added. A refused build leaves it
        // empty, as the refusal tests check.
        EXPECT_EQ(r.workText, r.recordText + QStringLiteral("\r\n"));
        EXPECT_TRUE(r.corrections.empty());
        // Program version, the transducer table copied from the reply, the alarm words.
        EXPECT_EQ(digitsAt(r, 52, 32), f.replyCopy.mid(104, 64));
        for (std::size_t at : {364, 372, 380, 388})
            EXPECT_EQ(digitsAt(r, at, 4), QStringLiteral("0000EFFF"));
    }
}

TEST(MainRecord, ModelsDifferOnlyAtTheirOwnOffsets)
{
    ConfigFields a = vx300();
    // The second set of fields is a copy in which only the instrument code and the bits change, so
    // a differing byte can only come from those two and not from other defaults of the simulated
    // VX400.
    ConfigFields b = a;
    b.instrumentCode = QStringLiteral("VX4");
    b.bits = QStringLiteral("16");
    const auto fa = frameOf(built(a)), fb = frameOf(built(b));
    ASSERT_EQ(fa.size(), MainFrameBytes);
    ASSERT_EQ(fb.size(), MainFrameBytes);
    // Lists the frame bytes that may differ between the models. Among them are the trigger words
    // at 84 to 91, the bar scale, which sits at 100 on the VX300 and at 355 on the VX400, and the
    // first alarm's mode, which sits at 356 or 358. A byte outside the list that differs means
    // that one model's layout has leaked into the other's.
    auto allowed = [](std::size_t i) {
        return (i >= 44 && i <= 47) || i == 49 || (i >= 84 && i <= 91) || (i >= 96 && i <= 101) ||
               i == 304 || i == 305 || (i >= 354 && i <= 359) || (i >= 368 && i <= 371) ||
               (i >= 384 && i <= 387) || i >= 440;
    };
    for (std::size_t i = 0; i < MainFrameBytes; ++i) {
        if (!allowed(i)) {
            EXPECT_EQ(fa[i], fb[i]) << "byte " << i;
        }
    }
}

TEST(MainRecord, TriggersOffAndTheAirUnitByFirmware)
{
    ConfigFields a = vx300(1, 55), b = vx400(1, 55);
    // Index 1 of the seismic and air arrays is the trigger level; indexes 2 and 3 are the levels
    // of the first and second alarm.
    for (ConfigFields *f : {&a, &b})
        f->seismic[1] = f->air[1] = QStringLiteral("N");
    for (ConfigFields *f : {&a, &b})
        for (int k : {2, 3})
            f->seismic[k] = f->air[k] = QStringLiteral("N");
    // The alarm modes have to be off here, because a mode that includes a level set to N makes the
    // builder refuse the record.
    for (ConfigFields *f : {&a, &b})
        f->combo[fld::FirstAlarmMode] = f->combo[fld::SecondAlarmMode] = QStringLiteral("OFF");
    // The two words are the seismic trigger at 84 and the air trigger at 88. Off is written as
    // 1FFF on the VX300 and as EFFF on the VX400, although both run firmware 1.55 here, so the
    // marker follows the model.
    EXPECT_EQ(digitsAt(built(a), 84, 8), QStringLiteral("00001FFF00001FFF"));
    EXPECT_EQ(digitsAt(built(b), 84, 8), QStringLiteral("0000EFFF0000EFFF"));

    // The two firmware versions stand on either side of the limit: the word at 44 carries the
    // decibel flag from 1.55 on, and at 1.54 it stays zero.
    ConfigFields old = vx300(1, 54), now = vx300(1, 55);
    old.airUnit = now.airUnit = AirUnit::Decibel;
    EXPECT_EQ(digitsAt(built(old), 44, 4), QStringLiteral("00000000"));
    EXPECT_EQ(digitsAt(built(now), 44, 4), QStringLiteral("00010000"));
    // Old firmware gets the same zero word for millibars, so the word does not tell the units
    // apart there.
    old.airUnit = AirUnit::Millibar;
    EXPECT_EQ(digitsAt(built(old), 44, 4), QStringLiteral("00000000"));
}

// Checks the conversion of decibels to counts first by exact digits in a built record, then by
// bounds over the range from 92 to 148 dB. The count is rounded up: 100 dB is 0.02 mb and exactly
// 128 counts, hex 80, while 121 dB gives about 1436.2 counts and is written as 1437, hex 59D.
TEST(MainRecord, Vx400AirCountsOfDecibels)
{
    struct Case {
        const char *db;
        const char *digits;
    } cases[] = {{"100", "00000080"}, {"120", "00000500"}, {"121", "0000059D"}};
    for (const Case &c : cases) {
        ConfigFields f = vx400();
        f.airUnit = AirUnit::Decibel;
        f.air[1] = QString::fromLatin1(c.db);
        // Both alarm levels are set to the top of the tested range so that neither lies below the
        // trigger, which would make the builder raise them.
        f.air[2] = f.air[3] = QStringLiteral("148");
        EXPECT_EQ(digitsAt(built(f), 88, 4), QString::fromLatin1(c.digits)) << c.db;
    }
    // Against the closed form P = 2e-7 × 10^(dB/20) mb, counts P × 32768 / 5.12.
    for (double db = 92; db <= 148; db += 1) {
        // 32768 / 5.12 is 6400 counts per millibar, so 120 dB, or 0.2 mb, comes to 1280 counts,
        // hex 500.
        const double c = 2e-7 * std::pow(10.0, db / 20) * 32768 / 5.12;
        // The lower bound takes the exact value rounded to hundredths, so a count may fall short
        // of the exact value by a rounding remainder below 0.005. Without that allowance a value a
        // hair above a whole number would have to go up a full count. The 1e-9 absorbs floating
        // point error.
        EXPECT_GE(vx400AirCountOfDb(db), std::round(c * 100) / 100 - 1e-9) << db;
        // The upper bound keeps the count within one step above the exact value, so together the
        // two bounds describe rounding up to the next whole count.
        EXPECT_LT(vx400AirCountOfDb(db), c + 1.0001) << db;
    }
}

// Each row edits one set of fields as read and compares a few bytes of the built record, so a
// failing row names the encoding that changed.
TEST(MainRecord, EncodingsFromTheFieldTexts)
{
    struct Case {
        const char *name;
        std::function<void(ConfigFields &)> edit;
        std::size_t offset, bytes;
        const char *digits;
        bool vx400 = false;
    };
    // The summary interval is a bare number whose unit follows from its value: 1 and 4 are hours,
    // 15, 30 and 60 are minutes, and the record holds seconds. So 4 becomes 14400, hex 3840, while
    // both 1 and 60 become 3600, hex 0E10. The weight is stored in hundredths with halves going to
    // the even number: 0.125 is 12.5 hundredths and becomes 12, hex 0C.
    const Case cases[] = {
        {"summary 4 h", [](ConfigFields &f) { f.combo[fld::SummaryInterval] = "4"; }, 104, 2,
         "3840"},
        {"summary 15 min", [](ConfigFields &f) { f.combo[fld::SummaryInterval] = "15"; }, 104, 2,
         "0384"},
        {"summary 30 min", [](ConfigFields &f) { f.combo[fld::SummaryInterval] = "30"; }, 104, 2,
         "0708"},
        {"summary 1 h", [](ConfigFields &f) { f.combo[fld::SummaryInterval] = "1"; }, 104, 2,
         "0E10"},
        {"summary 60 min", [](ConfigFields &f) { f.combo[fld::SummaryInterval] = "60"; }, 104, 2,
         "0E10"},
        {"bar scale VX300", [](ConfigFields &f) { f.combo[fld::BarScale] = "12.5"; }, 100, 2,
         "0008"},
        {"bar scale VX400", [](ConfigFields &f) { f.combo[fld::BarScale] = "12.5"; }, 355, 1, "08",
         true},
        {"both VX300", [](ConfigFields &f) { f.combo[fld::FirstAlarmMode] = "Both"; }, 356, 1,
         "04"},
        {"both VX400", [](ConfigFields &f) { f.combo[fld::FirstAlarmMode] = "Both"; }, 358, 1, "03",
         true},
        {"clock unedited", [](ConfigFields &) {}, 20, 9, "000000000000000000"},
        {"clock edited",
         [](ConfigFields &f) {
             // The clock fields count only once this marker is set; in the unedited row the same
             // nine bytes are all zero. The edited clock is written as year within the century,
             // month, day, two zero bytes, hour, minute and two more zero bytes, so 2006 gives 06,
             // hour 10 gives 0A and minute 30 gives 1E.
             f.changeDT = "CHANGED";
             f.combo[fld::ClockMonth] = "MAR";
             f.combo[fld::ClockDay] = "5";
             f.combo[fld::ClockYear] = "2006";
             f.combo[fld::ClockHour] = "10";
             f.combo[fld::ClockMinute] = "30";
         },
         20, 9, "06030500000A1E0000"},
        {"timer start without minute", [](ConfigFields &f) { f.combo[fld::StartMinute].clear(); },
         408, 8, "FFFFFFFFFFFFFFFF"},
        {"company of 31", [](ConfigFields &f) { f.company = QString(31, u'A'); }, 134, 4,
         "41410000"},
        {"notes of 3", [](ConfigFields &f) { f.notes = "abc"; }, 202, 4, "61626300"},
        {"notes with a break", [](ConfigFields &f) { f.notes = "a\r\nb"; }, 202, 4, "610D0A62"},
        {"British", [](ConfigFields &f) { f.combo[fld::PlotStandard] = "British"; }, 353, 1, "04"},
        {"distance N", [](ConfigFields &f) { f.distance = "N"; }, 32, 4, "00000000"},
        {"weight half to even", [](ConfigFields &f) { f.weight = "0.125"; }, 36, 4, "0000000C"},
        {"mode", [](ConfigFields &f) { f.mode = "Combo"; }, 16, 1, "0C"},
        {"status sampling", [](ConfigFields &f) { f.status = "Sampling"; }, 17, 1, "20"},
    };
    for (const Case &c : cases) {
        // Each row starts from fresh fields, so an edit cannot carry over into the next row.
        ConfigFields f = c.vx400 ? vx400() : vx300();
        c.edit(f);
        EXPECT_EQ(digitsAt(built(f), c.offset, c.bytes), QString::fromLatin1(c.digits)) << c.name;
    }
    // Notes of 3 characters: 97 zero bytes and two more.
    ConfigFields f = vx300();
    f.notes = QStringLiteral("abc");
    // The notes start at byte 202, so three characters fill 202 to 204 and the zero padding runs
    // from 205 to 303.
    EXPECT_EQ(digitsAt(built(f), 205, 99), QString(198, u'0'));
}

// Checks which combinations of alarm mode and level are refused, with which text and tab, and how
// much of the record exists at that point. A mode needs only the levels it uses: Seismic passes
// with the air level at N, and OFF passes with both at N.
TEST(MainRecord, RefusalsComeFirstAndKeepWhatWasBuilt)
{
    struct Case {
        const char *name;
        std::function<void(ConfigFields &)> edit;
        const char *message; // empty: no refusal
        int tab;
    };
    auto alarms = [](const char *m1, const char *m2, const char *s2, const char *a2, const char *s3,
                     const char *a3) {
        // The closure captures by value because it outlives this call; the pointers it copies
        // refer to string literals, which last for the whole program.
        return [=](ConfigFields &f) {
            f.combo[fld::FirstAlarmMode] = m1;
            f.combo[fld::SecondAlarmMode] = m2;
            f.seismic[2] = s2;
            f.air[2] = a2;
            f.seismic[3] = s3;
            f.air[3] = a3;
        };
    };
    // The four messages are compared character by character, so their wording here has to match
    // the builder's exactly.
    const char *r2 = "Alarm #1 cannot include SEISMIC MODE when it's Seismic Alarm Level is 'N'.";
    const char *r3 = "Alarm #2 cannot include SEISMIC MODE when it's Seismic Alarm Level is 'N'.";
    const char *r4 = "Alarm #1 cannot include AIR MODE when it's Air Alarm Level is 'N'.";
    const char *r5 = "Alarm #2 cannot include AIR MODE when it's Air Alarm Level is 'N'.";
    // In the second row both levels are N and the mode is Both, and the seismic message is the one
    // expected: the seismic level is checked before the air level.
    const Case cases[] = {
        {"seismic with air N", alarms("Seismic", "OFF", "0.5", "N", "N", "N"), "", 0},
        {"both with seismic N", alarms("Both", "OFF", "N", "N", "N", "N"), r2, tab::Alarm},
        {"second seismic N", alarms("OFF", "Seismic", "N", "N", "N", "130"), r3, tab::Alarm},
        {"first air N", alarms("Air", "OFF", "N", "N", "N", "N"), r4, tab::Alarm},
        {"second both air N", alarms("OFF", "Both", "N", "N", "0.5", "N"), r5, tab::Alarm},
        {"off with both N", alarms("OFF", "OFF", "N", "N", "N", "N"), "", 0},
    };
    for (const Case &c : cases) {
        ConfigFields f = vx300();
        c.edit(f);
        const BuildResult r = buildMainRecord(f);
        if (!*c.message) {
            EXPECT_TRUE(r.ok) << c.name;
            continue;
        }
        ASSERT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.refusal->message, QString::fromLatin1(c.message)) << c.name;
        // Resource text 1262 is the title for these alarm refusals; for values that do not fit
        // their field it is the end of the message instead, and the title is 1263.
        EXPECT_EQ(r.refusal->title, texts::LoadResString(1262));
        EXPECT_EQ(r.refusal->tab, c.tab);
        // Built up to the first alarm level: frame bytes 16 to 359.
        EXPECT_EQ(r.recordText.size(), 16 + 2 * (360 - 16)) << c.name;
        // The partial record stays in the record text, but no work text is handed out for it.
        EXPECT_TRUE(r.workText.isEmpty());
    }

    // Old firmware: both triggers off refuse below 1.52 only.
    ConfigFields f = vx300(1, 51);
    f.seismic[1] = f.air[1] = QStringLiteral("N");
    BuildResult r = buildMainRecord(f);
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.refusal->message, BothTriggersOffMessage);
    EXPECT_EQ(r.refusal->tab, tab::Graph);
    // The build stops just before the trigger words at byte 84, which leaves 16 + 2 × 68 = 152
    // characters.
    EXPECT_EQ(r.recordText.size(), 16 + 2 * (84 - 16));
    f = vx300(1, 52);
    f.seismic[1] = f.air[1] = QStringLiteral("N");
    r = built(f);
    EXPECT_EQ(digitsAt(r, 84, 8), QStringLiteral("00001FFF00001FFF"));
}

TEST(MainRecord, OldFirmwareTakesTheHiddenTriggersAndScalesItsAlarms)
{
    ConfigFields f = vx300(1, 51);
    // The same texts go into the trigger levels and into the first two combo fields, so both
    // places where a trigger can be chosen agree.
    f.seismic[1] = f.combo[0] = QStringLiteral("0.025");
    f.air[1] = f.combo[1] = QStringLiteral("120");
    f.seismic[2] = QStringLiteral("0.05");
    const BuildResult r = built(f);
    // The seismic trigger is scaled by 6400, so 0.025 becomes 160, hex A0. The air trigger of 120
    // is written as the plain number, hex 78.
    EXPECT_EQ(digitsAt(r, 84, 8), QStringLiteral("000000A000000078"));
    // The alarm level uses the same factor: 0.05 × 6400 is 320, hex 140.
    EXPECT_EQ(digitsAt(r, 360, 4), QStringLiteral("00000140")) << "not a zero level";
}

// With a start on 5 March 2006 at 17:00 and a stop at 8:00 on the same day of the listed year, the
// table tells a refusal from a correction. An enabled daily timer that stops before it starts is
// refused and keeps its year; a one time or disabled timer has its stop year corrected instead.
TEST(MainRecord, TimerCheckAndStopYear)
{
    struct Case {
        const char *name;
        const char *frequency;
        bool enabled;
        const char *stopYear;
        bool refused;
        const char *yearAfter;
    };
    // The correction does not simply add one year: a stop year of 2005 also becomes 2007, the
    // first year in which 5 March 8:00 falls after the start. A stop in 2008 is already later and
    // stays as it is.
    const Case cases[] = {
        {"daily, stop earlier", "Daily", true, "2006", true, "2006"},
        {"one time", "One Time", true, "2006", false, "2007"},
        {"disabled", "Daily", false, "2006", false, "2007"},
        {"stop year before", "One Time", true, "2005", false, "2007"},
        {"stop year later", "Daily", true, "2008", false, "2008"},
    };
    for (const Case &c : cases) {
        ConfigFields f = vx300();
        f.combo[fld::TimerFrequency] = QString::fromLatin1(c.frequency);
        // The two flags are kept as opposites, as one choice between enabled and disabled.
        f.timerEnabled = c.enabled;
        f.timerDisabled = !c.enabled;
        // The start and stop texts are in the same order as the field lists below them, because
        // the loop pairs them by index.
        const QString start[] = {"MAR", "5", "2006", "17", "0"};
        const QString stop[] = {"MAR", "5", QString::fromLatin1(c.stopYear), "8", "0"};
        const int startFields[] = {fld::StartMonth, fld::StartDay, fld::StartYear, fld::StartHour,
                                   fld::StartMinute};
        const int stopFields[] = {fld::StopMonth, fld::StopDay, fld::StopYear, fld::StopHour,
                                  fld::StopMinute};
        for (int i = 0; i < 5; ++i) {
            f.combo[startFields[i]] = start[i];
            f.combo[stopFields[i]] = stop[i];
        }
        const BuildResult r = buildMainRecord(f);
        EXPECT_EQ(!r.ok, c.refused) << c.name;
        // Corrections come back as a list beside the record and are applied to a copy here; the
        // fields passed to the builder keep their original texts.
        const ConfigFields after = corrected(f, r.corrections);
        EXPECT_EQ(after.combo[fld::StopYear], QString::fromLatin1(c.yearAfter)) << c.name;
        if (c.refused) {
            EXPECT_EQ(r.refusal->message, texts::LoadResString(1269));
            EXPECT_EQ(r.refusal->title, texts::LoadResString(1270));
            EXPECT_EQ(r.refusal->tab, tab::Timer);
            continue;
        }
        // The record holds the last two digits of the year as one hex byte, so 2007 is expected as
        // 07 and 2008 as 08.
        const QString year = QString::number(QString::fromLatin1(c.yearAfter).right(2).toInt(), 16)
                                 .rightJustified(2, u'0')
                                 .toUpper();
        EXPECT_EQ(digitsAt(r, 420, 1), year) << c.name;
    }

    // The stop day follows the corrected year's month: 29 February 2007 is 28.
    ConfigFields f = vx300();
    f.combo[fld::StopMonth] = QStringLiteral("FEB");
    f.combo[fld::StopDay] = QStringLiteral("29");
    f.combo[fld::StopYear] = QStringLiteral("2006");
    f.combo[fld::StartYear] = QStringLiteral("2006");
    f.combo[fld::StartMonth] = QStringLiteral("JAN");
    const BuildResult r = built(f);
    // Both changes have to be reported together: 2007 is not a leap year, so moving only the year
    // would leave a day that February does not have.
    const ConfigFields after = corrected(f, r.corrections);
    EXPECT_EQ(after.combo[fld::StopYear], QStringLiteral("2007"));
    EXPECT_EQ(after.combo[fld::StopDay], QStringLiteral("28"));

    // Without a whole start: no check, no correction, the start all FF.
    f = vx300();
    // One missing part is enough to blank the whole start: all eight bytes become FF, not just the
    // hour.
    f.combo[fld::StartHour].clear();
    f.combo[fld::StopYear] = QStringLiteral("2000");
    f.timerEnabled = true;
    f.timerDisabled = false;
    const BuildResult open = built(f);
    EXPECT_TRUE(open.corrections.empty());
    EXPECT_EQ(digitsAt(open, 408, 8), QString(16, u'F'));
    // The stop is still written from its own fields, so the year 2000 appears as 00 although it
    // lies before the start year.
    EXPECT_EQ(digitsAt(open, 420, 1), QStringLiteral("00"));
}

// Checks the values the builder replaces by itself, both in the reported corrections and in the
// bytes, since the record has to carry the corrected value and not the typed one.
TEST(MainRecord, CorrectionsOfIntervalsDistancesAndLevels)
{
    ConfigFields f = vx300();
    f.combo[fld::BarInterval] = QStringLiteral("0");
    f.combo[fld::SummaryInterval] = QStringLiteral("0");
    f.weight = QStringLiteral("N");
    f.seismic[1] = QStringLiteral("0.05");
    f.seismic[2] = QStringLiteral("0.025");
    f.air[1] = QStringLiteral("125");
    f.air[2] = QStringLiteral("N");
    f.combo[fld::FirstAlarmMode] = QStringLiteral("Seismic");
    const BuildResult r = built(f);
    const ConfigFields after = corrected(f, r.corrections);
    EXPECT_EQ(after.combo[fld::BarInterval], QStringLiteral("30"));
    EXPECT_EQ(after.combo[fld::SummaryInterval], QStringLiteral("60"));
    EXPECT_EQ(after.weight, QStringLiteral("0"));
    EXPECT_EQ(after.seismic[2], QStringLiteral("0.05")) << "raised to the trigger";
    EXPECT_EQ(after.air[2], QStringLiteral("N")) << "an off level stays off";
    // The four bytes span two fields: the bar interval at 102, where 30 is hex 001E, and the
    // summary interval at 104, where 60 minutes are 3600 seconds, hex 0E10.
    EXPECT_EQ(digitsAt(r, 102, 4), QStringLiteral("001E0E10"));
    // The raised level is what gets written: 0.05 × 6400 is 320, hex 140, where the typed 0.025
    // would have given hex A0.
    EXPECT_EQ(digitsAt(r, 360, 4), QStringLiteral("00000140"));
    EXPECT_EQ(digitsAt(r, 368, 4), QStringLiteral("0000EFFF"));

    // With the trigger off the level keeps its text and is written off.
    f = vx300();
    f.seismic[1] = QStringLiteral("N");
    f.seismic[2] = QStringLiteral("0.025");
    f.combo[fld::FirstAlarmMode] = QStringLiteral("Air");
    const BuildResult off = built(f);
    EXPECT_TRUE(off.corrections.empty());
    EXPECT_EQ(digitsAt(off, 360, 4), QStringLiteral("0000EFFF"));
}

// Each row puts one text into a field that cannot hold it and expects a refusal that names the
// field, quotes the text and points to its tab. Some rows are numbers that are merely too large: a
// bar interval of 70000 exceeds the 65535 of its two bytes, and a summary interval of 2000 minutes
// does so once it is 120000 seconds.
TEST(MainRecord, ValuesTheFieldsCannotHoldAreRefused)
{
    struct Case {
        const char *name;
        std::function<void(ConfigFields &)> edit;
        // The resource number of the field's caption, with which the refusal message begins.
        int label;
        const char *text;
        int tab;
    };
    const Case cases[] = {
        {"distance not a number", [](ConfigFields &f) { f.distance = "12ft"; }, 1056, "12ft",
         tab::Parameters},
        {"distance too far", [](ConfigFields &f) { f.distance = "50000000"; }, 1056, "50000000",
         tab::Parameters},
        {"weight negative", [](ConfigFields &f) { f.weight = "-3"; }, 1129, "-3", tab::Parameters},
        {"rate not offered", [](ConfigFields &f) { f.combo[fld::SampleRate] = "1000"; }, 1050,
         "1000", tab::Parameters},
        {"record time too long", [](ConfigFields &f) { f.combo[fld::RecordTime] = "87"; }, 1059,
         "87", tab::Parameters},
        {"record time zero", [](ConfigFields &f) { f.combo[fld::RecordTime] = "0"; }, 1059, "0",
         tab::Parameters},
        {"trigger text", [](ConfigFields &f) { f.seismic[1] = "x"; }, 1051, "x", tab::Parameters},
        {"air trigger huge", [](ConfigFields &f) { f.air[1] = "1e12"; }, 1052, "1e12",
         tab::Parameters},
        {"bar interval wide", [](ConfigFields &f) { f.combo[fld::BarInterval] = "70000"; }, 1130,
         "70000", tab::Parameters},
        {"summary wide", [](ConfigFields &f) { f.combo[fld::SummaryInterval] = "2000"; }, 1131,
         "2000", tab::Parameters},
        {"summary text", [](ConfigFields &f) { f.combo[fld::SummaryInterval] = "abc"; }, 1131,
         "abc", tab::Parameters},
        {"alarm level text", [](ConfigFields &f) { f.seismic[2] = "y"; }, 1143, "y", tab::Alarm},
        {"alarm time", [](ConfigFields &f) { f.combo[fld::FirstAlarmTime] = "61"; }, 1145, "61",
         tab::Alarm},
        {"auto monitor wide", [](ConfigFields &f) { f.combo[fld::AutoMonitor] = "300"; }, 1146,
         "300", tab::Timer},
        {"timer active", [](ConfigFields &f) { f.timerActive = "70000"; }, 1151, "70000",
         tab::Timer},
        {"clock day",
         [](ConfigFields &f) {
             // The clock is marked as edited so that its day is really used; an unedited clock is
             // written as zeros.
             f.changeDT = "CHANGED";
             f.combo[fld::ClockDay] = "d";
         },
         1299, "d", tab::Graph},
    };
    for (const Case &c : cases) {
        ConfigFields f = vx300();
        c.edit(f);
        const BuildResult r = buildMainRecord(f);
        ASSERT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.refusal->message, texts::LoadResString(c.label) + QStringLiteral(": ") +
                                          QString::fromLatin1(c.text) + QStringLiteral(" - ") +
                                          texts::LoadResString(1262))
            << c.name;
        EXPECT_EQ(r.refusal->title, texts::LoadResString(1263));
        EXPECT_EQ(r.refusal->tab, c.tab) << c.name;
    }
    // Without a read there is nothing to copy bytes 52-83 from.
    ConfigFields f = vx300();
    f.replyCopy.clear();
    const BuildResult r = buildMainRecord(f);
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.refusal->message, texts::LoadResString(1538));
}

// Builds a record, reads it back with the decoder and builds it again from the decoded fields. The
// two records must agree byte for byte after the header, so an encoding that does not match its
// decoding shows up at its offset.
TEST(MainRecord, GoesRoundThroughTheDecoder)
{
    for (vxsim::Model model : {vxsim::Model::VX300, vxsim::Model::VX400}) {
        ConfigFields f = readFrom(model).fields;
        // The accented letter checks that the builder and the decoder agree on characters outside
        // ASCII.
        f.company = QStringLiteral("Carrière Nord");
        const BuildResult first = built(f);
        const Model m = model == vxsim::Model::VX400 ? Model::Vx400 : Model::Vx300;
        // The decoder expects an instrument's reply, all in hex with a reply header, so the
        // record's own text header is replaced by one in hex and the line end is dropped.
        const QString asReply = vxlink::hexOfText(QStringLiteral("DCMx0100000444FF")) +
                                first.recordText.mid(16).trimmed();
        const auto decoded = decodeMain(asReply, m);
        ASSERT_TRUE(decoded.has_value());
        // These values are passed along from the first set of fields, as the context is for values
        // that accompany the decoded record rather than come out of it.
        testsupport::ReadContext c;
        c.instrumentCode = f.instrumentCode;
        c.replyCopy = f.replyCopy;
        c.bits = int(vb::Val(f.bitsShown));
        // An empty modem record is enough, since only the main record is built and compared here.
        ConfigFields again = testsupport::fieldsOf(*decoded, ModemRecord{}, c);
        // An unedited clock is written as zero bytes, so its year cannot come back from the record
        // and is taken over from the first fields.
        again.combo[fld::ClockYear] = f.combo[fld::ClockYear];
        const QString second = built(again).recordText;
        // The comparison starts after the 16 header characters and moves by two digits, one frame
        // byte at a time; digit position 88 is reported as byte 52. Differences are added as
        // failures without stopping, so one run lists them all.
        for (qsizetype i = 16; i < second.size(); i += 2) {
            if (second.mid(i, 2) != first.recordText.mid(i, 2))
                ADD_FAILURE() << (m == Model::Vx400 ? "VX400" : "VX300") << " frame byte "
                              << 16 + (i - 16) / 2 << ": "
                              << first.recordText.mid(i, 2).toStdString() << " became "
                              << second.mid(i, 2).toStdString();
        }
    }
}

// A German user types the trigger and alarm levels and the blast's distance
// and weight with the comma of the locale, or with a period: both build the
// record of the period.
TEST(MainRecord, NumbersTypedWithTheUsersSeparatorBuildTheSameRecord)
{
    vb::setShownNumberLocale(QLocale(QLocale::German, QLocale::Germany));
    ConfigFields f = vx300();
    f.seismic[1] = QStringLiteral("0.05");
    f.seismic[2] = QStringLiteral("0.125");
    f.air[2] = QStringLiteral("1.5");
    f.distance = QStringLiteral("1234.5");
    f.weight = QStringLiteral("12.25");
    const BuildResult withPeriods = built(f);
    ConfigFields typed = f;
    // Changes the text in place, so it has to be given the fields of the copy and not those of the
    // period version.
    const auto comma = [](QString &t) { t.replace(QLatin1Char('.'), QLatin1Char(',')); };
    for (QString &t : typed.seismic)
        comma(t);
    for (QString &t : typed.air)
        comma(t);
    comma(typed.distance);
    comma(typed.weight);
    const BuildResult withCommas = built(typed);
    // The locale is put back before the first ASSERT, because a failed ASSERT leaves the test at
    // once and would leave the German separator set for the tests that follow.
    vb::resetShownNumberLocale();
    // Guards the comparison below, which two empty records would also pass.
    ASSERT_FALSE(withPeriods.recordText.isEmpty());
    EXPECT_EQ(withCommas.recordText, withPeriods.recordText);
}

// --- the modem record ---------------------------------------------------------

ConfigFields modemFields()
{
    ConfigFields f = vx300();
    f.modemOn = true;
    // The unlock code is stored as a number, not as text: 1234 is written as hex 04D2.
    f.modemUnlock = QStringLiteral("1234");
    // The strings are in the order init, dial and reset, in fields of 64, 32 and 16 bytes that
    // start at 22, 86 and 118.
    f.modemStrings = {QStringLiteral("AT"), QStringLiteral("ATDT"), QStringLiteral("ATZ")};
    f.combo[fld::Attempts] = QStringLiteral("3");
    f.combo[fld::AttemptMinutes] = QStringLiteral("5");
    return f;
}

TEST(ModemRecord, TheExampleAndItsFields)
{
    const BuildResult r = buildModemRecord(modemFields());
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.recordText.size(), ModemRecordChars);
    EXPECT_TRUE(r.recordText.startsWith(QStringLiteral("UMMx000000014000"
                                                       "0000"
                                                       "0001"
                                                       "04D2"
                                                       "4154")));
    // The init string AT takes bytes 22 and 23, and the other 62 bytes of its field up to 85 are
    // zero.
    EXPECT_EQ(digitsAt(r, 24, 62), QString(124, u'0'));
    // The reset string takes 3 of its 16 bytes and is followed by 13 zero bytes; then come the
    // attempts at 134 and the minutes at 135, one byte each.
    EXPECT_EQ(digitsAt(r, 118, 18),
              QStringLiteral("41545A") + QString(26, u'0') + QStringLiteral("0305"));
    EXPECT_TRUE(checkedModemText(r.recordText.trimmed()).has_value());
    // The check hands back the text that the decoder takes, so the record passes through both
    // steps as a reading of it would.
    const auto back = decodeModem(*checkedModemText(r.recordText.trimmed()));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->unlockCode, 1234u);
    EXPECT_EQ(back->dial, QStringLiteral("ATDT"));
    EXPECT_EQ(back->minutes, 5);

    ConfigFields f = modemFields();
    // The longest init string the builder accepts: 63 characters in a field of 64 bytes, so that
    // one zero byte is left to end it.
    f.modemStrings[0] = QString(63, u'I');
    f.combo[fld::Attempts] = QStringLiteral("9");
    f.combo[fld::AttemptMinutes] = QStringLiteral("60");
    const BuildResult full = buildModemRecord(f);
    ASSERT_TRUE(full.ok);
    EXPECT_EQ(digitsAt(full, 22, 64),
              QString::fromLatin1(QByteArray(63, 'I').toHex().toUpper()) + QStringLiteral("00"));
    EXPECT_EQ(digitsAt(full, 134, 2), QStringLiteral("093C"));
}

// Each text limit is one less than its field, 63, 31 and 15, because a closing zero has to fit. A
// carriage return is refused like other characters that cannot be printed, since it would end the
// modem command early and let the rest be taken as another one.
TEST(ModemRecord, RefusesCodesStringsAndRetriesItCannotSend)
{
    struct Case {
        const char *name;
        std::function<void(ConfigFields &)> edit;
        // The expected message is a whole string here because it is put together from resource
        // texts at run time.
        QString message;
    };
    const Case cases[] = {
        {"two digits", [](ConfigFields &f) { f.modemUnlock = "12"; }, UnlockLengthMessage},
        {"a letter", [](ConfigFields &f) { f.modemUnlock = "12a4"; }, UnlockDigitsMessage},
        {"init with CR", [](ConfigFields &f) { f.modemStrings[0] = "AT\rATZ"; },
         texts::LoadResString(1462) + QStringLiteral(": printable characters only, at most 63.")},
        {"dial of 32", [](ConfigFields &f) { f.modemStrings[1] = QString(32, u'9'); },
         texts::LoadResString(1463) + QStringLiteral(": printable characters only, at most 31.")},
        {"reset not ASCII", [](ConfigFields &f) { f.modemStrings[2] = QStringLiteral("ATZé"); },
         texts::LoadResString(1464) + QStringLiteral(": printable characters only, at most 15.")},
        {"attempts 10", [](ConfigFields &f) { f.combo[fld::Attempts] = "10"; },
         texts::LoadResString(1460) + QStringLiteral(": 10 - ") + texts::LoadResString(1262)},
        {"minutes 2.5", [](ConfigFields &f) { f.combo[fld::AttemptMinutes] = "2.5"; },
         QStringLiteral("(Min): 2.5 - ") + texts::LoadResString(1262)},
    };
    for (const Case &c : cases) {
        ConfigFields f = modemFields();
        c.edit(f);
        const BuildResult r = buildModemRecord(f);
        ASSERT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.refusal->message, c.message) << c.name;
        EXPECT_TRUE(r.workText.isEmpty());
        EXPECT_FALSE(r.refusal->message.contains(QStringLiteral("1234")))
            << "the code is never shown";
    }
    ConfigFields f = modemFields();
    f.modemUnlock = QStringLiteral("12");
    // The refused record ends after the header and the first two words, just before the unlock
    // code, so the code does not appear in the partial text either.
    EXPECT_EQ(buildModemRecord(f).recordText, QStringLiteral("UMMx00000001400000000001"));
}

// --- the flash record ---------------------------------------------------------

TEST(FlashRecord, ReversesTheCaptions)
{
    ConfigFields f = vx300();
    // The captions are the texts shown on screen, and the builder takes the numbers back out of
    // them: grouping commas are dropped, the part before the equals sign becomes the byte count
    // and the part after it the percentage. So the first caption yields 1048576, hex 100000, and
    // 25, hex 19.
    f.flashCaptions = {QStringLiteral("1,048,576 = 25%"), QStringLiteral("3,145,728 = 75%"),
                       QStringLiteral("120"), QStringLiteral("48"), QStringLiteral("10")};
    const BuildResult r = buildFlashRecord(f);
    ASSERT_EQ(r.recordText.size(), FlashRecordChars);
    // The flash header is already hex, 32 digits for 16 bytes, and is followed by 40 digits of
    // fields. The percentages come after the three counts, although their captions are the first
    // two.
    EXPECT_EQ(r.recordText.left(72), FlashRecordHeaderHex + QStringLiteral("00100000"
                                                                           "00300000"
                                                                           "0078"
                                                                           "0030"
                                                                           "000A"
                                                                           "19"
                                                                           "4B"
                                                                           "00010000"));
    ASSERT_TRUE(checkedFlashText(r.recordText.trimmed()).has_value());
    const auto back = decodeFlash(r.recordText.trimmed());
    EXPECT_EQ(back->bytesUsed, 1048576u);
    EXPECT_EQ(back->freePercent, 75);

    // Flash captions are never a reason to refuse: empty texts, words, a negative number and a
    // number too large for its two bytes all become zero. The closing word 00010000 does not come
    // from the captions and stays.
    for (const auto &captions :
         {std::array<QString, 5>{},
          std::array<QString, 5>{QStringLiteral("lots"), QStringLiteral("= %"),
                                 QStringLiteral("-4"), QStringLiteral("99999999"),
                                 QStringLiteral("x")}}) {
        f.flashCaptions = captions;
        const BuildResult zero = buildFlashRecord(f);
        EXPECT_EQ(zero.recordText.mid(32, 40), QString(32, u'0') + QStringLiteral("00010000"));
        EXPECT_TRUE(checkedFlashText(zero.recordText.trimmed()).has_value());
    }
}

} // namespace

namespace {

// A text of the kinds a user or a damaged record can leave in a box.
QString fuzzText(std::mt19937 &rng)
{
    static const char *const kinds[] = {
        "",     "N",    "0",   "-1", "1e308", "99999999999999999999",
        "12.5", "abc",  "1,5", ".",  "OFF",   "Both",
        "JAN",  "2006", "\t",  "é",  "0x10",  " 7 "};
    QString t = QString::fromUtf8(kinds[rng() % std::size(kinds)]);
    if (rng() % 4 == 0)
        t = QString(int(rng() % 200), QChar(u'0' + char16_t(rng() % 75)));
    return t;
}

} // namespace

// Throws random texts at the three builders and checks only the contract they share: a successful
// record has its exact length, and a refused one has a message to show. The flash record has to
// succeed with whatever its captions hold.
TEST(Builders, AnyFieldTextGivesARecordOrARefusal)
{
    for (const bool vx400Model : {false, true}) {
        const ConfigFields base = vx400Model ? vx400() : vx300();
        // The seeds are fixed and the generator's sequence is defined by the C++ standard, so a
        // failing round fails again in the next run.
        std::mt19937 rng(vx400Model ? 400 : 300);
        for (int round = 0; round < 300; ++round) {
            // Each round starts again from the fields as read, so bad texts do not pile up until
            // every build ends at the same early check.
            ConfigFields f = base;
            // A few boxes at a time, so the builds get past the first checks.
            for (int k = 0; k < 3; ++k) {
                switch (rng() % 8) {
                case 0:
                    f.combo[rng() % ComboFieldCount] = fuzzText(rng);
                    break;
                case 1:
                    // The random index runs from 1 to 3, the trigger and the two alarm levels;
                    // index 0 is left alone.
                    f.seismic[1 + rng() % 3] = fuzzText(rng);
                    break;
                case 2:
                    f.air[1 + rng() % 3] = fuzzText(rng);
                    break;
                case 3:
                    (rng() % 2 ? f.distance : f.weight) = fuzzText(rng);
                    break;
                case 4:
                    (rng() % 2 ? f.company : f.notes) = fuzzText(rng);
                    break;
                case 5:
                    f.modemStrings[rng() % 3] = fuzzText(rng);
                    break;
                case 6:
                    (rng() % 2 ? f.modemUnlock : f.timerActive) = fuzzText(rng);
                    break;
                default:
                    f.flashCaptions[rng() % 5] = fuzzText(rng);
                    break;
                }
            }
            // Adds the round number to each failure below it, without which the failing set of
            // texts could not be found again.
            SCOPED_TRACE(round);
            const BuildResult main = buildMainRecord(f);
            if (main.ok) {
                EXPECT_EQ(main.recordText.size(), MainRecordChars);
            } else
                EXPECT_TRUE(main.refusal && !main.refusal->message.isEmpty());
            const BuildResult modem = buildModemRecord(f);
            if (modem.ok) {
                EXPECT_EQ(modem.recordText.size(), ModemRecordChars);
            } else
                EXPECT_TRUE(modem.refusal && !modem.refusal->message.isEmpty());
            const BuildResult flash = buildFlashRecord(f);
            EXPECT_TRUE(flash.ok);
            EXPECT_EQ(flash.recordText.size(), FlashRecordChars);
        }
    }
}
