// What the configuration window shows for a main record, decided without a
// window: units and sensor against every model, the controls each model
// enables, the remembered VX300 resolution, the clock, air sensor and flash
// choices that follow the model, the levels with the firmware-and-unit rule
// of the air records, a slot's level shown over what it holds, the alarm
// types, the timer and the VX400's own boxes.

#include "quillon/instrument/MainDisplay.h"

#include "common/Units.h"

#include <gtest/gtest.h>

namespace {

using namespace instrument;

// These are raw sensorCode values. The display hands the code on unchanged as sampleKind, so the
// same constants also serve below as the sampleKind of a hand-built LevelScale.
constexpr std::uint32_t Geophone = 2048, Accelerometer = 51200;

// The units are whatever the caller passes; inches is just the usual argument. The PC time is
// fixed with 27 seconds on it, so that a display which drops the seconds can be told from one
// which copies them.
MainDisplayContext inchesContext(const QString &units)
{
    MainDisplayContext c;
    c.units = units;
    c.now = QDateTime(QDate(2026, 12, 18), QTime(3, 45, 27));
    return c;
}

// Fields other than the model and the sensor keep MainRecord's defaults, so a test sets just the
// fields its expectations depend on.
MainRecord recordOf(Model model, std::uint32_t sensor = Geophone)
{
    MainRecord r;
    r.model = model;
    r.sensorCode = sensor;
    return r;
}

TEST(MainDisplay, UnitsSensorsAndModelControlsAreIndependent)
{
    // Units other than IN and MM keep the factors in force, here metric.
    const common::UnitFactors metric =
        common::unitFactorsFor(QStringLiteral("IN"), QStringLiteral("MM"), {});
    // The sensitivity is 10.24 in, and 10.24 × 25.4 gives the 260.096 mm of the second row. The
    // empty setting in the third row prints the number without a unit and takes its factor from
    // the context instead of from the setting.
    struct Units {
        const char *setting;
        const char *geophone; // the sensitivity shown
        double velFactor;
    } const units[] = {
        {"IN", "10.24 in", 1},
        {"MM", "260.096 mm", common::MmPerInch},
        {"", "260.096", common::MmPerInch},
    };
    // Model::Other differs from both known models: it has no VX400 controls, yet it counts as not
    // being a VX300.
    struct Controls {
        Model model;
        bool vx400, nonVx300;
    } const models[] = {
        {Model::Vx300, false, false}, {Model::Vx400, true, true}, {Model::Other, false, true}};

    // The three loops give 3 × 3 × 2 = 18 combinations. Each expectation depends on one or two of
    // the loop variables, which shows that the choices do not influence one another.
    for (const Controls &m : models)
        for (const Units &u : units)
            for (const std::uint32_t sensor : {Geophone, Accelerometer}) {
                SCOPED_TRACE(testing::Message() << "model " << int(m.model) << " units '"
                                                << u.setting << "' sensor " << sensor);
                MainDisplayContext c = inchesContext(QString::fromLatin1(u.setting));
                // The metric factors are in force in every case, also under IN. The factor 1
                // expected there therefore proves that a known setting replaces the factors in
                // force, while the empty setting leaves them.
                c.factors = metric;
                const MainDisplay d = mainDisplay(recordOf(m.model, sensor), c);
                const bool accel = sensor == Accelerometer;
                // An accelerometer shows mg, whatever the units.
                EXPECT_EQ(d.sensitivity,
                          accel ? QStringLiteral("256.00 mg") : QString::fromLatin1(u.geophone));
                EXPECT_DOUBLE_EQ(d.factors.Vel_Factor, accel ? 1 : u.velFactor);
                // Distance follows the same choice as velocity: 1 for an accelerometer, 1 for
                // inches, and otherwise the metres in a foot.
                EXPECT_DOUBLE_EQ(d.factors.Dist_Factor, accel              ? 1
                                                        : u.velFactor == 1 ? 1
                                                                           : common::MetresPerFoot);
                EXPECT_EQ(d.sampleKind, int(sensor));
                EXPECT_EQ(d.vx400Controls, m.vx400);
                EXPECT_EQ(d.nonVx300Controls, m.nonVx300);
                // Air weighting and the wrap choice are opposites: a VX400 gets the first and
                // loses the second, and an unknown model is treated like the VX300 in both.
                EXPECT_EQ(d.enableAirWeighting, m.vx400);
                EXPECT_EQ(d.wrapChoiceEnabled, !m.vx400);
            }
}

TEST(MainDisplay, Vx300RemembersTheResolutionReadLast)
{
    // bits is what the record holds and last what the context remembers; shown and remembered are
    // what the display returns for them. The caller has to carry the returned lastVx300Bits into
    // its next context, because mainDisplay gets the memory as input and gives it back as output.
    struct Case {
        Model model;
        int bits, last;
        bool profile;
        int shown, remembered;
    } const cases[] = {
        {Model::Vx300, 0, 0, false, 16, 0},   // a written-back record before any read: 16 bits
        {Model::Vx300, 0, 12, false, 12, 12}, // the resolution read last stays
        {Model::Vx300, 14, 12, false, 14, 14},
        {Model::Vx300, 14, 12, true, 14, 12}, // a profile is not the instrument
        {Model::Vx400, 0, 12, false, 0, 12},  // only the VX300 fills in or remembers
        {Model::Vx400, 24, 12, false, 24, 12},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message()
                     << "model " << int(k.model) << " bits " << k.bits << " last " << k.last);
        MainRecord r = recordOf(k.model);
        r.bits = std::uint8_t(k.bits);
        MainDisplayContext c = inchesContext(QStringLiteral("IN"));
        c.lastVx300Bits = k.last;
        c.showingProfile = k.profile;
        const MainDisplay d = mainDisplay(r, c);
        EXPECT_EQ(d.bits, k.shown);
        EXPECT_EQ(d.lastVx300Bits, k.remembered);
    }
}

