#pragma once
// Colour numbers as the programs write them: 0x00BBGGRR (255 red, 65280
// green, 65535 yellow), plus the system colours 0x800000nn. Widgets keep the
// number they were given, so backColor() returns exactly what was set.

#include <QColor>

class QWidget;

namespace ui {

using ColorNumber = long;

inline constexpr ColorNumber vbBlack = 0x000000;
inline constexpr ColorNumber vbRed = 0x0000FF;
inline constexpr ColorNumber vbGreen = 0x00FF00;
inline constexpr ColorNumber vbYellow = 0x00FFFF;
inline constexpr ColorNumber vbBlue = 0xFF0000;
inline constexpr ColorNumber vbMagenta = 0xFF00FF;
inline constexpr ColorNumber vbCyan = 0xFFFF00;
inline constexpr ColorNumber vbWhite = 0xFFFFFF;
// System colours.
inline constexpr ColorNumber vbWindowBackground = 0x80000005;
inline constexpr ColorNumber vbWindowText = 0x80000008;
inline constexpr ColorNumber vbButtonFace = 0x8000000F;
inline constexpr ColorNumber vbButtonText = 0x80000012;
inline constexpr ColorNumber vbHighlight = 0x8000000D;
inline constexpr ColorNumber vbHighlightText = 0x8000000E;

// RGB(r, g, b) = r + 256 g + 65536 b; each part is clipped to 0..255.
constexpr ColorNumber RGB(int r, int g, int b) {
    auto clip = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
    return ColorNumber(clip(r)) | (ColorNumber(clip(g)) << 8) | (ColorNumber(clip(b)) << 16);
}
ColorNumber QBColor(int n);                // the 16 basic colours 0..15 (0 black .. 15 white)
bool isSystemColor(ColorNumber c);         // 0x800000nn

QColor toQColor(ColorNumber c);            // system colours from the application palette
ColorNumber fromQColor(const QColor& c);   // alpha dropped

ColorNumber backColor(const QWidget* w);   // the number set last, else from the palette
void setBackColor(QWidget* w, ColorNumber c);
ColorNumber foreColor(const QWidget* w);
void setForeColor(QWidget* w, ColorNumber c);

}  // namespace ui
