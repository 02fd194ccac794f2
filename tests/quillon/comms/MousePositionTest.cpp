// Pixel positions on the 0-65535 scale of a synthetic pointer move.
#include "quillon/comms/MousePosition.h"

#include <gtest/gtest.h>

using namespace comms::MousePosition;

TEST(MousePosition, PixelToAbsoluteRoundsHalvesToEven)
{
    struct Case {
        int size;
        int pixel;
        int absolute;
    } cases[] = {
        {800, 0, 0},         {800, 1, 82},         {800, 400, 32768},   {800, 800, 65535},
        {800, 1200, 98302},  {800, 2000, 163838}, // beyond the screen: passed on
        {1024, 1, 64},       {1024, 512, 32768},   {1024, 513, 32831},  {1024, 1024, 65535},
        {1024, 1536, 98302}, {1024, 2000, 127998}, {1920, 1, 34},       {1920, 64, 2184},
        {1920, 192, 6554},   {1920, 960, 32768},   {1920, 1920, 65535}, {1920, 2000, 68266},
        {4000, 1, 16},       {4000, 2000, 32768},  {4000, 3999, 65519}, {4000, 4000, 65535},
        {4000, 6000, 98302}, {0, 2000, 0}, // no screen
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.pixel) + " of " + std::to_string(c.size));
        // Both axes use the same scale, so one table serves for both.
        EXPECT_EQ(Pixel_To_Absolute_X(c.pixel, c.size), c.absolute);
        EXPECT_EQ(Pixel_To_Absolute_Y(c.pixel, c.size), c.absolute);
    }
}