TEST(MainDisplay, ModelDecidesAirSensorWeightingAndFlash)
{
    // Both models get an identical record, so a difference in the result can come from the model
    // alone. The VX300 shows 0 for the weighting and the wrapping although the record holds 1 for
    // both.
    for (const Model model : {Model::Vx300, Model::Vx400}) {
        const bool vx400 = model == Model::Vx400;
        MainRecord r = recordOf(model);
        r.airSensorType = 2;
        r.airWeighting = 1;
        r.flashWrapping = 1;
        const MainDisplay d = mainDisplay(r, inchesContext(QStringLiteral("IN")));
        // A sensor type that is not known gives an empty airSensor, so its presence is asserted
        // before it is dereferenced.
        ASSERT_TRUE(d.airSensor);
        EXPECT_EQ(d.airSensor->type,
                  vx400 ? QStringLiteral("Microphone - mb") : QStringLiteral("Normal - mb"));
        EXPECT_TRUE(d.airSensor->mb);
        EXPECT_EQ(d.airWeighting, vx400 ? 1 : 0);
        EXPECT_EQ(d.wrapButton, vx400 ? 1 : 0);
    }
    // Type 0 still names a sensor, the one of legacy firmware, whereas 7 is outside the known
    // types and yields no air sensor at all. The level test below uses the same 7 to check that
    // the unit chosen before then stays.
    MainRecord legacy = recordOf(Model::Vx400);
    legacy.airSensorType = 0;
    EXPECT_EQ(mainDisplay(legacy, inchesContext("IN")).airSensor->type,
              QStringLiteral("Normal - legacy firmware dBL"));
    legacy.airSensorType = 7;
    EXPECT_FALSE(mainDisplay(legacy, inchesContext("IN")).airSensor);
}

