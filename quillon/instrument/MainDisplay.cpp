/*
 * Turns a decoded main record and its context into a MainDisplay of texts, flags and levels,
 * without touching a control. mainDisplay runs the helpers in an order that matters: factors,
 * sensor code, gain, resolution, air sensor and firmware must be set before decideLevels, which
 * builds its scale and its mb test from them. Levels come out as LevelShowing instructions;
 * showLevel later applies one to what a slot holds, converting through convertedLevel where asked.
 * Nothing is kept between calls: the VX300 resolution to remember enters with the context and
 * returns in the result.
 */
#include "quillon/instrument/MainDisplay.h"

#include "common/Units.h"
#include "platform/app/UserDates.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace instrument {

namespace {

constexpr std::uint32_t AccelerometerCode = 51200;
constexpr int DefaultVx300Bits = 16;

const QString OffEntry = QStringLiteral("OFF"); // the lists' entry for none

// The text of a list field for a code, with the row for any other value.
QString codeText(std::uint32_t code,
                 std::initializer_list<std::pair<std::uint32_t, const char *>> rows,
                 const char *otherwise)
{
    // The first matching row wins, and a code without a row still gets a text.
    for (const auto &[c, text] : rows)
        if (c == code)
            return QString::fromLatin1(text);
    return QString::fromLatin1(otherwise);
}

// Narrows to single precision and shows seven significant digits: 5 / 60 gives "0.08333334".
QString singleText(double v)
{
    return QString::number(float(v), 'g', 7);
}

// The factors and the unit text of the sensitivity.
std::pair<common::UnitFactors, QString> unitsFor(const MainRecord &r, const MainDisplayContext &c)
{
    // Units other than IN and MM keep the context's factors and get no unit text.
    std::pair<common::UnitFactors, QString> u{c.factors, QString()};
    if (c.units == QLatin1String("IN")) {
        u = {common::UnitFactors{}, QStringLiteral(" in")};
    } else if (c.units == QLatin1String("MM")) {
        u = {common::unitFactorsFor(QStringLiteral("IN"), QStringLiteral("MM"), c.factors),
             QStringLiteral(" mm")};
    }
    // Tested last so that an accelerometer overrides the chosen units.
    if (r.sensorCode == AccelerometerCode)
        u = {common::UnitFactors{}, QStringLiteral(" mg")};
    return u;
}

// A VX300 record written back holds 0 bits: the resolution read last stays,
// 16 bits before any read.
void decideResolution(const MainRecord &r, const MainDisplayContext &c, MainDisplay &d)
{
    const bool vx300 = r.model == Model::Vx300;
    d.bits = r.bits;
    if (vx300 && d.bits == 0)
        d.bits = c.lastVx300Bits > 0 ? c.lastVx300Bits : DefaultVx300Bits;
    // Only a non-zero VX300 resolution shown from the instrument replaces the remembered one. A
    // profile, another model or 0 bits passes the old value on.
    d.lastVx300Bits = vx300 && r.bits != 0 && !c.showingProfile ? r.bits : c.lastVx300Bits;
}

void decideMode(const MainRecord &r, MainDisplay &d)
{
    switch (r.mode) {
    case 0x0A:
        d.modeText = QStringLiteral("Waveform");
        d.greying = ModeGreying::Waveform;
        break;
    case 0x0B:
        d.modeText = QStringLiteral("BarGraph");
        d.greying = ModeGreying::BarGraph;
        break;
    case 0x0C:
        d.modeText = QStringLiteral("Combo");
        break;
    // An unlisted mode gets a text that differs from that of 0x0A only in case, but its greying
    // stays None, as for Combo.
    default:
        d.modeText = QStringLiteral("WaveForm");
        break;
    }
    // Status 0x00 and 0x10 mean not sampling; any other value counts as sampling.
    d.sampling = r.status != 0x00 && r.status != 0x10;
}

void decideClock(const MainRecord &r, const QDateTime &now, MainDisplay &d)
{
    d.clock = r.clock;
    // Filled in before any text is made, so the event date, the event time and the clock texts
    // agree. The group holds a two-digit year: 2024 becomes 24.
    if (d.clock.allZero()) {
        d.clock.year = now.date().year() % 100;
        d.clock.month = now.date().month();
        d.clock.day = now.date().day();
        d.clock.hour = now.time().hour();
        d.clock.minute = now.time().minute();
        d.clock.second = 0;
    }
    const auto two = [](int v) { return vb::Format(v, QStringLiteral("00")); };
    const ClockGroup &k = d.clock;
    d.eventDate = two(k.day) + QLatin1Char('-') + platform::app::Month_Name(k.month) +
                  QLatin1Char('-') + two(k.year);
    d.eventTime = two(k.hour) + QLatin1Char(':') + two(k.minute) + QLatin1Char(':') + two(k.second);
}

// Type 0 has one text for all models; types 1 and 2 name the sensor by model. With no result,
// displayScale falls back on the air unit chosen before.
std::optional<AirSensorDisplay> airSensorFor(const MainRecord &r)
{
    const QString sensor =
        r.model == Model::Vx400 ? QStringLiteral("Microphone") : QStringLiteral("Normal");
    switch (r.airSensorType) {
    case 0:
        return AirSensorDisplay{QStringLiteral("Normal - legacy firmware dBL"), false};
    case 1:
        return AirSensorDisplay{sensor + QStringLiteral(" - dBL"), false};
    case 2:
        return AirSensorDisplay{sensor + QStringLiteral(" - mb"), true};
    default:
        return std::nullopt;
    }
}

// Pads to two digits before the upper-casing: 10 gives "0A".
QString twoHexDigits(std::uint8_t b)
{
    return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
}

void decideChannels(const MainRecord &r, MainDisplay &d)
{
    // The record's count is capped at ChannelRows, so a larger count cannot index past the table.
    for (std::size_t i = 0; i < std::min<std::size_t>(r.channels, ChannelRows); ++i) {
        const ChannelEntry &e = r.channelTable[i];
        d.channelRows.push_back(
            {twoHexDigits(e.type), twoHexDigits(e.number), twoHexDigits(e.options)});
    }
    d.barChannelsButton = r.barChannels == 1 ? 3 : r.barChannels == 2 ? 4 : 2;
}

void decideFirmware(const MainRecord &r, MainDisplay &d)
{
    // The number is read from the text "major.minor", and the minor is not padded: 1 and 64 give
    // 1.64, 1 and 7 give 1.7. The two limits below differ in kind: 1.54 itself does not get the
    // air unit choice, while 1.64 itself does offer the pre-trigger.
    d.firmware = vb::Val(QStringLiteral("%1.%2").arg(r.firmwareMajor).arg(r.firmwareMinor));
    d.firmwarePage = r.firmwareMajor != 0;
    if (d.firmwarePage)
        d.firmwareTitle = texts::LoadResString(1568).arg(
            QStringLiteral("%1.%2").arg(r.firmwareMajor).arg(r.firmwareMinor));
    d.airUnitChoice = d.firmware > 1.54;
    d.preTriggerOffered = d.firmware >= 1.64;
}

// The scale the levels are shown in, once the display's sensor, gain,
// resolution and air sensor are applied; without an air sensor type the
// chosen unit stays.
LevelScale displayScale(const MainDisplay &d, AirUnit before)
{
    LevelScale s;
    s.bits = d.bits;
    s.sampleKind = d.sampleKind;
    s.gain = d.gainSetting;
    s.velFactor = d.factors.Vel_Factor;
    s.air = d.airSensor ? (d.airSensor->mb ? AirUnit::Millibar : AirUnit::Decibel) : before;
    return s;
}

double wholeAirCounts(double counts)
{
    // The cast cuts towards zero, so 12.9 becomes 12; the counts must fit in 32 bits.
    return double(std::int32_t(counts));
}

LevelShowing offText()
{
    LevelShowing l;
    l.offText = true;
    return l;
}

// Empty counts still ask for a conversion: showLevel then converts from the counts the slot
// already holds.
LevelShowing convertedCounts(std::optional<double> counts)
{
    LevelShowing l;
    l.counts = counts;
    l.convert = true;
    return l;
}

// The trigger (slot 1): an off level is converted from 0 counts; an unknown
// model's air level is converted from the counts the slot holds.
void decideTrigger(const MainRecord &r, bool mbRecord, MainLevels &l)
{
    const DecodedLevel s = decodeLevel(1, true, r.model, r.seismicTrigger, l.scale, mbRecord);
    l.seismic[1] = convertedCounts(s.off ? 0 : s.counts);
    const DecodedLevel a = decodeLevel(1, false, r.model, r.airTrigger, l.scale, mbRecord);
    std::optional<double> air;
    // The off test comes before the model test, so an unknown model's trigger also gets 0 counts
    // when it is off. Only its other levels leave `air` empty.
    if (a.off)
        air = 0;
    else if (r.model != Model::Other)
        air = wholeAirCounts(a.counts);
    l.air[1] = convertedCounts(air);
}

// An alarm slot: an off level shows "N" as it is; a VX400 air level its own
// text; an unknown model's air level stays.
void decideAlarm(int slot, const MainRecord &r, std::uint32_t seismic, std::uint32_t air,
                 bool mbRecord, MainLevels &l)
{
    const DecodedLevel s = decodeLevel(slot, true, r.model, seismic, l.scale, mbRecord);
    l.seismic[slot] = s.off ? offText() : convertedCounts(s.counts);
    const DecodedLevel a = decodeLevel(slot, false, r.model, air, l.scale, mbRecord);
    // The order decides: off wins over a text, and a text over converted counts. A level with a
    // text is not converted, and its counts are set only when keepCounts is false. When no branch
    // applies, the default LevelShowing leaves the slot unchanged.
    if (a.off) {
        l.air[slot] = offText();
    } else if (a.text) {
        l.air[slot].text = a.text;
        if (!a.keepCounts)
            l.air[slot].counts = wholeAirCounts(a.counts);
    } else if (r.model != Model::Other) {
        l.air[slot] = convertedCounts(wholeAirCounts(a.counts));
    }
}

// A VX300 record above firmware 1.54 shown in mb holds its air levels in mb.
void decideLevels(const MainRecord &r, const MainDisplayContext &c, MainDisplay &d)
{
    MainLevels &l = d.levels;
    // Must be set before the calls below, as decodeLevel reads this scale.
    l.scale = displayScale(d, c.airUnit);
    l.model = r.model;
    l.alarm1Type = r.alarm1Type;
    l.alarm2Type = r.alarm2Type;
    // The unit tested is the one displayed, which comes from the record's air sensor type or, for
    // an unknown type, from the earlier choice.
    const bool mbRecord =
        r.model == Model::Vx300 && d.firmware > 1.54 && l.scale.air == AirUnit::Millibar;
    decideTrigger(r, mbRecord, l);
    decideAlarm(2, r, r.alarm1Seismic, r.alarm1Air, mbRecord, l);
    decideAlarm(3, r, r.alarm2Seismic, r.alarm2Air, mbRecord, l);
    // Durations are held in hundredths: 250 is formatted as 2.5.
    d.alarm1Time = vb::FormatShown(r.alarm1Duration / 100.0, QStringLiteral("##.00"));
    d.alarm2Time = vb::FormatShown(r.alarm2Duration / 100.0, QStringLiteral("##.00"));
}

QString dayOrHourText(int v)
{
    return vb::Format(v, QStringLiteral("#0"));
}

// Pads the minute to two digits but not the day or the hour; timerTexts leaves its minute unpadded
// as well.
ClockTexts clockTexts(const ClockGroup &k)
{
    return {platform::app::Month_Name(k.month), dayOrHourText(k.day), yearText(k.year),
            dayOrHourText(k.hour), vb::Format(k.minute, QStringLiteral("00"))};
}

ClockTexts timerTexts(const ClockGroup &g)
{
    // Returns before any formatting, as an unset group has no date to show.
    if (g.unset())
        return {platform::app::Month_Name(1), QStringLiteral("1"), QStringLiteral("2000"),
                QStringLiteral("12"), QStringLiteral("1")};
    return {platform::app::Month_Name(g.month), dayOrHourText(g.day), yearText(g.year),
            dayOrHourText(g.hour), dayOrHourText(g.minute)};
}

// A timer that is off greys its fields; a one-time timer its stop date.
void decideTimer(const MainRecord &r, MainDisplay &d)
{
    // Only timer mode 1 selects button 0 and leaves the fields usable. The stop date's greying
    // depends on the frequency alone, so it can be set while the timer is on.
    TimerDisplay &t = d.timer;
    t.modeButton = r.timerMode == 1 ? 0 : 1;
    t.fieldsGreyed = r.timerMode != 1;
    t.stopDateGreyed = r.timerFrequency == 1;
    t.start = timerTexts(r.timerStart);
    t.stop = timerTexts(r.timerStop);
}

// A blast value, "N" when it shows as 0.
QString blastText(double v)
{
    // The test is made on the rounded text, not on the value: 0.4 shows as 0 and so becomes "N",
    // while 0.6 shows "1".
    const QString shown = vb::Format(v, QStringLiteral("####0"));
    return vb::Val(shown) == 0 ? QStringLiteral("N") : shown;
}

void decideIntervals(const MainRecord &r, MainDisplay &d)
{
    const double summary = double(float(r.summaryInterval) / 60.0f);
    d.summaryInterval = singleText(summary);
    const double evenTest = vb::Round(summary);
    // The label's unit is told from the quotient alone: hours for exactly 1, or for a value below
    // 30 that rounds to an even number. An interval of 120 gives 2 and "(hr)"; 900 gives 15, odd,
    // and "(min)"; 1800 gives 30, not below the limit, and "(min)".
    const bool hours = summary == 1 || (std::fmod(evenTest, 2) == 0 && summary < 30);
    d.summaryLabel =
        texts::LoadResString(1131) + (hours ? QStringLiteral(" (hr):") : QStringLiteral(" (min):"));
}

void decideListTexts(const MainRecord &r, const MainDisplayContext &c, MainDisplay &d)
{
    d.barScale = vb::shownNumberText(
        codeText(r.barScale, {{1, "100"}, {2, "50"}, {4, "25"}, {8, "12.5"}}, "100"));
    // Only the low four bits choose the text: 0x12 is taken as 2 and gives ".50s".
    d.preTrigger = vb::shownNumberText(
        codeText(r.preTrigger & 0x0F, {{1, "1.0s"}, {2, ".50s"}, {4, ".25s"}}, ".25s"));
    // A zero reads "OFF" over a cable but "2" over any other link.
    d.autoMonitor = r.autoMonitor == 0 ? (c.serialLink ? OffEntry : QStringLiteral("2"))
                                       : QString::number(r.autoMonitor);
    d.autoCalibration = r.autoCalibration == 0 ? OffEntry : QString::number(r.autoCalibration);
    d.printLanguage = codeText(
        r.printLanguage,
        {{1, "English"}, {2, "French"}, {3, "Spanish"}, {4, "Italian"}, {5, "German"}}, "English");
    d.plotStandard = codeText(
        r.plotStandard,
        {{1, "USBM RI 8507"}, {2, "French"}, {3, "DIN 4150 - Table 3"}, {4, "British 7385"}},
        "USBM RI 8507");
    d.timerFrequency =
        codeText(r.timerFrequency,
                 {{1, "One Time"}, {2, "Daily"}, {3, "Weekdays"}, {4, "Weekly"}, {5, "Monthly"}},
                 "One Time");
}

} // namespace

