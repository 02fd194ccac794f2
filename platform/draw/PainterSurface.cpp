#include "platform/draw/PainterSurface.h"

#include "platform/draw/TextMetrics.h"

#include <QFontMetricsF>
#include <QLine>
#include <QPaintDevice>
#include <QPaintEngine>

#include <algorithm>
#include <cmath>
#include <limits>

namespace draw {

namespace {

Qt::PenStyle penStyleFor(int drawStyle)
{
    switch (drawStyle) {
    case vbDash:
        return Qt::DashLine;
    case vbDashDot:
        return Qt::DashDotLine;
    case vbDashDotDot:
        return Qt::DashDotDotLine;
    case vbInvisible:
        return Qt::NoPen;
    default:
        return Qt::SolidLine; // vbSolid; vbDot takes a pattern of its own
    }
}

// Broken lines on vector devices (PDF, printer): patterns in twips, so a
// dash or dot is as long on paper whatever the device's resolution and pen.
QList<qreal> vectorPatternTwips(int drawStyle)
{
    switch (drawStyle) {
    case vbDash:
        return {100, 60};
    case vbDot:
        return {20, 40};
    case vbDashDot:
        return {100, 40, 20, 40};
    case vbDashDotDot:
        return {100, 40, 20, 40, 20, 40};
    default:
        return {};
    }
}

// Keeps of each run of points in one pixel column the first, the lowest, the
// highest and the last: the pixels a solid one-pixel line sets in a column
// it only crosses vertically are the same.
std::vector<QPoint> mergeColumns(const std::vector<QPoint> &in)
{
    std::vector<QPoint> out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        size_t j = i;
        size_t low = i, high = i;
        while (j + 1 < in.size() && in[j + 1].x() == in[i].x()) {
            ++j;
            if (in[j].y() < in[low].y())
                low = j;
            if (in[j].y() > in[high].y())
                high = j;
        }
        size_t keep[4] = {i, std::min(low, high), std::max(low, high), j};
        for (size_t k : keep)
            if (out.empty() || out.back() != in[k])
                out.push_back(in[k]);
        i = j + 1;
    }
    return out;
}

} // namespace

PainterSurface::PainterSurface(QPaintDevice *device, double widthTwips, double heightTwips)
    : device_(device), widthTwips_(widthTwips), heightTwips_(heightTwips)
{}

PainterSurface::~PainterSurface()
{
    end();
}

void PainterSurface::setDevice(QPaintDevice *device, double widthTwips, double heightTwips)
{
    end();
    device_ = device;
    widthTwips_ = widthTwips;
    heightTwips_ = heightTwips;
}

void PainterSurface::setSizeTwips(double widthTwips, double heightTwips)
{
    widthTwips_ = widthTwips;
    heightTwips_ = heightTwips;
}

bool PainterSurface::begin()
{
    return painter() != nullptr;
}

void PainterSurface::end()
{
    run_.active = false;
    if (painter_.isActive())
        painter_.end();
}

bool PainterSurface::keepsPixels() const
{
    return device_ &&
           (device_->devType() == QInternal::Image || device_->devType() == QInternal::Pixmap);
}

double PainterSurface::pixelRowHeight() const
{
    return keepsPixels() && device_->height() > 0 ? ScaleHeight() / device_->height() : 0;
}

double PainterSurface::devicePixelsPerUserX() const
{
    const double w = ScaleWidth();
    return device_ && w != 0 ? device_->width() / w : 0;
}

PainterSurface::DeviceMapping PainterSurface::deviceMapping() const
{
    const double w = ScaleWidth(), h = ScaleHeight();
    return {{ScaleLeft(), w != 0 ? device_->width() / w : 0},
            ScaleTop(),
            h != 0 ? device_->height() / h : 0};
}

std::optional<PixelColumns> PainterSurface::polylineColumns() const
{
    if (!device_ || !keepsPixels() || !mayMergeColumns())
        return std::nullopt;
    return deviceMapping().columns;
}

