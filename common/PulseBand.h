#pragma once
// The one rule for where a calibration pulse stands in its band, shared by
// the windows' pulse pictures and the printed pages: a pulse larger than its
// band runs along the band's edge, top or bottom, so its whole course shows
// and nothing of it crosses a frame line.

#include <algorithm>

namespace common {

// A pulse's deflection from its band's centre line, kept inside a band of
// the given height.
inline double pulseInBand(double deflection, double band) { return std::clamp(deflection, -band / 2, band / 2); }

}  // namespace common
