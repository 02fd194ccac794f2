#pragma once
// Vx200Drawing: the pictures of a VX200 event in memory, drawn on Surfaces.
//
// Both VX200 windows show the event as four stacked traces (LWave radial,
// TWave transverse, VWave vertical, AWave air), each with its calibration
// pulse beside it (LCal, TCal, VCal, ACal), the time axis under AWave and the
// scale labels left of the traces. The browser and the analysis window draw
// nearly alike; TraceWindow says which one draws, and the differences are in
// Draw_Wave_Traces below.
//
// Nothing here reads a window: the window passes its pictures and its own
// label surface (FormSurface, in window twips) and the geometry it placed
// them at, as for the VX300 drawings (EventDrawing.h).
//
// Samples drawn are N = Sample_Rate x Record_Time, clamped to the channel
// arrays; no loop reads past them.

#include "quillon/browse/EventDrawing.h"

namespace browse::vx200 {

enum class TraceWindow {
    Browser,  // KRPPresentVX200
    Analysis, // KRPAnalyzeVX200
};

// The band under the traces where the time labels stand starts at the
// window height minus this.
inline constexpr double LabelStrip = 1065;

// Samples the traces draw: Sample_Rate x Record_Time rounded down, clamped
// to 0..MaxSamples (0 for values that are not numbers).
int traceSampleCount();

// The y of a count in a trace picture of scale height sh at magnification k:
// sh/2 + k x sh x count / 1024.
inline double traceY(double count, double k, double sh)
{
    return sh / 2 + k * sh * count / 1024;
}

// The dotted black zero line of each wave picture at half its scale height;
// afterwards the four draw solid again, each pen at the right end of its line.
void Draw_Zero_Lines(const EventSurfaces &s);

// Browser only: fills the strip left of the traces and the band under them
// (window height minus LabelStrip down) with the menu colour.
void Clear_Trace_Margins(draw::Surface &form, const DrawingGeometry &g);

// The four traces with channel letters, ticks and time labels, scale labels,
// red peak circles and green vector-sum circles. Sets and returns
// Event_Peaks.Vector_Sum (counts/128, times 25.4 in the browser when Units
// is "MM").
//
// Browser: clears the four pictures, gives them the height
// (g.Height - LWave.Top - 1065) / 4 through `apply`, scales them to their
// size, clears the margins and draws the zero lines first; the window
// surface ends at 8 points.
// Analysis: draws over the pictures as the caller left them (scales
// included), in black; whole-second ticks 0.95 and half-second ticks 0.9 of
// the height; scale labels without the millimetre factor; the window surface
// stays at 5 points; `apply` is not called and may be empty.
double Draw_Wave_Traces(const EventSurfaces &s, DrawingGeometry g, const ApplySizes &apply,
                        TraceWindow window = TraceWindow::Browser);

// The seismic full scale, 4 / magnification x Gain_Setting x Vel_Factor (x
// 25.4 in the browser for a metric file), at the three seismic picture tops
// and "    0" beside their zero lines, in the 5-point font; the full and the
// zoomed views both draw them. The magnification is the one the traces are
// drawn at (common::effectiveSeismicPlotScale).
void Draw_Scale_Labels(const EventSurfaces &s, const DrawingGeometry &g, TraceWindow window);

// The 400-point calibration pulse of each channel: the pulse pictures
// cleared, y = SHc/2 + SHc x count / 64, held inside the picture at both
// edges (common::pulseInBand), so a large pulse shows its whole course, and
// across the picture inside its margins (common::pulseAcrossPicture).
void Draw_Cal_Pulses(const EventSurfaces &s);

} // namespace browse::vx200
