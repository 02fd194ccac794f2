/*
 * Scales a pixel to the absolute range, rounding exact halves to the even neighbour.
 */
#include "quillon/comms/MousePosition.h"

#include <cmath>

namespace comms::MousePosition {

namespace {

double roundHalfToEven(double value)
{
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0))
        return below + 1;
    return below;
}

} // namespace

int pixelToAbsolute(int pixel, int screenSize)
{
    if (screenSize < 1)
        return 0;
    // Pixel 960 of 1920: 34.1328125 × 960 = 32767.5, which rounds to 32768.
    const double perPixel = AbsoluteScale / screenSize;
    return int(roundHalfToEven(pixel * perPixel));
}

} // namespace comms::MousePosition
