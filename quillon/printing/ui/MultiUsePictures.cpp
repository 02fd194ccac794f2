/*
 * Draws its pictures with QPainter, so no image files are loaded. scribePicture() paints one of
 * four icons on a transparent 32 x 32 pixmap, handing the painter to the draw function of the
 * chosen picture; the preview and PDF icons build on the shared page shape. Those functions use
 * fixed coordinates in that square, so they fit no other size. multiUseBanner() instead scales its
 * gradient and trace to the size asked for.
 */
#include "quillon/printing/ui/MultiUsePictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace printing {

namespace {

constexpr int IconSize = 32;

// A sheet of paper with a folded corner, in a 32 x 32 picture.
void drawPage(QPainter &p, const QRectF &r)
{
    // The fold takes 30% of the width off the top right corner: a page 20 wide loses 6, so its top
    // edge ends 6 short of the right side.
    const double fold = r.width() * 0.3;
    QPolygonF sheet{r.topLeft(), QPointF(r.right() - fold, r.top()),
                    QPointF(r.right(), r.top() + fold), r.bottomRight(), r.bottomLeft()};
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(Qt::white);
    p.drawPolygon(sheet);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void drawLines(QPainter &p, const QRectF &r, int count)
{
    p.setPen(QPen(QColor(120, 120, 120), 1));
    for (int i = 0; i < count; ++i) {
        // Lines start at 35% of the height, below the fold, and step by 12%. On the 27-high
        // preview page at top 2, four lines run from y 11.45 to 21.17; a sixth line would come to
        // 95%, close to the bottom edge.
        const double y = r.top() + r.height() * (0.35 + 0.12 * i);
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
    }
}

void drawStop(QPainter &p)
{
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees instead of 0 gives the octagon flat sides at top, bottom, left
        // and right; the first corner lands near (29.9, 21.7).
        const double a = (22.5 + 45.0 * i) * M_PI / 180.0;
        octagon << QPointF(16 + 15 * std::cos(a), 16 + 15 * std::sin(a));
    }
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(200, 20, 20));
    p.drawPolygon(octagon);
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(QPointF(9, 16), QPointF(23, 16));
}

void drawPreview(QPainter &p)
{
    const QRectF page(4, 2, 20, 27);
    drawPage(p, page);
    drawLines(p, page, 4);
    p.setPen(QPen(QColor(30, 30, 120), 2.5));
    // The lens fill is partly transparent, so the page's lines still show through it.
    p.setBrush(QColor(200, 225, 255, 200));
    p.drawEllipse(QPointF(19, 19), 6.5, 6.5);
    p.drawLine(QPointF(24, 24), QPointF(30, 30));
}

void drawPrinter(QPainter &p)
{
    drawPage(p, QRectF(9, 2, 14, 12));
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 20, 16, 10));
    p.setBrush(QColor(40, 200, 40));
    p.drawEllipse(QPointF(25, 15.5), 1.5, 1.5);
}

void drawPdf(QPainter &p)
{
    const QRectF page(5, 2, 22, 28);
    drawPage(p, page);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 20, 20));
    p.drawRect(QRectF(3, 17, 26, 9));
    QFont font;
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(3, 17, 26, 9), Qt::AlignCenter, QStringLiteral("PDF"));
}

} // namespace

QPixmap multiUseBanner(int width, int height)
{
    // A zero or negative size becomes 1, because QPainter cannot paint on a null pixmap.
    QPixmap pm(std::max(1, width), std::max(1, height));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, pm.width(), 0);
    sky.setColorAt(0, QColor(10, 40, 90));
    sky.setColorAt(1, QColor(40, 110, 170));
    p.fillRect(pm.rect(), sky);
    // A seismic trace across the banner: quiet, a burst, and quiet again.
    QPainterPath trace(QPointF(0, pm.height() / 2.0));
    for (int x = 0; x <= pm.width(); x += 2) {
        const double t = double(x) / std::max(1, pm.width());
        // A bell curve that is 1 at 55% of the width and falls to about 0.37 at 12% of the width
        // on either side, so the trace swings up to 38% of the height there and is nearly flat at
        // both ends.
        const double envelope = std::exp(-std::pow((t - 0.55) / 0.12, 2));
        trace.lineTo(x, pm.height() / 2.0 - envelope * pm.height() * 0.38 * std::sin(x * 0.45));
    }
    p.setPen(QPen(QColor(255, 210, 80), 1.6));
    p.drawPath(trace);
    return pm;
}

QIcon scribePicture(ScribePicture which)
{
    QPixmap pm(IconSize, IconSize);
    // A new QPixmap starts with undefined contents, so it is cleared before the shapes are drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case ScribePicture::Stop:
        drawStop(p);
        break;
    case ScribePicture::Preview:
        drawPreview(p);
        break;
    case ScribePicture::Printer:
        drawPrinter(p);
        break;
    case ScribePicture::Pdf:
        drawPdf(p);
        break;
    }
    return QIcon(pm);
}

} // namespace printing