QPoint PainterSurface::toDevice(double x, double y) const
{
    if (!device_)
        return {};
    return deviceMapping().map(x, y);
}

QRect PainterSurface::deviceRect(double x1, double y1, double x2, double y2) const
{
    if (!device_)
        return QRect(QPoint(0, 0), QPoint(0, 0)); // as toDevice: both corners at the origin
    const DeviceMapping mapping = deviceMapping();
    const QPoint a = mapping.map(x1, y1), b = mapping.map(x2, y2);
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QRect PainterSurface::boxRect(double x1, double y1, double x2, double y2) const
{
    const QRect r = deviceRect(x1, y1, x2, y2);
    if (keepsPixels() || !device_)
        return r;
    const DeviceMapping mapping = deviceMapping();
    const auto pixels = [](double userSize, double pixelsPerUnit) {
        return int(std::lround(std::abs(userSize * pixelsPerUnit))) + 1;
    };
    return QRect(r.topLeft(), QSize(pixels(x2 - x1, mapping.columns.pixelsPerUnit),
                                    pixels(y2 - y1, mapping.pixelsPerUnitY)));
}

QRect PainterSurface::deviceBounds(double x1, double y1, double x2, double y2) const
{
    const int pad = DrawWidth();
    return deviceRect(x1, y1, x2, y2).adjusted(-pad, -pad, pad, pad);
}

QPainter *PainterSurface::painter()
{
    if (!device_ || device_->width() <= 0 || device_->height() <= 0)
        return nullptr;
    if (!painter_.isActive()) {
        if (!painter_.begin(device_))
            return nullptr;
        painter_.setWorldTransform(QTransform());
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setRenderHint(QPainter::TextAntialiasing, true);
    }
    return &painter_;
}

void PainterSurface::setRasterMode()
{
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    if (keepsPixels() && DrawMode() == vbInvert)
        mode = QPainter::RasterOp_NotDestination;
    else if (keepsPixels() && DrawMode() == vbXorPen)
        mode = QPainter::RasterOp_SourceXorDestination;
    else if (keepsPixels() && DrawMode() == vbNotXorPen)
        mode = QPainter::RasterOp_NotSourceXorDestination;
    painter_.setCompositionMode(mode);
}

double PainterSurface::strokeDevicePixels() const
{
    if (PenWidth() <= 0)
        return DrawWidth();
    const double w = PenWidth() * std::abs(devicePixelsPerUserX());
    return keepsPixels() ? std::max(1.0, std::round(w)) : std::max(w, 1.0);
}

// Raster devices: cosmetic pens of whole pixels and dots of one pixel on,
// one off. Vector devices: the pen's true width and patterns in twips.
QPen PainterSurface::penFor(Color c) const
{
    QPen pen(toQColor(c));
    const double width = strokeDevicePixels();
    pen.setCosmetic(true);
    pen.setWidthF(keepsPixels() ? std::round(width) : width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    const QList<qreal> twips = vectorPatternTwips(DrawStyle());
    if (!keepsPixels() && !twips.isEmpty()) {
        const double devicePerTwip = device_ ? device_->logicalDpiX() / 1440.0 : 1;
        QList<qreal> pattern;
        for (qreal t : twips)
            pattern.push_back(std::max(t * devicePerTwip / width, 0.5));
        pen.setDashPattern(pattern);
    } else if (DrawStyle() == vbDot) {
        pen.setDashPattern({1, 1}); // one pixel on, one off
    } else {
        pen.setStyle(penStyleFor(DrawStyle()));
    }
    return pen;
}

QPainter &PainterSurface::linePainter(Color c)
{
    painter_.setPen(penFor(c));
    painter_.setBrush(Qt::NoBrush);
    setRasterMode();
    return painter_;
}

// On raster devices only where the pixels stay the same; on vector devices
// (one device pixel is a twip or less) for every solid line.
bool PainterSurface::mayMergeColumns() const
{
    if (DrawStyle() != vbSolid)
        return false;
    if (!keepsPixels())
        return true;
    return DrawMode() == vbCopyPen && strokeDevicePixels() == 1;
}

void PainterSurface::drawCls()
{
    run_.active = false;
    QPainter *p = painter();
    if (!p)
        return;
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(QRect(0, 0, device_->width(), device_->height()), toQColor(BackColor()));
}

void PainterSurface::drawLine(double x1, double y1, double x2, double y2, Color c)
{
    if (!device_ || !painter())
        return;
    strokeSegment(linePainter(c), deviceMapping(), {x1, y1, x2, y2}, uprightMergeWidth(), c);
}

void PainterSurface::drawLines(const std::vector<LineSegment> &segments, Color c)
{
    strokeRun(segments, c);
}

// A run of a trace: the mapping, the pen and the merge rule are read once
// for the run, each segment then drawn exactly as drawLine draws it.
QRect PainterSurface::strokeRun(const std::vector<LineSegment> &segments, Color c)
{
    if (segments.empty() || !device_ || !painter())
        return {};
    const DeviceMapping mapping = deviceMapping();
    const int upright = uprightMergeWidth();
    QPainter &p = linePainter(c);
    const QPoint first = mapping.map(segments.front().x1, segments.front().y1);
    int left = first.x(), right = first.x(), top = first.y(), bottom = first.y();
    const auto include = [&](QPoint d) {
        left = std::min(left, d.x());
        right = std::max(right, d.x());
        top = std::min(top, d.y());
        bottom = std::max(bottom, d.y());
    };
    // A trace's segments mostly start where the one before ended: that end
    // is mapped once.
    const LineSegment *before = nullptr;
    QPoint end;
    for (const LineSegment &s : segments) {
        const bool joined = before && s.x1 == before->x2 && s.y1 == before->y2;
        const QPoint a = joined ? end : mapping.map(s.x1, s.y1);
        if (!joined)
            include(a);
        end = mapping.map(s.x2, s.y2);
        include(end);
        before = &s;
        strokeSegment(p, a, end, upright, c);
    }
    const int pad = DrawWidth();
    return QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-pad, -pad, pad, pad);
}

void PainterSurface::strokeSegment(QPainter &p, const DeviceMapping &mapping, const LineSegment &s,
                                   int uprightWidth, Color c)
{
    strokeSegment(p, mapping.map(s.x1, s.y1), mapping.map(s.x2, s.y2), uprightWidth, c);
}

void PainterSurface::strokeSegment(QPainter &p, QPoint a, QPoint b, int uprightWidth, Color c)
{
    if (a == b) {
        // In the column's run of upright strokes a dot that was just drawn is
        // set already, and so is one inside the rows the run's strokes set:
        // an even pen's strokes set its columns and the rows from the lower
        // end up to the one before the higher end, and its dot the same
        // columns and half a pen's rows either side; a one-pixel pen's dot
        // is taken as set a row inside either end.
        const bool inRun = uprightWidth > 0 && run_.active && run_.x == a.x() && run_.colour == c &&
                           run_.width == uprightWidth;
        const int margin = uprightWidth == 1 ? 1 : uprightWidth / 2;
        if (inRun && ((run_.dotted && run_.dot == a) ||
                      (a.y() - margin >= run_.low && a.y() + margin <= run_.high)))
            return;
        drawDot(a, c, inRun);
        if (inRun) {
            run_.dotted = true;
            run_.dot = a;
        } else if (uprightWidth > 0) {
            // A run of no rows yet: the dots of a flat stretch that follow
            // are drawn once.
            run_ = {true,
                    a.x(),
                    std::numeric_limits<int>::max(),
                    std::numeric_limits<int>::min(),
                    uprightWidth,
                    c,
                    true,
                    a};
        }
        return;
    }
    if (a.x() == b.x() && uprightWidth > 0) {
        drawUprightStroke(p, a.x(), a.y(), b.y(), uprightWidth, c);
        return;
    }
    run_.active = false;
    p.drawLine(a, b);
}

// A line whose ends meet on the device is the pen's square there: with flat
// caps Qt would draw nothing, and a trace drawn as upright strokes would lose
// every flat stretch. Modes that flip pixels draw none, so a chain of lines
// still draws what one polyline draws.
void PainterSurface::drawDot(QPoint at, Color c, bool keepRun)
{
    if (!keepRun)
        run_.active = false;
    const int mode = DrawMode();
    const bool flips = mode == vbInvert || mode == vbXorPen || mode == vbNotXorPen;
    if (DrawStyle() == vbInvisible || (keepsPixels() && flips))
        return;
    const double w = keepsPixels() ? std::round(strokeDevicePixels()) : strokeDevicePixels();
    const double from = std::floor(w / 2);
    setRasterMode();
    painter_.fillRect(QRectF(at.x() - from, at.y() - from, w, w), toQColor(c));
}

// Without antialiasing an upright stroke with flat caps from row y1 to y2
// sets the pen's columns at x and the rows from the lower end to the higher
// one moved by amounts of the pen alone, whatever its direction: a pen of
// one pixel is Qt's cosmetic line, one of an even width a rectangle whose
// edges never pass through a pixel's centre (an odd width's do, and where
// such a stroke is cut at the image's edge Qt may set one column more). A
// test checks this for every pair of ends in and around an image. Two such
// strokes whose ends overlap or meet therefore set together what one stroke
// from the lowest end to the highest sets, and copy pen sets a pixel twice
// as once: a stroke within the run draws nothing, one reaching beyond it
// only the part beyond.
int PainterSurface::uprightMergeWidth() const
{
    if (!keepsPixels() || DrawStyle() != vbSolid || DrawMode() != vbCopyPen)
        return 0;
    const int width = int(std::lround(strokeDevicePixels()));
    return width == 1 || width % 2 == 0 ? width : 0;
}

void PainterSurface::drawUprightStroke(QPainter &p, int x, int y1, int y2, int width, Color c)
{
    const int low = std::min(y1, y2), high = std::max(y1, y2);
    if (!run_.active || run_.x != x || run_.colour != c || run_.width != width || low > run_.high ||
        high < run_.low) {
        p.drawLine(QPoint(x, y1), QPoint(x, y2));
        run_ = {true, x, low, high, width, c, false, QPoint()};
        return;
    }
    if (low < run_.low)
        p.drawLine(QPoint(x, low), QPoint(x, run_.low));
    if (high > run_.high)
        p.drawLine(QPoint(x, run_.high), QPoint(x, high));
    run_.low = std::min(run_.low, low);
    run_.high = std::max(run_.high, high);
}

void PainterSurface::drawPolyline(QPointF from, const std::vector<QPointF> &points, Color c)
{
    run_.active = false;
    if (!painter())
        return;
    const DeviceMapping mapping = deviceMapping();
    std::vector<QPoint> path;
    path.reserve(points.size() + 1);
    path.push_back(mapping.map(from.x(), from.y()));
    for (const QPointF &p : points) {
        const QPoint d = mapping.map(p.x(), p.y());
        if (d != path.back())
            path.push_back(d);
    }
    if (mayMergeColumns())
        path = mergeColumns(path);
    QPainter &p = linePainter(c);
    // Vector devices: one path, so a page of long traces stays small and
    // patterns run on across the points.
    if (!keepsPixels()) {
        if (path.size() > 1)
            p.drawPolyline(path.data(), int(path.size()));
        return;
    }
    // Raster devices: one painter call per segment: within one call Qt's
    // stroker sets the pixels where segments meet otherwise than separate
    // lines do.
    for (size_t i = 1; i < path.size(); ++i)
        p.drawLine(path[i - 1], path[i]);
}

void PainterSurface::drawBox(double x1, double y1, double x2, double y2, Color c, bool filled)
{
    run_.active = false;
    if (!painter())
        return;
    const QRect r = boxRect(x1, y1, x2, y2);
    if (filled) {
        setRasterMode();
        painter_.fillRect(r, toQColor(c));
        return;
    }
    const bool insideFilled = FillStyle() == vbFSSolid && r.width() > 2 && r.height() > 2;
    if (insideFilled) {
        setRasterMode();
        painter_.fillRect(r, toQColor(FillColor()));
    }
    if (DrawStyle() == vbInvisible)
        return;
    const int w = int(std::lround(strokeDevicePixels()));
    if (r.width() == 1 || r.height() == 1) {
        // A box of no width or height is a line of the pen's width, so a
        // tick drawn as a box stays visible on every device.
        QRect line = r;
        if (r.width() == 1)
            line.adjust(-(w - 1) / 2, 0, w / 2, 0);
        if (r.height() == 1)
            line.adjust(0, -(w - 1) / 2, 0, w / 2);
        setRasterMode();
        painter_.fillRect(line, toQColor(c));
        return;
    }
    if (DrawStyle() == vbSolid) {
        // Four strips of the pen's width inside the rectangle, each pixel once
        // (an inverted corner set twice would vanish).
        const int s = std::min({w, (r.width() + 1) / 2, (r.height() + 1) / 2});
        setRasterMode();
        const QColor colour = toQColor(c);
        painter_.fillRect(QRect(r.left(), r.top(), r.width(), s), colour);
        painter_.fillRect(QRect(r.left(), r.bottom() - s + 1, r.width(), s), colour);
        painter_.fillRect(QRect(r.left(), r.top() + s, s, r.height() - 2 * s), colour);
        painter_.fillRect(QRect(r.right() - s + 1, r.top() + s, s, r.height() - 2 * s), colour);
        return;
    }
    QPainter &p = linePainter(c);
    if (!keepsPixels()) {
        p.drawRect(r); // one path: the pattern runs round the corners
        return;
    }
    const QPoint corners[] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(),
                              r.topLeft()};
    for (int i = 0; i < 4; ++i)
        p.drawLine(corners[i], corners[i + 1]);
}

