/*
 * Paints each picture into a new pixmap on every call; nothing is cached between calls. Shapes are
 * placed as fractions of the requested size, so the layout follows any size, while the pens of the
 * background and the banner keep fixed widths. The background and the banner share the wave
 * helper, and the banner adds the connector. The application object must exist before any of these
 * functions runs, because QPixmap needs it.
 */
#include "portwick/ui/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace portwick::art {

namespace {

const QColor Deep(22, 52, 92);
const QColor Steel(196, 210, 226);
const QColor Pale(236, 241, 247);
const QColor Signal(240, 170, 40);

// A damped wave across width w around the height y: a signal on the line,
// a point every `step` pixels (each stroked segment costs the start of the
// window time; at the background's slopes a chord of 4 pixels stays within
// 0.2 pixels of the curve).
QPainterPath wave(double w, double y, double amplitude, double cycles, double phase, int step = 1)
{
    QPainterPath path(QPointF(0, y));
    // The step must be positive or the loop would not end. A width below one step adds no segment,
    // so a width of 0 never reaches the division by w.
    for (int x = step; x <= int(w); x += step) {
        const double t = x / w;
        // The last factor swells the wave from 0.4 of the amplitude at the ends to all of it at t
        // = 0.5. The offset is subtracted because y grows downwards.
        path.lineTo(x, y - amplitude * std::sin(phase + t * cycles * 2 * M_PI) *
                               (0.4 + 0.6 * std::sin(t * M_PI)));
    }
    return path;
}

// The nine pins of a serial connector, in its D-shaped shell.
void connector(QPainter &p, const QRectF &box)
{
    const double h = box.height();
    QPainterPath shell;
    shell.moveTo(box.left(), box.top());
    shell.lineTo(box.right(), box.top());
    shell.lineTo(box.right() - h * 0.15, box.bottom());
    shell.lineTo(box.left() + h * 0.15, box.bottom());
    shell.closeSubpath();
    p.setPen(QPen(Pale, 1.5));
    p.setBrush(Deep.lighter(140));
    p.drawPath(shell);
    p.setPen(Qt::NoPen);
    p.setBrush(Signal);
    const double r = h * 0.09;
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(box.left() + box.width() * (0.18 + 0.16 * i), box.top() + h * 0.33),
                      r, r);
    // Starts 0.08 further right than the upper row, half the pin spacing of 0.16, so each lower
    // pin sits between two upper ones and both rows centre on 0.5.
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(box.left() + box.width() * (0.26 + 0.16 * i), box.top() + h * 0.68),
                      r, r);
}

} // namespace

QPixmap backgroundPicture(QSize size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, Steel);
    sky.setColorAt(0.35, Pale);
    sky.setColorAt(1, Steel);
    // A new pixmap's content is undefined; this fill covers all of it, so no separate clearing is
    // needed.
    p.fillRect(pm.rect(), sky);
    // Faint signals across the band above the receive box.
    const double band = size.height() * 0.28;
    for (int i = 0; i < 3; ++i) {
        // Each wave is fainter than the one above it: the alpha runs 40, 30, 20.
        p.setPen(QPen(QColor(Deep.red(), Deep.green(), Deep.blue(), 40 - 10 * i), 2));
        constexpr int BackgroundWaveStep = 4;
        p.drawPath(wave(size.width(), band * (0.3 + 0.2 * i), band * 0.12, 3 + 2 * i, i * 1.3,
                        BackgroundWaveStep));
    }
    return pm;
}

QPixmap bannerPicture(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    QLinearGradient band(0, 0, 0, size.height());
    band.setColorAt(0, Deep.lighter(125));
    band.setColorAt(1, Deep);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(r, size.height() * 0.2, size.height() * 0.2);
    const double h = size.height();
    connector(p, QRectF(h * 0.3, h * 0.22, h * 1.3, h * 0.56));
    p.setPen(QPen(Signal, 2));
    // Moves the origin past the connector, which ends at 1.6 heights. For a 400 by 40 banner the
    // connector spans 12 to 64 and the wave 76 to 388, leaving the same margin of 12 on both
    // sides.
    p.translate(h * 1.9, 0);
    p.drawPath(wave(size.width() - h * 2.2, h / 2, h * 0.28, 5, 0));
    return pm;
}

QIcon programIcon()
{
    QIcon icon;
    for (int side : {16, 32, 48}) {
        QPixmap pm(side, side);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Pen widths grow with the icon here: 1 pixel at 16, 3 at 48.
        p.setPen(QPen(Pale, side / 16.0));
        p.setBrush(Deep);
        p.drawRoundedRect(QRectF(side * 0.06, side * 0.1, side * 0.88, side * 0.8), side * 0.12,
                          side * 0.12);
        p.setPen(QPen(Signal, side / 12.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath prompt;
        prompt.moveTo(side * 0.24, side * 0.34);
        prompt.lineTo(side * 0.42, side * 0.5);
        prompt.lineTo(side * 0.24, side * 0.66);
        p.drawPath(prompt);
        p.drawLine(QPointF(side * 0.5, side * 0.68), QPointF(side * 0.74, side * 0.68));
        // Painting must be finished before the icon takes the pixmap.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace portwick::art
