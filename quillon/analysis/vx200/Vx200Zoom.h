#pragma once
// Vx200Zoom: the VX200 analysis window's zoom levels and cursor arithmetic.
//
// The levels live in the program-wide zoom state (common/AnalysisState.h):
// row 0 of Zoom_Table is the whole record (1, N), rows 1 to 5 are filled in
// order by drags, each mapped onto the row before it, and a row whose right
// bound is 0 is free. View_First and View_Last are the bounds on display,
// rounded to whole samples. N is Sample_Rate x Record_Time, clamped to the
// channel arrays.

#include "platform/draw/Color.h"

#include <QString>

#include <vector>

namespace draw {
class Surface;
}
namespace common {
class ChannelArray;
}

namespace analysis::vx200 {

inline constexpr int DeepestZoomLevel = 5;

// The whole record of the event in memory, N.
int zoomSamples();

// Every row emptied, then row 0 = (1, samples); the level is left alone.
void emptyZoomTable(int samples);
// The load's start: the table emptied, row 0 the whole record, level 0.
void startZoom(int samples);

// A press starts a drag, and a move draws cursors, only below level 5.
inline bool zoomAllowed(int level)
{
    return level < DeepestZoomLevel;
}
// A release x kept within 1 .. width.
double clampRelease(double x, double width);

// Set_Zoom_State: the stretch between the drag's start and x on boxes
// `width` wide becomes the first free row, mapped linearly onto the row
// before it; each bound rounded to single precision, the left never above
// the right; the level becomes that row's. Adds nothing (false) at level 5,
// when no row is free, with fewer than 2 samples or on boxes of no width.
bool setZoomState(double x, double dragStartX, double width, int samples);

// ZoomLeft (-1) and ZoomRight (+1): one level on, wrapping from 0 to 5 and
// from 5 to 0, only onto a row whose left bound is set. False when nothing changed.
bool stepZoom(int direction);

// What Draw_Zoomed_Waves shows for the level on display.
struct ZoomedView {
    double left = 0, right = 0; // the row's bounds by "#####"
    double shown = 0;           // D = |right - left|
    double share = 0;           // P = D / N
};
// Also stores the bounds in View_First and View_Last.
ZoomedView zoomedView(int samples);

QString zoomPercentText(double share); // "###.##%"
// The label of second tick i: "  " and left / Sample_Rate + i P - 1 by "##.00".
QString zoomTickLabel(const ZoomedView &view, double sampleRate, int tick);

// The zoomed segments of one channel: from (0, H/2) to (j W / D, H/2 + m H v / 1024)
// for j = 1..D, v the count at left + j (indices beyond N end the trace).
void drawZoomedTrace(draw::Surface &box, const common::ChannelArray &channel,
                     const ZoomedView &view, double magnification, int samples);

// The zoom indicator (ZoomClear's back colour).
enum class ZoomIndicator { ButtonFace, LightGrey, Yellow, Red };
draw::Color indicatorColor(ZoomIndicator indicator);
// The indicator after a drag that added a level.
inline ZoomIndicator indicatorAfterDrag(int level)
{
    return level >= DeepestZoomLevel ? ZoomIndicator::Red : ZoomIndicator::Yellow;
}

// The cursor lines of a move: the last line inverted away, the new one in,
// across the boxes in order (each from (x, 0) to (x, H)).
void moveCursorLines(const std::vector<draw::Surface *> &boxes, double lastX, double x,
                     double height);

} // namespace analysis::vx200
