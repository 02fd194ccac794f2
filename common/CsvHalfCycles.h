#pragma once
// The half-cycle lengths of a channel for the waveform CSV files: at every
// half-cycle peak of 4 counts or more, the length of its half cycle in
// samples (a length h stands for rate / (2 h) Hz); 0 everywhere else.
//
// The pass scans forward from where the previous half cycle ended to the
// first sign change after a peak, then counts back from there to the sign
// change or the small sample (below 2 counts) before the peak. The count
// reaches back from the half cycle's own peak, for every channel alike, so
// a large first sample (noise before the trigger) never stretches the half
// cycles after it.

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace common {

// Lengths for samples 1..n of x (x[0] is sample 1); the result's element
// i - 1 belongs to sample i. The pass looks one sample beyond the one it
// stands on; a sample past the end of x reads as 0.
std::vector<int> csvHalfCycles(std::span<const std::int32_t> x, int n);

// The frequency text of a half-cycle length h (> 0) at the sample rate:
// rate / (2 h) in the pattern "##.0#", then " (h)": "12.49 (41)". The
// pattern's decimal point is a period.
QString halfCycleText(double rate, int h);

} // namespace common
