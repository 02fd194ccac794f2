#pragma once
// Colour numbers as the programs write them: 0x00BBGGRR (255 red, 65280
// green, 65535 yellow), plus the system colours 0x800000nn, which take the
// application palette's colours. Every colour the programs use is named here
// once. The numbers need no Qt: code without Qt Gui (the event data) includes
// this header alone; everything else includes platform/draw/Color.h.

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
// The other colours the programs draw and fill with, one name each.
inline constexpr Color LightGrey = 0xC0C0C0;    // grid lines, idle indicators: RGB(192, 192, 192)
inline constexpr Color PaleGrey = 0xE0E0E0;     // RGB(224, 224, 224)
inline constexpr Color LightBlue = 0xFFC0C0;    // marked rows and lists: RGB(192, 192, 255)
inline constexpr Color LightRed = 0x8080FF;     // RGB(255, 128, 128)
inline constexpr Color PaleOlive = 0x97D0C8;    // RGB(200, 208, 151)
inline constexpr Color Navy = 0x800000;         // RGB(0, 0, 128)
inline constexpr Color DarkBlue = 0x8B0000;     // RGB(0, 0, 139)
inline constexpr Color DarkRed = 0x00008B;      // RGB(139, 0, 0)
inline constexpr Color Maroon = 0x000080;       // RGB(128, 0, 0)
inline constexpr Color Orange = 0x0080FF;       // RGB(255, 128, 0)
inline constexpr Color FolderYellow = 0x50BEE6; // RGB(230, 190, 80)
inline constexpr Color ForestGreen = 0x228B22;  // RGB(34, 139, 34)
inline constexpr Color LimeGreen = 0x32CD32;    // RGB(50, 205, 50)
// System colours.
inline constexpr Color vbScrollBars = 0x80000000;
inline constexpr Color vbMenuBar = 0x80000004;
inline constexpr Color vbApplicationWorkspace = 0x8000000C;
inline constexpr Color vbWindowBackground = 0x80000005;
inline constexpr Color vbWindowText = 0x80000008;
inline constexpr Color vbButtonFace = 0x8000000F;
inline constexpr Color vbButtonText = 0x80000012;
inline constexpr Color vbHighlight = 0x8000000D;
inline constexpr Color vbHighlightText = 0x8000000E;

// RGB(r, g, b) = r + 256 g + 65536 b; each part is clipped to 0..255.
constexpr Color RGB(int r, int g, int b)
{
    auto clip = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
    return Color(clip(r)) | (Color(clip(g)) << 8) | (Color(clip(b)) << 16);
}

} // namespace draw