TEST(MainDisplay, ClockModeAndFirmwareTexts)
{
    MainRecord r = recordOf(Model::Vx300);
    r.mode = 0x0B;
    r.status = 0x10;
    r.firmwareMajor = 1;
    r.firmwareMinor = 60;
    r.distance = 0;
    r.weight = 12345; // 123.45 lb
    // The clock counts as unset by its digits: 18 zeros make the display fall back to the
    // context's time, 03:45:27 on 18 December 2026, which it shows as 03:45:00.
    r.clock.digits = QString(18, QLatin1Char('0'));
    MainDisplay d = mainDisplay(r, inchesContext(QStringLiteral("IN")));
    // An all-zero clock is the PC's with seconds 0.
    EXPECT_EQ(d.clock.year, 26);
    // The year above is the two-digit form, 26 for 2026, as in the record's own clock.
    EXPECT_EQ(d.clock.hour, 3);
    EXPECT_EQ(d.clock.second, 0);
    EXPECT_EQ(d.eventTime, QStringLiteral("03:45:00"));
    EXPECT_EQ(d.modeText, QStringLiteral("BarGraph"));
    EXPECT_EQ(d.greying, ModeGreying::BarGraph);
    EXPECT_FALSE(d.sampling);
    EXPECT_EQ(d.firmwareTitle, QStringLiteral("Firmware Version: 1.60"));
    EXPECT_TRUE(d.airUnitChoice);
    EXPECT_FALSE(d.preTriggerOffered);
    EXPECT_EQ(d.distance, QStringLiteral("N"));
    EXPECT_EQ(d.weight, QStringLiteral("123"));
    // A cable offers OFF for automatic monitoring, a modem 2 hours.
    MainDisplayContext modem = inchesContext(QStringLiteral("IN"));
    modem.serialLink = false;
    MainDisplayContext serial = modem;
    serial.serialLink = true;
    EXPECT_EQ(mainDisplay(r, serial).autoMonitor, QStringLiteral("OFF"));
    EXPECT_EQ(mainDisplay(r, modem).autoMonitor, QStringLiteral("2"));
    // A major version of 0 stands for no known firmware here: the title stays empty, and the
    // choice of air unit that 1.60 offered is withdrawn.
    r.firmwareMajor = 0;
    d = mainDisplay(r, modem);
    EXPECT_TRUE(d.firmwareTitle.isEmpty());
    EXPECT_FALSE(d.airUnitChoice);
}

