/*
 * Paints the graph window's picture from GraphInputs in layers. drawGraphPicture gives the surface
 * a fresh state and a W x H pixel scale, then adds frame, time axis, velocity traces, calibration
 * column and, for two modes, the derived rows. The upper layers share zeroLine and the 0.85 W plot
 * edge, so changing either moves them together. The derived rows come last, since they hand the
 * surface to a SurfaceDoc that works in page units instead of pixels. Inputs that would break a
 * division or an index leave out just the element they govern.
 */
#include "quillon/analysis/GraphDrawing.h"

#include "quillon/browse/EventDrawing.h"

#include "common/EventRecord.h"
#include "platform/draw/Surface.h"
#include "platform/fft/FFTX.h"
#include "platform/print/SurfaceDoc.h"
#include "platform/vb/Format.h"
#include "reports/DerivedTraceBands.h"
#include "reports/Pages.h"

#include <algorithm>
#include <cmath>

namespace analysis::graphs {

namespace {

// The remaining 0.15 of the width is written out again as a literal in drawCalibrationColumn, so
// the two must change together.
constexpr double PlotFraction = 0.85;
constexpr double Rows = 7;
constexpr double Vx200Counts = 1024;
constexpr int Vx200PulsePoints = 400;
constexpr int Vx200SampleKind = 2048;
constexpr int AccelerationKind = 51200;
constexpr double TwipsPerPixel = 15;
// Longer records than the arrays can hold at 1/s draw no axis (a damaged
// header would otherwise loop for ages).
constexpr double MaxAxisSeconds = common::MaxSamples;

// The line lies below the middle of its row: with H = 700 rows are 100 high, and row 1 gets 100 -
// 35 = 65, row 2 gets 165.
double zeroLine(int row, double H)
{
    return row * H / Rows - 0.05 * H;
}

// Used on divisors and loop steps: NaN fails the comparison, and infinity is turned away by
// isfinite.
bool positive(double v)
{
    return v > 0 && std::isfinite(v);
}

double fullScale(const GraphInputs &in)
{
    return in.vx200 ? Vx200Counts : in.adcCounts;
}

// The samples F..G the velocity traces draw, within the arrays.
struct SampleSpan {
    // The defaults form an empty span, which drawVelocityTraces rejects because last is not above
    // first.
    int first = 1, last = 0;
};
SampleSpan velocitySpan(const GraphInputs &in)
{
    SampleSpan s;
    const double whole = std::nearbyint(in.sampleRate * in.recordTime);
    // The clamp comes before the cast because converting a double outside int's range is
    // undefined. A NaN or infinite product gives 0, so no trace is drawn.
    s.last = std::isfinite(whole)
                 ? static_cast<int>(std::clamp(whole, 0.0, double(in.validSamples)))
                 : 0;
    if (!in.vx200 && in.view.zoomPrint == 1) {
        s.first =
            static_cast<int>(analysiscore::zoomSampleBound(in.view.zoomLPrint, in.validSamples));
        s.last =
            static_cast<int>(analysiscore::zoomSampleBound(in.view.zoomRPrint, in.validSamples));
    }
    return s;
}

void tick(draw::Surface &s, double x, double y1, double y2)
{
    s.Line(x, y1, x, y2);
}

// A text from (x, y), never starting left of the picture, so the first
// time label shows whole.
void label(draw::Surface &s, double x, double y, const QString &text)
{
    s.setCurrentX(std::max(0.0, x));
    s.setCurrentY(y);
    s.Print(text);
}

// The rows of the lower panel touch, and the R row's top is the line between
// the panels: a trace that its whole magnification carries past half a row
// is drawn smaller, its largest excursion one pixel inside its row.
void fitIntoRow(analysiscore::MotionTrace &trace, const analysiscore::DrawnRange &range,
                double counts, double rowTwips)
{
    // Half a row less one pixel, as a fraction of the row. With rowTwips = 1500 it is 0.5 - 15 /
    // 1500 = 0.49, so a trace reaching 0.98 has its drawFactor halved.
    const double limit = 0.5 - TwipsPerPixel / rowTwips;
    // Sample numbers count from 1 here, so values.size() is itself the last valid one.
    const int last = std::min(range.b, static_cast<int>(trace.values.size()));
    double largest = 0;
    for (int i = std::max(range.a, 1); i <= last; ++i)
        largest = std::max(largest, std::abs(trace.offset(i, counts)));
    // A row of 30 twips or less makes the limit zero or negative; scaling by it would flatten or
    // flip the trace, so the factor is then left alone.
    if (limit > 0 && largest > limit)
        trace.drawFactor *= limit / largest;
}

} // namespace

QString axisLabel(double t)
{
    return (t < 10 ? QStringLiteral(" ") : QString()) + vb::Format(t, QStringLiteral("#0")) +
           QStringLiteral("s");
}

void drawGraphFrame(draw::Surface &s, double W, double H)
{
    // The dotted style is surface state, so it must go back to solid before the dividing lines are
    // drawn.
    const double P = PlotFraction * W;
    s.setDrawStyle(draw::vbDot);
    for (int k = 1; k <= 3; ++k)
        s.Line(0, zeroLine(k, H), P, zeroLine(k, H), draw::vbBlack);
    s.setDrawStyle(draw::vbSolid);
    s.Line(0, 0.45 * H, W, 0.45 * H, draw::vbBlack);
    s.Line(0, 0.95 * H, W, 0.95 * H, draw::vbBlack);
    s.Line(P, 0, P, H, draw::vbBlack);
    static const char *const letters[6] = {"R", "T", "V", "R", "T", "V"};
    for (int k = 1; k <= 6; ++k)
        label(s, 2, k * H / Rows - 0.07 * H, QString::fromLatin1(letters[k - 1]));
}

void drawTimeAxis(draw::Surface &s, double W, double H, const GraphInputs &in)
{
    const double P = PlotFraction * W;
    const double T = in.recordTime;
    if (!positive(T) || !positive(in.sampleRate) || T > MaxAxisSeconds)
        return;
    // Seconds recorded before the trigger. Time 0 therefore lies p into the plot: 256 extra
    // samples at 1024 per second give p = 0.25 and x = P * 0.25 / T.
    const double p = in.extraSamples / in.sampleRate;
    const double y = 0.95 * H;
    const bool zoomed = !in.vx200 && in.view.zoomPrint == 1;
    if (!zoomed) {
        // The short ticks start at the left edge, time -p, and step by d up to 1 s. With d = p =
        // 0.25, j runs from 0 to 5. Without a pre-trigger d would be 0 and the loop is skipped;
        // the cap on j bounds it for a tiny d.
        const double d = (in.vx200 || in.eventType == QLatin1String("0D")) ? 1 : p;
        if (positive(d))
            for (int j = 0; - p + j * d <= 1 && j <= 1000000; ++j)
                tick(s, P * (j * d) / T, 0.94 * H, y);
        const int L = browse::labelInterval(T);
        for (int half = 0; half * 0.5 <= T; ++half) {
            const double t = half * 0.5;
            const double x = P * (t + p) / T;
            tick(s, x, 0.93 * H, y);
            const bool whole = half % 2 == 0;
            // Labels go on whole seconds divisible by L and on a tick that falls exactly on the
            // plot's right edge, such as t = 3 for T = 3.5 and p = 0.5. From T = 8 on, the label
            // at 0 is left out.
            const bool labelled = (whole && (half / 2) % L == 0) || t + p == T;
            if (labelled && !(t == 0 && T >= 8))
                label(s, x - 10, y, axisLabel(t));
        }
        return;
    }
    // The zoom axis: T + 1 ticks over the zoom window.
    const double C = double(in.sampleCount) + in.extraSamples;
    // S is the first sample shown and M the number shown, both ends included; abs accepts ends in
    // reverse order. With T = 2, C = 2000, S = 500, M = 1000 and p = 0.25, the labels at t = 0, 1,
    // 2 read 0.25, 0.75 and 1.25.
    double S = 0, M = 0;
    if (in.view.filterModeShown) {
        S = in.zoomTableStart;
        M = std::abs(in.zoomTableEnd - S) + 1;
    } else {
        S = analysiscore::zoomSampleBound(in.view.zoomLPrint, std::max(in.validSamples, 1));
        M = std::abs(
                analysiscore::zoomSampleBound(in.view.zoomRPrint, std::max(in.validSamples, 1)) -
                S) +
            1;
    }
    for (int t = 0; t <= T; ++t) {
        const double x = P * t / T;
        tick(s, x, 0.94 * H, y);
        // Only the label divides by C, so the tick stays even when the sample count is unusable.
        if (positive(C))
            label(s, x - 10, y, vb::Format(S * T / C + t * M / C - p, QStringLiteral("##.00")));
    }
}

void drawVelocityTraces(draw::Surface &s, double W, double H, const GraphInputs &in)
{
    const double P = PlotFraction * W, h = H / Rows;
    const double A = fullScale(in);
    const SampleSpan span = velocitySpan(in);
    // Besides an empty span this turns away a single sample, for which the step below would divide
    // by zero.
    if (!positive(A) || span.last <= span.first)
        return;
    const double step = P / (span.last - span.first);
    for (int k = 1; k <= 3; ++k) {
        const std::int32_t *channel = in.channels[std::size_t(k) - 1];
        if (!channel)
            continue;
        std::vector<QPointF> points;
        points.reserve(std::size_t(span.last - span.first + 1));
        // Both ends are drawn: the first sample lands on x = 0 and the last on P. Since y grows
        // downward, positive counts go below the zero line, and full scale at plot scale 1 moves
        // by one whole row.
        for (int i = span.first; i <= span.last; ++i)
            points.emplace_back((i - span.first) * step,
                                zeroLine(k, H) + h * (channel[i] / A) * in.seismicPlotScale);
        s.setCurrentX(-step);
        s.setCurrentY(zeroLine(k, H));
        s.Polyline(points);
    }
}

void drawCalibrationColumn(draw::Surface &s, double W, double H, const GraphInputs &in)
{
    const int N = in.vx200 ? Vx200PulsePoints : in.calPointCount;
    const int kind = in.vx200 ? Vx200SampleKind : in.sampleKind;
    const double K = kind == AccelerationKind ? 100 : 1;
    const int G = browse::calGainDivisor(in.instrumentCode, in.gainSetting);
    const double divisor = K * G * in.adcCounts * 25;
    // The last point must stay inside both the pulse arrays and the column. N = 400 allows at most
    // 398, at 0.15 W * 398 / 400 past the plot edge. Requiring last >= 1 also means N is at least
    // 3, so dividing by N is sound.
    const int last = std::min({N - 2, common::MaxPulsePoints, in.pulseCapacity - 1});
    if (!positive(divisor) || last < 1)
        return;
    const double h = H / Rows;
    for (int k = 1; k <= 3; ++k) {
        const std::int32_t *pulse = in.pulses[std::size_t(k) - 1];
        if (!pulse)
            continue;
        std::vector<QPointF> points;
        for (int i = 1; i <= last; ++i)
            points.emplace_back(
                PlotFraction * W + i * 0.15 * W / N,
                zeroLine(k, H) +
                    browse::pulseInBand((h / 2) * pulse[i] * 0.78125 * kind / divisor, h));
        s.setCurrentX(PlotFraction * W);
        s.setCurrentY(zeroLine(k, H));
        s.Polyline(points);
    }
}

// channel counts from 0 and indexes the label arrays unchecked, so it must be 0, 1 or 2. Any
// motion other than Displacement is labelled as acceleration.
QString derivedLabel(const GraphInputs &in, analysiscore::Motion motion, int channel)
{
    const auto c = std::size_t(channel);
    if (motion == analysiscore::Motion::Displacement)
        return in.vx200 ? analysiscore::storedDisplacementLabel(in.storedDisplacement[c],
                                                                in.velFactor, in.units)
                        : analysiscore::displacementLabel(in.peak[c], in.frequency[c], in.velFactor,
                                                          in.units);
    return in.vx200 ? analysiscore::storedAccelerationLabel(in.storedAcceleration[c])
                    : analysiscore::accelerationLabel(in.peak[c], in.frequency[c], in.fileUnits);
}

void drawDerivedRows(draw::Surface &s, const GraphInputs &in, analysiscore::Motion motion,
                     fft::FFTX &fftx)
{
    // The picture as a one-page document in twips, so the rows are drawn by
    // the pages' band drawer with the window's table.
    print::SurfaceDoc doc(s);
    doc.setSheetSize(s.WidthTwips(), s.HeightTwips());
    doc.setTwipsPerPen(TwipsPerPixel);
    const QString zero = QStringLiteral("0");
    doc.AddFirstPage(zero, zero, zero, zero);
    doc.setFontName(s.FontName());
    doc.setFontSize(s.FontSize());
    const double W = doc.PrintWidth(), H = doc.PrintHeight();
    analysiscore::MotionEvent event;
    event.vx200 = in.vx200;
    event.sampleRate = in.sampleRate;
    event.recordTime = in.recordTime;
    event.adcCounts = in.adcCounts;
    event.validSamples = in.validSamples;
    event.channels = in.channels;
    const auto range = analysiscore::motionRange(event, in.view);
    const reports::DerivedBandLayout &bands = reports::graphWindowBands();
    doc.setForeColor(draw::vbRed);
    doc.setLineColor(draw::vbRed);
    for (int c = 0; c < 3; ++c) {
        // The label is written before the range is tested, so a record that yields no trace still
        // shows its values.
        doc.AddTextAt(derivedLabel(in, motion, c), 0.87 * W, (0.5 + c / Rows) * H);
        if (!range)
            continue;
        analysiscore::MotionTrace trace =
            analysiscore::deriveChannel(fftx, motion, event, *range, c);
        const analysiscore::DrawnRange drawn = analysiscore::drawnRange(*range, in.view);
        const double counts = analysiscore::motionCounts(event);
        // Must run between derivation and drawing, because it changes the trace's drawFactor in
        // place.
        fitIntoRow(trace, drawn, counts, bands.bandHeight * H);
        reports::drawDerivedTrace(doc, W, H, bands, c, trace, drawn, counts);
    }
    s.setForeColor(draw::vbBlack);
}

void drawGraphPicture(draw::Surface &surface, double W, double H, const GraphInputs &in,
                      const QString &mode, fft::FFTX &fftx)
{
    // Black on white with a one-pixel solid pen in the surface's font,
    // whatever an earlier picture left.
    draw::State fresh;
    fresh.font = surface.state().font;
    surface.setState(fresh);
    surface.Scale(0, 0, W, H);
    surface.Cls();
    drawGraphFrame(surface, W, H);
    drawTimeAxis(surface, W, H, in);
    drawVelocityTraces(surface, W, H, in);
    drawCalibrationColumn(surface, W, H, in);
    // The match is exact, case included; any other mode leaves the lower panel with just its frame
    // and letters.
    if (mode == QLatin1String("Displacement"))
        drawDerivedRows(surface, in, analysiscore::Motion::Displacement, fftx);
    if (mode == QLatin1String("Acceleration"))
        drawDerivedRows(surface, in, analysiscore::Motion::Acceleration, fftx);
}

MotionPage motionPageFor(const QString &passVar, const QString &printMode)
{
    const bool portrait = printMode == QLatin1String("Portrait");
    if (passVar == QLatin1String("Displacement"))
        return portrait ? reports::Print_Displacement_Portrait
                        : reports::Print_Displacement_Landscape;
    if (passVar == QLatin1String("Acceleration"))
        return portrait ? reports::Print_Acceleration_Portrait
                        : reports::Print_Acceleration_Landscape;
    // Callers must test for this null pointer before calling the page.
    return nullptr;
}

} // namespace analysis::graphs
