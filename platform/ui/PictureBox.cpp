#include "platform/ui/PictureBox.h"

#include "platform/ui/InputCodes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace ui {

// Drawing goes into the image surface at once; the widget only learns which
// part changed, and one update() for the union follows when control is back
// in the event loop.
struct PictureBox::Impl {
    draw::ImageSurface surface;
    double dpr = 1;
    QRect dirty; // widget pixels
    bool flushPosted = false;
    bool leftPressed = false;
    bool afterDoubleClick = false;

    // The image follows the widget's size at once, also while the widget is
    // hidden (Qt tells a hidden widget of its new size only when it is shown,
    // which would clear what was drawn in between). A new size gives a new
    // image cleared to the back colour; the same size keeps the drawing.
    //
    // Within one drawing pass (a dirty area posted and the event loop not
    // yet back, so no screen change can have arrived) the pixel ratio is the
    // one read at the pass's first primitive: reading it is dearer than
    // drawing a short line.
    void fit(const PictureBox &box)
    {
        const double ratio = flushPosted && !surface.image().isNull() ? dpr
                             : box.devicePixelRatioF() > 0            ? box.devicePixelRatioF()
                                                                      : 1;
        const QSize pixels(int(std::ceil(box.width() * ratio)),
                           int(std::ceil(box.height() * ratio)));
        if (pixels == surface.image().size() && ratio == dpr && !surface.image().isNull())
            return;
        dpr = ratio;
        surface.setBackColor(box.BackColor());
        surface.resize(pixels, TwipsPerPixelX() / dpr, TwipsPerPixelY() / dpr);
        dirty = QRect();
    }
};

PictureBox::PictureBox(QWidget *parent) : QWidget(parent), d_(std::make_unique<Impl>())
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

PictureBox::~PictureBox() = default;

// Geometry -------------------------------------------------------------------

double PictureBox::Left() const
{
    return double(x()) * TwipsPerPixelX();
}
double PictureBox::Top() const
{
    return double(y()) * TwipsPerPixelY();
}
double PictureBox::Width() const
{
    return double(width()) * TwipsPerPixelX();
}
double PictureBox::Height() const
{
    return double(height()) * TwipsPerPixelY();
}
void PictureBox::setLeft(double twips)
{
    move(toPixelsX(twips), y());
}
void PictureBox::setTop(double twips)
{
    move(x(), toPixelsY(twips));
}
void PictureBox::setWidth(double twips)
{
    resize(std::max(0, toPixelsX(twips)), height());
}
void PictureBox::setHeight(double twips)
{
    resize(width(), std::max(0, toPixelsY(twips)));
}

void PictureBox::Move(double left, double top, double width, double height)
{
    const int w = width < 0 ? this->width() : std::max(0, toPixelsX(width));
    const int h = height < 0 ? this->height() : std::max(0, toPixelsY(height));
    setGeometry(toPixelsX(left), toPixelsY(top), w, h);
}

double PictureBox::WidthTwips() const
{
    return Width();
}
double PictureBox::HeightTwips() const
{
    return Height();
}

double PictureBox::pixelRowHeight() const
{
    const QImage &img = d_->surface.image();
    const int rows = img.isNull() ? height() : img.height();
    return rows > 0 ? ScaleHeight() / rows : 0;
}

// The image surface draws the polylines, with this state and scale.
std::optional<draw::PixelColumns> PictureBox::polylineColumns() const
{
    return surfaceInForce().polylineColumns();
}

void PictureBox::setToolTipText(const QString &text)
{
    setToolTip(text);
    if (!underMouse() && !rect().contains(mapFromGlobal(QCursor::pos())))
        return;
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(QCursor::pos(), text, this);
}

void PictureBox::setMousePointer(int code)
{
    mousePointer_ = code;
    ui::setMousePointer(this, code);
}

void PictureBox::setBackColor(draw::Color c)
{
    draw::Surface::setBackColor(c);
    d_->surface.setBackColor(c);
}

const QImage &PictureBox::image() const
{
    return d_->surface.image();
}

draw::Color PictureBox::Point(double x, double y) const
{
    return surfaceInForce().Point(x, y);
}

// Drawing ----------------------------------------------------------------------

draw::ImageSurface &PictureBox::surfaceInForce() const
{
    d_->fit(*this);
    draw::ImageSurface &s = d_->surface;
    s.setState(state());
    if (!hasUserScale()) {
        if (s.hasUserScale())
            s.ScaleDefault();
    } else if (!s.hasUserScale() || s.ScaleLeft() != ScaleLeft() || s.ScaleTop() != ScaleTop() ||
               s.ScaleWidth() != ScaleWidth() || s.ScaleHeight() != ScaleHeight()) {
        s.Scale(ScaleLeft(), ScaleTop(), ScaleLeft() + ScaleWidth(), ScaleTop() + ScaleHeight());
    }
    return s;
}

void PictureBox::markDirty(const QRect &deviceRect)
{
    const QRectF logical(deviceRect.x() / d_->dpr, deviceRect.y() / d_->dpr,
                         deviceRect.width() / d_->dpr, deviceRect.height() / d_->dpr);
    d_->dirty |= logical.toAlignedRect().adjusted(-1, -1, 1, 1);
    if (d_->flushPosted)
        return;
    d_->flushPosted = true;
    QMetaObject::invokeMethod(this, &PictureBox::flushDirty, Qt::QueuedConnection);
}

