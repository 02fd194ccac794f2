/*
 * Turns the event, its peaks and the unit settings held in common's globals into the finished
 * strings of a detail panel, touching no window. Both entry points build on commonPanel; the
 * analysis one then adds four fields that the browser's panel leaves empty. Numbers are scaled by
 * Unit_Factors while the unit words come from Settings_Cache.Units, so the two must agree before a
 * panel is asked for. Nothing is loaded here: the event must already be in memory.
 */
#include "quillon/browse/vx200/Vx200Details.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ShownNumber.h"
#include "reports/scaled/PageFormats.h"
#include "texts/Texts.h"

namespace browse::vx200 {

namespace {

using common::Event_Details;
using common::Event_Header;
using common::Event_Peaks;
using common::Unit_Factors;
using texts::LoadResString;
using vb::FormatShown;

const QString &units()
{
    return common::Settings_Cache.Units;
}

// A frequency as recorded when the instrument wrote a text (">100"), else
// its number shown by `number`.
QString frequencyText(const QString &recorded, const QString &number)
{
    return (recorded.isEmpty() ? number : recorded) + QStringLiteral(" Hz");
}

QString velocityText(double peak, double freq, const QString &recordedFreq)
{
    // With a Vel_Factor of 25.4 and Units "MM", a peak of 0.5 reads "12.70 mm/s @ " followed by
    // the frequency.
    return FormatShown(Unit_Factors.Vel_Factor * peak, QStringLiteral("0.00")) + QLatin1Char(' ') +
           units().toLower() + QStringLiteral("/s @ ") +
           frequencyText(recordedFreq, vb::CStrShown(freq));
}

QString airText()
{
    const auto &p = Event_Peaks;
    // The match is exact; any other setting takes the kPa text below.
    if (units() == QLatin1String("IN")) {
        // The peak passes through float before scaling, so digits beyond single precision are
        // dropped here; the kPa branch multiplies it as it is.
        const double psi = double(float(p.Air_Peak)) * Unit_Factors.Air_Factor;
        return p.Air_dB + QStringLiteral(" dBL (") + FormatShown(psi, QStringLiteral("#.#####")) +
               QStringLiteral(" psi) @ ") +
               frequencyText(p.Air_Freq_Text, FormatShown(p.Air_Freq, QStringLiteral("###.#0")));
    }
    return p.Air_dB + QStringLiteral(" dBL (") +
           FormatShown(p.Air_Peak * Unit_Factors.Air_Factor, QStringLiteral("#.######")) +
           QStringLiteral(" kPa) @ ") +
           frequencyText(p.Air_Freq_Text, FormatShown(p.Air_Freq, QStringLiteral("###.0#")));
}

std::optional<QString> sampleRateText(double rate)
{
    // The rate must equal one of these exactly; 511.9 gives no text.
    for (int known : {1024, 512, 256})
        if (rate == known)
            return QString::number(known) + QStringLiteral("/sec");
    return std::nullopt;
}

QString acousticTriggerText()
{
    const QString &t = Event_Header.Air_Trigger;
    // Blanks around the "N" are ignored by the test but stay in the returned text, which gets no
    // unit.
    if (t.trimmed() == QLatin1String("N"))
        return t;
    return t + QStringLiteral(" dBL");
}

// The shared part of both panels.
DetailPanel commonPanel(const QString &captionStart)
{
    const auto &h = Event_Header;
    const auto &p = Event_Peaks;
    DetailPanel d;
    d.caption = captionStart + h.Event_Number + QStringLiteral(" / ") + h.Serial_Text;
    d.LastCal = h.Cal_Date;
    d.LText = velocityText(p.Peak_R, p.Freq_R, p.Freq_Text_R);
    d.TText = velocityText(p.Peak_T, p.Freq_T, p.Freq_Text_T);
    d.VText = velocityText(p.Peak_V, p.Freq_V, p.Freq_Text_V);
    d.AText = airText();
    d.SampleRate = sampleRateText(h.Sample_Rate);
    d.SeismicTrigger =
        FormatShown(Unit_Factors.Vel_Factor * h.Seismic_Trigger, QStringLiteral("###.00")) +
        QLatin1Char(' ') + units().toLower() + QStringLiteral("/s");
    d.AcousticTrigger = acousticTriggerText();
    return d;
}

} // namespace

DetailPanel browserDetails()
{
    return commonPanel(LoadResString(1004) + QLatin1Char(' '));
}

DetailPanel analysisDetails()
{
    const auto &h = Event_Header;
    DetailPanel d = commonPanel(LoadResString(1057) + QStringLiteral(" # "));
    d.DD = vb::CStrShown(h.Record_Time) + QLatin1Char(' ') + LoadResString(1223);
    d.Comments = Event_Details.Details_Text;
    // The charge and distance as every VX200 page prints them.
    const bool metric = units() == QLatin1String("MM");
    // The metric flag and the factor travel separately, so both must describe the same unit
    // system.
    d.MCharge =
        reports::chargeText(Event_Details.Charge_Weight, Unit_Factors.Weight_Factor, metric);
    d.DBlast =
        reports::distanceText(Event_Details.Blast_Distance, Unit_Factors.Dist_Factor, metric);
    return d;
}

} // namespace browse::vx200
