/*
 * Each public primitive settles the colour, passes the call to a virtual draw hook in user units
 * and then moves the current position, so implementations need not track it. Scale values are read
 * through getters that return either the stored user scale or the live physical size. Text and
 * mark sizes start in twips and are converted by the ratio of those two.
 */
#include "platform/draw/Surface.h"

#include "platform/draw/TextMetrics.h"

#include <cmath>

namespace draw {

// Coordinate system ---------------------------------------------------------

void Surface::Scale(double x1, double y1, double x2, double y2)
{
    userScale_ = true;
    scaleLeft_ = x1;
    scaleTop_ = y1;
    // Sizes keep their sign: Scale(0, 100, 200, 0) gives top 100 and height -100, so y grows
    // upward.
    scaleWidth_ = x2 - x1;
    scaleHeight_ = y2 - y1;
}

void Surface::ScaleDefault()
{
    userScale_ = false;
    // Width and height may keep old values, as the getters ignore them without a user scale.
    scaleLeft_ = scaleTop_ = 0;
}

double Surface::ScaleLeft() const
{
    return userScale_ ? scaleLeft_ : 0;
}
double Surface::ScaleTop() const
{
    return userScale_ ? scaleTop_ : 0;
}
double Surface::ScaleWidth() const
{
    return userScale_ ? scaleWidth_ : WidthTwips();
}
double Surface::ScaleHeight() const
{
    return userScale_ ? scaleHeight_ : HeightTwips();
}

void Surface::makeUserScale()
{
    // An existing user scale is kept, so setting one property leaves the other three as they were.
    if (userScale_)
        return;
    scaleLeft_ = scaleTop_ = 0;
    scaleWidth_ = WidthTwips();
    scaleHeight_ = HeightTwips();
    userScale_ = true;
}

void Surface::setScaleLeft(double v)
{
    makeUserScale();
    scaleLeft_ = v;
}
void Surface::setScaleTop(double v)
{
    makeUserScale();
    scaleTop_ = v;
}
void Surface::setScaleWidth(double v)
{
    // This must come before the assignment: on a default scale it fills in all four values and
    // would overwrite v.
    makeUserScale();
    scaleWidth_ = v;
}
void Surface::setScaleHeight(double v)
{
    makeUserScale();
    scaleHeight_ = v;
}

void Surface::setState(const State &s)
{
    // Compared before state_ is replaced; afterwards the colours would be equal and an override of
    // setBackColor would never hear of the change.
    if (s.back != state_.back)
        setBackColor(s.back);
    state_ = s;
}

// Primitives ------------------------------------------------------------------

void Surface::Cls()
{
    drawCls();
    curX_ = ScaleLeft();
    curY_ = ScaleTop();
}

void Surface::Line(double x1, double y1, double x2, double y2, std::optional<Color> c)
{
    drawLine(x1, y1, x2, y2, c.value_or(state_.fore));
    curX_ = x2;
    curY_ = y2;
}

void Surface::Lines(const std::vector<LineSegment> &segments, std::optional<Color> c)
{
    // An empty run draws nothing and leaves the position alone; back() below needs an element.
    if (segments.empty())
        return;
    drawLines(segments, c.value_or(state_.fore));
    curX_ = segments.back().x2;
    curY_ = segments.back().y2;
}

void Surface::drawLines(const std::vector<LineSegment> &segments, Color c)
{
    // Calls the hook rather than Line, so the current position moves once, in Lines, after the
    // whole run.
    for (const LineSegment &s : segments)
        drawLine(s.x1, s.y1, s.x2, s.y2, c);
}

void Surface::LineTo(double x, double y, std::optional<Color> c)
{
    Line(curX_, curY_, x, y, c);
}

void Surface::Polyline(const std::vector<QPointF> &points, std::optional<Color> c)
{
    if (points.empty())
        return;
    drawPolyline(QPointF(curX_, curY_), points, c.value_or(state_.fore));
    curX_ = points.back().x();
    curY_ = points.back().y();
}

void Surface::Box(double x1, double y1, double x2, double y2, std::optional<Color> c, bool filled)
{
    drawBox(x1, y1, x2, y2, c.value_or(state_.fore), filled);
    curX_ = x2;
    curY_ = y2;
}

void Surface::Circle(double x, double y, double radius, std::optional<Color> c)
{
    drawCircle(x, y, radius, c.value_or(state_.fore));
    curX_ = x;
    curY_ = y;
}

void Surface::Mark(double x, double y, double radiusTwips, std::optional<Color> c)
{
    drawMark(x, y, radiusTwips, c.value_or(state_.fore));
    curX_ = x;
    curY_ = y;
}

void Surface::drawMark(double x, double y, double radiusTwips, Color c)
{
    // The conversion is signed, and a scale running right to left would give a negative radius.
    // With 100 units across 2000 twips, 60 twips become 3 units; with -100 units, -3 becomes 3.
    drawCircle(x, y, std::abs(twipsToUserX(radiusTwips)), c);
}

void Surface::PSet(double x, double y, std::optional<Color> c)
{
    drawPoint(x, y, c.value_or(state_.fore));
    curX_ = x;
    curY_ = y;
}

// Text ------------------------------------------------------------------------

void Surface::Print(const QString &text)
{
    drawText(curX_, curY_, text);
    curX_ = ScaleLeft();
    // Advances by one line height whatever the text holds, and in the scale's direction.
    curY_ += TextHeight(text);
}

void Surface::PrintInline(const QString &text)
{
    drawText(curX_, curY_, text);
    curX_ += TextWidth(text);
}

// Twips become user units by the scale's ratio, sign included: on a scale
// with y upward a line height is negative, and "down a line" stays down.
double Surface::TextWidth(const QString &text) const
{
    return twipsToUserX(textWidthTwips(state_.font, text));
}

double Surface::twipsToUserX(double twips) const
{
    // A surface without width would divide by zero, so twips pass through unchanged.
    return WidthTwips() > 0 ? twips * ScaleWidth() / WidthTwips() : twips;
}

double Surface::TextHeight(const QString &text) const
{
    (void)text; // one line of any text is one line height
    const double twips = lineHeightTwips(state_.font);
    // With a scale height of -100 over 2000 twips, a 200 twip line gives -10, so Print moves y
    // from 50 to 40, which is further down the page.
    return HeightTwips() > 0 ? twips * ScaleHeight() / HeightTwips() : twips;
}

} // namespace draw
