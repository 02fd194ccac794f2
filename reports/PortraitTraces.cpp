// The portrait trace block: four traces between 0.31 H and 0.71 H with their
// title, time axis, peak and vector-sum marks; the trigger-to-peak times and
// the vector-sum line go into rows of the summary block above. Ends with the
// calibration pulses.
//
// Where the event's values would divide by zero the element they govern is
// left out (TraceEngine.h); the zoom and the event pump as TraceBlock.h.

#include "common/AnalysisState.h"
#include "common/EventRecord.h"
#include "common/Peaks.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ShownNumber.h"
#include "reports/PageStyle.h"
#include "reports/Pages.h"
#include "reports/PrintColors.h"
#include "reports/TraceBlock.h"
#include "reports/TraceEngine.h"

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

// The rows of the summary block's "Trigger >>> Peak" column, R T V A.
constexpr double PeakTimeRows[TraceChannels] = {0.18, 0.20, 0.22, 0.24};
// Columns and rows are fractions of W and H like the other places here; the peak-time column is
// also where drawVectorSum writes its time, so moving it shifts both.
constexpr double PeakTimeColumn = 0.415; // 0.33 + 0.17 / 2
constexpr double VectorSumColumn = 0.17; // 0.01 + 0.32 / 2
// The vector-sum line and its time share this row, one step of 0.02 below the last peak-time row
// at 0.24.
constexpr double VectorSumRow = 0.26;
constexpr double TitleCentre = 0.42; // 0.01 + 0.82 / 2
constexpr double TitleTop = 0.29;
constexpr double PageRule = 0.74;

// The two coordinates are treated differently: cx stays a fraction, since centredX takes W beside
// it, while top is scaled by H here.
void addTextCentredX(print::PageDoc &doc, double W, double H, double cx, double top,
                     const QString &s)
{
    doc.AddTextAt(s, centredX(doc, W, cx, s), top * H);
}

// Both branches give bounds as fractions of the same n, recorded plus extra samples. A filtered
// page takes them from Zoom_Table at the clamped zoom level, an unfiltered one from the two texts
// of the view.
ZoomFractions zoomAxisFractions(const PageEvent &event, const AnalysisView &view, bool filtered)
{
    const int n = event.header().Sample_Count + event.header().Extra_Samples;
    if (filtered) {
        const int k = clampedZoomLevel();
        return zoomFractions(common::Zoom_Table[k][0], common::Zoom_Table[k][1], n);
    }
    // With no recorded samples the bound would be 0; the floor of 1 keeps a usable upper limit for
    // both texts.
    const int valid = std::max(1, common::recordSamples());
    return zoomFractions(zoomSampleBound(view.zoomLPrint(), valid),
                         zoomSampleBound(view.zoomRPrint(), valid), n);
}

void drawTimeAxis(ReportModule &module, print::PageDoc &doc, double W, double H,
                  const TraceLayout &l)
{
    AnalysisView &view = *module.inputs().analysis;
    const PageEvent &event = module.event();
    if (!view.zoomPrintTicked())
        return drawFullTimeAxis(doc, W, H, l, eventTimeAxis(event));
    // Val reads an empty or non-numeric text as 0, so a blank left bound becomes "1". It is
    // written back into the view before zoomAxisFractions reads the same text again.
    if (vb::Val(view.zoomLPrint()) < 1)
        view.setZoomLPrint(QStringLiteral("1"));
    drawZoomTimeAxis(doc, W, H, l, eventTimeAxis(event),
                     zoomAxisFractions(event, view, view.filterModeShown()));
}

