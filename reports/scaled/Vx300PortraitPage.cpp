/*
 * Draws a one-sheet portrait preview of an event from top to bottom: shell and header, text
 * blocks, standards charts, then waveforms. A Vx300Page carries the shared state, namely the page,
 * the event, the unit texts and the model, through the helpers, which fetch their formatted texts
 * and scales from it. The order matters: the text blocks are placed in the sheet's own units, and
 * drawTraceBand then switches the page to the finer trace units that the peak times and border
 * rely on. The result of the traces is handed on, so that marks and times fall on the samples that
 * were found while drawing. An exception in a drawing step ends the page through page.fail.
 */
#include "reports/scaled/Vx300PortraitPage.h"

#include "reports/PageGeometry.h"
#include "reports/Pages.h"
#include "reports/StandardsChart.h"
#include "reports/TraceEngine.h"
#include "reports/scaled/PageFormats.h"
#include "reports/scaled/PageHeader.h"
#include "reports/scaled/PreviewTexts.h"
#include "reports/scaled/TextRows.h"
#include "reports/scaled/Vx200PortraitPage.h"
#include "reports/scaled/Vx300Model.h"
#include "reports/scaled/Vx300Texts.h"

#include "common/SettingsCache.h"
#include "common/Units.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "texts/TextNumbers.h"

#include <QStringList>

#include <cmath>
#include <exception>
#include <limits>

