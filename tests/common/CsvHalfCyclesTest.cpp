// The waveform CSV's half-cycle pass against the closed-form lengths.
#include "common/CsvHalfCycles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

namespace {

std::vector<std::int32_t> sine(int n, double amplitude, int period)
{
    std::vector<std::int32_t> x(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i)
        x[std::size_t(i - 1)] = std::int32_t(
            std::lround(amplitude * std::sin(2 * std::numbers::pi * (i - 1) / period)));
    return x;
}

// Sample position (from 1) to length, for every non-zero length.
std::map<int, int> peaks(const std::vector<int> &lengths)
{
    std::map<int, int> out;
    for (std::size_t i = 0; i < lengths.size(); ++i)
        if (lengths[i] != 0)
            out[int(i) + 1] = lengths[i];
    return out;
}

} // namespace

TEST(CsvHalfCycles, SineGivesNineteenAtEveryPeak)
{
    const auto x = sine(200, 100, 40); // 0 at 1, 21, 41, ...; peaks at 11, 31, ...
    const auto found = peaks(common::csvHalfCycles(x, 200));
    std::map<int, int> expected;
    for (int p = 11; p < 200; p += 20)
        expected[p] = 19; // the zero sample at each crossing is not counted
    EXPECT_EQ(found, expected);
}

TEST(CsvHalfCycles, SquareWaveHalvesAreTwentyAfterTheFirst)
{
    std::vector<std::int32_t> x(120);
    for (int i = 1; i <= 120; ++i)
        x[std::size_t(i - 1)] = ((i - 1) / 20) % 2 == 0 ? 100 : -100;
    // The first half cycle's peak is sample 2 (sample 1 is only looked past).
    const std::map<int, int> expected{{2, 19}, {21, 20}, {41, 20}, {61, 20}, {81, 20}, {101, 20}};
    EXPECT_EQ(peaks(common::csvHalfCycles(x, 120)), expected);
}

TEST(CsvHalfCycles, NoiseBeforeTheTriggerDoesNotStretchLaterHalfCycles)
{
    auto x = sine(160, 30, 40);
    x[0] = 50; // a first sample larger than every peak
    const auto found = peaks(common::csvHalfCycles(x, 160));
    ASSERT_FALSE(found.empty());
    for (auto it = std::next(found.begin()); it != found.end(); ++it)
        EXPECT_EQ(it->second, 19) << "peak at " << it->first;
}

TEST(CsvHalfCycles, SmallChannelsAndBoundsGiveNoLengths)
{
    std::vector<std::int32_t> quiet{0, 3, -3, 2, 3, -1, 0};
    EXPECT_TRUE(peaks(common::csvHalfCycles(quiet, 7)).empty());
    EXPECT_TRUE(common::csvHalfCycles({}, 0).empty());
    // n past the span: the sample beyond the end reads 0, nothing is read past it.
    const std::vector<std::int32_t> rise{0, 5, 9};
    const std::map<int, int> expected{{3, 2}};
    EXPECT_EQ(peaks(common::csvHalfCycles(rise, 4)), expected);
}