// Puts a "2" before three digits: 21 gives "2021" and 100 gives "2100". The year must be an offset
// from 2000 below 1000, not a full year.
QString yearText(int year)
{
    return QStringLiteral("2") + vb::Format(year, QStringLiteral("000"));
}

std::optional<SlotLevel> convertedLevel(const LevelScale &s, bool seismic, int code,
                                        const SlotLevel &current, double source)
{
    // Without a resolution neither kind of level converts; the range check below concerns seismic
    // levels only.
    if (s.bits <= 0)
        return std::nullopt;
    if (seismic) {
        if (!s.usable())
            return std::nullopt;
        return setSeismicLevel(s, code, current, source);
    }
    SlotLevel out = setAirLevel(s, code, current, source);
    // In mb the new counts are kept, cut to whole ones. In the other air units only the text
    // changes, and the slot keeps the counts it had.
    out.counts = s.air == AirUnit::Millibar ? wholeAirCounts(out.counts) : current.counts;
    return out;
}

ShownLevel showLevel(const LevelShowing &how, bool seismic, const LevelScale &s,
                     const SlotLevel &before)
{
    // "N" with 0 counts replaces whatever the slot held, and no conversion runs.
    if (how.offText)
        return {{0, OffText}, true, false};
    ShownLevel shown{before, how.text.has_value(), how.convert};
    // Set before the conversion, which takes these counts as its source.
    if (how.counts)
        shown.level.counts = *how.counts;
    if (how.text)
        shown.level.text = *how.text;
    if (!how.convert)
        return shown;
    // When the scale cannot express the level, the counts set above remain and textShown stays as
    // it was, but `converted` is still true because it follows the request.
    if (const std::optional<SlotLevel> c =
            convertedLevel(s, seismic, ShowCounts, shown.level, shown.level.counts)) {
        shown.level = *c;
        shown.textShown = true;
    }
    return shown;
}

