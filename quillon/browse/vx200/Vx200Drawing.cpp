/*
 * Draws a VX200 event already held in common's globals onto surfaces the caller supplies, for
 * either of two windows. Draw_Wave_Traces runs the main picture: for the browser it first fits and
 * clears the pictures, then come letters, time axis and scale labels, and last the traces with
 * their circles, whose scan also yields the vector sum it stores. The later steps take positions
 * from the scales and heights set by the fitting, so that order matters. Draw_Cal_Pulses stands
 * apart and works from the calibration samples.
 */
#include "quillon/browse/vx200/Vx200Drawing.h"

#include "common/EventRecord.h"
#include "common/Peaks.h"
#include "common/SettingsCache.h"
#include "common/Units.h"
#include "platform/vb/ShownNumber.h"

#include <QPointF>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace browse::vx200 {

namespace {

using common::Event_Header;

constexpr double MarkRadius = 50;
constexpr double LabelDrop = 10;      // time labels start this far under AWave
constexpr double LabelShift = 100;    // ... and this far right of their tick
constexpr double ZeroLabelRise = 100; // "    0" stands this far above a zero line
constexpr double ScaleFontSize = 5;
// The full-scale labels start two pixels in from the window's edge, so a
// leading point (".50") shows whole.
constexpr double ScaleLabelLeft = 30;
constexpr double BrowserFontSize = 8;
// The scan's vector sum is divided by this, so 256 counts come out as 2; the 4 in
// Draw_Scale_Labels rests on the same number.
constexpr double CountsPerVectorUnit = 128;
constexpr int PulsePoints = common::MaxPulsePoints;
// The longest time axis drawn; only keeps absurd file values from looping.
constexpr double MaxAxisSeconds = common::MaxSamples;

bool usable(double v)
{
    // Shuts out NaN, infinities and zero, so the caller can divide by the value; a negative one
    // passes and needs its own test.
    return std::isfinite(v) && v != 0;
}

std::array<draw::Surface *, 4> waves(const EventSurfaces &s)
{
    // This order, L, T, V, A, is the one scan.points, scan.peaks and the rects in
    // fitBrowserPictures are indexed by, so they must change together.
    return {&s.LWave, &s.TWave, &s.VWave, &s.AWave};
}

void printAt(draw::Surface &s, double x, double y, const QString &text)
{
    s.setCurrentX(x);
    s.setCurrentY(y);
    s.Print(text);
}

// Fits the four traces to the window: one height for all, scale = size.
void fitBrowserPictures(const EventSurfaces &s, DrawingGeometry &g, const ApplySizes &apply)
{
    // What lies between the top trace and the label band is shared equally: a height of 9265 with
    // LWave at 200 leaves 8000, or 2000 for each picture.
    const double h = (g.Height - g.LWave.Top - LabelStrip) / 4;
    const WaveSizes sizes{h, h, h, h, true};
    if (apply)
        apply(sizes);
    PictureRect *rects[4] = {&g.LWave, &g.TWave, &g.VWave, &g.AWave};
    const auto pictures = waves(s);
    for (int k = 0; k < 4; ++k) {
        // g does not follow what apply does to the window, so the new height is entered here too;
        // the margins and labels drawn later read it.
        rects[k]->Height = h;
        pictures[k]->setScaleWidth(rects[k]->Width);
        pictures[k]->setScaleHeight(h);
    }
}

// Quarter-second ticks, then the half-second ticks and the whole-second labels.
void drawTimeAxis(const EventSurfaces &s, const DrawingGeometry &g, TraceWindow window)
{
    const double rt = Event_Header.Record_Time;
    if (!usable(rt) || rt < 0 || rt > MaxAxisSeconds)
        return;
    // LWave's scale stands for all four pictures. The fitting gives them one height in the
    // browser; for the analysis window the caller must have left matching scales.
    const double SW = s.LWave.ScaleWidth(), SH = s.LWave.ScaleHeight();
    auto x = [&](double t) { return t * SW / rt; };
    for (double t : {0.25, 0.5, 0.75})
        s.AWave.Line(x(t), 0.98 * SH, x(t), SH);

    const bool browser = window == TraceWindow::Browser;
    // The ticks run down to the bottom edge, so the smaller factor gives the longer tick: 0.9 is a
    // tenth of the height, 0.95 a twentieth.
    const double wholeTick = browser ? 0.9 : 0.95, halfTick = browser ? 0.95 : 0.9;
    const double labelY = g.AWave.Top + g.AWave.Height + LabelDrop;
    // A 2 second record gives k = 0 to 4: ticks at 0.5, 1, 1.5 and 2, and labels at 0, 1 and 2.
    // The labels read one second less than the position, so zero stands one second into the
    // record.
    for (long long k = 0; k * 0.5 <= rt; ++k) {
        const double t = k * 0.5;
        const bool whole = k % 2 == 0;
        if (t > 0)
            s.AWave.Line(x(t), (whole ? wholeTick : halfTick) * SH, x(t), SH);
        if (whole)
            printAt(s.FormSurface, x(t) + LabelShift, labelY,
                    QStringLiteral("  ") + vb::FormatShown(t - 1, QStringLiteral("##.#0")));
    }
}

// The traces and their markers; returns the largest vector sum in counts/128.
double drawTracesAndMarkers(const EventSurfaces &s)
{
    const auto &h = Event_Header;
    const double SW = s.LWave.ScaleWidth(), SH = s.LWave.ScaleHeight();
    const auto pictures = waves(s);
    for (draw::Surface *p : pictures) {
        p->setCurrentX(0);
        p->setCurrentY(SH / 2);
    }
    const int n = traceSampleCount();
    // Leaving here also protects the divisions by N below, since a count of at least 1 means N is
    // at least 1.
    if (n == 0)
        return 0;
    // N is neither rounded nor clamped, which keeps samples in line with the time axis: at 1024
    // samples a second for 2 seconds and a width of 8192, sample 512 and the 0.5 second tick both
    // fall at 2048. A record cut to MaxSamples fills just its share of the width.
    const double N = h.Sample_Rate * h.Record_Time;
    // The same slope as traceY: at magnification 1 and a scale height of 2048, one count is 2
    // units.
    const double seismicPerCount = common::effectiveSeismicPlotScale() * SH / 1024;
    const TraceScan scan = scanTraces(
        n, {SW / N,
            {seismicPerCount, seismicPerCount, seismicPerCount, h.Air_Plot_Scale * SH / 1024},
            SH / 2,
            1 / CountsPerVectorUnit});
    for (std::size_t ch = 0; ch < 4; ++ch)
        pictures[ch]->Polyline(scan.points[ch]);

    auto mark = [&](draw::Surface &p, const TracePeak &pk) {
        p.Circle(pk.index * SW / N, pk.y, MarkRadius, draw::vbRed);
    };
    mark(s.AWave, scan.peaks[3]);
    mark(s.LWave, scan.peaks[0]);
    mark(s.VWave, scan.peaks[2]);
    mark(s.TWave, scan.peaks[1]);
    // The green circle marks the moment of the largest vector sum near the bottom edge of the
    // three seismic pictures; the air picture gets none.
    for (draw::Surface *p : {&s.LWave, &s.VWave, &s.TWave})
        p->Circle(scan.sumIndex * SW / N, SH - 5, MarkRadius, draw::vbGreen);
    return scan.bestSum;
}

} // namespace

