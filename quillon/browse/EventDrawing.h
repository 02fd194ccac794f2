#pragma once
// EventDrawing: the pictures of the event in memory, drawn on Surfaces.
//
// The browser shows a waveform event as four traces (radial, transverse,
// vertical, air) with a time axis, scale labels and peak marks, its four
// calibration pulses beside them, and a bar-graph event as bars on the radial
// and vertical pictures. The analysis window draws nearly the same pictures;
// where it differs, TraceOptions says so, with the browser's values as the
// defaults.
//
// Nothing here reads a window. The window passes its pictures and its own
// label surface (FormSurface, in window twips) as Surfaces, and the geometry
// it placed them at. Where a drawing gives pictures new heights (or hides or
// shows VWave), it calls the window's ApplySizes before it draws on them, so
// every picture already has its new size when its scale is set; the drawing
// then works on its own copy of the geometry with the new heights.
//
// Every loop is bounded by the arrays and by what the reader filled. Values
// that would divide by zero (a zero ADC_Counts, Sample_Rate, Record_Time,
// Gain_Setting or plot scale) leave the frames, letters and the labels that
// can be computed; no text ever shows "inf" or "nan".

#include "common/PulseBand.h"
#include "common/RecordSpan.h"
#include "platform/draw/Surface.h"

#include <QPointF>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace common {
class ChannelArray;
}

