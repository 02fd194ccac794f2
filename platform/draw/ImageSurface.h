#pragma once
// ImageSurface: a painter surface on its own RGB32 image in device pixels.
// Resizing reallocates the image and clears it to BackColor; a user scale
// stays. Point() reads the image.

#include "platform/draw/PainterSurface.h"

#include <QImage>

namespace draw {

class ImageSurface : public PainterSurface {
public:
    // twipsPerPixel: twips per device pixel (15 at 96 dpi, 7.5 at twice that).
    explicit ImageSurface(QSize pixels = {}, double twipsPerPixelX = 15,
                          double twipsPerPixelY = 15);
    ~ImageSurface() override { end(); } // the painter ends before the image goes

    void resize(QSize pixels);
    void resize(QSize pixels, double twipsPerPixelX, double twipsPerPixelY);
    QSize pixelSize() const { return image_.size(); }
    double twipsPerPixelX() const { return tppX_; }
    double twipsPerPixelY() const { return tppY_; }

    const QImage &image() const { return image_; }
    Color Point(double x, double y) const override; // -1 outside the image
    bool keepsPixels() const override { return true; }

private:
    QImage image_;
    double tppX_;
    double tppY_;
};

} // namespace draw
