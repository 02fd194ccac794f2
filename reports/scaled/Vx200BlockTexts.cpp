/*
 * Turns one event's stored values into finished, captioned strings for the information, peak and
 * scale blocks, without drawing anything. Each builder reads the event, the settings and the
 * captions through the module, converts file values with the event's unit factors and only then
 * formats them. A string left empty tells the row table to drop that row, so "nothing to show" and
 * "N/A" are different results here.
 */
#include "reports/scaled/Vx200BlockTexts.h"

#include "reports/PageStyle.h"
#include "reports/scaled/PageFormats.h"
#include "reports/scaled/PageHeader.h"
#include "reports/scaled/Vx200Model.h"

#include "platform/vb/Convert.h"
#include "texts/TextNumbers.h"

#include <cmath>

namespace reports {

namespace {

using namespace texts; // the text numbers (texts/TextNumbers.h)

const QString Colon = QStringLiteral(": ");
const QString AirTriggerOff = QStringLiteral("N");

QString labelled(const ReportModule &module, int text, const QString &value)
{
    return module.inputs().caption(text) + Colon + value;
}

const common::SettingsCache &settingsOf(const ReportModule &module)
{
    return *module.inputs().settings;
}

// A seismic peak line: label ": " peak "0.00" " " units "/s" " @ " frequency " Hz".
QString peakLine(const ReportModule &module, int label, double peak, double hz,
                 const QString &recordedHz)
{
    const PageEvent &event = module.event();
    // The peak is converted before it is formatted: a stored 0.5 with a factor of 1 and Units "IN"
    // gives "0.50 in/s @ ", then the frequency and " Hz". The unit comes straight from Units in
    // lower case, not from the page values.
    return labelled(module, label,
                    computedNumber(event.units().Vel_Factor * peak, QStringLiteral("0.00")) +
                        QLatin1Char(' ') + settingsOf(module).Units.toLower() +
                        QStringLiteral("/s @ ") + heldFrequency(hz, recordedHz) +
                        QStringLiteral(" Hz"));
}

} // namespace

QStringList detailsPieces(const QString &detailsText)
{
    // Splitting an empty string with KeepEmptyParts would give one empty piece, which would print
    // a bare label. "A", CR, "B", CR gives three pieces, the last one empty.
    if (detailsText.isEmpty())
        return {};
    return detailsText.split(QChar(13), Qt::KeepEmptyParts);
}

Vx200InfoTexts vx200InfoTexts(const ReportModule &module)
{
    const PageEvent &event = module.event();
    const common::EventHeader &h = event.header();
    Vx200InfoTexts t;
    t.telephone = labelled(module, TextTelephone, settingsOf(module).Customer_Phone);
    const QStringList pieces = detailsPieces(event.details().Details_Text);
    struct Piece {
        int label;
        bool trimmed;
    };
    // The pieces are known only by their position in Details_Text, so this table must keep the
    // stored order; it also says which pieces lose their outer blanks.
    const Piece shown[5] = {{TextCustomer, false},
                            {TextLocation, false},
                            {TextOperator, true},
                            {TextCompany, true},
                            {TextNotes, true}};
    // With two pieces stored, entries 2 to 4 stay empty and their rows vanish. A piece that is
    // present but empty still prints its label with ": ", and pieces after the fifth are ignored.
    for (int k = 0; k < 5 && k < pieces.size(); ++k)
        t.details[k] =
            labelled(module, shown[k].label, shown[k].trimmed ? pieces[k].trimmed() : pieces[k]);
    const PageInputs &in = module.inputs();
    t.eventLine = eventLineText(module, h.Event_Date);
    t.graph = labelled(module, TextGraph, h.Serial_Text);
    t.lastCalibration = labelled(module, TextLastCalibration, h.Cal_Date);
    // This colon has no blank after it, unlike the one in Colon, so labelled() cannot build this
    // line.
    t.sampleRate = in.caption(TextSampleRate) + QLatin1Char(':') + shortestNumber(h.Sample_Rate) +
                   QStringLiteral("/sec");
    t.recordDuration = labelled(module, TextRecordDuration,
                                shortestNumber(h.Record_Time, true) + QStringLiteral(" sec"));
    return t;
}

Vx200PeakTexts vx200PeakTexts(const ReportModule &module, PageVariant variant)
{
    const PageEvent &event = module.event();
    const common::EventPeaks &p = event.peaks();
    Vx200PeakTexts t;
    t.longitudinal = peakLine(module, TextLongitudinal, p.Peak_R, p.Freq_R, p.Freq_Text_R);
    t.transverse = peakLine(module, TextTransverse, p.Peak_T, p.Freq_T, p.Freq_Text_T);
    t.vertical = peakLine(module, TextVertical, p.Peak_V, p.Freq_V, p.Freq_Text_V);
    // The printed page reads the air peak as a single-precision number.
    const double airPeak = variant == PageVariant::Main ? vb::CSng(p.Air_Peak) : p.Air_Peak;
    // Only the exact text "IN" selects psi; any other setting, lower case included, is labelled
    // kPa.
    const bool psi = settingsOf(module).Units == QLatin1String("IN");
    t.air = labelled(
        module, TextAir,
        p.Air_dB + QStringLiteral(" dB / ") +
            computedNumber(airPeak * event.units().Air_Factor, QStringLiteral("##.#####")) +
            (psi ? QStringLiteral(" psi @ ") : QStringLiteral(" kPa @ ")) +
            heldFrequency(p.Air_Freq, p.Air_Freq_Text, QStringLiteral("###.0")) +
            QStringLiteral(" Hz"));
    return t;
}

Vx200ScaleTexts vx200ScaleTexts(const ReportModule &module, const PageValues &values,
                                const ScaledPageOptions &options)
{
    const PageEvent &event = module.event();
    const common::EventHeader &h = event.header();
    const common::EventDetails &d = event.details();
    const common::UnitFactors &f = event.units();
    const PageInputs &in = module.inputs();
    const QString &units = settingsOf(module).Units;
    const bool metric = units == QLatin1String("MM");
    const bool spectrumWindow = options.variant == PageVariant::SpectrumWindow;
    Vx200ScaleTexts t;

    // The preview look is tested first, so it decides the style even when the variant is the
    // spectrum window.
    const AirScaleStyle airStyle = options.previewLook ? AirScaleStyle::Preview
                                   : spectrumWindow    ? AirScaleStyle::Blank
                                                       : AirScaleStyle::Colon;
    const std::optional<QString> air =
        airScaleText(airStyle, h.Air_Plot_Scale, units == QLatin1String("IN"));
    // Without a scale text the caption is left out too, so the whole string stays empty and its
    // row is not drawn.
    if (air)
        t.airScale = in.caption(TextAirScale) + *air + in.caption(TextDivision);

    t.charge = labelled(module, TextCharge, chargeText(d.Charge_Weight, f.Weight_Factor, metric));
    t.distance =
        labelled(module, TextDistance, distanceText(d.Blast_Distance, f.Dist_Factor, metric));
    const std::optional<QString> scaled =
        scaledDistanceText(d.Blast_Distance, f.Dist_Factor, d.Charge_Weight, f.Weight_Factor);
    // Without a charge: the printed page " N/A", the preview ": N/A".
    t.scaledDistance =
        scaled ? labelled(module, TextScaledDistance, *scaled)
               : in.caption(TextScaledDistance) +
                     (options.previewLook ? QStringLiteral(": N/A") : QStringLiteral(" N/A"));

    const Vx200Model model(event);
    // velocityUnit brings its own leading blank, so none is added here: a scale of 0.25 in inches
    // reads "0.25 in/s/" and then the division caption.
    t.seismicScale =
        labelled(module, TextSeismicScale,
                 computedNumber(model.seismicScale(), QStringLiteral("0.0#")) +
                     values.velocityUnit + QLatin1Char('/') + in.caption(TextDivision));
    // A stored "N" is printed bare, since a dBL unit after it would make no sense; "120" becomes
    // "120 dBL".
    t.airTrigger = labelled(
        module, TextAirTrigger,
        h.Air_Trigger == AirTriggerOff ? h.Air_Trigger : h.Air_Trigger + QStringLiteral(" dBL"));
    t.seismicTrigger =
        labelled(module, TextSeismicTrigger,
                 seismicTriggerText(f.Vel_Factor * h.Seismic_Trigger) + values.velocityUnit);
    return t;
}

QString vx200WaveformTitle(const ReportModule &module, PageVariant variant)
{
    const PageInputs &in = module.inputs();
    // Only the blank or slash between the first two captions depends on the variant; the captions
    // and their order are the same.
    const QString join = variant == PageVariant::Main ? QStringLiteral(" / ") : QStringLiteral(" ");
    return in.caption(TextSeismic) + join + in.caption(TextAir) + QLatin1Char(' ') +
           in.caption(TextWaveformAnalysis);
}

} // namespace reports
