/*
 * Keeps the zoom of a recording as a table of sample bounds, one row per level, row 0 being the
 * whole record. A ZoomState is a working copy: load fills it from the shared table and level,
 * drags and steps change the copy, and other windows see the change only after store. The end of a
 * drag goes through releaseDrag, which tries zoomFromDrag and reports what to redraw. The other
 * functions turn bounds and times into axis values and texts.
 */
#include "quillon/analysis/ZoomState.h"

#include "common/AnalysisState.h"
#include "common/EventRecord.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "quillon/browse/EventDrawing.h"

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

// A block is 500 minutes, the same span as 30000 seconds; barClock moves whole blocks from the
// seconds to the minutes.
constexpr double SecondsPerBlock = 30000;
constexpr double MinutesPerBlock = 500;
constexpr long long SecondsPerDay = 86400;
constexpr double LeastDragShare = 0.1;
constexpr double MaxClockSeconds = 1e15;

// A bound as a whole sample: Format(v, "#####") read back.
double wholeSample(double v)
{
    return vb::CSng(vb::Val(vb::Format(v, QStringLiteral("#####"))));
}

} // namespace

ZoomState ZoomState::load()
{
    ZoomState z;
    for (int k = 0; k <= DeepestZoomLevel; ++k) {
        z.table_[k][0] = static_cast<float>(common::Zoom_Table[k][0]);
        z.table_[k][1] = static_cast<float>(common::Zoom_Table[k][1]);
    }
    z.level_ = std::clamp(common::Zoom_Level, 0, DeepestZoomLevel);
    return z;
}

void ZoomState::store() const
{
    // Emptied whole first, so that nothing old remains outside the rows and columns copied below.
    for (auto &row : common::Zoom_Table)
        for (double &v : row)
            v = 0;
    for (int k = 0; k <= DeepestZoomLevel; ++k) {
        common::Zoom_Table[k][0] = table_[k][0];
        common::Zoom_Table[k][1] = table_[k][1];
    }
    common::Zoom_Level = level_;
}

void ZoomState::clear(double wholeLast)
{
    *this = ZoomState{};
    // Starts at 1 because stepTo takes a 0 in this column as an unused row.
    table_[0][0] = 1;
    table_[0][1] = static_cast<float>(wholeLast);
}

bool ZoomState::zoomFromDrag(double x, double dragStartX, double width)
{
    if (x == dragStartX || level_ >= DeepestZoomLevel || !(width > 0))
        return false;
    const double from = table_[level_][0];
    const double span = table_[level_][1] - from;
    const double left = std::min(x, dragStartX), right = std::max(x, dragStartX);
    // Works on a copy, so a refused drag leaves table and level as they were.
    ZoomState next = *this;
    const int row = level_ + 1;
    // Deeper rows were cut from a window that this drag replaces, so they are emptied.
    for (int k = row; k <= DeepestZoomLevel; ++k)
        next.table_[k][0] = next.table_[k][1] = 0;
    // The drag is mapped linearly onto the current row. With bounds 1 and 1001, a width of 500 and
    // a drag from 100 to 250, the new bounds are 201 and 501.
    next.table_[row][0] = static_cast<float>(from + span * left / width);
    next.table_[row][1] = static_cast<float>(from + span * right / width);
    next.level_ = row;
    if (!(next.view().span() > 0))
        return false; // one sample is no window
    *this = next;
    return true;
}

bool ZoomState::stepTo(int row)
{
    if (table_[row][0] == 0)
        return false;
    level_ = row;
    return true;
}

bool ZoomState::stepLeft()
{
    // Wraps from level 0 to the deepest row, but stepTo refuses when that row is empty; it does
    // not look for the deepest filled one. stepRight wraps the other way.
    return stepTo(level_ == 0 ? DeepestZoomLevel : level_ - 1);
}
bool ZoomState::stepRight()
{
    return stepTo(level_ == DeepestZoomLevel ? 0 : level_ + 1);
}

ViewBounds ZoomState::viewOf(int row) const
{
    ViewBounds v{wholeSample(table_[row][0]), wholeSample(table_[row][1])};
    if (v.first < 1)
        v.first = 1;
    return v;
}

ViewBounds ZoomState::view() const
{
    return viewOf(level_);
}

double wholeRecordLast()
{
    const auto &h = common::Event_Header;
    if (h.Event_Type == QLatin1String("0B"))
        return h.Bar_Count;
    return h.Sample_Rate * h.Record_Time;
}

