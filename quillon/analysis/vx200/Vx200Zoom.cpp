/*
 * Keeps the zoom levels of the VX200 window directly in common::Zoom_Table and common::Zoom_Level,
 * and draws the level on show. startZoom has to run first, because a drag computes its bounds from
 * the row before it and row 0 must hold the whole record. zoomedView then turns the current row
 * into the view that the labels and the trace drawing take.
 */
#include "quillon/analysis/vx200/Vx200Zoom.h"

#include "common/AnalysisState.h"
#include "common/EventRecord.h"
#include "platform/draw/Surface.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"

#include <QPointF>

#include <cmath>

namespace analysis::vx200 {

namespace {

constexpr double CountsPerBox = 1024;

// Returns a reference into the shared table, so assigning to the result changes the zoom for every
// reader of it.
double &leftOf(int row)
{
    return common::Zoom_Table[row][0];
}
double &rightOf(int row)
{
    return common::Zoom_Table[row][1];
}

// The first row from 1 to 5 whose right bound is 0; 0 when none is free.
int firstFreeRow()
{
    // A right bound of 0 marks a row as unused, which is why emptyZoomTable zeroes the rows.
    for (int row = 1; row <= DeepestZoomLevel; ++row)
        if (rightOf(row) == 0)
            return row;
    return 0;
}

// A value rounded to single precision. Out of line on purpose: GCC 12's
// vectoriser drops the conversion when it pairs the two stores of a row.
[[gnu::noinline]] double singlePrecision(double v)
{
    return double(float(v));
}

// A bound as "#####" shows it, read back as a number.
double wholeBound(double v)
{
    return vb::Val(vb::Format(v, QStringLiteral("#####")));
}

} // namespace

int zoomSamples()
{
    return common::recordSamples();
}

void emptyZoomTable(int samples)
{
    for (auto &row : common::Zoom_Table)
        for (double &v : row)
            v = 0;
    leftOf(0) = 1;
    rightOf(0) = samples;
}

void startZoom(int samples)
{
    emptyZoomTable(samples);
    common::Zoom_Level = 0;
}

double clampRelease(double x, double width)
{
    if (x < 1)
        x = 1;
    // The upper limit is applied last, so on a picture narrower than 1 the result is the width.
    if (x > width)
        x = width;
    return x;
}

bool setZoomState(double x, double dragStartX, double width, int samples)
{
    if (!zoomAllowed(common::Zoom_Level) || samples < 2 || !(width > 0))
        return false;
    const int row = firstFreeRow();
    if (row == 0)
        return false;
    // The pixels are read as a share of the previous row. With bounds 1 to 2001 and a width of
    // 1000, a drag between 250 and 500 stores 501 and 1001, in either direction.
    const double L = leftOf(row - 1), S = rightOf(row - 1) - L;
    const double lo = std::min(x, dragStartX), hi = std::max(x, dragStartX);
    leftOf(row) = singlePrecision(L + S * lo / width);
    rightOf(row) = singlePrecision(L + S * hi / width);
    common::Zoom_Level = row;
    return true;
}

bool stepZoom(int direction)
{
    // Only the sign of direction counts, and 0 steps down like a positive value.
    int target = common::Zoom_Level + (direction < 0 ? -1 : 1);
    if (target < 0)
        target = DeepestZoomLevel;
    if (target > DeepestZoomLevel)
        target = 0;
    // A left bound of 0 means the row was never filled, so a wrap from 0 to an empty row 5 is
    // refused and the level stays.
    if (leftOf(target) == 0)
        return false;
    common::Zoom_Level = target;
    return true;
}

ZoomedView zoomedView(int samples)
{
    const int k = common::Zoom_Level;
    ZoomedView v;
    v.left = wholeBound(leftOf(k));
    v.right = wholeBound(rightOf(k));
    v.shown = std::abs(v.right - v.left);
    v.share = samples > 0 ? v.shown / samples : 0;
    // Publishes the bounds in shared state as well as returning them, so calling this is more than
    // a query.
    common::View_First = v.left;
    common::View_Last = v.right;
    return v;
}

QString zoomPercentText(double share)
{
    return vb::Format(share, QStringLiteral("###.##%"));
}

QString zoomTickLabel(const ZoomedView &view, double sampleRate, int tick)
{
    // With left 2048, a rate of 1024 and a share of 0.25, tick 4 gives 2 + 1 - 1 = 2 seconds.
    const double seconds = sampleRate > 0 ? view.left / sampleRate + tick * view.share - 1 : 0;
    return QStringLiteral("  ") + vb::Format(seconds, QStringLiteral("##.00"));
}

void drawZoomedTrace(draw::Surface &box, const common::ChannelArray &channel,
                     const ZoomedView &view, double magnification, int samples)
{
    const double H = box.ScaleHeight(), W = box.ScaleWidth();
    box.setCurrentX(0);
    box.setCurrentY(H / 2);
    const int D = int(view.shown);
    if (D <= 0)
        return;
    std::vector<QPointF> points;
    points.reserve(std::size_t(D));
    const int first = int(view.left);
    for (int j = 1; j <= D; ++j) {
        // For a view of 501 to 1001, D is 500: the first point is sample 502 and the last, 1001,
        // falls on the right edge. The check stops the loop before it reads beyond the record or
        // the array.
        const int index = first + j;
        if (index < 1 || index > samples || index > common::MaxSamples)
            break;
        points.emplace_back(j * W / D, H / 2 + magnification * H * channel[index] / CountsPerBox);
    }
    box.Polyline(points);
}

draw::Color indicatorColor(ZoomIndicator indicator)
{
    switch (indicator) {
    case ZoomIndicator::ButtonFace:
        return draw::vbButtonFace;
    case ZoomIndicator::LightGrey:
        return draw::PaleGrey;
    case ZoomIndicator::Yellow:
        return draw::vbYellow;
    case ZoomIndicator::Red:
        return draw::vbRed;
    }
    return draw::vbButtonFace;
}

void moveCursorLines(const std::vector<draw::Surface *> &boxes, double lastX, double x,
                     double height)
{
    // Inverting a line twice restores the pixels, so the first pass of lines erases the cursor at
    // lastX and the second draws it at x. lastX must be where the cursor was last drawn, or a
    // stray line appears. The boxes stay in invert mode afterwards.
    for (draw::Surface *b : boxes)
        b->setDrawMode(draw::vbInvert);
    for (draw::Surface *b : boxes)
        b->Line(lastX, 0, lastX, height);
    for (draw::Surface *b : boxes)
        b->Line(x, 0, x, height);
}

} // namespace analysis::vx200
