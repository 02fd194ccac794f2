#pragma once
// Surface: the one drawing interface of the programs. Screen pictures, the
// window's own label surface, printer, preview and PDF pages and the
// recording surface of the tests all draw through it.
//
// Colours are 0x00BBGGRR numbers (system colours 0x800000nn allowed).
// Coordinates are user units: by default twips from the top left, following
// the surface's size; Scale() or setting any of ScaleLeft/Top/Width/Height
// makes a user scale, which stays when the surface is resized.
//
// The base class keeps the whole state (scale, current position, pen, font)
// and the rules every implementation shares: where each primitive leaves the
// current position, the default colour, and text layout from the one metrics
// provider (TextMetrics.h). Implementations only put primitives on their
// device, in user units, with the state in force.

#include "platform/draw/Color.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

namespace draw {

// DrawStyle
inline constexpr int vbSolid = 0;
inline constexpr int vbDash = 1;
inline constexpr int vbDot = 2; // one pixel on, one off
inline constexpr int vbDashDot = 3;
inline constexpr int vbDashDotDot = 4;
inline constexpr int vbInvisible = 5;
// DrawMode
inline constexpr int vbInvert = 6; // each pixel becomes its complement
inline constexpr int vbXorPen = 7;
inline constexpr int vbNotXorPen = 10; // each pixel becomes NOT (pen XOR screen)
inline constexpr int vbCopyPen = 13;
// FillStyle
inline constexpr int vbFSSolid = 0;
inline constexpr int vbFSTransparent = 1;

struct Font {
    QString name = QStringLiteral("MS Sans Serif");
    double size = 8.25; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const Font &) const = default;
};

// Everything that decides how a primitive looks, as in force when it is drawn.
struct State {
    Color fore = 0x000000;
    Color back = 0xFFFFFF;
    int drawStyle = vbSolid;
    int drawWidth = 1; // device pixels
    int drawMode = vbCopyPen;
    Font font;
    std::optional<Color> text; // text colour; none: the fore colour
    Color fill = 0x000000;     // FillColor of a box's inside
    int fillStyle = vbFSTransparent;
    double penWidth = 0; // user units of x; 0: drawWidth device pixels
    bool operator==(const State &) const = default;
};

// One segment of a run of lines (Surface::Lines).
struct LineSegment {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The device pixel that holds a device position: floor() with a slack for
// rounding (a coordinate that is a whole pixel in exact arithmetic stays that
// pixel despite noise in the scale's division), without the library call
// (this runs for every point of a trace).
inline int devicePixelOf(double devicePosition)
{
    const double v = devicePosition + 1e-7;
    const int i = int(v);
    if (v >= 0)
        return i; // truncation is floor() there: no conversion back
    return i - (v < i ? 1 : 0);
}

// How a raster surface puts a user x into its pixel columns.
struct PixelColumns {
    double left = 0;
    double pixelsPerUnit = 0; // 0 for a scale of no width
    int of(double x) const { return devicePixelOf((x - left) * pixelsPerUnit); }
};

class Surface {
public:
    virtual ~Surface() = default;

    // Coordinate system ---------------------------------------------------
    // Corner coordinates: (x1, y1) top left, (x2, y2) bottom right; y2 < y1
    // gives y upward.
    void Scale(double x1, double y1, double x2, double y2);
    void ScaleDefault(); // back to twips from the top left
    double ScaleLeft() const;
    double ScaleTop() const;
    double ScaleWidth() const;
    double ScaleHeight() const;
    void setScaleLeft(double v);
    void setScaleTop(double v);
    void setScaleWidth(double v);
    void setScaleHeight(double v);
    bool hasUserScale() const { return userScale_; }
    virtual double WidthTwips() const = 0; // physical size
    virtual double HeightTwips() const = 0;

    double CurrentX() const { return curX_; }
    double CurrentY() const { return curY_; }
    void setCurrentX(double x) { curX_ = x; }
    void setCurrentY(double y) { curY_ = y; }

    // Primitives; a missing colour is ForeColor. Each leaves the current
    // position where the primitive ends.
    void Cls(); // fills with BackColor, current position to the scale's origin
    void Line(double x1, double y1, double x2, double y2, std::optional<Color> c = {});
    void LineTo(double x, double y, std::optional<Color> c = {});
    // Each segment in order exactly as Line(x1, y1, x2, y2, c): the same
    // drawing and the same record, one call for a run of a trace.
    void Lines(const std::vector<LineSegment> &segments, std::optional<Color> c = {});
    // Exactly one LineTo per point, from the current position.
    void Polyline(const std::vector<QPointF> &points, std::optional<Color> c = {});
    // A box outlined in c; filled: all of it in c. Not filled with FillStyle
    // solid: its inside in FillColor first, then the outline.
    void Box(double x1, double y1, double x2, double y2, std::optional<Color> c = {},
             bool filled = false);
    void Circle(double x, double y, double radius,
                std::optional<Color> c = {}); // radius in x units
    // A circle outline whose radius is in twips whatever the scale (a mark
    // on a chart keeps its size); the current position becomes its centre.
    void Mark(double x, double y, double radiusTwips, std::optional<Color> c = {});
    void PSet(double x, double y, std::optional<Color> c = {});
    virtual Color Point(double x, double y) const
    {
        (void)x;
        (void)y;
        return -1;
    } // -1: keeps no pixels

