#include "quillon/instrument/MainDisplay.h"

#include "common/Helpers.h"
#include "common/Texts.h"
#include "common/Units.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace instrument {

namespace {

constexpr std::uint32_t AccelerometerCode = 51200;
constexpr int DefaultVx300Bits = 16;

const QString OffEntry = QStringLiteral("OFF");  // the lists' entry for none

// The text of a list field for a code, with the row for any other value.
QString codeText(std::uint32_t code, std::initializer_list<std::pair<std::uint32_t, const char*>> rows,
                 const char* otherwise)
{
    for (const auto& [c, text] : rows)
        if (c == code) return QString::fromLatin1(text);
    return QString::fromLatin1(otherwise);
}

QString singleText(double v)
{
    return QString::number(float(v), 'g', 7);
}

// The factors and the unit text of the sensitivity.
std::pair<common::UnitFactors, QString> unitsFor(const MainRecord& r, const MainDisplayContext& c)
{
    std::pair<common::UnitFactors, QString> u{c.factors, QString()};
    if (c.units == QLatin1String("IN")) {
        u = {common::UnitFactors{}, QStringLiteral(" in")};
    } else if (c.units == QLatin1String("MM")) {
        u = {common::unitFactorsFor(QStringLiteral("IN"), QStringLiteral("MM"), c.factors), QStringLiteral(" mm")};
    }
    if (r.sensorCode == AccelerometerCode) u = {common::UnitFactors{}, QStringLiteral(" mg")};
    return u;
}

// A VX300 record written back holds 0 bits: the resolution read last stays,
// 16 bits before any read.
void decideResolution(const MainRecord& r, const MainDisplayContext& c, MainDisplay& d)
{
    const bool vx300 = r.model == Model::Vx300;
    d.bits = r.bits;
    if (vx300 && d.bits == 0) d.bits = c.lastVx300Bits > 0 ? c.lastVx300Bits : DefaultVx300Bits;
    d.lastVx300Bits = vx300 && r.bits != 0 && !c.showingProfile ? r.bits : c.lastVx300Bits;
}

void decideMode(const MainRecord& r, MainDisplay& d)
{
    switch (r.mode) {
    case 0x0A: d.modeText = QStringLiteral("Waveform"); d.greying = ModeGreying::Waveform; break;
    case 0x0B: d.modeText = QStringLiteral("BarGraph"); d.greying = ModeGreying::BarGraph; break;
    case 0x0C: d.modeText = QStringLiteral("Combo"); break;
    default: d.modeText = QStringLiteral("WaveForm"); break;
    }
    d.sampling = r.status != 0x00 && r.status != 0x10;
}

void decideClock(const MainRecord& r, const QDateTime& now, MainDisplay& d)
{
    d.clock = r.clock;
    if (d.clock.allZero()) {
        d.clock.year = now.date().year() % 100;
        d.clock.month = now.date().month();
        d.clock.day = now.date().day();
        d.clock.hour = now.time().hour();
        d.clock.minute = now.time().minute();
        d.clock.second = 0;
    }
    const auto two = [](int v) { return vb::Format(v, QStringLiteral("00")); };
    const ClockGroup& k = d.clock;
    d.eventDate = two(k.day) + QLatin1Char('-') + common::Month_Name(k.month) + QLatin1Char('-') + two(k.year);
    d.eventTime = two(k.hour) + QLatin1Char(':') + two(k.minute) + QLatin1Char(':') + two(k.second);
}

std::optional<AirSensorDisplay> airSensorFor(const MainRecord& r)
{
    const QString sensor = r.model == Model::Vx400 ? QStringLiteral("Microphone") : QStringLiteral("Normal");
    switch (r.airSensorType) {
    case 0: return AirSensorDisplay{QStringLiteral("Normal - legacy firmware dBL"), false};
    case 1: return AirSensorDisplay{sensor + QStringLiteral(" - dBL"), false};
    case 2: return AirSensorDisplay{sensor + QStringLiteral(" - mb"), true};
    default: return std::nullopt;
    }
}

void decideFirmware(const MainRecord& r, MainDisplay& d)
{
    d.firmware = vb::Val(QStringLiteral("%1.%2").arg(r.firmwareMajor).arg(r.firmwareMinor));
    if (r.firmwareMajor != 0)
        d.firmwareTitle = QStringLiteral("Firmware Version: %1.%2").arg(r.firmwareMajor).arg(r.firmwareMinor);
    d.airUnitChoice = d.firmware > 1.54;
    d.preTriggerOffered = d.firmware >= 1.64;
}

// A blast value, "N" when it shows as 0.
QString blastText(double v)
{
    const QString shown = vb::Format(v, QStringLiteral("####0"));
    return vb::Val(shown) == 0 ? QStringLiteral("N") : shown;
}

void decideIntervals(const MainRecord& r, MainDisplay& d)
{
    const double summary = double(float(r.summaryInterval) / 60.0f);
    d.summaryInterval = singleText(summary);
    const double evenTest = vb::Round(summary);
    const bool hours = summary == 1 || (std::fmod(evenTest, 2) == 0 && summary < 30);
    d.summaryLabel = common::LoadResString(1131) + (hours ? QStringLiteral(" (hr):") : QStringLiteral(" (min):"));
}

void decideListTexts(const MainRecord& r, const MainDisplayContext& c, MainDisplay& d)
{
    d.barScale = vb::shownNumberText(codeText(r.barScale, {{1, "100"}, {2, "50"}, {4, "25"}, {8, "12.5"}}, "100"));
    d.preTrigger = vb::shownNumberText(codeText(r.preTrigger & 0x0F, {{1, "1.0s"}, {2, ".50s"}, {4, ".25s"}}, ".25s"));
    d.autoMonitor = r.autoMonitor == 0 ? (c.serialLink ? OffEntry : QStringLiteral("2")) : QString::number(r.autoMonitor);
    d.autoCalibration = r.autoCalibration == 0 ? OffEntry : QString::number(r.autoCalibration);
    d.printLanguage = codeText(r.printLanguage, {{1, "English"}, {2, "French"}, {3, "Spanish"}, {4, "Italian"},
                                                  {5, "German"}}, "English");
    d.plotStandard = codeText(r.plotStandard, {{1, "USBM RI 8507"}, {2, "French"}, {3, "DIN 4150 - Table 3"},
                                                {4, "British 7385"}}, "USBM RI 8507");
    d.timerFrequency = codeText(r.timerFrequency, {{1, "One Time"}, {2, "Daily"}, {3, "Weekdays"}, {4, "Weekly"},
                                                    {5, "Monthly"}}, "One Time");
}

} // namespace