void PictureBox::markAllDirty()
{
    markDirty(QRect(QPoint(0, 0), d_->surface.pixelSize()));
}

void PictureBox::flushDirty()
{
    d_->flushPosted = false;
    const QRect r = d_->dirty & rect();
    d_->dirty = QRect();
    if (!r.isEmpty())
        update(r);
}

void PictureBox::drawCls()
{
    surfaceInForce().Cls();
    markAllDirty();
}

void PictureBox::drawLine(double x1, double y1, double x2, double y2, draw::Color c)
{
    draw::ImageSurface &s = surfaceInForce();
    s.Line(x1, y1, x2, y2, c);
    markDirty(s.deviceBounds(x1, y1, x2, y2));
}

// A run: the surface is brought in force and the changed area marked once.
void PictureBox::drawLines(const std::vector<draw::LineSegment> &segments, draw::Color c)
{
    markDirty(surfaceInForce().strokeRun(segments, c));
}

void PictureBox::drawPolyline(QPointF from, const std::vector<QPointF> &points, draw::Color c)
{
    draw::ImageSurface &s = surfaceInForce();
    s.setCurrentX(from.x());
    s.setCurrentY(from.y());
    s.Polyline(points, c);
    double minX = from.x(), maxX = from.x(), minY = from.y(), maxY = from.y();
    for (const QPointF &p : points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    markDirty(s.deviceBounds(minX, minY, maxX, maxY));
}

void PictureBox::drawBox(double x1, double y1, double x2, double y2, draw::Color c, bool filled)
{
    draw::ImageSurface &s = surfaceInForce();
    s.Box(x1, y1, x2, y2, c, filled);
    markDirty(s.deviceBounds(x1, y1, x2, y2));
}

void PictureBox::drawCircle(double x, double y, double radius, draw::Color c)
{
    draw::ImageSurface &s = surfaceInForce();
    s.Circle(x, y, radius, c);
    const QPoint centre = s.toDevice(x, y);
    const int r = int(std::ceil(std::abs(radius * s.devicePixelsPerUserX()))) + DrawWidth();
    markDirty(QRect(centre - QPoint(r, r), centre + QPoint(r, r)));
}

void PictureBox::drawPoint(double x, double y, draw::Color c)
{
    draw::ImageSurface &s = surfaceInForce();
    s.PSet(x, y, c);
    markDirty(s.deviceBounds(x, y, x, y));
}

void PictureBox::drawText(double x, double y, const QString &text)
{
    draw::ImageSurface &s = surfaceInForce();
    s.setCurrentX(x);
    s.setCurrentY(y);
    s.PrintInline(text);
    // Glyphs may reach a little beyond the advance and the line.
    const QRect box = s.deviceRect(x, y, x + s.TextWidth(text), y + s.TextHeight(text));
    const int slack = box.height();
    markDirty(box.adjusted(-slack, -slack, slack, slack));
}

// Events -------------------------------------------------------------------------

void PictureBox::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    const QImage &img = d_->surface.image();
    if (img.isNull()) {
        p.fillRect(e->rect(), draw::toQColor(BackColor()));
        return;
    }
    p.drawImage(QRectF(0, 0, img.width() / d_->dpr, img.height() / d_->dpr), img,
                QRectF(img.rect()));
}

void PictureBox::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    d_->fit(*this);
    update();
}

QPointF PictureBox::toUser(QPointF pixels) const
{
    const double w = WidthTwips(), h = HeightTwips();
    const double tx = pixels.x() * TwipsPerPixelX(), ty = pixels.y() * TwipsPerPixelY();
    return {ScaleLeft() + (w > 0 ? tx * ScaleWidth() / w : tx),
            ScaleTop() + (h > 0 ? ty * ScaleHeight() / h : ty)};
}

void PictureBox::emitMouse(void (PictureBox::*signal)(int, int, double, double), int button,
                           QMouseEvent *e)
{
    const QPointF u = toUser(e->position());
    (this->*signal)(button, vbShift(e->modifiers()), u.x(), u.y());
}

void PictureBox::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        d_->leftPressed = true;
    emitMouse(&PictureBox::MouseDown, vbButton(e->button()), e);
}

// Qt keeps sending the moves to the pressed widget while a button is held,
// also outside it; those positions are passed on as they are.
void PictureBox::mouseMoveEvent(QMouseEvent *e)
{
    emitMouse(&PictureBox::MouseMove, vbButtons(e->buttons()), e);
}

void PictureBox::mouseReleaseEvent(QMouseEvent *e)
{
    emitMouse(&PictureBox::MouseUp, vbButton(e->button()), e);
    if (e->button() != Qt::LeftButton)
        return;
    const bool click =
        d_->leftPressed && !d_->afterDoubleClick && rect().contains(e->position().toPoint());
    d_->leftPressed = false;
    d_->afterDoubleClick = false;
    if (click)
        emit Click();
}

// The second press of a double click is the double click itself, not a
// MouseDown, and its release is no Click.
void PictureBox::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        mousePressEvent(e);
        return;
    }
    d_->leftPressed = true;
    d_->afterDoubleClick = true;
    emit DblClick();
}

void PictureBox::keyPressEvent(QKeyEvent *e)
{
    const int code = vbKeyCode(e->key());
    if (code == 0) {
        QWidget::keyPressEvent(e);
        return;
    }
    emit KeyDown(code, vbShift(e->modifiers()));
}

} // namespace ui