    // Text, top left at the current position, transparent background.
    void Print(const QString &text);       // then CurrentX = ScaleLeft, CurrentY += TextHeight
    void PrintInline(const QString &text); // then CurrentX += TextWidth
    double TextWidth(const QString &text) const;  // user units
    double TextHeight(const QString &text) const; // user units; "" is the line height
    double twipsToUserX(double twips) const;      // signed by the scale

    // State -----------------------------------------------------------------
    const State &state() const { return state_; }
    void setState(const State &s); // every property at once (BackColor through setBackColor)
    QString FontName() const { return state_.font.name; }
    void setFontName(const QString &name) { state_.font.name = name; }
    double FontSize() const { return state_.font.size; }
    void setFontSize(double points) { state_.font.size = points; }
    bool FontBold() const { return state_.font.bold; }
    void setFontBold(bool on) { state_.font.bold = on; }
    bool FontItalic() const { return state_.font.italic; }
    void setFontItalic(bool on) { state_.font.italic = on; }
    bool FontUnderline() const { return state_.font.underline; }
    void setFontUnderline(bool on) { state_.font.underline = on; }
    Color ForeColor() const { return state_.fore; }
    void setForeColor(Color c) { state_.fore = c; }
    // Text is drawn in the text colour; none set, in ForeColor.
    Color TextColor() const { return state_.text.value_or(state_.fore); }
    void setTextColor(std::optional<Color> c) { state_.text = c; }
    Color FillColor() const { return state_.fill; }
    void setFillColor(Color c) { state_.fill = c; }
    int FillStyle() const { return state_.fillStyle; }
    void setFillStyle(int s) { state_.fillStyle = s; }
    // A pen width in user units (x), for page surfaces whose lines keep their
    // width on any device; 0 (the default) draws DrawWidth device pixels.
    double PenWidth() const { return state_.penWidth; }
    void setPenWidth(double userUnits) { state_.penWidth = userUnits < 0 ? 0 : userUnits; }
    Color BackColor() const { return state_.back; }
    virtual void setBackColor(Color c) { state_.back = c; }
    int DrawStyle() const { return state_.drawStyle; }
    void setDrawStyle(int s) { state_.drawStyle = s; }
    int DrawWidth() const { return state_.drawWidth; }
    void setDrawWidth(int pixels) { state_.drawWidth = pixels < 1 ? 1 : pixels; }
    int DrawMode() const { return state_.drawMode; }
    void setDrawMode(int m) { state_.drawMode = m; }
    bool AutoRedraw() const { return autoRedraw_; }
    void setAutoRedraw(bool on) { autoRedraw_ = on; }
    // Raster surfaces keep pixels and honour invert and XOR; vector sinks
    // draw those modes as copy pen.
    virtual bool keepsPixels() const = 0;
    // The height of one pixel row in user units, on a surface of pixel rows
    // (a point at the scale's bottom edge falls into the row below the
    // last); 0 on a surface of lines without rows (a page, a record).
    virtual double pixelRowHeight() const { return 0; }
    // On a surface that draws of a polyline's points in one pixel column
    // only the first, the lowest, the highest and the last (a raster with a
    // solid copy pen one pixel wide, whose strokes set the same pixels then),
    // its columns in force: a caller with far more points than columns may
    // hand it those four of each column alone. None on every other surface
    // and pen.
    virtual std::optional<PixelColumns> polylineColumns() const { return std::nullopt; }

protected:
    // What an implementation puts on its device, in user units.
    virtual void drawCls() = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2, Color c) = 0;
    virtual void drawPolyline(QPointF from, const std::vector<QPointF> &points, Color c) = 0;
    // By default one drawLine per segment.
    virtual void drawLines(const std::vector<LineSegment> &segments, Color c);
    virtual void drawBox(double x1, double y1, double x2, double y2, Color c, bool filled) = 0;
    virtual void drawCircle(double x, double y, double radius, Color c) = 0;
    virtual void drawPoint(double x, double y, Color c) = 0;
    virtual void drawText(double x, double y, const QString &text) = 0; // text colour, state font
    // By default a circle of the radius in x units.
    virtual void drawMark(double x, double y, double radiusTwips, Color c);

private:
    State state_;
    bool autoRedraw_ = false;
    bool userScale_ = false;
    double scaleLeft_ = 0, scaleTop_ = 0, scaleWidth_ = 0, scaleHeight_ = 0;
    double curX_ = 0, curY_ = 0;
    void makeUserScale(); // freezes the default scale as a user scale
};

} // namespace draw
