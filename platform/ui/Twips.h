#pragma once
// Twips: 1440 per inch. Window geometry and grid sizes are kept in twips.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace ui {

inline constexpr int TwipsPerInch = 1440;

int TwipsPerPixelX(); // from the primary screen's logical DPI (15 at 96 dpi)
int TwipsPerPixelY();
void setTwipsPerPixelForTests(int x, int y); // fixes the factors (0, 0 = from the screen again)

int toTwipsX(int pixels);
int toTwipsY(int pixels);
int toPixelsX(double twips); // rounded to the nearest pixel
int toPixelsY(double twips);
QPoint toTwips(QPoint pixels);
QPoint toPixels(QPoint twips);
QRect toTwips(const QRect &pixels);
QRect toPixels(const QRect &twips);

} // namespace ui
