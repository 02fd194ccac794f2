/*
 * Gathers from the module what the trace blocks draw: title marks, the sample range, the time
 * axis, the traces and the vector-sum and air frequencies. drawEventTraces takes its range from
 * printRange, fills one TraceInput from the event and the settings and hands it to the trace
 * engine. The remaining functions are small readings that a page combines itself, such as
 * vectorSumFrequency passed into vectorSumText. Zoom state is read from the analysis view and from
 * globals in common, so results follow the window's state at the time of the call.
 */
#include "reports/TraceBlock.h"

#include "common/AnalysisState.h"
#include "common/EventRecord.h"
#include "common/Peaks.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ShownNumber.h"

#include <algorithm>
#include <cmath>

namespace reports {

TitleMarks titleMarks(bool filtered, bool zoomed, bool cut, const QString &filterType,
                      const QString &filteredWord)
{
    TitleMarks m;
    if (filtered)
        m.title = m.mark = QStringLiteral(" (") + filteredWord + QStringLiteral(")");
    // Zoom wins only without a filtered cut: filtered and zoomed gives the title " (word) (Zoom)"
    // and the mark " (word) (CUT)", while adding a cut moves both to the next branch.
    if ((!filtered && (zoomed || cut)) || (filtered && zoomed && !cut)) {
        m.title += QStringLiteral(" (Zoom)");
        m.mark += QStringLiteral(" (CUT)");
    }
    if (filtered && cut) {
        m.title += QStringLiteral(" (CUT)");
        m.mark += QStringLiteral(" (CUT)");
    }
    // Replaces the whole title, zoom or cut suffix included; the mark keeps its text.
    if (filtered && filterType.startsWith(QLatin1String("A-Weighting")))
        m.title = QStringLiteral(" (dBA)");
    return m;
}

TitleMarks currentTitleMarks(const ReportModule &module)
{
    const auto &in = module.inputs();
    return titleMarks(in.analysis->filterModeShown(), in.analysis->zoomPrintTicked(),
                      common::Analysis_Zoomed, in.filter->Filter_Type, in.caption(1467));
}

PrintRange printRange(const PageEvent &event, const AnalysisView &view)
{
    const auto &h = event.header();
    if (!view.zoomPrintTicked()) {
        const double n = h.Sample_Rate * h.Record_Time;
        // 1000 samples/s for 3 s ends at 3000. A product that is not finite ends at 0, before the
        // start, so the range is empty.
        return {1, std::isfinite(n) ? std::min<double>(n, common::MaxSamples) : 0};
    }
    const int valid = common::recordSamples();
    if (valid < 1)
        return {};
    return {zoomSampleBound(view.zoomLPrint(), valid), zoomSampleBound(view.zoomRPrint(), valid)};
}

TimeAxis eventTimeAxis(const PageEvent &event)
{
    const auto &h = event.header();
    return {h.Record_Time, h.Extra_Samples / h.Sample_Rate, h.Extra_Samples};
}

int clampedZoomLevel()
{
    // Clamps the returned copy; the global keeps its value.
    return std::clamp(common::Zoom_Level, 0, common::ZoomLevels - 1);
}

TraceResult drawEventTraces(ReportModule &module, print::PageDoc &doc, double W, double H,
                            const TraceLayout &l, bool useColour,
                            const std::array<long, 3> &colours, const EventTraceRules &rules)
{
    const auto &h = module.event().header();
    const common::SettingsCache &settings = *module.inputs().settings;
    const PrintRange range = printRange(module.event(), *module.inputs().analysis);
    ProgressSink *progress = module.inputs().progress;

    TraceInput in;
    const PageEvent &event = module.event();
    // Channel, scale and colour arrays share the order R, T, V, A and must change together; air
    // has no print colour and takes 0.
    in.channel = {event.samples(chart::EventChannel::R), event.samples(chart::EventChannel::T),
                  event.samples(chart::EventChannel::V), event.samples(chart::EventChannel::A)};
    in.amplification = {h.Seismic_Plot_Scale, h.Seismic_Plot_Scale, h.Seismic_Plot_Scale,
                        h.Air_Plot_Scale};
    in.colour = {static_cast<draw::Color>(colours[0]), static_cast<draw::Color>(colours[1]),
                 static_cast<draw::Color>(colours[2]), 0};
    in.useColour = useColour;
    // An empty Graphs leaves the air trace visible, and a lowercase "s" does not hide it.
    in.airHidden = rules.airFollowsGraphs && settings.Graphs.left(1) == QLatin1String("S");
    in.fullScaleCount =
        rules.fullScaleByModel ? fullScaleCount(settings.VXType, h.ADC_Counts) : h.ADC_Counts;
    in.printStart = range.start;
    in.printEnd = range.end;
    in.extraSamples = h.Extra_Samples;
    in.sampleKind = h.Sample_Kind;
    in.gainSetting = h.Gain_Setting;
    if (rules.progressSteps)
        in.afterChannel = [progress](int c) {
            // Channel index 0 sets the bar to 30, index 3 to 60.
            if (progress)
                progress->setBar(20 + 10 * (c + 1));
        };
    TracePump pump(progress);
    return drawTraces(doc, W, H, l, in, pump);
}

QString vectorSumText(const PageInputs &in, double value, const QString &unit,
                      std::optional<double> frequency, const QString &frequencyPattern)
{
    QString line = in.caption(1061) + QStringLiteral(": ") +
                   vb::FormatShown(std::isfinite(value) ? value : 0, QStringLiteral("##0.0#")) +
                   unit;
    if (!frequency) {
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        return line;
    }
    return line + QStringLiteral(" @ ") + vb::FormatShown(*frequency, frequencyPattern) +
           QStringLiteral(" Hz");
}

double halfCycleFrequency(const PageEvent &event, int n)
{
    const double rate = static_cast<float>(event.header().Sample_Rate);
    // A half cycle of n samples makes a period of 2n: at 1000 samples/s, n = 25 gives 20 Hz.
    // Testing n first avoids dividing by zero.
    return n == 0 || !std::isfinite(rate) ? 0 : rate / (2.0 * n);
}

double vectorSumFrequency(const PageEvent &event)
{
    return halfCycleFrequency(event, event.peakHalfCycle(4));
}
double airFrequency(const PageEvent &event)
{
    return halfCycleFrequency(event, event.peakHalfCycle(AirChannel));
}

} // namespace reports
