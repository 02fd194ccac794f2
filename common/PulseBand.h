#pragma once
// The one rule for where a calibration pulse stands in its band, shared by
// the windows' pulse pictures and the printed pages: a pulse larger than its
// band runs along the band's edge, top or bottom, so its whole course shows
// and nothing of it crosses a frame line.
//
// A page's band is a stretch of lines: its bottom edge is drawable, on the
// band's line. A window's picture is rows of pixels: the point at its scale
// height falls into the row below its last, so there the lowest drawable
// point is one row above the scale height.

#include <algorithm>

namespace common {

// A pulse's deflection from its band's centre line, kept inside a band of
// the given height; `row` is the height of one pixel row of a picture band,
// 0 for a page's.
inline double pulseInBand(double deflection, double band, double row = 0)
{
    return std::clamp(deflection, -band / 2, std::max(band / 2 - row, -band / 2));
}

// What a window's pulse picture keeps clear at each side, of its width: the
// pulse stands whole inside the picture, its end clear of the window's edge
// and its start clear of the trace beside it.
inline constexpr double PulsePictureMargin = 0.08;

// Where point `point` of a course of `points` stands across a pulse picture
// of the given width (point 0 at the margin, `points` at the far margin).
inline double pulseAcrossPicture(int point, int points, double width)
{
    const double margin = PulsePictureMargin * width;
    return margin + point * (width - 2 * margin) / points;
}

} // namespace common