QString yearText(int year)
{
    return QStringLiteral("2") + vb::Format(year, QStringLiteral("000"));
}

MainDisplay mainDisplay(const MainRecord& r, const MainDisplayContext& c)
{
    MainDisplay d;
    const bool vx300 = r.model == Model::Vx300, vx400 = r.model == Model::Vx400;
    QString unit;
    std::tie(d.factors, unit) = unitsFor(r, c);
    d.sampleKind = int(r.sensorCode);
    d.sensitivity = vb::FormatShown(d.factors.Vel_Factor * r.sensorCode / 100 / 2, QStringLiteral("###.00##")) + unit;
    d.highSensitivity = r.sensitivity == 1;
    d.gainSetting = d.highSensitivity ? 4 : 2;

    d.vx400Controls = vx400;
    d.nonVx300Controls = !vx300;
    d.enableAirWeighting = vx400;
    decideResolution(r, c, d);
    d.airWeighting = vx400 && r.airWeighting == 1 ? 1 : 0;

    decideMode(r, d);
    decideClock(r, c.now, d);
    d.airSensor = airSensorFor(r);
    decideFirmware(r, d);

    d.distance = blastText(r.distance * 0.01 * d.factors.Dist_Factor);
    d.weight = blastText(r.weight * 0.01 * d.factors.Weight_Factor);
    decideIntervals(r, d);
    decideListTexts(r, c, d);

    d.wrapChoiceEnabled = !vx400;
    d.wrapButton = !vx400 && r.flashWrapping == 1 ? 0 : 1;
    d.buildTip = QStringLiteral("Build (") + QChar(r.buildLetter) + QLatin1Char(')');
    return d;
}

} // namespace instrument
