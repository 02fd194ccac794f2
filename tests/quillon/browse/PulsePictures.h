#pragma once
// What a user must see of the calibration pulses: each picture wholly inside
// the window's inside area, at its designed width, and the pulse drawn across
// it (ink in its left and in its right fifth) and ending inside it, clear of
// its right edge, which is the window's.

#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>

namespace browsetest {

inline bool inkBetween(const QImage &image, int fromX, int toX)
{
    for (int x = fromX; x < toX; ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 160)
                return true;
    return false;
}

inline void expectPulsesShowWhole(const QWidget &window,
                                  const std::array<ui::PictureBox *, 4> &pulses,
                                  double designWidthTwips)
{
    for (ui::PictureBox *p : pulses) {
        SCOPED_TRACE(p->objectName().toStdString());
        const QRect inWindow(p->mapTo(&window, QPoint(0, 0)), p->size());
        EXPECT_TRUE(window.rect().contains(inWindow))
            << "at " << inWindow.x() << "," << inWindow.y() << " " << inWindow.width() << "x"
            << inWindow.height() << " in a window " << window.width() << "x" << window.height();
        EXPECT_NEAR(p->width(), ui::toPixelsX(designWidthTwips), 1);
        const QImage image = p->grab().toImage();
        EXPECT_TRUE(inkBetween(image, 0, image.width() / 5)) << "the pulse starts at the left";
        EXPECT_TRUE(inkBetween(image, image.width() * 4 / 5, image.width()))
            << "and runs to the right";
        EXPECT_FALSE(inkBetween(image, image.width() - 2, image.width()))
            << "and ends clear of the right edge";
    }
}

} // namespace browsetest
