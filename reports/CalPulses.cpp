// The calibration pulses of the four channels as small line graphs, each in
// its channel's band: one algorithm, placed beside the portrait traces (with
// a title) or behind the end of each landscape trace.
//
// Points 1 to Cal_Point_Count - 2 are drawn (docs/formats.md), never past
// the pulse arrays. A gain that rounds to a divisor of 0 (below 1 on a
// VX300) is used unrounded, Gain_Setting / 2; a divisor that is still 0 (a
// gain or ADC_Counts of 0) leaves the pulses it governs undrawn.

#include "common/EventRecord.h"
#include "common/PulseBand.h"
#include "common/SettingsCache.h"
#include "reports/PageEvent.h"
#include "reports/PageStyle.h"
#include "reports/Pages.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace reports {

namespace {

constexpr int PulseChannels = 4;
constexpr int AirPulse = 3;
constexpr double AccelerationKind = 51200;
constexpr double AirFullScale = 506;        // air pulse span numerator
constexpr double CountScale = 0.78125 / 25; // exactly 1 / 32

// The seismic gain divisor: 1 on a VX400, else Gain_Setting / 2, rounded
// half to even by the rules unless that rounds to 0.
double gainFactor(const QString &instrument, double gain, const PulseRules &rules)
{
    if (instrument == QLatin1String("VX4"))
        return 1;
    if (!rules.roundedGain)
        return gain / 2;
    const double rounded = std::nearbyint(gain / 2);
    return rounded != 0 ? rounded : gain / 2;
}

} // namespace

void drawCalPulses(ReportModule &module, print::PageDoc &doc, double H, const CalPulsePlacement &p,
                   const PulseRules &rules)
{
    const PageEvent &event = module.event();
    const auto &h = event.header();
    const double kindFactor = h.Sample_Kind == AccelerationKind ? 100 : 1;
    const double seismicSpan =
        !rules.spans ? h.Sample_Kind / kindFactor /
                           gainFactor(event.instrumentCode(), h.Gain_Setting, rules) / h.ADC_Counts
                     : rules.spans->seismic.value_or(std::numeric_limits<double>::infinity());
    const double airSpan = rules.spans ? rules.spans->air : AirFullScale / h.ADC_Counts;
    const double band = p.bandHeight * H;
    const bool countScale = p.countsPerBand > 0;
    const bool airHidden =
        rules.airFollowsGraphs && module.inputs().settings->Graphs.left(1) == QLatin1String("S");

    const std::span<const std::int32_t> arrays[PulseChannels] = {
        event.pulsePoints(chart::EventChannel::R), event.pulsePoints(chart::EventChannel::T),
        event.pulsePoints(chart::EventChannel::V), event.pulsePoints(chart::EventChannel::A)};
    double span[PulseChannels] = {seismicSpan, seismicSpan, seismicSpan, airSpan};
    bool shown[PulseChannels];
    double previous[PulseChannels];
    for (int c = 0; c < PulseChannels; ++c) {
        shown[c] = (countScale || std::isfinite(span[c])) && !(c == AirPulse && airHidden);
        previous[c] = p.startOffset * band;
    }

    const int n = p.points > 0 ? p.points : h.Cal_Point_Count;
    int last = p.points > 0 ? p.points : n - 2;
    for (const auto &points : arrays)
        last = std::min(last, static_cast<int>(points.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        const double x2 = p.left + i * p.width / n;
        const double x1 = p.verticalStrokes ? x2 : p.left + (i - 1) * p.width / n;
        for (int c = 0; c < PulseChannels; ++c) {
            if (!shown[c])
                continue;
            const double deflection = countScale ? arrays[c][i] * band / p.countsPerBand
                                                 : arrays[c][i] * CountScale * span[c] * band / 2;
            const double o = band / 2 + common::pulseInBand(deflection, band);
            const double top = p.bandTop[c] * H;
            doc.DrawLine(p.verticalStrokes ? x2 : x1, top + previous[c], x2, top + o);
            previous[c] = o;
        }
    }
}

CalPulsePlacement vx200PortraitPulsePlacement(double W)
{
    constexpr double UW = 12000, UH = 14190;
    CalPulsePlacement p;
    p.left = 10200 / UW * W;
    p.width = 1600 / UW * W;
    p.bandTop = {4700 / UH, 5900 / UH, 7100 / UH, 8300 / UH};
    p.bandHeight = 1200 / UH;
    p.startOffset = 0;
    p.points = 400;
    p.countsPerBand = 1024.0 / 16; // 16 times the traces' 1200 per 1024 counts
    return p;
}

CalPulsePlacement vx300PortraitPulsePlacement(double W)
{
    CalPulsePlacement p = vx200PortraitPulsePlacement(W);
    p.startOffset = 0.5;
    p.points = 0;
    p.countsPerBand = 0;
    return p;
}

CalPulsePlacement vx200LandscapePulsePlacement(double W)
{
    constexpr double UW = 200, UH = 100;
    CalPulsePlacement p;
    p.left = 100 / UW * W;
    p.width = 15 / UW * W;
    p.bandTop = {55 / UH, 65 / UH, 75 / UH, 85 / UH};
    p.bandHeight = 10 / UH;
    p.startOffset = 0;
    p.points = 400;
    p.countsPerBand = 1024.0 / 16; // 16 times the traces' 10 per 1024 counts
    return p;
}

CalPulsePlacement vx300LandscapePulsePlacement(double W)
{
    CalPulsePlacement p = vx200LandscapePulsePlacement(W);
    p.startOffset = 0.5;
    p.points = 0;
    p.countsPerBand = 0;
    return p;
}

void Draw_CalPulse_Portrait(ReportModule &module, double W, double H, const PulseRules &rules)
{
    print::PageDoc &doc = *module.Report_Doc();
    doc.setFontSize(12);
    doc.setFontBold(true);
    const QString title = module.inputs().caption(TextCalibration);
    doc.AddTextAt(title, centredX(doc, W, 0.915, title), 0.29 * H);
    drawCalPulses(module, doc, H,
                  {0.835 * W, 0.985 * W - 0.835 * W, {0.31, 0.41, 0.51, 0.61}, 0.1, 0.5}, rules);
}

void Draw_CalPulse_Landscape(ReportModule &module, double W, double H, double Trace_End_X,
                             const PulseRules &rules)
{
    print::PageDoc &doc = *module.Report_Doc();
    drawCalPulses(module, doc, H,
                  {Trace_End_X, 0.55 * W - Trace_End_X, {0.55, 0.65, 0.75, 0.85}, 0.1, 0}, rules);
}

} // namespace reports
