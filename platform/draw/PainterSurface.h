#pragma once
// PainterSurface: the surface over a QPainter on any paint device (an image,
// later PDF and printer pages). One painter is kept for the device's life.
// User units map onto the device's own pixels by one fixed rule (the pixel
// that holds the point), so the same coordinates always give the same
// pixels and an inverted line drawn twice leaves no trace.
//
// Lines, boxes, circles and points are drawn without antialiasing with pens
// of DrawWidth device pixels, or of PenWidth user units when one is set. A
// box covers its corner pixels and everything between (a solid outline sets
// each of its pixels once); a box of no width or height is a line of the
// pen's width; with FillStyle solid its inside takes FillColor first.
// Text is drawn in the text colour with a transparent background and may be
// antialiased.
//
// Raster devices (images): each segment by a painter call of its own (of
// upright lines run on in one pixel column only what the run has not set),
// dotted lines set one pixel and leave the next, and invert and XOR act on
// the pixels. Vector devices (PDF, printer): invert and XOR draw as copy pen
// (there are no pixels to combine with); a polyline is one path; dashes and
// dots follow patterns in twips (dash 100 on 60 off, dot 20 on 40 off), so
// broken lines show at every resolution.

#include "platform/draw/Surface.h"

#include <QPainter>
#include <QRect>

class QPaintDevice;

namespace draw {

class PainterSurface : public Surface {
public:
    // `device` must outlive the surface or be replaced (setDevice) first; its
    // physical size is given in twips.
    PainterSurface(QPaintDevice *device, double widthTwips, double heightTwips);
    ~PainterSurface() override;
    PainterSurface(const PainterSurface &) = delete;
    PainterSurface &operator=(const PainterSurface &) = delete;

    double WidthTwips() const override { return widthTwips_; }
    double HeightTwips() const override { return heightTwips_; }
    bool keepsPixels() const override;
    double pixelRowHeight() const override;
    std::optional<PixelColumns> polylineColumns() const override;

    // The device pixel that holds a point in user units; the device pixels
    // from one corner's to the other's, both included; and the device
    // rectangle a primitive between two points may touch.
    QPoint toDevice(double x, double y) const;
    QRect deviceRect(double x1, double y1, double x2, double y2) const;
    QRect deviceBounds(double x1, double y1, double x2, double y2) const;
    // A box's device pixels: on raster devices deviceRect; on vector devices
    // (PDF, printer) the near corner's pixel and as many more as the box's
    // size rounded to whole pixels, so boxes of one size are one size on the
    // page wherever they start (each edge rounded on its own makes them a
    // pixel wider or narrower by turns).
    QRect boxRect(double x1, double y1, double x2, double y2) const;
    double devicePixelsPerUserX() const; // signed
    // The segments drawn as Lines draws them (the current position stays),
    // and the device rectangle they may touch: deviceBounds of their ends.
    // Empty when nothing could be drawn.
    QRect strokeRun(const std::vector<LineSegment> &segments, Color c);

private:
    // The user-to-device mapping at one moment, read once for a run of
    // points (a device's size is a virtual call).
    struct DeviceMapping {
        PixelColumns columns;
        double top, pixelsPerUnitY; // 0 for a scale of no height
        QPoint map(double x, double y) const
        {
            return {columns.of(x), devicePixelOf((y - top) * pixelsPerUnitY)};
        }
    };
    DeviceMapping deviceMapping() const;

public:
    bool begin(); // starts the painter now (a page sink's first page); false: the device refuses
    void end();   // ends the painter (it starts again at the next primitive)

protected:
    void setDevice(QPaintDevice *device, double widthTwips, double heightTwips);
    void setSizeTwips(double widthTwips, double heightTwips); // the painter goes on (a next page)

    void drawCls() override;
    void drawLine(double x1, double y1, double x2, double y2, Color c) override;
    void drawLines(const std::vector<LineSegment> &segments, Color c) override;
    void drawPolyline(QPointF from, const std::vector<QPointF> &points, Color c) override;
    void drawBox(double x1, double y1, double x2, double y2, Color c, bool filled) override;
    void drawCircle(double x, double y, double radius, Color c) override;
    void drawPoint(double x, double y, Color c) override;
    void drawText(double x, double y, const QString &text) override;

private:
    QPaintDevice *device_ = nullptr;
    double widthTwips_ = 0;
    double heightTwips_ = 0;
    QPainter painter_;

    QPainter *painter();            // the active painter, or null while there is nothing to draw on
    QPainter &linePainter(Color c); // pen, raster operation of the state, no brush
    QPen penFor(Color c) const;
    double strokeDevicePixels() const; // the pen's width on the device
    void setRasterMode();
    bool mayMergeColumns() const;

    // The upright strokes drawn one after another in one pixel column, in
    // copy pen, solid, in one colour and pen width (one pixel or even), with
    // nothing else drawn since: the device rows from the lowest end to the
    // highest. A stroke that meets or overlaps them only draws the part
    // beyond them.
    // Dots of the run's colour set only more of its pixels, so they keep
    // the run; the last one is remembered, as a trace's flat stretch gives
    // the same dot again and again.
    struct ColumnRun {
        bool active = false;
        int x = 0, low = 0, high = 0, width = 0;
        Color colour = 0;
        bool dotted = false;
        QPoint dot;
    };
    ColumnRun run_;
    int uprightMergeWidth() const; // the pen's width in pixels when upright strokes merge, else 0
    // One segment with the line pen already on p.
    void strokeSegment(QPainter &p, const DeviceMapping &mapping, const LineSegment &s,
                       int uprightWidth, Color c);
    void strokeSegment(QPainter &p, QPoint a, QPoint b, int uprightWidth, Color c); // device pixels
    void drawUprightStroke(QPainter &p, int x, int y1, int y2, int width, Color c);
    void drawDot(QPoint at, Color c, bool keepRun = false);
};

} // namespace draw
