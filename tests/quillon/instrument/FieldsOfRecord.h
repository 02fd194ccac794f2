/*
 * Turns the numeric codes of a decoded main and modem record into the texts, flags and lists of a
 * ConfigFields. ReadContext supplies what fieldsOf does not take from the records: the instrument
 * code, the gain, the unit factors, a fallback resolution and the reply text. fieldsOf fills the
 * result in one pass whose order matters, since the level conversions read the resolution, gain,
 * air unit and firmware version settled before them, and the trigger combos copy levels already
 * converted. Codes outside a table become a default or empty text instead of an error.
 */
#pragma once
// Test helper: the configuration window's field values for a decoded main
// and modem record, as the window shows them after a read, so that builds
// can be started from what an instrument (the simulator) reports and a
// record can go round: build, decode, build again.
//
// A VX300 record carries no resolution at byte 46 (the build writes 00
// there); the window keeps the resolution it read from the instrument, so
// `bits` is taken from the record only when it holds one.

#include "quillon/instrument/ConfigBuild.h"
#include "quillon/instrument/ConfigLevels.h"
#include "quillon/instrument/InstrumentFields.h"

#include "platform/vb/Convert.h"

#include <QString>

#include <cmath>

namespace testsupport {

// Fifteen significant digits are as many as a double is sure to carry, so rounding noise such as
// 0.30000000000000004 comes out as "0.3". The 'g' format also drops trailing zeros.
inline QString numberText(double v)
{
    return QString::number(v, 'g', 15);
}

inline QString monthText(int m)
{
    static const char *const names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // The range test guards the table index: month 0 or 13 gives an empty text, month 1 reads
    // names[0].
    return m >= 1 && m <= 12 ? QString::fromLatin1(names[m - 1]) : QString();
}

struct ReadContext {
    QString instrumentCode = QStringLiteral("VX3");
    // Divides the sensor code in fieldsOf, so it must not be zero; doubling it halves the seismic
    // levels.
    double gain = 4; // Gain_Setting
    double velFactor = 1, weightFactor = 1, distFactor = 1;
    int bits = 16;     // the resolution the window shows when the record holds none
    QString replyCopy; // the main reply's hex text
};

inline instrument::ConfigFields fieldsOf(const instrument::MainRecord &m,
                                         const instrument::ModemRecord &modem, const ReadContext &c)
{
    using namespace instrument;
    namespace fld = instrument::cfg::field;
    // An exact match: any text other than "VX4" takes the VX300 scaling and alarm codes.
    const bool vx400 = c.instrumentCode == QLatin1String("VX4");
    ConfigFields f;
    f.instrumentCode = c.instrumentCode;
    f.replyCopy = c.replyCopy;
    f.firmwareMajor = QString::number(m.firmwareMajor);
    f.firmwareMinor = QString::number(m.firmwareMinor);
    const float fw = firmwareVersion(f.firmwareMajor, f.firmwareMinor);
    f.mode = m.mode == 0x0B   ? QStringLiteral("BarGraph")
             : m.mode == 0x0C ? QStringLiteral("Combo")
                              : QStringLiteral("Waveform");
    f.status = QStringLiteral("Idle");
    f.channels = QString::number(m.channels);
    const int bits = m.bits != 0 ? m.bits : c.bits;
    f.bitsShown = f.bits = QString::number(bits);
    f.changeDT = QStringLiteral("NONE");
    f.sampleKind = m.sensorCode;
    f.gainSetting = c.gain;
    f.velFactor = c.velFactor;
    f.weightFactor = c.weightFactor;
    f.distFactor = c.distFactor;
    // The record holds hundredths, so 1250 with a factor of 1 shows "12.5".
    f.distance = numberText(m.distance / 100.0 * c.distFactor);
    f.weight = numberText(m.weight / 100.0 * c.weightFactor);
    f.combo[fld::SampleRate] = QString::number(m.sampleRate);
    f.combo[fld::RecordTime] = QString::number(m.recordTime);
    f.combo[fld::BarInterval] = QString::number(m.barInterval);
    // Whole hours are shown as hours, anything else as minutes: 7200 gives "2", 900 gives "15".
    // The division is integral, so seconds beyond a full minute are dropped.
    const bool hours = m.summaryInterval % 3600 == 0;
    f.combo[fld::SummaryInterval] =
        QString::number(hours ? m.summaryInterval / 3600 : m.summaryInterval / 60);
    const std::uint32_t scale = m.barScale;
    f.combo[fld::BarScale] = scale == 2   ? QStringLiteral("50")
                             : scale == 4 ? QStringLiteral("25")
                             : scale == 8 ? QStringLiteral("12.5")
                                          : QStringLiteral("100");
    f.barChannels = m.barChannels;
    f.airUnit = vx400 ? (m.airSensorType == 2 ? AirUnit::Millibar : AirUnit::Decibel)
                : m.airSensorType == 2 ? AirUnit::Millibar
                                       : AirUnit::Decibel;
    f.aWeighting = m.airWeighting == 1;
    f.sensitivityHigh = m.sensitivity == 1;
    f.temperatureDrift = m.temperatureDrift == 1;
    f.externalTrigger = m.externalTrigger == 1;
    f.rs232Power = m.rs232Power == 1;
    f.printer = m.printer == 1;
    // Byte 350 belongs to Option5(0) and byte 352 to Option4(0), whatever the
    // decoder calls them.
    f.vectorSum = m.frequencyPlot == 1;
    f.imperial = m.printedUnits == 1;
    f.frequencyPlot = m.vectorSum == 1;
    f.flashWrapping = m.flashWrapping == 1;
    f.company = m.company;
    f.operatorName = m.operatorName;
    f.location = m.location;
    f.notes = m.notes;

    // Levels: seismic counts on the record's full scale, air in dB (or mb).
    const double fullScale = vx400 ? 32768 : std::pow(2.0, bits) / 2;
    // Sensor code 2000 at gain 4 gives a range of 5, so 16384 counts on a full scale of 32768
    // become 2.5 before velFactor.
    const double range = f.sampleKind / f.gainSetting / 100;
    auto seismic = [&](std::uint32_t v) {
        return isOffCode(v) ? QStringLiteral("N") : numberText(v / fullScale * range * c.velFactor);
    };
    auto air = [&](std::uint32_t v) {
        if (isOffCode(v))
            return QStringLiteral("N");
        // Tested before instrument and unit, so older firmware shows the stored number as it is.
        // The f suffix matters: the float nearest 1.55 lies just below the double 1.55, and a
        // double literal would count version 1.55 itself as older.
        if (fw < 1.55f)
            return QString::number(v);
        // VX300 millibar levels are stored in ten-thousandths, 125 giving "0.0125". A VX400 stores
        // counts in either unit, so its decibels are derived from the millibar value.
        if (!vx400)
            return f.airUnit == AirUnit::Millibar ? numberText(v / 10000.0) : QString::number(v);
        const double mb = v * FullScaleMb / 32768;
        return f.airUnit == AirUnit::Millibar ? numberText(mb)
                                              : numberText(vb::Round(dbFromMb(mb)));
    };
    // The empty first entry puts the trigger at index 1 and the alarms at 2 and 3; the combo
    // copies below rely on this.
    f.seismic = {QString(), seismic(m.seismicTrigger), seismic(m.alarm1Seismic),
                 seismic(m.alarm2Seismic)};
    f.air = {QString(), air(m.airTrigger), air(m.alarm1Air), air(m.alarm2Air)};
    f.combo[0] = f.seismic[1];
    f.combo[1] = f.air[1];

    // The alarm codes start one lower on a VX400: code 2 means "Air" there but "Seismic" on a
    // VX300.
    const int base = vx400 ? 1 : 2;
    auto alarmMode = [base](int code) {
        return code == base       ? QStringLiteral("Seismic")
               : code == base + 1 ? QStringLiteral("Air")
               : code == base + 2 ? QStringLiteral("Both")
                                  : QStringLiteral("OFF");
    };
    f.combo[fld::FirstAlarmMode] = alarmMode(m.alarm1Type);
    f.combo[fld::SecondAlarmMode] = alarmMode(m.alarm2Type);
    f.combo[fld::FirstAlarmTime] = numberText(m.alarm1Duration / 100.0);
    f.combo[fld::SecondAlarmTime] = numberText(m.alarm2Duration / 100.0);
    f.combo[fld::AutoMonitor] =
        m.autoMonitor == 0 ? QStringLiteral("OFF") : QString::number(m.autoMonitor);
    f.combo[fld::AutoCalibration] =
        m.autoCalibration == 0 ? QStringLiteral("OFF") : QString::number(m.autoCalibration);
    // Entry 0 repeats the default, so code 0 and codes above 5 both show English.
    static const char *const languages[] = {"English", "English", "French",
                                            "Spanish", "Italian", "German"};
    f.combo[fld::PrintedLanguage] =
        QString::fromLatin1(languages[m.printLanguage <= 5 ? m.printLanguage : 0]);
    static const char *const standards[] = {"USBM RI 8507", "USBM RI 8507", "French",
                                            "DIN 4150 - Table 3", "British 7385"};
    f.combo[fld::PlotStandard] =
        QString::fromLatin1(standards[m.plotStandard <= 4 ? m.plotStandard : 0]);
    // The code is the number of pre-trigger periods in a second, so 4 gives a quarter second;
    // other codes leave the text empty.
    f.combo[fld::PreTrigger] = m.preTrigger == 4   ? QStringLiteral(".25s")
                               : m.preTrigger == 2 ? QStringLiteral(".50s")
                               : m.preTrigger == 1 ? QStringLiteral("1.0s")
                                                   : QString();
    static const char *const frequencies[] = {"",         "One Time", "Daily",
                                              "Weekdays", "Weekly",   "Monthly"};
    f.combo[fld::TimerFrequency] =
        QString::fromLatin1(frequencies[m.timerFrequency <= 5 ? m.timerFrequency : 0]);
    f.timerEnabled = m.timerMode == 1;
    f.timerDisabled = !f.timerEnabled;
    f.timerActive = QString::number(m.timerActive);
    // An unset group leaves its five combos untouched instead of writing a zero date. Years count
    // from 2000, so 24 becomes "2024".
    auto group = [&f](const ClockGroup &g, int month, int day, int year, int hour, int minute) {
        if (g.unset())
            return;
        f.combo[month] = monthText(g.month);
        f.combo[day] = QString::number(g.day);
        f.combo[year] = QString::number(2000 + g.year);
        f.combo[hour] = QString::number(g.hour);
        f.combo[minute] = QString::number(g.minute);
    };
    group(m.timerStart, fld::StartMonth, fld::StartDay, fld::StartYear, fld::StartHour,
          fld::StartMinute);
    group(m.timerStop, fld::StopMonth, fld::StopDay, fld::StopYear, fld::StopHour, fld::StopMinute);
    group(m.clock, fld::ClockMonth, fld::ClockDay, fld::ClockYear, fld::ClockHour,
          fld::ClockMinute);

    f.modemOn = modem.onOff == 1;
    // Pads with leading zeros to four digits: 42 becomes "0042".
    f.modemUnlock = QStringLiteral("%1").arg(modem.unlockCode, 4, 10, QLatin1Char('0'));
    f.modemStrings = {modem.init, modem.dial, modem.reset};
    f.combo[fld::Attempts] = QString::number(modem.attempts);
    f.combo[fld::AttemptMinutes] = QString::number(modem.minutes);
    return f;
}

} // namespace testsupport