QString zoomPrintText(double bound)
{
    return vb::CStr(bound);
}
QString zoomLevelsAbove(int level)
{
    return QString::number(level);
}
QString zoomLevelsBelow(int level)
{
    return QString::number(DeepestZoomLevel - level);
}

std::optional<ZoomedAxis> zoomedAxis(const ViewBounds &view)
{
    const auto &h = common::Event_Header;
    const double samples = static_cast<double>(h.Sample_Count) + h.Extra_Samples;
    // Written as negated comparisons so that NaN is turned away too. The rate is a divisor below.
    if (!(samples > 0) || !(h.Sample_Rate > 0) || !(h.Record_Time > 0) || !(view.span() > 0))
        return {};
    return ZoomedAxis{view, samples, h.Record_Time, h.Extra_Samples / h.Sample_Rate};
}

QString zoomPercentText(double share)
{
    return vb::FormatShown(share, QStringLiteral("###.##%"));
}
QString zoomTickLabel(double seconds)
{
    return QStringLiteral("  ") + vb::FormatShown(seconds, QStringLiteral("##.00"));
}

// Adds the elapsed seconds to the event's time of day. For 10:00:00 and 61000 seconds, two blocks
// give 1000 minutes and 1000 seconds remain; the total is 97000 seconds, shown as 02:56:40 of the
// next day.
BarClock barClock(const QString &eventTime, double elapsed)
{
    const double blocks = std::trunc(vb::Round(elapsed) / SecondsPerBlock);
    double minutes = 0, seconds = elapsed;
    if (blocks > 0) {
        minutes = blocks * MinutesPerBlock;
        seconds = elapsed - blocks * SecondsPerBlock;
    }
    const double h = vb::Round(vb::Val(eventTime.mid(0, 2)));
    const double m = vb::Round(vb::Val(eventTime.mid(3, 2)) + minutes);
    const double s = vb::Round(vb::Val(eventTime.mid(6, 2)) + seconds);
    BarClock c;
    const double total = h * 3600 + m * 60 + s;
    if (!std::isfinite(total) || std::abs(total) > MaxClockSeconds)
        return c; // no clock for such a span
    c.seconds = static_cast<long long>(total);
    // The second remainder lifts negative totals into the day: -60 becomes 86340, shown as
    // 23:59:00.
    const long long ofDay = ((c.seconds % SecondsPerDay) + SecondsPerDay) % SecondsPerDay;
    c.text = QStringLiteral("%1:%2:%3")
                 .arg(ofDay / 3600, 2, 10, QLatin1Char('0'))
                 .arg(ofDay / 60 % 60, 2, 10, QLatin1Char('0'))
                 .arg(ofDay % 60, 2, 10, QLatin1Char('0'));
    return c;
}

std::optional<double> secondsPerBar()
{
    const auto &h = common::Event_Header;
    if (h.Bar_Count <= 0)
        return {};
    const auto span = browse::recordSeconds(h.Event_Date, h.Event_Time, h.End_Date, h.End_Time);
    if (!span)
        return {};
    return static_cast<double>(*span) / h.Bar_Count;
}

ReleaseOutcome releaseDrag(ZoomState &zoom, double x, double dragStartX, double width,
                           bool filterModeShown, bool zoomClearRed)
{
    ReleaseOutcome out;
    // Set on every path, also when the early return below leaves the action at its default.
    out.setAnalysisZoomed = !filterModeShown;
    out.x = x;
    if (zoomClearRed)
        return out;
    if (out.x < 1)
        out.x = 1;
    if (out.x > width)
        out.x = width;
    // The drag must cover more than a tenth of the width, measured after x was limited to 1
    // through width: at 500 wide, more than 50. zoomFromDrag stands last in the test below because
    // it changes the zoom; if it refuses, the current view is redrawn.
    const bool longEnough = width > 0 && std::abs(out.x - dragStartX) / width > LeastDragShare;
    if (longEnough && pressStartsDrag(zoom.level()) && zoom.zoomFromDrag(out.x, dragStartX, width))
        out.action = ReleaseAction::Zoomed;
    else
        out.action = zoom.level() > 0 ? ReleaseAction::RedrawZoom : ReleaseAction::RedrawWhole;
    return out;
}

} // namespace analysis