int traceSampleCount()
{
    const double n = Event_Header.Sample_Rate * Event_Header.Record_Time;
    if (!std::isfinite(n) || n < 1)
        return 0;
    // The limit is applied while the value is still a double, because converting a huge product to
    // int would be undefined.
    return static_cast<int>(std::min(std::floor(n), double(common::MaxSamples)));
}

void Draw_Zero_Lines(const EventSurfaces &s)
{
    Draw_Wave_Frames(s);
}

void Clear_Trace_Margins(draw::Surface &form, const DrawingGeometry &g)
{
    Clear_Scale_Margins(form, g, LabelStrip);
}

void Draw_Scale_Labels(const EventSurfaces &s, const DrawingGeometry &g, TraceWindow window)
{
    const auto &h = Event_Header;
    draw::Surface &form = s.FormSurface;
    form.setFontSize(ScaleFontSize);
    const bool metricFile = h.File_Units == QLatin1String("MM");
    const double u = window == TraceWindow::Browser && metricFile ? common::MmPerInch : 1;
    // By traceY half a picture is 512 / magnification counts, which at 128 counts per unit is 4 /
    // magnification. Magnification 2 with the other factors at 1 gives "2.00".
    const double f = 4 / common::effectiveSeismicPlotScale() * h.Gain_Setting *
                     common::Unit_Factors.Vel_Factor * u;
    if (!std::isfinite(f))
        return; // a zero magnification: the labels are left out
    const QString text = vb::FormatShown(f, QStringLiteral("###.#0"));
    // The label tops are worked out from LWave alone, so the seismic pictures must be equally high
    // and stacked without gaps.
    for (int k = 0; k < 3; ++k)
        printAt(form, ScaleLabelLeft, g.LWave.Top + k * g.LWave.Height, text);
    for (const PictureRect *r : {&g.LWave, &g.TWave, &g.VWave})
        printAt(form, 0, r->Top + r->Height / 2 - ZeroLabelRise, QStringLiteral("    0"));
}

