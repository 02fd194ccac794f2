#pragma once
// AnalysisDrawing: the analysis window's pictures of the event in memory,
// drawn on Surfaces.
//
// The whole record of a waveform event goes through the browser's trace
// drawing with the analysis window's options; the bar graph, the zoomed
// views and the scale buttons' limits are the window's own. Nothing here
// reads a window: the window passes its pictures, its label surface and the
// geometry it placed them at, and puts the returned texts in its controls.
// Every full redraw clears the pictures and draws in copy-pen mode, whatever
// mode a cursor line left them in.

#include "quillon/analysis/ZoomState.h"
#include "quillon/browse/EventDrawing.h"

#include <QString>

namespace analysis {

// The whole record of a "0A" or "0D" event at the pictures' own heights:
// 5 % ticks before the trigger labelled at the first tick, the label strip
// at the window height minus 1200, the air scale labels, and the window
// surface left at font size 5. Returns ScaleNum's text.
QString Draw_Waves(const browse::EventSurfaces &s, const browse::DrawingGeometry &g);

// The bar graph of a "0B" event: the bar layout applied through `apply`,
// every record drawn (no grouping), the seismic bars in LWave (red with the
// third Graphs flag "S") and the air bars in VWave even while it is hidden,
// the start and end times, the duration and the scale labels. Returns
// ScaleNum's text.
QString Draw_Bar_Event(const browse::EventSurfaces &s, browse::DrawingGeometry g,
                       const browse::ApplySizes &apply);

// What a zoomed drawing puts in the window's controls.
struct ZoomedDrawing {
    ViewBounds view; // View_First, View_Last
    QString ZoomLNum, ZoomRNum;
    QString ZoomPercent;     // waveform events
    QString AcousticTrigger; // bar-graph events: "shown/count"
};

// The level on display of `zoom`: for a waveform event the four traces of
// its samples (red while `filtered`, the air trace always, no marks) under a
// time axis of the record's seconds; for a bar-graph event its bars with the
// clock times of its first and last record.
ZoomedDrawing Draw_Zoomed_Waves(const browse::EventSurfaces &s, const browse::DrawingGeometry &g,
                                const ZoomState &zoom, bool filtered);

// The cursor (and drag) line, drawn by inverting pixels across the four
// wave pictures from y 0 to LWave's scale height: moveCursorLine inverts the
// column at `from` first (the old line; nothing when Cursor_X is empty, as
// no line stands anywhere then), then the one at `to`, eight lines in all;
// eraseCursorLine inverts the column at x once more. Both leave the pictures
// in invert mode.
void moveCursorLine(const browse::EventSurfaces &s, const std::optional<float> &from, float to);
void eraseCursorLine(const browse::EventSurfaces &s, float x);

// The scale buttons: index 0 the seismic magnification, 1 the air one.
// A click doubles (up) or halves the magnification of the event in memory
// and tells which of that index's two buttons stay enabled: the clicked one
// stops at its limit (seismic 256 and 1; air 106 dB or 0.0425 mb going up,
// 148 dB or 5 mb going down, by the psimb setting read now), the other one
// is enabled again.
struct ScaleButtons {
    bool upEnabled = true;
    bool downEnabled = true;
};
ScaleButtons scaleClick(int index, bool up);

// The air full scale as shown, with its unit, by the psimb setting read now:
// whole dB as "###.0" "dBL", or millibar "#.00##" "mb" (period).
struct AirFullScale {
    QString value, unit;
    bool millibar = false;
};
std::optional<AirFullScale> shownAirFullScale();

} // namespace analysis
