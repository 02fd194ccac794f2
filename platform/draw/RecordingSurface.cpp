/*
 * The draw hooks that Surface's primitives call append records to ops_, each with its own copy of
 * the state and scale, so a record can be read or redrawn without looking at those before it. With
 * merging on, a line may grow the last record through extendLast instead of adding one. The
 * accessors copy out the records of one type, and replay sends the whole list through the target's
 * public primitives, setting state and scale ahead of each.
 */
#include "platform/draw/RecordingSurface.h"

namespace draw {

namespace {

// Joins several lambdas into one visitor: the using declaration puts their call operators into one
// overload set, so the type of the record picks the lambda. A new alternative in Op does not
// compile until replay has a lambda for it.
template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;

void applyScale(Surface &target, const ScaleRect &s)
{
    // The recorded size is ignored for a default scale: such a record replays in the target's own
    // twips, neither stretched nor shrunk to its page.
    if (!s.user) {
        if (target.hasUserScale())
            target.ScaleDefault();
        return;
    }
    // Scale takes corners, not sizes, so left 100 with width 50 is passed as 100 and 150.
    if (!target.hasUserScale() || target.ScaleLeft() != s.left || target.ScaleTop() != s.top ||
        target.ScaleWidth() != s.width || target.ScaleHeight() != s.height)
        target.Scale(s.left, s.top, s.left + s.width, s.top + s.height);
}

} // namespace

RecordingSurface::RecordingSurface(double widthTwips, double heightTwips)
    : width_(widthTwips), height_(heightTwips)
{}

void RecordingSurface::setSize(double widthTwips, double heightTwips)
{
    width_ = widthTwips;
    height_ = heightTwips;
}

ScaleRect RecordingSurface::scaleInForce() const
{
    // On the default scale the width and height come from width_ and height_, so a change of size
    // between two touching lines makes their scales unequal and keeps them apart.
    return {hasUserScale(), ScaleLeft(), ScaleTop(), ScaleWidth(), ScaleHeight()};
}

template <class T> std::vector<T> RecordingSurface::opsOf() const
{
    std::vector<T> out;
    for (const Op &op : ops_)
        if (const T *t = std::get_if<T>(&op))
            out.push_back(*t);
    return out;
}

std::vector<TextOp> RecordingSurface::texts() const
{
    return opsOf<TextOp>();
}
// Lines joined by merging are no longer here; they appear in polylines().
std::vector<LineOp> RecordingSurface::lines() const
{
    return opsOf<LineOp>();
}
std::vector<BoxOp> RecordingSurface::boxes() const
{
    return opsOf<BoxOp>();
}
std::vector<CircleOp> RecordingSurface::circles() const
{
    return opsOf<CircleOp>();
}
std::vector<PolylineOp> RecordingSurface::polylines() const
{
    return opsOf<PolylineOp>();
}
std::vector<PointOp> RecordingSurface::points() const
{
    return opsOf<PointOp>();
}
std::vector<MarkOp> RecordingSurface::marks() const
{
    return opsOf<MarkOp>();
}
int RecordingSurface::clsCount() const
{
    return int(opsOf<ClsOp>().size());
}
void RecordingSurface::clear()
{
    ops_.clear();
}

void RecordingSurface::drawCls()
{
    ops_.push_back(ClsOp{state(), scaleInForce()});
}

void RecordingSurface::drawLine(double x1, double y1, double x2, double y2, Color c)
{
    if (mergeLines_ && extendLast(x1, y1, x2, y2, c))
        return;
    ops_.push_back(LineOp{x1, y1, x2, y2, c, state(), scaleInForce()});
}

// The segments as drawLine takes them one by one. After the first, the last
// record is the one that segment made or extended, so it has this colour,
// state and scale: only where it ends is left to compare.
void RecordingSurface::drawLines(const std::vector<LineSegment> &segments, Color c)
{
    // The record before this run may have another pen, so the first segment gets the full
    // comparison.
    bool penKnown = false;
    for (const LineSegment &s : segments) {
        if (!(mergeLines_ && extendLast(s.x1, s.y1, s.x2, s.y2, c, penKnown)))
            ops_.push_back(LineOp{s.x1, s.y1, s.x2, s.y2, c, state(), scaleInForce()});
        penKnown = true;
    }
}

// The last record, a line or polyline ending at (x1, y1) with this pen, takes
// the segment as one more point. penKnown: the caller knows the pen is the
// last record's.
bool RecordingSurface::extendLast(double x1, double y1, double x2, double y2, Color c,
                                  bool penKnown)
{
    if (ops_.empty())
        return false;
    // QPointF compares with a small tolerance, so ends that differ only by rounding still join.
    const QPointF start(x1, y1), end(x2, y2);
    auto samePen = [&](const auto &op) {
        return penKnown || (op.color == c && op.state == state() && op.scale == scaleInForce());
    };
    if (auto *poly = std::get_if<PolylineOp>(&ops_.back())) {
        // points is never empty here: Surface::Polyline returns early without points, and a joined
        // line starts with two.
        if (poly->points.back() != start || !samePen(*poly))
            return false;
        poly->points.push_back(end);
        return true;
    }
    if (auto *line = std::get_if<LineOp>(&ops_.back())) {
        if (QPointF(line->x2, line->y2) != start || !samePen(*line))
            return false;
        // Built before the assignment because replacing ops_.back() destroys the LineOp that line
        // points to. Lines (0,0)-(10,5) and (10,5)-(20,0) become a polyline from (0,0) with points
        // (10,5) and (20,0).
        PolylineOp poly{QPointF(line->x1, line->y1), {start, end}, c, line->state, line->scale};
        ops_.back() = std::move(poly);
        return true;
    }
    return false;
}

void RecordingSurface::drawPolyline(QPointF from, const std::vector<QPointF> &points, Color c)
{
    // Starts a new record even with merging on, though a later line may extend it.
    ops_.push_back(PolylineOp{from, points, c, state(), scaleInForce()});
}

void RecordingSurface::drawBox(double x1, double y1, double x2, double y2, Color c, bool filled)
{
    ops_.push_back(BoxOp{x1, y1, x2, y2, c, filled, state(), scaleInForce()});
}

void RecordingSurface::drawCircle(double x, double y, double radius, Color c)
{
    ops_.push_back(CircleOp{x, y, radius, c, state(), scaleInForce()});
}

void RecordingSurface::drawPoint(double x, double y, Color c)
{
    ops_.push_back(PointOp{x, y, c, state(), scaleInForce()});
}

void RecordingSurface::drawMark(double x, double y, double radiusTwips, Color c)
{
    // The radius stays in twips, where the base class would turn the mark into a circle in user
    // units; the target converts it at replay.
    ops_.push_back(MarkOp{x, y, radiusTwips, c, state(), scaleInForce()});
}

void RecordingSurface::drawText(double x, double y, const QString &text)
{
    ops_.push_back(TextOp{text, x, y, state().font.size, state(), scaleInForce()});
}

// The target must be another surface, since drawing on this one would append to ops_ while the
// loop walks it. The target is left with the last record's state and scale.
void RecordingSurface::replay(Surface &target) const
{
    for (const Op &op : ops_) {
        std::visit(
            [&](const auto &o) {
                target.setState(o.state);
                applyScale(target, o.scale);
            },
            op);
        std::visit(
            Overloaded{
                [&](const ClsOp &) { target.Cls(); },
                [&](const LineOp &o) { target.Line(o.x1, o.y1, o.x2, o.y2, o.color); },
                [&](const PolylineOp &o) {
                    // Polyline starts from the current position, so the recorded start has to be
                    // put there first.
                    target.setCurrentX(o.from.x());
                    target.setCurrentY(o.from.y());
                    target.Polyline(o.points, o.color);
                },
                [&](const BoxOp &o) { target.Box(o.x1, o.y1, o.x2, o.y2, o.color, o.filled); },
                [&](const CircleOp &o) { target.Circle(o.x, o.y, o.radius, o.color); },
                [&](const PointOp &o) { target.PSet(o.x, o.y, o.color); },
                [&](const MarkOp &o) { target.Mark(o.x, o.y, o.radiusTwips, o.color); },
                [&](const TextOp &o) {
                    target.setCurrentX(o.x);
                    target.setCurrentY(o.y);
                    // Print and PrintInline leave the same record. The inline form is enough
                    // because each text sets its own position, so where the previous one ended
                    // does not matter.
                    target.PrintInline(o.text);
                },
            },
            op);
    }
}

} // namespace draw
