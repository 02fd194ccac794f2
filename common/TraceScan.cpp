/*
 * Finds each channel's largest deflection and the largest vector sum of the first three channels
 * in a single pass. The shorter overload starts both searches at the same sample; the longer one
 * lets them start apart. Results start at 0 and are replaced by strictly greater values, so a flat
 * trace reports sample 0.
 */
#include "common/TraceScan.h"

#include <algorithm>
#include <cmath>

namespace common {

namespace {

// Works in 64 bits because the most negative 32-bit count has no positive counterpart in 32 bits.
std::int64_t magnitude(std::int64_t v)
{
    return v < 0 ? -v : v;
}

} // namespace

TraceScanResult scanTracePeaks(const TraceChannelSet &channels, int firstCounted, int lastCounted,
                               std::optional<double> sumFactor)
{
    return scanTracePeaks(channels, firstCounted, firstCounted, lastCounted, sumFactor);
}

TraceScanResult scanTracePeaks(const TraceChannelSet &channels, int firstCounted, int firstSummed,
                               int lastCounted, std::optional<double> sumFactor)
{
    TraceScanResult r;
    // An empty channel has last() -1, so the loop below does not run and the zero result is
    // returned.
    for (const ChannelSamples &c : channels)
        lastCounted = std::min(lastCounted, c.last());
    firstCounted = std::max(firstCounted, 1);
    firstSummed = std::max(firstSummed, 1);
    double largestSquare = 0; // the square of r.sum's sum
    // Starts at the earlier of the two searches; the tests on i inside hold back the one that
    // starts later.
    for (int i = std::min(firstCounted, firstSummed); i <= lastCounted; ++i) {
        std::array<std::int64_t, ScannedChannels> size{};
        for (std::size_t ch = 0; ch < ScannedChannels; ++ch) {
            size[ch] = magnitude(channels[ch][i]);
            if (i >= firstCounted && size[ch] > r.peak[ch].size)
                r.peak[ch] = {size[ch], i};
        }
        if (!sumFactor || i < firstSummed)
            continue;
        const double f = *sumFactor;
        const double x = size[0] * f, y = size[1] * f, z = size[2] * f;
        const double square = x * x + y * y + z * z;
        // The root only of a square above the largest so far: a root can
        // exceed the largest only then (the root is monotonic).
        if (!(square > largestSquare))
            continue;
        const double sum = std::sqrt(square);
        // Two different squares can round to the same root, so the root is compared too; on a tie
        // the earlier sample stays.
        if (sum > r.sum) {
            r.sum = sum;
            r.sumSample = i;
            largestSquare = square;
        }
    }
    return r;
}

} // namespace common