namespace browse {

// One picture as the window placed it, in twips in the window.
struct PictureRect {
    double Left = 0, Top = 0, Width = 0, Height = 0;
};

// The eight pictures and the window's outer size (Width, Height), in twips.
struct DrawingGeometry {
    PictureRect LWave, TWave, VWave, AWave;
    PictureRect LCal, TCal, VCal, ACal;
    double Width = 0, Height = 0;
};

// What the drawings draw on. The pictures each have their own scale; the
// window surface is in window twips and keeps its font between drawings.
struct EventSurfaces {
    draw::Surface &LWave;
    draw::Surface &TWave;
    draw::Surface &VWave;
    draw::Surface &AWave;
    draw::Surface &LCal;
    draw::Surface &TCal;
    draw::Surface &VCal;
    draw::Surface &ACal;
    draw::Surface &FormSurface;
};

// New heights of the four wave pictures, and whether VWave is shown. The
// window applies them to its pictures when the drawing asks (ApplySizes).
struct WaveSizes {
    double LWave = 0, TWave = 0, VWave = 0, AWave = 0;
    bool VWaveVisible = true;
};
using ApplySizes = std::function<void(const WaveSizes &)>;

// Where the label before the trigger goes.
enum class PreTriggerLabel {
    AtLeftEdge, // "  " & "#.0#" at window x 100 (the browser)
    AtTick,     // "  " & "#.#0" at the tick's x + 100 (the analysis window)
};

// How the trace drawings of the two windows differ.
struct TraceOptions {
    double preTriggerTick = 0.02; // length of the ticks before the trigger, share of the height
    PreTriggerLabel preTriggerLabel = PreTriggerLabel::AtLeftEdge;
    double labelStrip = 1065; // the strip under the pictures starts at window height minus this
    bool airLabels = false;   // the air scale labels, and ScaleNum's text
    bool fitHeights = true;   // false: the pictures keep the heights the window gave them
    double endFontSize = 8;   // the window surface's font size after the drawing
};

// The browser's label strip; the analysis window's is higher.
inline constexpr double BrowserLabelStrip = 1065;
inline constexpr double AnalysisLabelStrip = 1200;
inline TraceOptions analysisTraceOptions()
{
    return {0.05, PreTriggerLabel::AtTick, AnalysisLabelStrip, true, false, 5};
}

// The menu-bar system colour the label strips are filled with.
inline constexpr draw::Color MenuBarColor = draw::vbMenuBar;

struct TraceResult {
    QString ScaleNum; // seismic and air full scale, when TraceOptions::airLabels
};

// The two label strips of the window surface, in its twips: the one left of
// the pictures (from LWave's top down) and the one under them (window height
// minus `strip` downwards).
std::array<PictureRect, 2> scaleMargins(const DrawingGeometry &g, double strip = BrowserLabelStrip);

// Fills the two label strips of the window surface.
void Clear_Scale_Margins(draw::Surface &form, const DrawingGeometry &g,
                         double strip = BrowserLabelStrip);

// The dotted black zero line across each wave picture, at half its scale
// height; afterwards every wave picture draws solid lines again and its
// current position is at the right end of its zero line.
void Draw_Wave_Frames(const EventSurfaces &s);

// The whole waveform drawing of a "0A" or "0D" event: pictures cleared and
// back in copy-pen mode, the heights (window height - LWave.Top - 1065) / 4
// and VWave shown through `apply` (unless options.fitHeights is off), label
// strips, zero lines, channel letters, the time axis under AWave, full-scale
// labels, one Polyline per trace (the air trace only when the first Graphs
// flag is not "S") with the peak and vector-sum search in the same pass, and
// the red peak and green vector-sum circles. The window surface ends at
// options.endFontSize.
TraceResult Draw_Wave_Traces(const EventSurfaces &s, DrawingGeometry g, const ApplySizes &apply,
                             const TraceOptions &options = {});

// The bar graph of a "0B" event: LWave twice (four times without the air
// bars) the height of TWave, VWave shown only with the second Graphs flag
// "S", at most about 175 bars of group maxima, centre lines, top ticks,
// start, end and duration texts and scale texts on the window surface
// (ending at font size 8), red seismic bars with the third Graphs flag "S".
// Returns the text of AcousticTrigger: "count/(count \ group size)".
QString Draw_Bar_Graph(const EventSurfaces &s, DrawingGeometry g, const ApplySizes &apply);

// The four calibration pulses, points 1 to Cal_Point_Count - 2, on LCal,
// TCal, VCal and (unless the first Graphs flag is "S") ACal, in the scale
// the pictures have, across each picture inside its margins
// (common::pulseAcrossPicture). Used by both windows.
void Draw_Cal_Pulses(const EventSurfaces &s);

// The four traces of Channel_Data, samples 1 to `samples`: the points
// (x = sample * xPerSample, y = yZero + yPerCount * count), and from
// common::scanTracePeaks each channel's largest |count| with its sample and
// height, and the sample where the vector sum of the three seismic channels
// (sumPerCount per count) is largest. Peaks and sums count from sample
// `firstCounted` on. The points live
// in buffers kept from one drawing to the next: fresh buffers for four times
// 920000 points cost more to allocate than the drawing itself.
struct TraceScales {
    double xPerSample = 0;
    std::array<double, 4> yPerCount{};
    double yZero = 0;
    double sumPerCount = 0;
    int firstCounted = 1;
};
struct TracePeak {
    std::int64_t size = 0; // |count|
    int index = 0;
    double y = 0;
};
struct TraceScan {
    const std::array<std::vector<QPointF>, 4> &points;
    std::array<TracePeak, 4> peaks{};
    double bestSum = 0;
    int sumIndex = 0;
};
TraceScan scanTraces(int samples, const TraceScales &scales);

// Helpers the analysis window's drawings share ----------------------------

// Flag k (from 0) of the Graphs setting is "S".
bool graphsFlagS(int k);

// Seconds between the time axis's labels, in both windows and on the graph
// window's pages: 4 from 90 s, 3 from 60, 2 from 30, else 1.
int labelInterval(double recordTime);

// Prints `text` on `s` with its top left at (x, y).
void printAt(draw::Surface &s, double x, double y, const QString &text);

// The seismic full-scale text "###.#0", empty when the values would divide by zero.
QString seismicFullScaleText();

// The air full scale in whole dB ("###"), empty without a usable air magnification.
QString airFullScaleDb();

// An air level in dB (a number with a period, or a text such as "<80") as
// Convert_Air_Units shows it, with the user's decimal separator; `unit`
// receives the unit text.
QString shownAirLevel(const QString &levelDb, QString &unit);

// "R", "T", "V" and "A" at x 2, 190 units above each wave picture's zero line.
void Draw_Channel_Letters(const EventSurfaces &s);

// On the window surface at font size 5: the seismic full scale at the tops
// of LWave, TWave and VWave, and "    0" beside their zero lines.
void seismicScaleLabels(draw::Surface &form, const DrawingGeometry &g);

// Heights of the bar layout from TWave's height: VWave hidden and LWave four
// rows high without the air bars, else both two rows high.
WaveSizes barLayout(const DrawingGeometry &g, bool airBars);

// The bar grouping and the record span live with the event data.
using common::barGroupSize;
using common::groupMaximum;
using common::recordHours;
using common::recordSeconds;

// A calibration pulse's deflection kept inside its band: one rule for windows and pages.
using common::pulseInBand;

// Gain divisor of the calibration pulses: 1 for a VX400 event, otherwise
// Gain_Setting / 2 rounded half to even, never below 1.
int calGainDivisor(const QString &instrumentCode, double gain);

} // namespace browse
