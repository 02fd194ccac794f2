/*
 * Turns the event held in common's globals into the strings and colour of the detail panel.
 * detailTextsForEvent picks a builder by event type, and both builders start from commonTexts.
 * That call has to come first: it fills an empty Velocity_Unit, which the builders then read
 * directly. Fields a builder does not set stay empty or unset. calculatorAnswer stands apart and
 * works from its argument.
 */
#include "quillon/browse/DetailTexts.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Units.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"

#include <cmath>

namespace browse {

namespace {

constexpr int QuickViewText = 1004;   // "Quick Viewing Event #"
constexpr int EventNumberText = 1042; // "Event #"
constexpr int SeismicTriggerText = 1051;
constexpr int AirTriggerText = 1052;
constexpr int VectorSumText = 1061;
constexpr int BarSamplesText = 1062;  // "Bar Samples total/shown"
constexpr int PressureMessage = 1499; // "Enter a pressure greater than 0 psi."

QString labelText(int number)
{
    return texts::LoadResString(number) + QStringLiteral(": ");
}

// An empty unit becomes the display units per second, in the event too.
QString velocityUnit()
{
    // With Units "mm" the event then holds "mm/s". The lower-casing applies to the returned text
    // and not to the stored one.
    if (common::Velocity_Unit.isEmpty())
        common::Velocity_Unit = common::Settings_Cache.Units + QStringLiteral("/s");
    return common::Velocity_Unit.toLower();
}

QString captionFor(int text)
{
    const common::EventHeader &h = common::Event_Header;
    return texts::LoadResString(text) + QLatin1Char(' ') + h.Event_Number + QStringLiteral(" / ") +
           h.Serial_Text;
}

QString channelText(double peak, double frequency, const QString &unit)
{
    // The peak is scaled to the display unit first, then shown with one to four decimals: 2 gives
    // 2.0 and 1.23456 gives 1.2346.
    return vb::FormatShown(common::Unit_Factors.Vel_Factor * peak, QStringLiteral("0.0###")) +
           QLatin1Char(' ') + unit + QStringLiteral(" @ ") + vb::CStrShown(frequency) +
           QStringLiteral(" Hz");
}

// The air box: level, pressure in the display unit and frequency.
QString airBoxText()
{
    const common::EventPeaks &p = common::Event_Peaks;
    // Convert_Air_Units rewrites value in place and fills unit, so the number goes in as CStr text
    // and takes its shown form only afterwards.
    QString value = vb::CStr(p.Air_Peak), unit;
    common::Convert_Air_Units(false, value, unit);
    return p.Air_dB + QStringLiteral(" dBL (") + vb::shownNumberText(value) + QLatin1Char(' ') +
           unit + QStringLiteral(" @ ") + vb::CStrShown(p.Air_Freq) + QStringLiteral(" Hz)");
}

// What both panels share: caption, calibration date, peaks, sample rate.
DetailTexts commonTexts(int captionText)
{
    const common::EventHeader &h = common::Event_Header;
    const common::EventPeaks &p = common::Event_Peaks;
    DetailTexts d;
    d.caption = captionFor(captionText);
    d.LastCal = h.Cal_Date;
    const QString unit = velocityUnit();
    d.LText = channelText(p.Peak_R, p.Freq_R, unit);
    d.TText = channelText(p.Peak_T, p.Freq_T, unit);
    d.VText = channelText(p.Peak_V, p.Freq_V, unit);
    d.SampleRate = vb::CStrShown(h.Sample_Rate) + QStringLiteral("/sec");
    return d;
}

QString airTriggerText()
{
    const QString &trigger = common::Event_Header.Air_Trigger;
    // "N" is not a level, so it skips the conversion and gets no unit. The test ignores blanks
    // around it, but the text is returned with them.
    if (trigger.trimmed() == QLatin1String("N"))
        return trigger;
    // A working copy, because the conversion overwrites its argument and the event must keep its
    // own trigger text.
    QString value = trigger, unit;
    common::Convert_Air_Units(true, value, unit);
    return vb::shownNumberText(value) + unit;
}

} // namespace

DetailTexts waveformDetailTexts()
{
    const common::EventHeader &h = common::Event_Header;
    DetailTexts d = commonTexts(QuickViewText);
    const QString unit = common::Velocity_Unit.toLower();
    // the air texts are converted even when hidden
    const QString air = airBoxText();
    // Here "S" in the first flag empties the box, while in barDetailTexts "S" in the second flag
    // fills it.
    d.AText = common::graphsFlag(1) == QLatin1String("S") ? QString() : air;
    // A "0D" event leaves both the trigger box and its caption empty.
    if (h.Event_Type != QLatin1String("0D")) {
        d.SeismicTrigger = vb::CStrShown(common::Unit_Factors.Vel_Factor * h.Seismic_Trigger) +
                           QLatin1Char(' ') + unit;
        d.Label6 = labelText(SeismicTriggerText);
    }
    // Set for both waveform types, since an unset colour would leave the red of an earlier bar
    // event in place.
    d.seismicTriggerColour = BlackColour;
    d.AcousticTrigger = airTriggerText();
    d.Label8 = labelText(AirTriggerText);
    return d;
}

DetailTexts barDetailTexts()
{
    const common::EventHeader &h = common::Event_Header;
    DetailTexts d = commonTexts(EventNumberText);
    const QString unit = common::Velocity_Unit.toLower();
    if (common::graphsFlag(2) == QLatin1String("S"))
        d.AText = airBoxText();
    if (common::Settings_Cache.Print_VS == QLatin1String("Y")) {
        // The same condition turns the bars red in Draw_Bar_Graph; keep the two in step.
        const bool red =
            h.Event_Type == QLatin1String("0B") && common::graphsFlag(3) == QLatin1String("S");
        d.seismicTriggerColour = red ? RedColour : BlackColour;
        d.SeismicTrigger =
            vb::FormatShown(common::Event_Peaks.Vector_Sum * common::Unit_Factors.Vel_Factor,
                            QStringLiteral("####.#0")) +
            QLatin1Char(' ') + unit;
        d.Label6 = labelText(VectorSumText);
    }
    // This captions the bar count that Draw_Bar_Graph returns, which is why AcousticTrigger stays
    // unset here.
    d.Label8 = labelText(BarSamplesText);
    return d;
}

DetailTexts detailTextsForEvent()
{
    const QString &type = common::Event_Header.Event_Type;
    if (type == QLatin1String("0A") || type == QLatin1String("0D"))
        return waveformDetailTexts();
    if (type == QLatin1String("0B"))
        return barDetailTexts();
    return {};
}

CalculatorAnswer calculatorAnswer(const QString &entry)
{
    if (entry.trimmed().isEmpty())
        return {};
    // The IsNumeric test comes first because Val reads just the leading number: "12abc" would pass
    // as 12, but becomes 0 and so Invalid.
    const double psi = vb::IsNumeric(entry) ? vb::Val(entry) : 0;
    const double level = psi > 0 ? common::psiToDb(psi) : 0;
    // Written as !(psi > 0) so that a NaN is refused too; the finite test keeps an overflowed
    // level out of the answer.
    if (!(psi > 0) || !std::isfinite(level))
        return {CalculatorAnswer::Kind::Invalid, texts::LoadResString(PressureMessage)};
    // The entry is repeated as typed, while the level is rounded to whole dB.
    return {CalculatorAnswer::Kind::Result, entry + QStringLiteral(" psi = ") +
                                                vb::FormatShown(level, QStringLiteral("###")) +
                                                QStringLiteral(" dB")};
}

} // namespace browse