// The vector-sum time, line and marks (Print_VS "Y").
void drawVectorSum(ReportModule &module, print::PageDoc &doc, double W, double H,
                   const TraceLayout &l, const TraceResult &r, bool filtered, bool useColour)
{
    const PageEvent &event = module.event();
    const auto &h = event.header();
    // Without a valid vector-sum sample the time stays empty and its text is left out; the
    // vector-sum line below is written all the same.
    const QString time =
        r.vsValid ? triggerToSampleText(r.vsSample, h.Extra_Samples, h.Sample_Rate, false)
                  : QString();
    if (!time.isEmpty())
        addTextCentredX(doc, W, H, PeakTimeColumn, VectorSumRow, time + QStringLiteral(" ms"));

    const double factor = event.units().Vel_Factor;
    // A filtered page shows the maximum found while the traces were drawn, because the stored peak
    // does not come from that pass. Both are scaled by Vel_Factor.
    const double value = filtered ? factor * r.vsMax : factor * event.peaks().Vector_Sum;
    const double frequency = vectorSumFrequency(event);
    const QString line = vectorSumText(module.inputs(), value, event.velocityUnitText(), frequency,
                                       QStringLiteral("###.0"));
    addTextCentredX(doc, W, H, VectorSumColumn, VectorSumRow, line);

    // The colour is set even if no marks follow and stays on the document, so the caller sets 0
    // again before it goes on.
    doc.setLineColor(useColour ? VectorSumGreen : 0);
    if (r.vsValid)
        drawVectorSumMarks(doc, W, H, l, r.vsSample, h.Sample_Rate * h.Record_Time);
}

void drawPeakTimes(const PageEvent &event, print::PageDoc &doc, double W, double H,
                   const TraceResult &r, bool airHidden)
{
    const auto &h = event.header();
    for (int c = 0; c < TraceChannels; ++c) {
        // Skipping leaves the air row blank; the other channels keep their rows, since the row
        // goes by channel index.
        if (c == AirChannel && airHidden)
            continue;
        const QString t =
            triggerToSampleText(r.peak[c].sample, h.Extra_Samples, h.Sample_Rate, true);
        if (!t.isEmpty())
            addTextCentredX(doc, W, H, PeakTimeColumn, PeakTimeRows[c], t + QStringLiteral(" ms"));
    }
}

} // namespace

// Needs a current document and an analysis view, as both pointers are used unchecked. The traces
// are drawn before the marks and the closing lines because those take their samples and right end
// from the TraceResult. Returns the mark that belongs to the title just written.
QString Draw_Waves_Portrait(ReportModule &module, double W, double H)
{
    print::PageDoc &doc = *module.Report_Doc();
    AnalysisView &view = *module.inputs().analysis;
    const common::SettingsCache &settings = *module.inputs().settings;
    const TraceLayout &l = portraitTraceLayout();
    const bool airHidden = settings.Graphs.left(1) == QLatin1String("S");

    // The black defaults matter: Get_Print_Colors leaves its outputs alone when Color is neither
    // "Y" nor "N".
    bool useColour = false;
    std::array<long, 3> colours{0, 0, 0};
    reports::Get_Print_Colors(useColour, colours[0], colours[1], colours[2]);
    doc.setLineColor(0);
    doc.setDrawWidth(3);
    doc.DrawLine(0.01 * W, PageRule * H, 0.99 * W, PageRule * H);
    doc.setFontBold(true);
    doc.setFontSize(12);

    const TitleMarks marks = currentTitleMarks(module);
    addTextCentredX(doc, W, H, TitleCentre, TitleTop,
                    module.inputs().caption(TextWaveformAnalysis) + marks.title);
    doc.setFontBold(false);
    doc.setFontSize(10);

    drawTimeAxis(module, doc, W, H, l);
    drawChannelLetters(doc, W, H, l);
    drawBandEdgeTicks(doc, W, H, l);
    const TraceResult traces = drawEventTraces(module, doc, W, H, l, useColour, colours);

    // On a zoomed page the peak marks, the vector sum and the peak times are all left out.
    if (!view.zoomPrintTicked()) {
        const auto &h = module.event().header();
        drawPeakMarks(doc, W, H, l, traces, static_cast<double>(h.Sample_Count) + h.Extra_Samples,
                      airHidden);
        if (settings.Print_VS == QLatin1String("Y"))
            drawVectorSum(module, doc, W, H, l, traces, view.filterModeShown(), useColour);
        doc.setLineColor(0);
        drawPeakTimes(module.event(), doc, W, H, traces, airHidden);
    }

    // traceEndX is already a page coordinate, so unlike the layout's fractions it is not
    // multiplied by W.
    doc.DrawLine(l.traceLeft * W, l.tickBase * H, traces.traceEndX, l.tickBase * H);
    doc.DrawLine(traces.traceEndX, l.triggerLineTop * H, traces.traceEndX, l.tickBase * H);

    Draw_CalPulse_Portrait(module, W, H);
    return marks.mark;
}

} // namespace reports