namespace reports {

// The page's own names (a named namespace: the library builds as one unit).
namespace vx300portrait {

using namespace texts; // the text numbers (texts/TextNumbers.h)

const QString Colon = QStringLiteral(": ");

const PageFont Telephone{8, false, true};
const PageFont Large{12, true, false};
const PageFont Plain10{10, false, false};
const PageFont Bold10{10, true, false};

using C = RowColour;

// The first two rows have fixed positions and the other three follow line by line, so their order
// in the list is their order on the page. When the model has no duration, the row keeps its
// caption and the " sec" without a number.
std::vector<TextRow> eventRows(const Vx300Page &p)
{
    const common::EventHeader &h = p.event.header();
    const QString eventLine = eventLineText(p.page.module(), h.Event_Date);
    const std::optional<double> duration = p.model.recordDuration();
    const QString durationText = duration ? shortestNumber(*duration, true) : QString();
    return {
        textAt(62, 7, Large, eventLine, C::DarkRed),
        textAt(62, 9, Plain10, p.labelled(TextGraph, h.Serial_Text)),
        nextLineAt(62, Plain10, p.labelled(TextLastCalibration, h.Cal_Date)),
        nextLineAt(62, Plain10,
                   p.labelled(TextRecordDuration, durationText + QStringLiteral(" sec"))),
        nextLineAt(62, Plain10,
                   p.caption(TextSampleRate) + QLatin1Char(':') + shortestNumber(h.Sample_Rate) +
                       QStringLiteral("/sec")),
    };
}

// The charge, distance and scaled distance at x 79.
std::vector<TextRow> chargeRows(const Vx300Page &p)
{
    return {textAt(79, 20, Plain10, p.weight()),
            textAt(79, 22, Plain10, p.distance(QStringLiteral(" N"))),
            textAt(79, 24, Plain10, p.scaledDistance())};
}

// The four peak rows at (6, 20 + 2k), each with its black circle at (4.7,
// row y + 0.7).
void drawPeakRows(Vx300Page &p)
{
    const common::EventPeaks &pk = p.event.peaks();
    const QString air = p.airPeakLine();
    struct Row {
        QString text;
        RowColour colour;
    };
    const Row rows[] = {{p.peakLine(TextRadial, pk.Peak_R, pk.Freq_R), C::Longitudinal},
                        {p.peakLine(TextTransverse, pk.Peak_T, pk.Freq_T), C::Transverse},
                        {p.peakLine(TextVertical, pk.Peak_V, pk.Freq_V), C::Vertical},
                        {air, C::Air}};
    double y = 20;
    // The rows land at y 20, 22, 24 and 26. A row's text sets its own colour, so black is chosen
    // again before its circle is drawn.
    for (const Row &r : rows) {
        drawRows(p.page, {textAt(6, y, Plain10, r.text, r.colour)});
        p.page.chooseColour(0);
        p.page.circle(4.7, y + 0.7, 0.5);
        y += 2;
    }
}

// The rows have fixed positions, so an air scale outside the model's table leaves its line blank
// without moving the others up.
std::vector<TextRow> scaleRows(const Vx300Page &p)
{
    const common::EventHeader &h = p.event.header();
    // An Air_Trigger of "N" is a word and not a level, so it prints without the dBL unit. The
    // trimming serves the test alone; the text is printed as stored.
    const bool airOff = h.Air_Trigger.trimmed() == QLatin1String("N");
    return {
        textAt(51, 20, Plain10, p.airScale()),
        textAt(51, 22, Plain10, p.seismicScale()),
        textAt(51, 24, Plain10,
               p.labelled(TextAirTrigger,
                          h.Air_Trigger + (airOff ? QString() : QStringLiteral(" dBL")))),
        textAt(51, 26, Plain10,
               p.labelled(TextSeismicTrigger,
                          shortestNumber(p.velFactor() * h.Seismic_Trigger) + p.units.velocity)),
    };
}

void drawTextBlocks(Vx300Page &p)
{
    ScaledPage &page = p.page;
    page.setPen(1);
    drawRows(page, {textCentred(6, Telephone, p.telephone())});
    drawRows(page, portraitDetailRows(p));
    drawRows(page, eventRows(p));
    // The event line above is dark red, so black is set again before the rule is drawn.
    page.chooseColour(0);
    page.line(1, 16, 99, 16);
    drawRows(page, chargeRows(p));
    const AnalysisView *analysis = page.module().inputs().analysis;
    // Without an analysis view the plain amplitude heading is used; the filtered one needs both a
    // view and its filter mode.
    const bool filtered = analysis && analysis->filterModeShown();
    drawRows(page,
             {textAt(8, 17, Bold10, p.caption(filtered ? TextFilteredAmplitudes : TextAmplitudes)),
              textAt(36, 17, Bold10, p.caption(TextTriggerToPeak))});
    drawPeakRows(p);
    drawRows(page, {textAt(57, 17, Bold10, p.caption(TextScalesTriggers)),
                    textAt(83, 17, Bold10, p.caption(TextChargeDistance))});
    drawRows(page, scaleRows(p));
    drawPortraitRulesAndTitles(page);
}

// Hands the model's points and labels to the chart before drawing starts. The callback holds the
// model by reference, which is sound because the chart lives no longer than this function. The
// rest of the chart is drawn only if the frames and title step reports success.
void drawCharts(Vx300Page &p)
{
    ScaledPage &page = p.page;
    page.chooseColour(0);
    page.setPen(1);
    print::PageDoc &doc = page.doc();
    StandardsChart chart(page.module(), doc, doc.PrintWidth(), doc.PrintHeight(),
                         vx300PortraitChartLayout());
    const Vx300Model &model = p.model;
    chart.setMarkPoints(
        [&model](chart::EventChannel channel) { return model.chartPoints(channel); });
    std::vector<QString> labels;
    for (double v : model.chartLabelValues())
        labels.push_back(labelField(vb::FormatShown(v, QStringLiteral("####0.00"))));
    chart.setValueLabels(std::move(labels));
    if (chart.drawFramesAndTitle(QString()))
        chart.drawRest();
}

// The page units while the waveforms are drawn. PeakTimeX, PeakTimeY and the literal coordinates
// in drawPeaksAndTimes are in these units and must change together with them.
constexpr double TraceUnitsW = 12000, TraceUnitsH = 14190;
constexpr double PeakTimeX = 4700;
constexpr double PeakTimeY[5] = {2800, 3100, 3400, 3700, 4000}; // R, T, V, A, vector sum

// Switches the page to the trace units, draws the axis, letters and ticks, then the traces. Its
// result carries the peak samples, the vector-sum sample and the traces' right end, which
// drawPeaksAndTimes needs.
TraceResult drawTraceBand(Vx300Page &p, const TraceLayout &l, int n)
{
    ScaledPage &page = p.page;
    print::PageDoc &doc = page.doc();
    const double W = doc.PrintWidth(), H = doc.PrintHeight();
    const common::EventHeader &h = p.event.header();
    page.setScale(TraceUnitsW, TraceUnitsH);
    page.chooseColour(0);
    page.setPen(1);
    // The time axis needs the seconds before the trigger; without a usable Sample_Rate it is left
    // out while the letters and ticks are still drawn.
    if (const std::optional<double> pre = p.model.preTriggerSeconds())
        drawTriggerTimeAxis(doc, W, H, l, h.Record_Time, *pre);
    drawChannelLetters(doc, W, H, l);
    drawBandEdgeTicks(doc, W, H, l);

    TraceInput in = p.traceInput(n);
    // The traces take the progress from 30 up to 100, one equal share per channel, with 100
    // reached after the last.
    in.afterChannel = [&page](int c) { page.progressStep(30 + 70.0 * (c + 1) / TraceChannels); };
    TracePump pump(nullptr);
    return drawTraces(doc, W, H, l, in, pump);
}

// The peak circles and vector-sum triangles placed by the traces' N, the
// vector-sum line, the five times, and the axis line with the right border.
void drawPeaksAndTimes(Vx300Page &p, const TraceLayout &l, const TraceResult &r, int n)
{
    ScaledPage &page = p.page;
    print::PageDoc &doc = page.doc();
    const double W = doc.PrintWidth(), H = doc.PrintHeight();
    const common::EventHeader &h = p.event.header();
    page.chooseColour(0);
    drawPeakMarks(doc, W, H, l, r, n, false);
    // The vector-sum marks are lime green on a colour page and black otherwise; black is restored
    // below for the texts.
    page.chooseColour(page.values().colourOn ? draw::Color(draw::LimeGreen) : 0);
    if (r.vsValid)
        drawVectorSumMarks(doc, W, H, l, r.vsSample, n);
    page.chooseColour(0);
    // This line prints the sum stored with the event, not one found in the traces, so it does not
    // depend on r.vsValid.
    if (p.settings().Print_VS == QLatin1String("Y")) {
        const QString sum = p.vectorSum(QStringLiteral("##0.0#"));
        drawRows(page, {textAt(725, 4000, Plain10, sum)});
    }
    // The order must match PeakTimeY: R, T, V, A, then the vector sum. An empty time text leaves
    // its line out.
    const int samples[5] = {r.peak[0].sample, r.peak[1].sample, r.peak[2].sample, r.peak[3].sample,
                            r.vsSample};
    for (int k = 0; k < 5; ++k) {
        const QString ms = triggerToSampleText(samples[k], h.Extra_Samples, h.Sample_Rate, false);
        if (!ms.isEmpty())
            drawRows(page, {textAt(PeakTimeX, PeakTimeY[k], Plain10, ms + QStringLiteral(" ms"))});
    }
    // The traces' end comes back in device coordinates and is converted to page units, so the
    // border meets the last drawn sample. With no samples there is no end to draw to.
    if (n > 0) {
        const double end = page.unitsX(r.traceEndX);
        page.line(125, 9700, end, 9700);
        page.line(end, 4265, end, 9700);
    }
}

void drawCalibration(Vx300Page &p)
{
    print::PageDoc &doc = p.page.doc();
    PulseRules rules;
    rules.roundedGain = false;
    rules.airFollowsGraphs = false;
    // These spans come from the model, which divides by the same 4096 count range that the traces
    // use, so pulses and traces share one scale. The air span is 506 / 4096, about 0.124; the
    // seismic one is none when Gain_Setting is 0.
    rules.spans = PulseRules::Spans{p.model.calSeismicSpan(), Vx300Model::calAirSpan()};
    drawCalPulses(p.page.module(), doc, doc.PrintHeight(),
                  vx300PortraitPulsePlacement(doc.PrintWidth()), rules);
}

void drawWaveforms(Vx300Page &p)
{
    const TraceLayout &l = vx300PortraitTraceLayout();
    // One sample count serves both the traces and the marks; a different n in either would put the
    // circles and triangles beside their peaks.
    const int n = p.model.recordSamples();
    const TraceResult r = drawTraceBand(p, l, n);
    drawPeaksAndTimes(p, l, r, n);
    drawCalibration(p);
}

} // namespace vx300portrait

RunResult drawVx300Portrait(print::PageDoc &doc, ReportModule &module)
{
    using namespace vx300portrait;
    ScaledPage page(doc, module,
                    {PageOrientation::Portrait, PageDevice::Preview, PageVariant::Main, true});
    Vx300Page p(page);
    page.begin(portraitPreviewLabel(module));
    // The waveforms come last because they leave the page in trace units. An exception from these
    // steps becomes a failed result with its message, and the closing progress step and page.end()
    // are then skipped.
    try {
        setUpPortraitSheet(page);
        drawPortraitHeader(page);
        drawTextBlocks(p);
        drawCharts(p);
        drawWaveforms(p);
    } catch (const std::exception &e) {
        return page.fail(QString::fromLocal8Bit(e.what()));
    }
    page.progressStep(100);
    return page.end();
}

} // namespace reports
