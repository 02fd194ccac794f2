/*
 * Formats an event's stored values as captioned texts and rows, and prepares the input of its
 * traces. Vx300Page binds the page, the event, the unit texts and the model once, and its methods
 * read from them without changing anything. Most texts pass through labelled(), which puts ": "
 * between a numbered caption and its value. Values that cannot be computed become an empty text or
 * "N/A", so layout code needs no checks of its own.
 */
#include "reports/scaled/Vx300Texts.h"

#include "reports/scaled/PageFormats.h"
#include "reports/scaled/PageHeader.h"

#include "common/RecordSpan.h"
#include "common/Units.h"
#include "texts/TextNumbers.h"

#include <cmath>
#include <limits>

namespace reports {

namespace vx300texts {

using namespace texts; // the text numbers (texts/TextNumbers.h)

const QString Colon = QStringLiteral(": ");
const QString Pattern = QStringLiteral("0.0#");

// Text that is not a number reads as 0, which the callers treat as not given; "100 lb" therefore
// counts as no charge. The decimal sign must be a point.
double numberOf(const QString &text)
{
    return text.trimmed().toDouble();
}

} // namespace vx300texts

// The members are initialised in the order they are declared: units and model read the event, and
// the event comes from the page. The page is kept by reference and must outlive this object.
Vx300Page::Vx300Page(ScaledPage &p)
    : page(p), event(p.module().event()),
      units(vx300PreviewUnits(event.units().Vel_Factor, event.velocityUnit())), model(event)
{}

QString Vx300Page::labelled(int number, const QString &value) const
{
    return caption(number) + vx300texts::Colon + value;
}

// A Graphs text shorter than two characters yields an empty piece here, which reads as not shown.
bool Vx300Page::airShown() const
{
    return settings().Graphs.mid(1, 1) == QLatin1String("S");
}

bool Vx300Page::vectorSumShown() const
{
    return settings().Print_VS == QLatin1String("Y");
}

QStringList Vx300Page::detailLines() const
{
    const QString text = event.details().Details_Text;
    // Splitting an empty text would give a list with one empty line, and the pages would then
    // print a Company caption with nothing after it.
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

QString Vx300Page::notes() const
{
    const QStringList lines = detailLines();
    QString notes;
    for (int k = 3; k <= 5 && k < lines.size(); ++k)
        notes += lines[k];
    return notes;
}

QString Vx300Page::telephone() const
{
    return labelled(vx300texts::TextTelephone, settings().Customer_Phone);
}

QString Vx300Page::eventLine() const
{
    return eventLineText(page.module(), event.header().Event_Date);
}

// The charge is stored in pounds and converted when Vel_Factor is not 1: 100 prints as 100.0 lb,
// or as about 45.4 kg.
QString Vx300Page::weight() const
{
    const double charge = vx300texts::numberOf(event.details().Charge_Weight);
    if (charge == 0)
        return caption(vx300texts::TextCharge) + QStringLiteral(": N");
    return inches() ? labelled(vx300texts::TextCharge,
                               patternNumber(charge, vx300texts::Pattern) + QStringLiteral(" lb"))
                    : labelled(vx300texts::TextCharge,
                               patternNumber(charge * common::KgPerPound, vx300texts::Pattern) +
                                   QStringLiteral(" kg"));
}

// The distance is stored in feet and converted when Vel_Factor is not 1. The caller's text for a
// missing distance must bring its own separator, since none is added.
QString Vx300Page::distance(const QString &notGiven) const
{
    const double distance = vx300texts::numberOf(event.details().Blast_Distance);
    if (distance == 0)
        return caption(vx300texts::TextDistance) + notGiven;
    return inches()
               ? labelled(vx300texts::TextDistance,
                          patternNumber(distance, vx300texts::Pattern) + QStringLiteral(" ft"))
               : labelled(vx300texts::TextDistance,
                          patternNumber(distance * common::MetresPerFoot, vx300texts::Pattern) +
                              QStringLiteral(" m"));
}

// Divides the distance by the square root of the charge: 500 ft and 100 lb give 50, and the metric
// branch about 22.6 from the same event. A negative charge has no real root and a charge of 0
// would divide by zero, so both are handled first. The unit follows the Units setting here,
// whereas weight() and distance() follow Vel_Factor.
QString Vx300Page::scaledDistance() const
{
    const double charge = vx300texts::numberOf(event.details().Charge_Weight);
    const double distance = vx300texts::numberOf(event.details().Blast_Distance);
    QString scaled;
    if (charge < 0)
        scaled = QStringLiteral("N/A");
    else if (charge == 0)
        scaled = patternNumber(0, vx300texts::Pattern);
    else if (settings().Units == QLatin1String("IN"))
        scaled = computedNumber(distance / std::sqrt(charge), vx300texts::Pattern);
    else
        scaled = computedNumber(distance * common::MetresPerFoot /
                                    std::sqrt(charge * common::KgPerPound),
                                vx300texts::Pattern);
    return labelled(vx300texts::TextScaledDistance, scaled);
}

// A stored 0.5 with a Vel_Factor of 25.4 prints as 12.70.
QString Vx300Page::velocity(double stored) const
{
    return computedNumber(velFactor() * stored, QStringLiteral("0.00"));
}

QString Vx300Page::peakLine(int label, double peak, double hz) const
{
    return labelled(label, velocity(peak) + units.velocity + QStringLiteral(" @ ") +
                               shortestNumber(hz) + QStringLiteral(" Hz"));
}

QString Vx300Page::airPeak() const
{
    return computedNumber(units.airFactor * event.peaks().Air_Peak, QStringLiteral("##.#####"));
}

// The dBL figure is printed as the stored text, while the pressure after the slash is computed in
// the page's air unit.
QString Vx300Page::airPeakLine() const
{
    const common::EventPeaks &pk = event.peaks();
    return labelled(vx300texts::TextAir, pk.Air_dB + QStringLiteral(" dBL @ ") +
                                             shortestNumber(pk.Air_Freq) + QStringLiteral("Hz / ") +
                                             airPeak() + units.air);
}

// Uses the vector sum stored among the event's peaks; the caller picks the number of decimals
// through the pattern.
QString Vx300Page::vectorSum(const QString &pattern) const
{
    return labelled(vx300texts::TextVectorSum,
                    computedNumber(velFactor() * event.peaks().Vector_Sum, pattern)) +
           QLatin1Char(' ') + units.velocity;
}

// Half the setting is shown, the same half that the model's calibration span divides by; a
// Gain_Setting of 8 prints as 4.
QString Vx300Page::gain() const
{
    return labelled(vx300texts::TextGain, shortestNumber(event.header().Gain_Setting / 2));
}

QString Vx300Page::seismicScale() const
{
    return labelled(vx300texts::TextSeismicScale,
                    modelValue(model.seismicScale(), QStringLiteral("0.0#")) + units.velocity +
                        QLatin1Char('/') + caption(vx300texts::TextDivision));
}

QString Vx300Page::airScale() const
{
    const std::optional<double> psi = Vx300Model::airScalePsi(event.header().Air_Plot_Scale);
    // A scale outside the model's table empties the whole text, caption included, whereas
    // seismicScale() keeps its caption and unit when the value is missing.
    if (!psi)
        return {};
    return labelled(vx300texts::TextAirScale,
                    patternNumber(units.airFactor * *psi, QStringLiteral("#.#####")) + units.air +
                        QLatin1Char('/') + caption(vx300texts::TextDivision));
}

QString Vx300Page::spanHours() const
{
    const common::EventHeader &h = event.header();
    const std::optional<double> hours =
        common::recordHours(h.Event_Date, h.Event_Time, h.End_Date, h.End_Time);
    // One and a half hours print as 01.50.
    return hours ? patternNumber(*hours, QStringLiteral("00.00")) : QStringLiteral("N/A");
}

QString modelValue(const std::optional<double> &v, const QString &pattern)
{
    return v ? computedNumber(*v, pattern) : QString();
}

TextRow nextLineAt(double x, const PageFont &font, const QString &text)
{
    // The text is captured by value because the row's function runs later, when the caller's
    // string may be gone.
    return {true, x, 0, RowCentring::None, font, RowColour::Black, [text] { return text; }};
}

// Pairs the detail lines with captions and fonts by position, for at most six lines. The first row
// is fixed at (2, 7) and the rest flow below it, so a shorter text leaves no gaps. Notes has a
// caption on its first line; the two lines after it print alone.
std::vector<TextRow> portraitDetailRows(const Vx300Page &p)
{
    const PageFont large{12, true, false}, notes{9, true, false};
    const QStringList lines = p.detailLines();
    struct Line {
        int label; // 0: the line alone
        const PageFont &font;
    };
    const Line shown[] = {{vx300texts::TextCompany, large},
                          {vx300texts::TextLocation, large},
                          {vx300texts::TextOperator, large},
                          {vx300texts::TextNotes, notes},
                          {0, notes},
                          {0, notes}};
    std::vector<TextRow> rows;
    for (int k = 0; k < 6 && k < lines.size(); ++k) {
        const QString t = shown[k].label ? p.labelled(shown[k].label, lines[k]) : lines[k];
        rows.push_back(k == 0 ? textAt(2, 7, shown[k].font, t) : nextLineAt(2, shown[k].font, t));
    }
    return rows;
}

// A third detail line is the Operator, whose presence calls for the smaller size.
double landscapeDetailSize(const Vx300Page &p)
{
    return p.detailLines().size() > 2 ? 10 : 13;
}

std::vector<TextRow> landscapeDetailRows(const Vx300Page &p)
{
    const PageFont large{13, true, true}, detail{10, true, true};
    const QStringList lines = p.detailLines();
    std::vector<TextRow> rows;
    if (lines.size() > 0)
        rows.push_back(textAt(2, 7, large, p.labelled(vx300texts::TextCompany, lines[0])));
    if (lines.size() > 1)
        rows.push_back(textAt(2, 12.2, large, p.labelled(vx300texts::TextLocation, lines[1])));
    if (lines.size() > 2)
        rows.push_back(textAt(107, 12.5, detail, p.labelled(vx300texts::TextOperator, lines[2])));
    // Unlike the rows above, the Notes row is added even when there are no notes, so its caption
    // is still printed.
    rows.push_back(textAt(2, 16, {landscapeDetailSize(p), true, true},
                          p.labelled(vx300texts::TextNotes, p.notes())));
    return rows;
}

// Describes the four channels to the trace engine in the order R, T, V, A; the amplification and
// colour lists must keep that same order. Samples 0 up to n are to be plotted, and the caller
// should place its peak marks with the same n.
TraceInput Vx300Page::traceInput(int n) const
{
    const common::EventHeader &h = event.header();
    TraceInput in;
    in.channel = {event.samples(chart::EventChannel::R), event.samples(chart::EventChannel::T),
                  event.samples(chart::EventChannel::V), event.samples(chart::EventChannel::A)};
    // A plot scale of 0 scales nothing: its channels' traces and circles are not drawn.
    auto magnification = [](double scale) {
        // The test also turns a negative scale into NaN, not just a scale of 0.
        return scale > 0 ? scale : std::numeric_limits<double>::quiet_NaN();
    };
    const double seismic = magnification(h.Seismic_Plot_Scale);
    in.amplification = {seismic, seismic, seismic, magnification(h.Air_Plot_Scale)};
    const PageValues &v = page.values();
    in.colour = {v.blue, v.red, v.green, 0};
    in.useColour = true;
    in.fullScaleCount = Vx300Model::TraceCountRange;
    in.printStart = 0;
    in.printEnd = n;
    in.extraSamples = h.Extra_Samples;
    // With a usable gain and ADC count this factor is set, and the traces can then yield the
    // vector-sum sample that the portrait page marks and times.
    in.vectorSumPerCount = model.vectorSumPerCount(); // none: no vector sum
    return in;
}

} // namespace reports
