// The portrait trace block: four traces between 0.31 H and 0.71 H with their
// title, time axis, peak and vector-sum marks; the trigger-to-peak times and
// the vector-sum line go into rows of the summary block above. Ends with the
// calibration pulses.
//
// Where the event's values would divide by zero the element they govern is
// left out (TraceEngine.h). The zoom boxes are read as leading numbers and
// clamped to the record's samples; Zoom_Level to 0..5. Window events run
// every few thousand samples or 50 ms, not after every sample: the page
// looks the same and Abort stays responsive on the largest records.

#include "common/AnalysisState.h"
#include "common/EventRecord.h"
#include "common/Misc.h"
#include "common/Peaks.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ShownNumber.h"
#include "reports/Pages.h"
#include "reports/TraceEngine.h"

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

using common::Event_Header;

constexpr draw::Color VectorSumGreen = 3329330;
constexpr int TextWaveformAnalysis = 1019;
constexpr int TextVectorSum = 1061;
constexpr int TextFiltered = 1467;

// The rows of the summary block's "Trigger >>> Peak" column, R T V A.
constexpr double PeakTimeRows[TraceChannels] = {0.18, 0.20, 0.22, 0.24};
constexpr double PeakTimeColumn = 0.415;  // 0.33 + 0.17 / 2
constexpr double VectorSumColumn = 0.17;  // 0.01 + 0.32 / 2
constexpr double VectorSumRow = 0.26;
constexpr double TitleCentre = 0.42;      // 0.01 + 0.82 / 2
constexpr double TitleTop = 0.29;
constexpr double PageRule = 0.74;

struct Marks {
    QString title, mark;
};

// The title marks and Mark_Text of a filtered, zoomed or cut waveform.
Marks titleMarks(bool filtered, bool zoomed, bool cut, const QString &filterType,
                 const QString &filteredWord)
{
    Marks m;
    if (filtered) m.title = m.mark = QStringLiteral(" (") + filteredWord + QStringLiteral(")");
    if ((!filtered && (zoomed || cut)) || (filtered && zoomed && !cut)) {
        m.title += QStringLiteral(" (Zoom)");
        m.mark += QStringLiteral(" (CUT)");
    }
    if (filtered && cut) {
        m.title += QStringLiteral(" (CUT)");
        m.mark += QStringLiteral(" (CUT)");
    }
    if (filtered && filterType.startsWith(QLatin1String("A-Weighting"))) m.title = QStringLiteral(" (dBA)");
    return m;
}

void addTextCentredX(print::PageDoc &doc, double W, double H, double cx, double top, const QString &s)
{
    doc.AddTextAt(s, centredX(doc, W, cx, s), top * H);
}

struct Range {
    double start = 1, end = 0;
};

// The zoom box's leading number, clamped to 1..valid samples.
double zoomBound(const QString &text, int valid)
{
    const double v = vb::Val(text);
    return std::clamp(std::isfinite(v) ? v : 1.0, 1.0, static_cast<double>(valid));
}

// Print_Start and Print_End: the whole record, or the analysis window's
// zoom range inside it.
Range printRange(const AnalysisView &view)
{
    const auto &h = Event_Header;
    if (!view.zoomPrint()) {
        const double n = h.Sample_Rate * h.Record_Time;
        return {1, std::isfinite(n) ? std::min<double>(n, common::MaxSamples) : 0};
    }
    const int valid = common::recordSamples();
    if (valid < 1) return {};
    return {zoomBound(view.zoomLPrint(), valid), zoomBound(view.zoomRPrint(), valid)};
}

ZoomFractions zoomAxisFractions(const AnalysisView &view, bool filtered)
{
    const int n = Event_Header.Sample_Count + Event_Header.Extra_Samples;
    if (filtered) {
        const int k = std::clamp(common::Zoom_Level, 0, common::ZoomLevels - 1);
        return zoomFractions(common::Zoom_Table[k][0], common::Zoom_Table[k][1], n);
    }
    const int valid = std::max(1, common::recordSamples());
    return zoomFractions(zoomBound(view.zoomLPrint(), valid), zoomBound(view.zoomRPrint(), valid), n);
}

TimeAxis timeAxis()
{
    const auto &h = Event_Header;
    return {h.Record_Time, h.Extra_Samples / h.Sample_Rate, h.Extra_Samples};
}

void drawTimeAxis(ReportModule &module, print::PageDoc &doc, double W, double H, const TraceLayout &l)
{
    AnalysisView &view = *module.inputs().analysis;
    if (!view.zoomPrint()) return drawFullTimeAxis(doc, W, H, l, timeAxis());
    if (vb::Val(view.zoomLPrint()) < 1) view.setZoomLPrint(QStringLiteral("1"));
    drawZoomTimeAxis(doc, W, H, l, timeAxis(), zoomAxisFractions(view, view.filterModeShown()));
}

TraceResult drawChannelTraces(ReportModule &module, print::PageDoc &doc, double W, double H,
                              const TraceLayout &l, bool useColour, const std::array<long, 3> &colours)
{
    const auto &h = Event_Header;
    const common::SettingsCache &settings = *module.inputs().settings;
    const auto &data = common::Channel_Data;
    const Range range = printRange(*module.inputs().analysis);
    ProgressSink *progress = module.inputs().progress;

    TraceInput in;
    in.channel = {&data.Channel_R, &data.Channel_T, &data.Channel_V, &data.Channel_A};
    in.amplification = {h.Seismic_Plot_Scale, h.Seismic_Plot_Scale, h.Seismic_Plot_Scale, h.Air_Plot_Scale};
    in.colour = {static_cast<draw::Color>(colours[0]), static_cast<draw::Color>(colours[1]),
                 static_cast<draw::Color>(colours[2]), 0};
    in.useColour = useColour;
    in.airHidden = settings.Graphs.left(1) == QLatin1String("S");
    in.fullScaleCount = fullScaleCount(settings.VXType, h.ADC_Counts);
    in.printStart = range.start;
    in.printEnd = range.end;
    in.extraSamples = h.Extra_Samples;
    in.sampleKind = h.Sample_Kind;
    in.gainSetting = h.Gain_Setting;
    in.afterChannel = [progress](int c) {
        if (progress) progress->setBar(20 + 10 * (c + 1));
    };
    TracePump pump(progress);
    return drawTraces(doc, W, H, l, in, pump);
}