// At 16 bits full scale is 32768 counts and one count 5.12 / 32768 mb: a
// level of 100 in a VX300 record is 100 dB (0.02 mb, 128 counts), or
// 0.0100 mb (64 counts) when the record holds mb × 10000.
TEST(MainDisplay, TheAirLevelsFollowTheUnitShownAndTheFirmware)
{
    // Two things decide how a level is read. The sensor type picks the unit, or leaves the earlier
    // one for type 7, and the record holds mb × 10000 just when that unit is mb and the firmware
    // is above 1.54. So 100 under 1.60 in mb is 0.0100 / 5.12 × 32768 = 64 counts, while the same
    // 100 under 1.54 is read as 100 dB and gives 128, although it is shown in mb.
    struct Case {
        const char *what;
        Model model;
        int sensorType; // 1 dBL, 2 mb, 7 unknown: the unit chosen before stays
        AirUnit before;
        int firmwareMinor; // of major 1
        std::uint32_t level;
        AirUnit shownIn;
        // 0 and no value mean different things: 0 is a level switched off, while an empty optional
        // tells the slot to keep the counts it has. An unknown model still recognises the VX400
        // off code, but cannot turn an ordinary level into counts.
        std::optional<double> counts; // none: the slot keeps its counts
    } const cases[] = {
        {"mb record above 1.54", Model::Vx300, 2, AirUnit::Decibel, 60, 100, AirUnit::Millibar, 64},
        {"mb at 1.54 is still dB", Model::Vx300, 2, AirUnit::Decibel, 54, 100, AirUnit::Millibar,
         128},
        {"dB sensor", Model::Vx300, 1, AirUnit::Millibar, 60, 100, AirUnit::Decibel, 128},
        {"unknown sensor keeps mb", Model::Vx300, 7, AirUnit::Millibar, 60, 100, AirUnit::Millibar,
         64},
        {"unknown sensor keeps dB", Model::Vx300, 7, AirUnit::Decibel, 60, 100, AirUnit::Decibel,
         128},
        {"off", Model::Vx300, 1, AirUnit::Decibel, 60, OffCodeVx300, AirUnit::Decibel, 0},
        {"unknown model", Model::Other, 1, AirUnit::Decibel, 60, 100, AirUnit::Decibel,
         std::nullopt},
        {"unknown model off", Model::Other, 1, AirUnit::Decibel, 60, OffCodeVx400, AirUnit::Decibel,
         0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        MainRecord r = recordOf(k.model);
        r.bits = 16;
        r.airSensorType = std::uint8_t(k.sensorType);
        r.firmwareMajor = 1;
        r.firmwareMinor = std::uint8_t(k.firmwareMinor);
        r.airTrigger = k.level;
        MainDisplayContext c = inchesContext(QStringLiteral("IN"));
        // The rows with a known sensor start from the opposite unit where that matters, such as
        // Decibel before an mb sensor, so the sensor has to override it.
        c.airUnit = k.before;
        const MainLevels l = mainDisplay(r, c).levels;
        EXPECT_EQ(l.scale.air, k.shownIn);
        EXPECT_EQ(l.scale.bits, 16);
        EXPECT_DOUBLE_EQ(l.scale.range(), 10.24); // the geophone at normal gain
        // Index 1 is the trigger; 2 and 3 are the first and second alarm. The seismic array is
        // numbered the same way.
        EXPECT_EQ(l.air[1].counts, k.counts);
        EXPECT_TRUE(l.air[1].convert); // the trigger is always expressed in the unit
        EXPECT_FALSE(l.air[1].offText);
    }
}

TEST(MainDisplay, AlarmSlotsShowOffAsItIsAndTheVx400AirLevelAsItsText)
{
    // The first alarm holds the off code in both its levels and the second holds real levels, so
    // one record covers both ways an alarm slot can be shown.
    MainRecord r = recordOf(Model::Vx400);
    r.bits = 16;
    r.airSensorType = 1;
    r.seismicTrigger = 6553; // VX400 seismic levels are on a 16-bit scale: at 16 bits, the counts
    r.alarm1Seismic = OffCodeVx400;
    r.alarm1Air = OffCodeVx400;
    r.alarm2Seismic = 200;
    r.alarm2Air = 1000;
    MainLevels l = mainDisplay(r, inchesContext(QStringLiteral("IN"))).levels;
    EXPECT_DOUBLE_EQ(*l.seismic[1].counts, 6553);
    // An off alarm sets offText instead of a count of 0, which is how it differs from the
    // switched-off trigger in the test above.
    EXPECT_TRUE(l.seismic[2].offText);
    EXPECT_TRUE(l.air[2].offText);
    EXPECT_EQ(l.seismic[3].counts, 199); // the second alarm's seismic level is stored one more
    EXPECT_TRUE(l.seismic[3].convert);
    // In dB the VX400 alarm air box gets its own text and keeps its counts.
    ASSERT_TRUE(l.air[3].text);
    EXPECT_FALSE(l.air[3].counts);
    EXPECT_FALSE(l.air[3].convert);

    // The record keeps its levels and just the model changes, so the 1000 in alarm2Air is now a
    // level whose scale is not known.
    r.model = Model::Other;
    l = mainDisplay(r, inchesContext(QStringLiteral("IN"))).levels;
    const LevelShowing &kept = l.air[3]; // an unknown model's alarm air level stays
    // With none of the four set, showLevel leaves the slot's counts and text alone; the row "kept"
    // in the next test checks that half.
    EXPECT_FALSE(kept.offText || kept.counts || kept.text || kept.convert);
}

TEST(MainDisplay, ASlotsLevelIsShownOverWhatItHolds)
{
    // At 16 bits, this scale spans 10.24 in over 32768 counts, so 3200 counts are 3200 × 10.24 /
    // 32768 = 1.00 in. On the air side, 128 counts are 128 × 5.12 / 32768 = 0.0200 mb, or 100 dB.
    LevelScale geophone;
    geophone.bits = 16;
    geophone.sampleKind = Geophone;
    geophone.gain = 2;
    geophone.velFactor = 1;
    geophone.air = AirUnit::Decibel;
    LevelScale millibar = geophone;
    millibar.air = AirUnit::Millibar;
    // A sample kind of 0 has no range and a resolution of 0 bits has no full scale. Either one
    // makes it impossible to work out a text from the counts.
    LevelScale noRange = geophone;
    noRange.sampleKind = 0;
    LevelScale noBits = geophone;
    noBits.bits = 0;
    // The values 7 and "held" occur in no conversion here, so finding them afterwards proves that
    // the slot was left as it was.
    const SlotLevel before{7, QStringLiteral("held")};
    const auto counts = [](double n) {
        LevelShowing l;
        l.counts = n;
        l.convert = true;
        return l;
    };
    // An off alarm and a slot with its own text both leave convert unset, unlike the levels built
    // by the lambda above.
    LevelShowing off;
    off.offText = true;
    LevelShowing ownText;
    ownText.text = QStringLiteral("121");
    struct Case {
        const char *what;
        LevelShowing how;
        bool seismic;
        LevelScale scale;
        SlotLevel after;
        // The two flags are separate. Without a range or a resolution the new counts are stored
        // and converted is true, but the old text stays and textShown is false. An off alarm is
        // the reverse: its text is shown and its counts become 0 without a conversion.
        bool textShown, converted;
    } const cases[] = {
        {"seismic", counts(3200), true, geophone, {3200, QStringLiteral("1.00")}, true, true},
        {"seismic without a range",
         counts(3200),
         true,
         noRange,
         {3200, QStringLiteral("held")},
         false,
         true},
        {"no resolution yet",
         counts(128),
         false,
         noBits,
         {128, QStringLiteral("held")},
         false,
         true},
        {"air in dB", counts(128), false, geophone, {128, QStringLiteral("100")}, true, true},
        {"air in mb", counts(128), false, millibar, {128, QStringLiteral("0.0200")}, true, true},
        {"0 counts", counts(0), false, millibar, {0, OffText}, true, true},
        {"an off alarm", off, true, noBits, {0, OffText}, true, false},
        {"its own text", ownText, false, geophone, {7, QStringLiteral("121")}, true, false},
        {"kept", LevelShowing{}, false, geophone, before, false, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // Every row starts from the same before, so the order of the rows does not matter.
        const ShownLevel shown = showLevel(k.how, k.seismic, k.scale, before);
        EXPECT_DOUBLE_EQ(shown.level.counts, k.after.counts);
        EXPECT_EQ(shown.level.text, k.after.text);
        EXPECT_EQ(shown.textShown, k.textShown);
        EXPECT_EQ(shown.converted, k.converted);
    }
    // Air counts are kept whole, and in dB as they were.
    EXPECT_DOUBLE_EQ(convertedLevel(millibar, false, ShowCounts, before, 12.75)->counts, 13);
    // The 7 is the count held in before: in dB the 12.75 passed in does not reach the stored
    // counts, whereas in mb it was rounded to 13.
    EXPECT_DOUBLE_EQ(convertedLevel(geophone, false, ShowCounts, before, 12.75)->counts, 7);
}

TEST(MainDisplay, AlarmTypesLookAtTheTriggerBoxes)
{
    MainRecord r = recordOf(Model::Vx300);
    r.alarm1Type = 2; // VX300: 2 seismic, 3 air, 4 both
    r.alarm2Type = 4;
    // alarmType takes the alarm's number, then the texts of the seismic and the air trigger box.
    // The record supplies the alarm's type, but a trigger that is OFF overrules it: a seismic
    // alarm needs the seismic trigger, and an alarm on both needs at least one of the two.
    const MainLevels l = mainDisplay(r, inchesContext(QStringLiteral("IN"))).levels;
    EXPECT_EQ(l.alarmType(1, QStringLiteral("1.00"), OffText), QStringLiteral("Seismic"));
    EXPECT_EQ(l.alarmType(1, OffText, QStringLiteral("100")), QStringLiteral("OFF"));
    EXPECT_EQ(l.alarmType(2, OffText, QStringLiteral("100")), QStringLiteral("Both"));
    EXPECT_EQ(l.alarmType(2, OffText, OffText), QStringLiteral("OFF"));
}

TEST(MainDisplay, TheTimerGreysWhatItDoesNotUseAndAnUnsetGroupShowsItsDefault)
{
    // Mode 1 is the one that uses the fields; 0 and 2 both press button 1 and grey them. The stop
    // date follows the frequency and not the mode: it is greyed at frequency 1, also when the
    // other fields are in use.
    struct Case {
        int mode, frequency;
        int button;
        bool greyed, stopDateGreyed;
    } const cases[] = {{1, 1, 0, false, true},
                       {1, 2, 0, false, false},
                       {0, 1, 1, true, true},
                       {2, 3, 1, true, false}};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << " frequency " << k.frequency);
        MainRecord r = recordOf(Model::Vx300);
        r.timerMode = std::uint8_t(k.mode);
        r.timerFrequency = std::uint8_t(k.frequency);
        const TimerDisplay t = mainDisplay(r, inchesContext(QStringLiteral("IN"))).timer;
        EXPECT_EQ(t.modeButton, k.button);
        EXPECT_EQ(t.fieldsGreyed, k.greyed);
        EXPECT_EQ(t.stopDateGreyed, k.stopDateGreyed);
    }
    MainRecord r = recordOf(Model::Vx300);
    // Digits that begin with FFFF mark a group that was never set, and the display then shows its
    // default start instead of the parsed numbers.
    r.timerStart.digits = QStringLiteral("FFFF") + QString(14, QLatin1Char('0'));
    // A set group is shown from its numbers: year 21 becomes 2021, and day, hour and minute are
    // printed without leading zeros, as 9, 7 and 5.
    r.timerStop = {21, 3, 9, 7, 5, 0, QStringLiteral("210309070500000000")};
    const TimerDisplay t = mainDisplay(r, inchesContext(QStringLiteral("IN"))).timer;
    EXPECT_EQ(t.start.day + t.start.year + t.start.hour + t.start.minute,
              QStringLiteral("12000121"));
    EXPECT_EQ(t.stop.year, QStringLiteral("2021"));
    EXPECT_EQ(t.stop.day + QLatin1Char('/') + t.stop.hour + QLatin1Char(':') + t.stop.minute,
              QStringLiteral("9/7:5"));
}

