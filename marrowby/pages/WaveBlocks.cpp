/*
 * Draws the waveform pages by handing the service's layouts and rules to the shared drawing
 * blocks. The two Draw_Waves functions hold the page logic: they draw the axis and the traces
 * first, because the trace result carries the peak and vector-sum samples from which the marks and
 * peak times are placed. Pen, font and colour are state of the shared document, so the order of
 * the set calls decides how later elements look. The sample count from drawnSamples() is the
 * common scale for all marks.
 */
#include "marrowby/pages/WaveBlocks.h"

#include "marrowby/BackgroundRecord.h"
#include "marrowby/Globals.h"

#include "platform/vb/Format.h"
#include "reports/PageGeometry.h"
#include "reports/PageStyle.h"
#include "reports/Pages.h"
#include "reports/PrintColors.h"
#include "reports/SummaryValues.h"
#include "reports/TraceBlock.h"
#include "texts/TextNumbers.h"

#include <array>
#include <cmath>

namespace marrowby {

namespace {

using reports::FractionPoint;
using reports::MarkTriangle;
using reports::TraceChannels;

using namespace texts; // the text numbers (texts/TextNumbers.h)

// Portrait: the summary's "Trigger >>> Peak" column and the vector-sum row.
constexpr double PortraitPeakTimeColumn = 0.415;
// Indexed by trace channel, in step with the peak-time loop of Draw_Waves_Portrait; the values are
// fractions of H.
constexpr double PortraitPeakTimeRows[TraceChannels] = {0.18, 0.20, 0.22, 0.24};
constexpr double PortraitVectorSumColumn = 0.17;
constexpr double PortraitVectorSumRow = 0.26;
constexpr double PortraitTitleCentre = 0.42;
constexpr double PortraitTitleTop = 0.29;
constexpr double PortraitPageRule = 0.74;

// Landscape: the frame, the peak-time cells, the vector-sum line.
constexpr double FrameLeft = 0.03, FrameTop = 0.55, FrameRight = 0.55, FrameBottom = 0.95;
// Centres of the peak-time texts as fractions of W and H, indexed by trace channel.
constexpr FractionPoint LandscapePeakTimes[TraceChannels] = {
    {0.275, 0.465}, {0.385, 0.465}, {0.495, 0.465}, {0.89, 0.3465}};
constexpr FractionPoint LandscapeVectorSumLine{0.35, 0.28};
constexpr MarkTriangle LandscapeLegend{{0.33, 0.28}, {0.34, 0.28}, {0.335, 0.295}, false};

// The frequency the vector-sum line shows: none when the vector sum has no
// half cycle (a flat trace).
std::optional<double> shownVectorSumFrequency(const reports::PageEvent &event)
{
    const int n = event.peakHalfCycle(4); // output 4: the vector sum
    if (n == 0)
        return std::nullopt;
    return reports::halfCycleFrequency(event, n);
}

// The axis ends at the record time itself. The unnamed int is not used; it is there to fit the
// function type that axisRules expects.
double serviceAxisLimit(double recordTime, int)
{
    return recordTime;
}

// Tests the formatted text, not the number, so the pattern's rounding decides: with "##.0" both
// 2.5 and 2.46 become "2.5" and count as a half. The decimal sign must be a period.
bool endsInHalf(double t, const char *pattern)
{
    return vb::Format(t, QString::fromLatin1(pattern)).endsWith(QLatin1String(".5"));
}

// The service's traces of the event: the air trace whatever Graphs holds,
// the full scale twice the record's half scale, no progress steps.
constexpr reports::EventTraceRules ServiceTraceRules{false, false, false};

struct PrintColours {
    bool on = false;
    std::array<long, 3> channel{0, 0, 0};
};

PrintColours printColours(const reports::ReportModule &module)
{
    PrintColours c;
    reports::Get_Print_Colors(*module.inputs().settings, c.on, c.channel[0], c.channel[1],
                              c.channel[2]);
    return c;
}

// Sample_Rate x Record_Time: the samples drawn per channel and the divisor
// of the marks' places; 0 when it is not a usable count.
double drawnSamples(const reports::PageEvent &event)
{
    // 1024 samples per second over 2.5 s give 2560. Infinity, NaN, zero and negative products all
    // become 0, which fails the n > 1 tests below and so leaves the marks out. The product is not
    // rounded and may have a fraction.
    const double n = event.header().Sample_Rate * event.header().Record_Time;
    return std::isfinite(n) && n > 0 ? n : 0;
}

// The traces through the shared engine, and one log line when the record
// holds fewer samples than the event names.
reports::TraceResult drawServiceTraces(reports::ReportModule &module, print::PageDoc &doc, double W,
                                       double H, const reports::TraceLayout &layout,
                                       const PrintColours &colours)
{
    const reports::PageEvent &event = module.event();
    const double n = drawnSamples(event);
    // The channel with the fewest samples sets the limit. If R, T and V hold 3072 and A holds
    // 2900, held is 2900, and an event that names 3072 gets the log line.
    int held = event.lastSample(chart::EventChannel::R);
    for (auto c : {chart::EventChannel::T, chart::EventChannel::V, chart::EventChannel::A})
        held = std::min(held, event.lastSample(c));
    if (n > held && module.inputs().log)
        module.inputs().log(QStringLiteral("Report of ") + *module.inputs().currentFile +
                            QStringLiteral(": ") + vb::Format(n) +
                            QStringLiteral(" samples per channel, the first ") +
                            QString::number(held) + QStringLiteral(" drawn"));
    return reports::drawEventTraces(module, doc, W, H, layout, colours.on, colours.channel,
                                    ServiceTraceRules);
}

// Peak marks over the drawn samples; none without a trace.
void drawServicePeakMarks(print::PageDoc &doc, double W, double H,
                          const reports::TraceLayout &layout, const reports::TraceResult &traces,
                          double n)
{
    // n divides the places of the marks along the axis, and fewer than two samples make no trace
    // to mark.
    if (n > 1)
        reports::drawPeakMarks(doc, W, H, layout, traces, n, false);
}

// The triangles of the layout: the marker over the largest vector sum only
// when it was searched and a trace drawn, the legend always.
void drawVectorSumTriangles(print::PageDoc &doc, double W, double H,
                            const reports::TraceLayout &layout, const reports::TraceResult &traces,
                            double n)
{
    // Portrait has one mark that follows the vector sum and one that does not, so without a marker
    // its legend is still drawn. The landscape layout holds only the following mark, so there
    // nothing is drawn here.
    const bool marker = traces.vsValid && n > 1;
    const double xv = marker ? reports::vectorSumX(layout, W, traces.vsSample, n) : 0;
    for (const MarkTriangle &m : layout.vectorSumMarks)
        if (marker || !m.xFollowsVectorSum)
            reports::drawMarkTriangle(doc, W, H, m, xv, layout.marksFollowCurrentPosition);
}

QString peakTime(const reports::PageEvent &event, const reports::TraceResult &traces, int channel)
{
    const auto &h = event.header();
    return reports::triggerToSampleText(traces.peak[channel].sample, h.Extra_Samples, h.Sample_Rate,
                                        true);
}

reports::SummaryLayout landscapeScalesLayout()
{
    // Changes a copy, for the two scale lines only. Draw_Summary_Landscape still passes the
    // unchanged layout with airScaleBeyondTable true.
    reports::SummaryLayout layout = serviceSummaryLayout();
    layout.airScaleBeyondTable = false; // the landscape air scale stops at the table
    return layout;
}

} // namespace

// Both summary blocks and the landscape scale lines start from these values, so a change here
// reaches portrait and landscape alike.
reports::SummaryLayout serviceSummaryLayout()
{
    reports::SummaryLayout l;
    l.airAlways = true;
    l.channelLegendMarks = false;
    l.vxType = QStringLiteral("VX300");
    l.progressStep = false;
    l.calibrationLineAlways = true;
    l.airValuePattern = QStringLiteral("###.#####");
    l.airScaleBeyondTable = true;
    l.recordDurationDigits = marrowby::RecordDurationDigits;
    l.computedRowsAlways = true;
    l.accelerationPattern = QStringLiteral("0.0000");
    l.noDisplacementAtZeroHz = true;
    l.accelerationRecordsInG = true;
    l.triggerPlacedByProduct = true;
    l.airTriggerLabel = TextTrigger;
    l.airCellPattern = QStringLiteral("#.#####");
    // The first row has the same height, 0.3465, as the last entry of LandscapePeakTimes; check
    // both when moving either.
    l.airRows = {0.3465, 0.375, 0.405};
    return l;
}

// The tests run from the longest time down and the first match wins: 120 s gives 4, 75 s gives 3,
// 40 s gives 2. In the reverse order 120 s would stop at 2. The result is never 0, which
// serviceTimeLabelAt() needs for its division.
int serviceLabelStep(double recordTime)
{
    if (recordTime / 90 >= 1)
        return 4;
    if (recordTime / 60 >= 1)
        return 3;
    if (recordTime / 30 >= 1)
        return 2;
    return 1;
}

// A 40 s record has step 2: 6 s is labelled because 6 / 2 is whole, 7 s is not because 3.5 is not.
// The end of the record is labelled even off the step: with 10 s recorded and 0.5 s before the
// trigger, that is t = 9.5. This comparison is exact, so it holds only if the sum gives precisely
// the record time.
bool serviceTimeLabelAt(double t, double recordTime, double preTriggerTime)
{
    const double step = serviceLabelStep(recordTime);
    const bool whole = !endsInHalf(t, "##.0");
    const bool onStep = whole && std::floor(t / step) == t / step;
    // For records of 8 s or more this comes down to t > 0, which drops the label at 0 and those
    // before the trigger. Shorter records keep both.
    const bool shown = recordTime < 8 || t >= 8 || (0 < t && t < 8);
    return (recordTime == t + preTriggerTime || onStep) && shown;
}

bool serviceShortTick(double t)
{
    return endsInHalf(t, "##.#0");
}

// Built on the first call and shared by later ones. It starts from a copy of the shared portrait
// layout, so whatever is not set here follows that layout, and the shared one stays unchanged.
const reports::TraceLayout &servicePortraitTraces()
{
    static const reports::TraceLayout layout = [] {
        reports::TraceLayout l = reports::portraitTraceLayout();
        l.axisRules = {serviceAxisLimit, serviceShortTick, serviceTimeLabelAt};
        // The first triangle is the marker and moves with the largest vector sum. The second is
        // the fixed legend, level with the vector-sum text at 0.26 H and to the left of its
        // centre.
        l.vectorSumMarks = {
            {{0.005, 0.28},
             {0.015, 0.28},
             {0.01, 0.29},
             true}, // hanging from the summary's frame line
            {{0.03, 0.26}, {0.04, 0.26}, {0.035, 0.27}, false},
        };
        l.marksFollowCurrentPosition = false;
        l.firstSegmentAtLeft = false;
        l.peaksBeforeTrigger = true;
        l.vectorSumBeforeTrigger = false;
        return l;
    }();
    return layout;
}

// Built once like the portrait layout, but from the shared landscape one. firstSegmentAtLeft and
// vectorSumBeforeTrigger are true here and false in portrait, so settings cannot simply be carried
// from one to the other.
const reports::TraceLayout &serviceLandscapeTraces()
{
    static const reports::TraceLayout layout = [] {
        reports::TraceLayout l = reports::landscapeTraceLayout();
        l.axisRules = {serviceAxisLimit, serviceShortTick, serviceTimeLabelAt};
        l.triggerLineStyle = 1;
        l.triggerLineWidth = 1;
        l.widthAfterTriggerLine = 3;
        // Only the moving marker is listed. The fixed legend is LandscapeLegend, which
        // Draw_Waves_Landscape draws itself because it depends on the print colours.
        l.vectorSumMarks = {{{0.04, 0.545}, {0.05, 0.545}, {0.045, 0.56}, true}};
        l.marksFollowCurrentPosition = false;
        l.firstSegmentAtLeft = true;
        l.peaksBeforeTrigger = true;
        l.vectorSumBeforeTrigger = true;
        return l;
    }();
    return layout;
}

reports::PulseRules servicePulseRules()
{
    return {false, false, std::nullopt};
}

void Draw_Summary_Portrait(reports::ReportModule &module, double W, double H)
{
    reports::Draw_Summary_Portrait(module, W, H, serviceSummaryLayout());
}

void Draw_Summary_Landscape(reports::ReportModule &module, double W, double H)
{
    reports::Draw_Summary_Landscape(module, W, H, false, false, serviceSummaryLayout());
}

// Works down from the heading through axis, letters and traces to the marks and texts that need
// the trace result, and ends with the pulses. The document must already be open, since the page
// start creates the page this draws on.
void Draw_Waves_Portrait(reports::ReportModule &module, double W, double H, QString &Note)
{
    print::PageDoc &doc = *module.Report_Doc();
    const reports::PageInputs &in = module.inputs();
    const reports::PageEvent &event = module.event();
    const reports::TraceLayout &l = servicePortraitTraces();
    const PrintColours colours = printColours(module);

    doc.setLineColor(0);
    doc.setLineAttribute(3);
    doc.DrawLine(0.01 * W, PortraitPageRule * H, 0.99 * W, PortraitPageRule * H);
    doc.setFontBold(true);
    // Weight and size are set before the title is centred, because the width of a text depends on
    // its font.
    doc.setFontSize(12);
    const QString title = in.caption(reports::TextWaveformAnalysis);
    doc.AddTextAt(title, reports::centredX(doc, W, PortraitTitleCentre, title),
                  PortraitTitleTop * H);
    doc.setFontBold(false);
    doc.setFontSize(10);
    Note.clear();

    reports::drawFullTimeAxis(doc, W, H, l, reports::eventTimeAxis(event));
    reports::drawChannelLetters(doc, W, H, l);
    reports::drawBandEdgeTicks(doc, W, H, l);
    // The marks, the vector-sum triangles and the peak times below all read this result, so the
    // traces cannot be moved after them.
    const reports::TraceResult traces = drawServiceTraces(module, doc, W, H, l, colours);
    const double n = drawnSamples(event);
    drawServicePeakMarks(doc, W, H, l, traces, n);

    if (in.settings->Print_VS == QLatin1String("Y")) {
        // The stored vector sum is converted by Vel_Factor before printing. Portrait passes a lone
        // space where landscape passes a space and the unit.
        const QString line = reports::vectorSumText(
            in, event.units().Vel_Factor * event.peaks().Vector_Sum, QStringLiteral(" "),
            shownVectorSumFrequency(event), QStringLiteral("###.0"));
        doc.AddTextAt(line, reports::centredX(doc, W, PortraitVectorSumColumn, line),
                      PortraitVectorSumRow * H);
        doc.setLineColor(colours.on ? reports::VectorSumGreen : 0);
        drawVectorSumTriangles(doc, W, H, l, traces, n);
    }
    // Back to black for the closing lines below, which would otherwise come out green when print
    // colours and the vector sum are both on.
    doc.setLineColor(0);

    for (int c = 0; c < TraceChannels; ++c) {
        const QString t = peakTime(event, traces, c);
        // Without this test a channel that has no peak time would print a lone " ms".
        if (t.isEmpty())
            continue;
        const QString text = t + QStringLiteral(" ms");
        doc.AddTextAt(text, reports::centredX(doc, W, PortraitPeakTimeColumn, text),
                      PortraitPeakTimeRows[c] * H);
    }

    // Closes the trace area with its base line and right edge, drawn after the traces so that they
    // lie on top.
    const double right = l.traceRight * W;
    doc.DrawLine(l.traceLeft * W, l.tickBase * H, right, l.tickBase * H);
    doc.DrawLine(right, l.triggerLineTop * H, right, l.tickBase * H);

    marrowby::Draw_CalPulse_Portrait(module, W, H);
}

// Follows the portrait order with two differences: the pulses are drawn straight after the traces,
// inside the same frame, and the vector-sum text comes last, so the function can return early
// without it.
void Draw_Waves_Landscape(reports::ReportModule &module, double W, double H)
{
    print::PageDoc &doc = *module.Report_Doc();
    const reports::PageInputs &in = module.inputs();
    const reports::PageEvent &event = module.event();
    const reports::TraceLayout &l = serviceLandscapeTraces();
    const PrintColours colours = printColours(module);
    const QString unit = event.peakUnitText();

    doc.DrawLine(FrameLeft * W, FrameTop * H, FrameRight * W, FrameBottom * H, 1);
    reports::drawChannelLetters(doc, W, H, l);

    doc.setFontBold(false);
    doc.setFontItalic(true);
    doc.setFontSize(9);
    const reports::SummaryLayout scales = landscapeScalesLayout();
    // airScaleLine() may give no line; the drawing call still needs a text, so an empty one stands
    // for it.
    reports::drawLandscapeScaleLines(doc, W, H, l, reports::seismicScaleLine(module, unit, scales),
                                     reports::airScaleLine(module, scales).value_or(QString()));

    doc.setFontSize(10);
    doc.setFontBold(false);
    doc.setFontItalic(true);
    // The pattern keeps one decimal, so a duration of 2.96 prints as "3.0 sec".
    reports::addCentredText(
        doc, W, H, 0.85, 0.1675,
        in.caption(TextRecordDuration) + QStringLiteral(": ") +
            reports::patterned(reports::recordDuration(event), QStringLiteral("#0.0")) +
            QStringLiteral(" sec"));
    doc.setFontItalic(false);
    doc.setFontSize(10);
    doc.setFontBold(false);

    reports::drawFullTimeAxis(doc, W, H, l, reports::eventTimeAxis(event));
    // This layout gives the trigger line style 1. The style is put back to 0 here so that the
    // traces do not take over one still set from the axis.
    doc.setLineStyle(0);
    const reports::TraceResult traces = drawServiceTraces(module, doc, W, H, l, colours);
    // The right edge of the traces is also where the pulses begin and where the dividing line is
    // drawn further down; all three must share this x.
    const double x0 = l.traceRight * W;
    marrowby::Draw_CalPulse_Landscape(module, W, H, x0);
    const double n = drawnSamples(event);
    drawServicePeakMarks(doc, W, H, l, traces, n);

    const bool vectorSum = in.settings->Print_VS == QLatin1String("Y");
    if (vectorSum) {
        if (colours.on)
            doc.setLineColor(reports::VectorSumGreen);
        drawVectorSumTriangles(doc, W, H, l, traces, n);
        // Restores black so that the divider and what follows it do not turn green.
        doc.setLineColor(0);
    }
    doc.DrawLine(x0, FrameTop * H, x0, FrameBottom * H);

    doc.setFontSize(10);
    for (int c = 0; c < TraceChannels; ++c) {
        // The weight is set only on reaching the air channel. The channels before it print in
        // whatever weight the pulse and mark blocks left.
        if (c == reports::AirChannel)
            doc.setFontBold(false);
        const QString t = peakTime(event, traces, c);
        if (!t.isEmpty())
            reports::addCentredText(doc, W, H, LandscapePeakTimes[c].x, LandscapePeakTimes[c].y, t);
    }

    if (!vectorSum)
        return;
    doc.AddTextAt(reports::vectorSumText(in, event.units().Vel_Factor * event.peaks().Vector_Sum,
                                         QStringLiteral(" ") + unit, shownVectorSumFrequency(event),
                                         QStringLiteral("###.0")),
                  LandscapeVectorSumLine.x * W, LandscapeVectorSumLine.y * H);
    // Without print colours the text stands alone. With them, the legend triangle fills 0.33 W to
    // 0.34 W, just left of the text that starts at 0.35 W.
    if (!colours.on)
        return;
    doc.setLineColor(reports::VectorSumGreen);
    reports::drawMarkTriangle(doc, W, H, LandscapeLegend, 0, false);
    doc.setLineColor(0);
}

void Draw_CalPulse_Portrait(reports::ReportModule &module, double W, double H)
{
    reports::Draw_CalPulse_Portrait(module, W, H, servicePulseRules());
}

// X0 is an absolute position, not a fraction of W; Draw_Waves_Landscape passes the right edge of
// its traces.
void Draw_CalPulse_Landscape(reports::ReportModule &module, double W, double H, double X0)
{
    reports::Draw_CalPulse_Landscape(module, W, H, X0, servicePulseRules());
}

} // namespace marrowby
