#pragma once
// The pointer's pixel position on the absolute scale of a synthetic pointer
// move, which runs from 0 to 65535 across the screen on each axis.

namespace comms::MousePosition {

inline constexpr double AbsoluteScale = 65535;

// pixel × (65535 ÷ screenSize), the division done first in floating point,
// the product rounded to the nearest whole number, halves to the even one.
// A pixel beyond the screen gives a value beyond 65535, passed on as it is.
// A screen size below 1 gives 0.
int pixelToAbsolute(int pixel, int screenSize);

inline int Pixel_To_Absolute_X(int x, int screenWidth)
{
    return pixelToAbsolute(x, screenWidth);
}
inline int Pixel_To_Absolute_Y(int y, int screenHeight)
{
    return pixelToAbsolute(y, screenHeight);
}

// The screen side, in the window library (ui/MousePosition_Screen.cpp):
// the primary screen's size in pixels, and one synthetic absolute pointer
// move to pixel (x, y) of it. The move does nothing where the window system
// refuses it.
void Get_Screen_Resolution(int &width, int &height);
void Set_Mouse_Position(int x, int y);

} // namespace comms::MousePosition