TEST(MainDisplay, TheVx400DriftTheChannelRowsAndTheFirmwarePage)
{
    MainRecord r = recordOf(Model::Vx400);
    r.temperatureDrift = 1;
    r.channels = 10; // the table holds eight
    // The three bytes of a channel become one row of two-digit upper-case hex, so 0x0A must keep
    // its leading zero.
    r.channelTable[0] = {0x0A, 0x01, 0xF0};
    r.barChannels = 2;
    MainDisplay d = mainDisplay(r, inchesContext(QStringLiteral("IN")));
    EXPECT_EQ(d.vx400Drift, 1u);
    // The size is asserted first because the next line indexes the rows. A count of 10 is cut to
    // ChannelRows, while the count of 1 further down gives a single row.
    ASSERT_EQ(d.channelRows.size(), ChannelRows);
    EXPECT_EQ(d.channelRows[0], (std::array<QString, 3>{"0A", "01", "F0"}));
    EXPECT_EQ(d.barChannelsButton, 4);
    EXPECT_FALSE(d.firmwarePage);
    // The drift of 1 stays in the record when the model changes, so its absence below is due to
    // the model alone.
    r.model = Model::Vx300;
    r.channels = 1;
    r.barChannels = 0;
    r.firmwareMajor = 2;
    d = mainDisplay(r, inchesContext(QStringLiteral("IN")));
    EXPECT_FALSE(d.vx400Drift);
    EXPECT_EQ(d.channelRows.size(), 1u);
    EXPECT_EQ(d.barChannelsButton, 2);
    EXPECT_TRUE(d.firmwarePage);
}

} // namespace
