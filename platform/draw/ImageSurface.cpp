/*
 * Owns the image that the inherited drawing code paints on. The constructor and both resizes end
 * in one routine that replaces the image, then hands the base its device and its size in twips.
 */
#include "platform/draw/ImageSurface.h"

namespace draw {

namespace {

constexpr double TwipsPerInch = 1440;
constexpr double MetersPerInch = 0.0254;

// The image's resolution makes font point sizes come out at the twips scale.
void setResolution(QImage &image, double tppX, double tppY)
{
    // At 15 twips per pixel, 1440 / 15 = 96 dots per inch, and 96 / 0.0254 rounds to 3780 per
    // metre.
    image.setDotsPerMeterX(qRound(TwipsPerInch / tppX / MetersPerInch));
    image.setDotsPerMeterY(qRound(TwipsPerInch / tppY / MetersPerInch));
}

} // namespace

ImageSurface::ImageSurface(QSize pixels, double twipsPerPixelX, double twipsPerPixelY)
    : PainterSurface(nullptr, 0, 0), tppX_(twipsPerPixelX), tppY_(twipsPerPixelY)
{
    resize(pixels);
}

void ImageSurface::resize(QSize pixels)
{
    resize(pixels, tppX_, tppY_);
}

void ImageSurface::resize(QSize pixels, double twipsPerPixelX, double twipsPerPixelY)
{
    // An active painter must let go of the old image before it is replaced.
    end();
    tppX_ = twipsPerPixelX;
    tppY_ = twipsPerPixelY;
    image_ = pixels.isEmpty() ? QImage() : QImage(pixels, QImage::Format_RGB32);
    if (!image_.isNull()) {
        setResolution(image_, tppX_, tppY_);
        image_.fill(toQColor(BackColor()));
    }
    setDevice(&image_, pixels.width() * tppX_, pixels.height() * tppY_);
}

Color ImageSurface::Point(double x, double y) const
{
    const QPoint p = toDevice(x, y);
    // Also false for the null image of an empty size.
    if (!image_.valid(p))
        return -1;
    const QRgb v = image_.pixel(p);
    return RGB(qRed(v), qGreen(v), qBlue(v));
}

} // namespace draw