QString unitText() { return common::Unit_Factors.Vel_Factor == 1 ? QStringLiteral("in/s") : QStringLiteral("mm/s"); }

// The vector-sum time, line and marks (Print_VS "Y").
void drawVectorSum(ReportModule &module, print::PageDoc &doc, double W, double H, const TraceLayout &l,
                   const TraceResult &r, bool filtered, bool useColour)
{
    const auto &h = Event_Header;
    int n[5] = {};
    common::Peak_And_Frequency(n[0], n[1], n[2], n[3], n[4], false, false, false, false, true);
    const int nVS = n[4];

    const QString time =
        r.vsValid ? triggerToSampleText(r.vsSample, h.Extra_Samples, h.Sample_Rate, false) : QString();
    if (!time.isEmpty()) addTextCentredX(doc, W, H, PeakTimeColumn, VectorSumRow, time + QStringLiteral(" ms"));

    const double factor = common::Unit_Factors.Vel_Factor;
    const double value = filtered ? factor * r.vsMax : factor * common::Event_Peaks.Vector_Sum;
    const double rate = static_cast<float>(h.Sample_Rate);
    const double frequency = nVS == 0 || !std::isfinite(rate) ? 0 : rate / (2.0 * nVS);
    const QString line = module.inputs().caption(TextVectorSum) + QStringLiteral(": ") +
                         vb::FormatShown(std::isfinite(value) ? value : 0, QStringLiteral("##0.0#")) +
                         QStringLiteral(" ") + unitText() + QStringLiteral(" @ ") +
                         vb::FormatShown(frequency, QStringLiteral("###.0")) + QStringLiteral(" Hz");
    addTextCentredX(doc, W, H, VectorSumColumn, VectorSumRow, line);

    doc.setLineColor(useColour ? VectorSumGreen : 0);
    if (r.vsValid) drawVectorSumMarks(doc, W, H, l, r.vsSample, h.Sample_Rate * h.Record_Time);
}

void drawPeakTimes(print::PageDoc &doc, double W, double H, const TraceResult &r, bool airHidden)
{
    const auto &h = Event_Header;
    for (int c = 0; c < TraceChannels; ++c) {
        if (c == AirChannel && airHidden) continue;
        const QString t = triggerToSampleText(r.peak[c].sample, h.Extra_Samples, h.Sample_Rate, true);
        if (!t.isEmpty()) addTextCentredX(doc, W, H, PeakTimeColumn, PeakTimeRows[c], t + QStringLiteral(" ms"));
    }
}

}  // namespace

QString Draw_Waves_Portrait(ReportModule &module, double W, double H)
{
    print::PageDoc &doc = *module.Report_Doc();
    AnalysisView &view = *module.inputs().analysis;
    const common::SettingsCache &settings = *module.inputs().settings;
    const TraceLayout &l = portraitTraceLayout();
    const bool airHidden = settings.Graphs.left(1) == QLatin1String("S");

    bool useColour = false;
    std::array<long, 3> colours{0, 0, 0};
    common::Get_Print_Colors(useColour, colours[0], colours[1], colours[2]);
    doc.setLineColor(0);
    doc.setDrawWidth(3);
    doc.DrawLine(0.01 * W, PageRule * H, 0.99 * W, PageRule * H);
    doc.setFontBold(true);
    doc.setFontSize(12);

    const bool filtered = view.filterModeShown();
    const Marks marks = titleMarks(filtered, view.zoomPrint(), common::Analysis_Zoomed,
                                   module.inputs().filter->Filter_Type, module.inputs().caption(TextFiltered));
    addTextCentredX(doc, W, H, TitleCentre, TitleTop, module.inputs().caption(TextWaveformAnalysis) + marks.title);
    doc.setFontBold(false);
    doc.setFontSize(10);

    drawTimeAxis(module, doc, W, H, l);
    drawChannelLetters(doc, W, H, l);
    drawBandEdgeTicks(doc, W, H, l);
    const TraceResult traces = drawChannelTraces(module, doc, W, H, l, useColour, colours);

    if (!view.zoomPrint()) {
        const auto &h = Event_Header;
        drawPeakMarks(doc, W, H, l, traces, static_cast<double>(h.Sample_Count) + h.Extra_Samples, airHidden);
        if (settings.Print_VS == QLatin1String("Y"))
            drawVectorSum(module, doc, W, H, l, traces, view.filterModeShown(), useColour);
        doc.setLineColor(0);
        drawPeakTimes(doc, W, H, traces, airHidden);
    }

    doc.DrawLine(l.traceLeft * W, l.tickBase * H, traces.traceEndX, l.tickBase * H);
    doc.DrawLine(traces.traceEndX, l.triggerLineTop * H, traces.traceEndX, l.tickBase * H);

    Draw_CalPulse_Portrait(module, W, H);
    return marks.mark;
}

}  // namespace reports