double Draw_Wave_Traces(const EventSurfaces &s, DrawingGeometry g, const ApplySizes &apply,
                        TraceWindow window)
{
    const bool browser = window == TraceWindow::Browser;
    if (browser) {
        for (draw::Surface *p : waves(s)) {
            p->Cls();
            p->setDrawMode(draw::vbCopyPen); // a cursor line may have left invert mode on
        }
        // Fitting precedes all the drawing because the margins, zero lines and traces are placed
        // by the heights and scales it sets. g is a copy, so the caller's geometry keeps its old
        // heights.
        fitBrowserPictures(s, g, apply);
        Clear_Trace_Margins(s.FormSurface, g);
        Draw_Zero_Lines(s);
    } else {
        for (draw::Surface *p : waves(s))
            p->setForeColor(draw::vbBlack);
    }
    Draw_Channel_Letters(s);
    drawTimeAxis(s, g, window);
    Draw_Scale_Labels(s, g, window);
    if (browser)
        s.FormSurface.setFontSize(BrowserFontSize);

    double vectorSum = drawTracesAndMarkers(s);
    if (browser && common::Settings_Cache.Units == QLatin1String("MM"))
        vectorSum *= common::MmPerInch;
    // The stored value depends on which window drew last: with Units "MM", a sum of 2 is kept as
    // 50.8 by the browser and as 2 by the analysis window. An event without samples stores 0.
    common::Event_Peaks.Vector_Sum = vectorSum;
    return vectorSum;
}

void Draw_Cal_Pulses(const EventSurfaces &s)
{
    const auto &c = common::Channel_Data;
    const std::array<draw::Surface *, 4> pictures{&s.LCal, &s.TCal, &s.VCal, &s.ACal};
    const std::array<const std::int32_t *, 4> pulses{c.Preview_R, c.Preview_T, c.Preview_V,
                                                     c.Preview_A};
    for (draw::Surface *p : pictures)
        p->Cls();
    // The pulse pictures are all drawn with LCal's scale, so the other three must share it.
    const double SHc = s.LCal.ScaleHeight(), SWc = s.LCal.ScaleWidth(),
                 row = s.LCal.pixelRowHeight();
    for (draw::Surface *p : pictures) {
        p->setCurrentX(common::pulseAcrossPicture(0, PulsePoints, SWc));
        p->setCurrentY(SHc / 2);
    }
    std::array<std::vector<QPointF>, 4> curves;
    for (auto &curve : curves)
        curve.reserve(PulsePoints);
    // The samples are read from index 1 to PulsePoints inclusive; element 0 is not drawn.
    for (int j = 1; j <= PulsePoints; ++j) {
        const double x = common::pulseAcrossPicture(j, PulsePoints, SWc);
        // pulseInBand works on the distance from the middle line, so half the height is taken off
        // before the call and put back after. At a scale height of 640 a count of 16 lies 160 from
        // the middle, before any limiting at the edges.
        for (std::size_t ch = 0; ch < 4; ++ch)
            curves[ch].emplace_back(
                x, SHc / 2 + pulseInBand(traceY(pulses[ch][j], 16, SHc) - SHc / 2, SHc, row));
    }
    for (std::size_t ch = 0; ch < 4; ++ch)
        pictures[ch]->Polyline(curves[ch]);
}

} // namespace browse::vx200
