// The portrait summary block and the summary values every summary shares.
#include "reports/PageStart.h"
#include "reports/PageStyle.h"
#include "reports/SummaryValues.h"

#include "common/EventRecord.h"
#include "common/Peaks.h"
#include "common/RecordSpan.h"
#include "common/Units.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "reports/PrintColors.h"

#include <cmath>
#include <numbers>

namespace reports {

// Shared values -------------------------------------------------------------

namespace {

// Works out the values and texts of an event summary and prints them as the four-column band
// between the portrait header's two rules. The free functions turn the event, settings and filter
// into finished texts or optional numbers, where an empty optional means the value cannot be
// given. PortraitSummary places them: draw() first loads colours and units, then prints facts and
// headings, resets the font and changes the velocity unit before the charge, channel and trigger
// lines. Font and text colour live on the document and carry over from step to step, so a step
// that changes them must put them back or be followed by a reset.
QString general(double value)
{
    return vb::FormatShown(value);
}

// The summary band's frame edges and column borders, fractions of W, and the
// room a heading keeps from them.
constexpr double FrameLeft = 0.01, FrameRight = 0.99;
// headings() lists the column centres as numbers of their own, each the midpoint of its column,
// such as (0.01 + 0.33) / 2 = 0.17. A border that moves needs its centre moved too.
constexpr double ColumnBorders[] = {0.33, 0.5, 0.8};
constexpr double AmplitudeX = 0.05; // the amplitude column's lines
constexpr double ChargeX = 0.81;
constexpr double HeadingGap = 0.005;
constexpr double FactsY = 0.077; // the record facts' top

} // namespace

SummaryUnits summaryUnits(const ReportModule &module)
{
    const PageEvent &event = module.event();
    // Air pressure is held in psi, so psi needs a factor of 1. Unit text and factor must change
    // together in the branches below.
    SummaryUnits u{event.velocityUnitText(), QStringLiteral(" psi"), 1};
    if (!event.inchUnits()) {
        u.air = QStringLiteral(" kPa");
        u.airFactor = common::KpaPerPsi;
    }
    // Tested last, so millibars override both psi and kPa.
    if (module.inputs().userSwitch(QStringLiteral("psimb"))) {
        u.air = QStringLiteral("mb");
        u.airFactor = common::MbarPerPsi;
    }
    return u;
}

std::optional<double> recordDuration(const PageEvent &event)
{
    const auto &h = event.header();
    return common::recordDuration(h.Record_Time, h.Extra_Samples, h.Sample_Rate);
}

QString chargeWeightText(const PageEvent &event)
{
    const double w = vb::Val(event.details().Charge_Weight);
    // A weight of zero, or a text that reads as zero, prints as N.
    if (w == 0)
        return QStringLiteral(": N");
    // The weight is recorded in pounds and converted only for metric events: 100 lb prints as 45
    // kg.
    return QStringLiteral(": ") +
           (event.inchUnits() ? vb::FormatShown(w, QStringLiteral("#####")) + QStringLiteral(" lb")
                              : vb::FormatShown(w * common::KgPerPound, QStringLiteral("#####")) +
                                    QStringLiteral(" kg"));
}

QString plainFrequency(double value, const QString &recorded)
{
    // The recorded text wins; the number is shown only when there is none.
    return recorded.isEmpty() ? vb::CStrShown(value) : recorded;
}

PressureText pressureByVelocityFactor(const PageEvent &event, const QString &pattern)
{
    // Follows the event's velocity units alone; the psimb switch that summaryUnits obeys has no
    // effect here.
    const bool psi = event.inchUnits();
    const double value = event.peaks().Air_Peak * (psi ? 1.0 : common::KpaPerPsi);
    return {vb::FormatShown(value, pattern), psi ? QStringLiteral(" psi") : QStringLiteral(" kPa")};
}

QString distanceText(const PageEvent &event)
{
    const double d = vb::Val(event.details().Blast_Distance);
    if (d == 0)
        return QStringLiteral(": N");
    // The distance is recorded in feet, so 100 ft prints as 30 m for a metric event.
    return QStringLiteral(": ") +
           (event.inchUnits()
                ? vb::FormatShown(d, QStringLiteral("#####")) + QStringLiteral(" ft")
                : vb::FormatShown(d * common::MetresPerFoot, QStringLiteral("#####")) +
                      QStringLiteral(" m"));
}

double scaledDistance(const QString &units, const PageEvent &event)
{
    const double w = vb::Val(event.details().Charge_Weight);
    const double d = vb::Val(event.details().Blast_Distance);
    if (!(w > 0))
        return 0; // no charge, or a negative one: no root
    // Distance over the square root of the charge. For 300 ft and 100 lb this gives 300 / 10 = 30;
    // the metric form gives 91.44 / 6.73, about 13.6. The two results are on different scales, so
    // the units argument has to match the page.
    if (units == QLatin1String("IN"))
        return d / std::sqrt(w);
    return (d * common::MetresPerFoot) / std::sqrt(w * common::KgPerPound);
}

std::optional<double> airScaleStep(double airPlotScale, bool beyondTable)
{
    struct Step {
        double scale, psiPerDivision;
    };
    // Pressure per division roughly doubles each time the scale halves.
    static constexpr Step steps[] = {{64, 0.00116}, {32, 0.0023}, {16, 0.00461}, {8, 0.00922},
                                     {4, 0.01843},  {2, 0.03686}, {1, 0.07373}};
    // Exact comparison works because the table holds powers of two, which a double represents
    // exactly. A scale between the steps finds nothing.
    for (const auto &s : steps)
        if (airPlotScale == s.scale)
            return s.psiPerDivision;
    constexpr double NextScale = 128;
    // One step past the table is derived from the entry for scale 1: 0.07373 / 128 is about
    // 0.000576 psi per division.
    if (beyondTable && airPlotScale == NextScale)
        return steps[std::size(steps) - 1].psiPerDivision / NextScale;
    return std::nullopt;
}

QString summaryVxType(const PageInputs &in, const SummaryLayout &layout)
{
    // A type set in the layout overrides the one in the settings.
    return layout.vxType.isEmpty() ? in.settings->VXType : layout.vxType;
}

std::optional<double> seismicScale(const PageEvent &event, const QString &vxType)
{
    const auto &h = event.header();
    const double divisor = vxType == QLatin1String("VX300") ? 1 : 5.12;
    // Both values are divisors below. With either at zero there is no scale, and patterned()
    // prints it as 0.
    if (!(h.Gain_Setting != 0) || !(h.Seismic_Plot_Scale != 0))
        return std::nullopt;
    // With Vel_Factor 1, Sample_Kind 1000, gain 2 and plot scale 1 this is 5 per division for
    // VX300 and about 0.98 for other types.
    return event.units().Vel_Factor * h.Sample_Kind / h.Gain_Setting / 100 / h.Seismic_Plot_Scale /
           divisor;
}

std::optional<double> channelDisplacement(const PageEvent &event, double peak, double frequency)
{
    if (frequency == 0)
        return std::nullopt;
    // Treats the motion as a sine, where displacement is velocity over 2 pi f: a peak of 1 at 10
    // Hz gives about 0.0159. The factor puts the result in the event's length unit.
    const double d = event.units().Vel_Factor * peak / (frequency * std::numbers::pi * 2);
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

std::optional<double> channelAccelerationG(const PageEvent &event, double peak, double frequency)
{
    if (event.units().Vel_Factor == 0)
        return std::nullopt;
    // For a sine, acceleration is velocity times 2 pi f. The peak is taken in inches per second to
    // match the gravity constant, so Vel_Factor is not applied: 1 in/s at 10 Hz is 62.8 in/s2,
    // about 0.16 g.
    const double g = peak * frequency * 2 * std::numbers::pi / common::GravityInPerS2;
    return std::isfinite(g) ? std::optional<double>(g) : std::nullopt;
}

std::optional<QString> updatedGpsLine(const ReportModule &module)
{
    PageEvent &event = module.event();
    const auto firmware = leadingNumber(event.header().Firmware_Text);
    // Firmware without a leading number, or below 2.3, gets no GPS line and leaves the event
    // unchanged.
    if (!firmware || *firmware < 2.3)
        return std::nullopt;
    // Both branches store the line in the event, and the return below reads it back from there, so
    // this call changes the event.
    if (event.header().GPS_Position_Text.isEmpty())
        event.setGpsLine(module.inputs().caption(1490));
    else
        event.buildGpsLine();
    return event.header().GPS_Line;
}

FilterLines filterDescription(const PageInputs &in, bool byName)
{
    const auto &f = *in.filter;
    const QString regulation = in.caption(1456);
    // The empty check is needed because contains() is true for an empty string, which would make
    // every filter match. A match returns the filter's name alone, without edges or order.
    if (byName && ((!regulation.isEmpty() && f.Filter_Type.contains(regulation)) ||
                   f.Filter_Type.contains(QLatin1String("A-Weighting"))))
        return {f.Filter_Type, QString()};
    // NoUpperEdge marks a filter open at the top, shown as arrows instead of a number.
    const QString high = f.Filter_High == common::NoUpperEdge ? QStringLiteral(">>>>")
                                                              : QString::number(f.Filter_High);
    FilterLines lines;
    lines.first = in.caption(1467) + QStringLiteral(" - ") + f.Filter_Type + QStringLiteral(" @ ") +
                  QString::number(f.Filter_Low) + QStringLiteral(" / ") + high;
    // An order of -1 leaves the second line empty.
    if (f.Filter_Order != -1)
        lines.second = QStringLiteral("Order: ") + general(f.Filter_Order);
    return lines;
}

QString airTriggerText(const ReportModule &module, int label)
{
    const auto &in = module.inputs();
    const QString trigger = module.event().header().Air_Trigger;
    const bool psimb = in.userSwitch(QStringLiteral("psimb"));
    // A copy, because the conversion writes its result into value and unit. The recorded trigger
    // text is still needed below for the N and dBL cases.
    QString value = trigger, unit;
    common::Convert_Air_Units(true, value, unit, psimb, in.settings->Units);
    QString text = in.caption(label) + QStringLiteral(": ");
    // N is printed as recorded, with no unit after it.
    if (trigger.trimmed() == QLatin1String("N"))
        return text + trigger;
    return text + (in.userSwitch(QStringLiteral("psimb")) ? value + unit
                                                          : trigger + QStringLiteral(" dBL"));
}

QString seismicScaleLine(const ReportModule &module, const QString &velocityUnit,
                         const SummaryLayout &layout)
{
    const auto &in = module.inputs();
    return in.caption(1218) + QStringLiteral(": ") +
           patterned(seismicScale(module.event(), summaryVxType(in, layout)),
                     QStringLiteral("0.0#")) +
           velocityUnit + QLatin1Char('/') + in.caption(1225);
}

std::optional<QString> airScaleLine(const ReportModule &module, const SummaryLayout &layout)
{
    const auto k = airScaleStep(module.event().header().Air_Plot_Scale, layout.airScaleBeyondTable);
    // No line at all for a scale outside the table, rather than one showing zero.
    if (!k)
        return std::nullopt;
    const auto &in = module.inputs();
    const SummaryUnits units = summaryUnits(module);
    return in.caption(1219) + QStringLiteral(": ") +
           vb::FormatShown(units.airFactor * *k, QStringLiteral("#.#####")) + units.air +
           QLatin1Char('/') + in.caption(1225);
}

AirPeakText airPeakText(const ReportModule &module, const QString &pattern)
{
    const auto &in = module.inputs();
    const double peak = module.event().peaks().Air_Peak;
    // With a pattern the peak is scaled directly from psi; without one it goes through the shared
    // conversion, which works on text.
    if (!pattern.isEmpty()) {
        const SummaryUnits units = summaryUnits(module);
        return {vb::FormatShown(peak * units.airFactor, pattern), units.air};
    }
    // Seventeen significant digits carry a double through text without loss; the shorter form for
    // print is made after the conversion.
    AirPeakText t{QString::number(peak, 'g', 17), QString()};
    common::Convert_Air_Units(false, t.value, t.unit, in.userSwitch(QStringLiteral("psimb")),
                              in.settings->Units);
    t.value = vb::shownNumberText(t.value);
    return t;
}

QString patterned(const std::optional<double> &value, const QString &pattern)
{
    // A missing value prints as a bare 0, whatever the pattern.
    if (!value)
        return QStringLiteral("0");
    return pattern.isEmpty() ? general(*value) : vb::FormatShown(*value, pattern);
}

// The portrait block ----------------------------------------------------------

namespace {

// One line of the amplitude column. The peak is still without the velocity factor, filteredBox
// replaces it when a filter is in force, and y is a fraction of H.
struct ChannelRow {
    int label;
    double peak, frequency;
    QString filteredBox;
    draw::Color colour;
    double y;
};

// Draws one summary and is then discarded. It keeps references to the module, document and layout,
// so these must outlive it, and a page must have been started because Report_Doc() is dereferenced
// in the constructor.
class PortraitSummary {
public:
    PortraitSummary(ReportModule &module, double W, double H, const SummaryLayout &layout)
        : module_(module), in_(module.inputs()), doc_(*module.Report_Doc()), W_(W), H_(H),
          layout_(layout)
    {}

    void draw()
    {
        long c1 = 0, c2 = 0, c3 = 0;
        bool flag = false;
        reports::Get_Print_Colors(*in_.settings, flag, c1, c2, c3);
        colours_[0] = c1;
        colours_[1] = c2;
        colours_[2] = c3;
        units_ = summaryUnits(module_);

        // The borders run exactly between the header's rules at 0.14 H and 0.28 H.
        for (double x : ColumnBorders)
            doc_.DrawLine(x * W_, 0.14 * H_, x * W_, 0.28 * H_);
        doc_.setFontBold(false);
        doc_.setFontSize(10);
        recordFacts();
        headings();
        // headings() leaves the font bold, so it is set back for the rows below.
        doc_.setFontBold(false);
        doc_.setFontSize(10);
        // From here on the velocity lines print the peak unit; the air unit and its factor stay as
        // summaryUnits() gave them.
        units_.velocity = module_.event().peakUnitText();
        chargeAndDistance();
        channelRows();
        if (airShown())
            airRow();
        seismicScaleLine();
        if (airShown())
            airTrigger();
        seismicTrigger();
        instrumentWeightingMark();
        if (layout_.progressStep)
            in_.progress->setBar(20);
    }

private:
    QString caption(int n) const { return in_.caption(n); }
    QString colon(int n) const { return caption(n) + QStringLiteral(": "); }
    void at(const QString &text, double x, double y) { doc_.AddTextAt(text, x * W_, y * H_); }
    bool filtered() const { return in_.analysis->filterModeShown(); }
    bool aWeighted() const
    {
        return filtered() && in_.filter->Filter_Type.contains(QLatin1String("A-Weighting"));
    }
    bool airShown() const
    {
        // Air data needs both an event type of 0A or 0D and a graph choice not starting with S;
        // airAlways lifts only the second condition.
        const QString type = module_.event().header().Event_Type;
        return (layout_.airAlways || !in_.settings->Graphs.startsWith(QLatin1Char('S'))) &&
               (type == QLatin1String("0A") || type == QLatin1String("0D"));
    }
    void legendMark(double y)
    {
        if (!in_.analysis->zoomPrintTicked())
            doc_.DrawMark(0.04 * W_, y * H_, MarkSize);
    }
    void channelMark(double y)
    {
        if (layout_.channelLegendMarks)
            legendMark(y);
    }

    // The record facts from 0.077 H down, one line each; with the
    // calibration line the four lines shrink the least that keeps the last
    // one above the header's rule.
    void recordFacts()
    {
        const auto &h = module_.event().header();
        QStringList lines{colon(1070) + h.Serial_Text};
        if (layout_.calibrationLineAlways || in_.userSwitch(QStringLiteral("ReportCD")))
            lines << colon(1053) + h.Cal_Date;
        auto duration = recordDuration(module_.event());
        // Rounds to significant digits by way of text: with 3 digits, 12.3456 becomes 12.3. The
        // result is a number again, so the general format prints it.
        if (duration && layout_.recordDurationDigits > 0)
            duration = QString::number(*duration, 'g', layout_.recordDurationDigits).toDouble();
        lines << colon(1059) + patterned(duration, QString()) + QStringLiteral(" sec");
        lines << colon(1050) + general(h.Sample_Rate) + QStringLiteral("/sec");
        addStackedLines(doc_, W_, H_, lines, 0.65, FactsY * H_, PortraitHeaderRuleY);
    }

    void headings()
    {
        doc_.setFontBold(true);
        doc_.setFontSize(11);
        // Centre and edges are fractions of W. The first heading changes when a filter is in
        // force, since the column then shows filtered peaks.
        const struct {
            double centre, left, right;
            int text;
        } columns[] = {{0.17, FrameLeft, ColumnBorders[0], filtered() ? 1466 : 1190},
                       {0.415, ColumnBorders[0], ColumnBorders[1], 1191},
                       {0.65, ColumnBorders[1], ColumnBorders[2], 1195},
                       {0.895, ColumnBorders[2], FrameRight, 1196}};
        for (const auto &c : columns) {
            const QString s = caption(c.text);
            // A longer caption (German "Trigger >>> Spitze") is shrunk to its column.
            const double size = shrinkToFit(doc_, s, (c.right - c.left - 2 * HeadingGap) * W_);
            // Centred only after shrinking, because the centring measures the text in the font in
            // force.
            doc_.AddTextAt(s, centredX(doc_, W_, c.centre, s), 0.15 * H_);
            // Puts the size back, so one long caption does not shrink the headings after it.
            doc_.setFontSize(size);
        }
    }

    // A line of the charge column, shrunk to end before the frame.
    void chargeLine(const QString &text, double y)
    {
        const double size = shrinkToFit(doc_, text, (FrameRight - ChargeX - LineClearance) * W_);
        at(text, ChargeX, y);
        doc_.setFontSize(size);
    }

    void chargeAndDistance()
    {
        chargeLine(caption(1129) + chargeWeightText(module_.event()), 0.18);
        chargeLine(caption(1188) + distanceText(module_.event()), 0.20);
        // Uses the page's units, while the charge and distance above follow the event's.
        chargeLine(colon(1189) + vb::FormatShown(scaledDistance(in_.pageUnits(), module_.event()),
                                                 QStringLiteral("0.0")),
                   0.22);
    }

    // A line of the amplitude column, shrunk to end before the column border
    // (a German or French air line with a two-digit frequency runs past it).
    void amplitudeLine(const QString &text, double y)
    {
        const double size =
            shrinkToFit(doc_, text, (ColumnBorders[0] - AmplitudeX - LineClearance) * W_);
        at(text, AmplitudeX, y);
        doc_.setFontSize(size);
    }

    void channelRows()
    {
        // Rows are in the order R, T, V, and the filtered branch relies on it to pair row i with
        // half[i].
        const auto &p = module_.event().peaks();
        const auto &view = *in_.analysis;
        const ChannelRow rows[] = {
            {1192, p.Peak_R, p.Freq_R, view.LFText(), colours_[0], 0.18},
            {1193, p.Peak_T, p.Freq_T, view.TFText(), colours_[1], 0.20},
            {1194, p.Peak_V, p.Freq_V, view.VFText(), colours_[2], 0.22},
        };
        // Recorded peaks still need the velocity factor, and their frequencies come straight from
        // the event.
        if (!filtered()) {
            for (const auto &r : rows) {
                doc_.setForeColor(r.colour);
                amplitudeLine(colon(r.label) +
                                  vb::FormatShown(module_.event().units().Vel_Factor * r.peak,
                                                  QStringLiteral("0.000")) +
                                  units_.velocity + QStringLiteral(" @ ") + general(r.frequency) +
                                  QStringLiteral(" Hz"),
                              r.y);
                channelMark(r.y);
            }
        } else {
            int half[5] = {0, 0, 0, 0, 0};
            // Fills the counts that the loop below turns into frequencies; they start at zero,
            // which prints as a frequency of zero.
            common::Peak_And_Frequency(half[0], half[1], half[2], half[3], half[4], true, true,
                                       true, true, false);
            for (int i = 0; i < 3; ++i) {
                const auto &r = rows[i];
                doc_.setForeColor(r.colour);
                // The box text is printed as it stands, with no velocity factor and no unit added.
                amplitudeLine(
                    colon(r.label) + r.filteredBox + QStringLiteral(" @ ") +
                        vb::FormatShown(halfCycleFrequency(half[i]), QStringLiteral("##.0")) +
                        QStringLiteral(" Hz"),
                    r.y);
                channelMark(r.y);
            }
            filterDescription();
        }
        doc_.setForeColor(0);
    }

    double halfCycleFrequency(int n)
    {
        const double rate = module_.event().header().Sample_Rate;
        // n is the number of samples in half a cycle, so a full cycle takes 2n: at 1024 samples
        // per second and n = 32 this is 1024 / 64 = 16 Hz. A count of zero or less gives 0 instead
        // of a division by zero.
        return n > 0 ? rate / (2.0 * n) : 0;
    }

    void filterDescription()
    {
        // The colour stays set on return; channelRows() resets it right after this call.
        doc_.setForeColor(FilteredRed);
        const FilterLines lines = reports::filterDescription(in_, true);
        // Printed at 0.29 H, just below the band's lower rule.
        at(lines.first, 0.03, 0.29);
        at(lines.second, 0.7, 0.29);
    }

    void airRow()
    {
        const auto &p = module_.event().peaks();
        // With A-weighting the value comes from the analysis view's box, in the filter colour;
        // otherwise the recorded decibels, the frequency and the converted pressure share one
        // line.
        if (aWeighted()) {
            doc_.setForeColor(FilteredRed);
            amplitudeLine(colon(1086) + in_.analysis->AFText(), 0.24);
        } else {
            amplitudeLine(colon(1086) + p.Air_dB + QStringLiteral(" dBL @ ") + general(p.Air_Freq) +
                              QStringLiteral("Hz / ") + airValue(),
                          0.24);
        }
        doc_.setForeColor(0);
        legendMark(0.24);
        // The air scale belongs to the third column but is printed here, so it disappears together
        // with the air row.
        if (const auto line = airScaleLine(module_, layout_))
            at(*line, 0.51, 0.18);
    }

    QString airValue() const
    {
        const AirPeakText t = airPeakText(module_, layout_.airValuePattern);
        return t.value + t.unit;
    }

    void seismicScaleLine()
    {
        // The unit is the peak unit set in draw(), so the scale reads in the same unit as the
        // channel peaks.
        at(reports::seismicScaleLine(module_, units_.velocity, layout_), 0.51, 0.20);
    }

    void airTrigger() { at(airTriggerText(module_), 0.51, 0.22); }

    void seismicTrigger()
    {
        // Events of type 0D print no seismic trigger line.
        if (module_.event().header().Event_Type == QLatin1String("0D"))
            return;
        // The trigger is stored without the velocity factor, like the peaks, and is scaled the
        // same way.
        at(colon(1051) +
               vb::FormatShown(module_.event().units().Vel_Factor *
                                   module_.event().header().Seismic_Trigger,
                               QStringLiteral("###.###")) +
               units_.velocity,
           0.51, 0.24);
    }

    void instrumentWeightingMark()
    {
        // Both conditions must hold: the instrument code VX4 and its own weighting flag at 1. This
        // mark does not depend on the filter that aWeighted() tests.
        if (module_.event().instrumentCode() != QLatin1String("VX4") ||
            module_.event().header().Instrument_AWeighting != 1)
            return;
        doc_.setForeColor(draw::vbBlue);
        at(caption(1070) + QStringLiteral(" / ") + caption(1118), 0.51, 0.26);
        doc_.setForeColor(0);
    }

    ReportModule &module_;
    PageInputs &in_;
    print::PageDoc &doc_;
    double W_, H_;
    // A reference is enough even for the default layout, since that temporary lives until the call
    // to Draw_Summary_Portrait has finished.
    const SummaryLayout &layout_;
    draw::Color colours_[3] = {0, 0, 0};
    SummaryUnits units_;
};

} // namespace

void Draw_Summary_Portrait(ReportModule &module, double W, double H, const SummaryLayout &layout)
{
    PortraitSummary(module, W, H, layout).draw();
}

} // namespace reports