void PainterSurface::drawCircle(double x, double y, double radius, Color c)
{
    run_.active = false;
    if (!painter())
        return;
    const QPoint centre = toDevice(x, y);
    const int r = int(std::lround(std::abs(radius * devicePixelsPerUserX())));
    QPainter &p = linePainter(c);
    if (r == 0)
        p.drawPoint(centre);
    else
        p.drawEllipse(centre, r, r);
}

void PainterSurface::drawPoint(double x, double y, Color c)
{
    run_.active = false;
    if (!painter())
        return;
    QPen pen(toQColor(c));
    pen.setCosmetic(true);
    pen.setWidthF(strokeDevicePixels());
    painter_.setPen(pen);
    setRasterMode();
    painter_.drawPoint(toDevice(x, y));
}

// A raster device's font comes in whole pixels, so its text may run a few
// per cent wider or narrower than the layout measured it (over the line the
// layout kept clear): there the text is drawn stretched across to the width
// the metrics gave it.
void PainterSurface::drawText(double x, double y, const QString &text)
{
    run_.active = false;
    if (text.isEmpty() || !painter())
        return;
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.setFont(toQFont(state().font));
    painter_.setPen(toQColor(TextColor()));
    const QPoint topLeft = toDevice(x, y);
    const QPointF baseline(topLeft.x(), topLeft.y() + painter_.fontMetrics().ascent());
    const double drawnWidth =
        QFontMetricsF(painter_.font(), painter_.device()).horizontalAdvance(text);
    const double laidOutWidth = std::abs(TextWidth(text) * devicePixelsPerUserX());
    if (!keepsPixels() || drawnWidth <= 0 || laidOutWidth <= 0) {
        painter_.drawText(baseline, text);
        return;
    }
    const QTransform kept = painter_.worldTransform();
    painter_.setWorldTransform(
        QTransform::fromTranslate(baseline.x(), baseline.y()).scale(laidOutWidth / drawnWidth, 1),
        true);
    painter_.drawText(QPointF(0, 0), text);
    painter_.setWorldTransform(kept);
}

} // namespace draw
