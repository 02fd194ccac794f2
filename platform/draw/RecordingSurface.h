#pragma once
// RecordingSurface: keeps every drawing call in order, with its arguments in
// user units, the state in force and the scale in force, so tests can assert
// what was drawn and a record can be drawn again on another surface (a page
// into an image or a PDF). It keeps no pixels: invert and XOR are recorded
// as asked and replay as the target draws them. Text is laid out with the
// shared metrics (TextMetrics.h); a Print of "" is recorded too (it moves
// the position down a line).
//
// With mergeLines on, a Line that starts where the previous Line or
// polyline ended, in the same colour, state and scale, extends it into one
// polyline: the same drawing with far fewer records (a trace of a million
// samples drawn one segment at a time stays one record). A run of lines
// (Lines) is recorded exactly as its segments one Line each.

#include "platform/draw/Surface.h"

#include <variant>

namespace draw {

// The scale a call was made in.
struct ScaleRect {
    bool user = false; // false: the default twips scale
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const ScaleRect &) const = default;
};

struct ClsOp {
    State state;
    ScaleRect scale;
};
struct LineOp {
    double x1, y1, x2, y2;
    Color color;
    State state;
    ScaleRect scale;
};
struct PolylineOp {
    QPointF from;
    std::vector<QPointF> points;
    Color color;
    State state;
    ScaleRect scale;
};
struct BoxOp {
    double x1, y1, x2, y2;
    Color color;
    bool filled;
    State state;
    ScaleRect scale;
};
struct CircleOp {
    double x, y, radius;
    Color color;
    State state;
    ScaleRect scale;
};
struct PointOp {
    double x, y;
    Color color;
    State state;
    ScaleRect scale;
};
struct MarkOp {
    double x, y, radiusTwips;
    Color color;
    State state;
    ScaleRect scale;
};
struct TextOp {
    QString text;
    double x, y; // top left
    double fontSize;
    State state; // colour: state.fore
    ScaleRect scale;
};
using Op = std::variant<ClsOp, LineOp, PolylineOp, BoxOp, CircleOp, PointOp, TextOp, MarkOp>;

class RecordingSurface : public Surface {
public:
    explicit RecordingSurface(double widthTwips = 0, double heightTwips = 0);

    void setSize(double widthTwips, double heightTwips); // a user scale stays
    double WidthTwips() const override { return width_; }
    double HeightTwips() const override { return height_; }
    bool keepsPixels() const override { return false; }

    const std::vector<Op> &ops() const { return ops_; }
    std::vector<TextOp> texts() const;
    std::vector<LineOp> lines() const; // Line and LineTo
    std::vector<BoxOp> boxes() const;
    std::vector<CircleOp> circles() const;
    std::vector<PolylineOp> polylines() const;
    std::vector<PointOp> points() const;
    std::vector<MarkOp> marks() const;
    int clsCount() const;
    void clear(); // forgets the record; state and scale stay
    void setMergeLines(bool on) { mergeLines_ = on; }
    bool mergeLines() const { return mergeLines_; }

    // Draws the record on `target` in order, each call with its state and scale.
    void replay(Surface &target) const;

protected:
    void drawCls() override;
    void drawLine(double x1, double y1, double x2, double y2, Color c) override;
    void drawPolyline(QPointF from, const std::vector<QPointF> &points, Color c) override;
    void drawLines(const std::vector<LineSegment> &segments, Color c) override;
    void drawBox(double x1, double y1, double x2, double y2, Color c, bool filled) override;
    void drawCircle(double x, double y, double radius, Color c) override;
    void drawPoint(double x, double y, Color c) override;
    void drawText(double x, double y, const QString &text) override;
    void drawMark(double x, double y, double radiusTwips, Color c) override;

private:
    double width_;
    double height_;
    bool mergeLines_ = false;
    std::vector<Op> ops_;
    bool extendLast(double x1, double y1, double x2, double y2, Color c, bool penKnown = false);
    ScaleRect scaleInForce() const;
    template <class T> std::vector<T> opsOf() const;
};

} // namespace draw
