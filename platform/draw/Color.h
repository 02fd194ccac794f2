#pragma once
// Colour numbers as the programs write them: 0x00BBGGRR (255 red, 65280
// green, 65535 yellow), plus the system colours 0x800000nn, which take the
// application palette's colours.

#include <QColor>

namespace draw {

using Color = long;

inline constexpr Color vbBlack = 0x000000;
inline constexpr Color vbRed = 0x0000FF;
inline constexpr Color vbGreen = 0x00FF00;
inline constexpr Color vbYellow = 0x00FFFF;
inline constexpr Color vbBlue = 0xFF0000;
inline constexpr Color vbMagenta = 0xFF00FF;
inline constexpr Color vbCyan = 0xFFFF00;
inline constexpr Color vbWhite = 0xFFFFFF;
// System colours.
inline constexpr Color vbMenuBar = 0x80000004;
inline constexpr Color vbWindowBackground = 0x80000005;
inline constexpr Color vbWindowText = 0x80000008;
inline constexpr Color vbButtonFace = 0x8000000F;
inline constexpr Color vbButtonText = 0x80000012;
inline constexpr Color vbHighlight = 0x8000000D;
inline constexpr Color vbHighlightText = 0x8000000E;

// RGB(r, g, b) = r + 256 g + 65536 b; each part is clipped to 0..255.
constexpr Color RGB(int r, int g, int b) {
    auto clip = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
    return Color(clip(r)) | (Color(clip(g)) << 8) | (Color(clip(b)) << 16);
}
Color QBColor(int n);         // the 16 basic colours 0..15 (0 black .. 15 white)
bool isSystemColor(Color c);  // 0x800000nn

// System colours come from the application palette; without a
// QGuiApplication (logic tests) from a fixed light palette.
QColor toQColor(Color c);
Color fromQColor(const QColor& c);  // alpha dropped

}  // namespace draw