QString MainLevels::alarmType(int alarm, const QString &seismicTrigger,
                              const QString &airTrigger) const
{
    // An alarm number other than 1 takes the second alarm's type. The triggers count as off when
    // their box text equals OffText, so the texts must be those shown after the trigger levels
    // were applied.
    return alarmTypeText(model, alarm == 1 ? alarm1Type : alarm2Type, seismicTrigger == OffText,
                         airTrigger == OffText);
}

MainDisplay mainDisplay(const MainRecord &r, const MainDisplayContext &c)
{
    MainDisplay d;
    const bool vx300 = r.model == Model::Vx300, vx400 = r.model == Model::Vx400;
    QString unit;
    // Comes first because the sensitivity, the level scale and the blast values all use these
    // factors.
    std::tie(d.factors, unit) = unitsFor(r, c);
    d.sampleKind = int(r.sensorCode);
    // With a Vel_Factor of 1, sensor code 2048 gives 2048 / 100 / 2 = 10.24, followed by the unit
    // text.
    d.sensitivity =
        vb::FormatShown(d.factors.Vel_Factor * r.sensorCode / 100 / 2, QStringLiteral("###.00##")) +
        unit;
    d.highSensitivity = r.sensitivity == 1;
    // Also the gain that displayScale passes on to the level conversions.
    d.gainSetting = d.highSensitivity ? 4 : 2;

    d.vx400Controls = vx400;
    d.nonVx300Controls = !vx300;
    d.enableAirWeighting = vx400;
    decideResolution(r, c, d);
    d.airWeighting = vx400 && r.airWeighting == 1 ? 1 : 0;

    decideMode(r, d);
    decideClock(r, c.now, d);
    // Uses the clock decided in the line above, so an all-zero record clock shows the PC's time
    // here too.
    d.clockTexts = clockTexts(d.clock);
    d.airSensor = airSensorFor(r);
    decideChannels(r, d);
    decideFirmware(r, d);
    decideLevels(r, c, d);

    // Distance and weight are held in hundredths: 2500 with a factor of 1 shows "25".
    d.distance = blastText(r.distance * 0.01 * d.factors.Dist_Factor);
    d.weight = blastText(r.weight * 0.01 * d.factors.Weight_Factor);
    decideIntervals(r, d);
    decideListTexts(r, c, d);
    if (vx400)
        d.vx400Drift = r.temperatureDrift;
    decideTimer(r, d);

    d.wrapChoiceEnabled = !vx400;
    // Button 0 needs both another model than the VX400 and a record value of 1.
    d.wrapButton = !vx400 && r.flashWrapping == 1 ? 0 : 1;
    d.buildTip = QStringLiteral("Build (") + QChar(r.buildLetter) + QLatin1Char(')');
    return d;
}

} // namespace instrument
