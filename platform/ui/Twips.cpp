/*
 * Converts between pixels and twips with one whole-number factor per axis, taken from the primary
 * screen unless a test has fixed it. The factor is looked up on every call, so a change of screen
 * or of the fixed values shows at the next conversion.
 */
#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace ui {

namespace {

// Zero or less means not fixed, separately for each axis.
int fixedX = 0, fixedY = 0;

int perPixel(bool horizontal)
{
    const int fixed = horizontal ? fixedX : fixedY;
    if (fixed > 0)
        return fixed;
    const QScreen *s = QGuiApplication::primaryScreen();
    const double dpi =
        s ? (horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY()) : 96.0;
    // 96 dpi gives 15 and 144 dpi gives 10. The result is kept at 1 or more because toPixelsX()
    // and toPixelsY() divide by it.
    const int f = int(std::lround(TwipsPerInch / (dpi > 0 ? dpi : 96.0)));
    return f > 0 ? f : 1;
}

} // namespace

int TwipsPerPixelX()
{
    return perPixel(true);
}
int TwipsPerPixelY()
{
    return perPixel(false);
}

void setTwipsPerPixelForTests(int x, int y)
{
    fixedX = x;
    fixedY = y;
}

int toTwipsX(int pixels)
{
    return pixels * TwipsPerPixelX();
}
int toTwipsY(int pixels)
{
    return pixels * TwipsPerPixelY();
}
int toPixelsX(double twips)
{
    return int(std::lround(twips / TwipsPerPixelX()));
}
int toPixelsY(double twips)
{
    return int(std::lround(twips / TwipsPerPixelY()));
}

QPoint toTwips(QPoint p)
{
    return {toTwipsX(p.x()), toTwipsY(p.y())};
}
QPoint toPixels(QPoint p)
{
    return {toPixelsX(p.x()), toPixelsY(p.y())};
}
QRect toTwips(const QRect &r)
{
    return {toTwipsX(r.x()), toTwipsY(r.y()), toTwipsX(r.width()), toTwipsY(r.height())};
}
QRect toPixels(const QRect &r)
{
    return {toPixelsX(r.x()), toPixelsY(r.y()), toPixelsX(r.width()), toPixelsY(r.height())};
}

} // namespace ui
