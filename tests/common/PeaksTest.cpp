// Peak, half-cycle and top-point measures on signals whose answer is known.
#include "common/Peaks.h"
#include "common/EventRecord.h"
#include "tests/support/KnownEvent.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace common;

namespace {

// Loads a series into one channel of the event, samples 1..n, rate 1 per s.
void load(ChannelArray &ch, const std::vector<int> &x, double rate = 1)
{
    // The record time is the sample count over the rate: 1024 samples at 1024 per second make 1 s.
    testevent::blank()
        .sampleRate(rate)
        .record(double(x.size()) / rate, 0, 0)
        .type(QStringLiteral("0A"))
        .apply();
    // Channels count from 1, so x[0] goes to ch[1].
    for (std::size_t i = 0; i < x.size(); ++i)
        ch[int(i) + 1] = x[i];
    Channel_Data.touch(int(x.size()));
}

// Turns entries 1..n into whole-number pairs that can be compared at once; slot 0 of a PointList
// holds no point.
std::vector<std::pair<int, int>> points(const PointList &p, int n)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 1; i <= n; ++i)
        out.emplace_back(int(p[i].peak), int(p[i].length));
    return out;
}

} // namespace

TEST(Peaks, SingleChannelHalfCycle)
{
    struct Case {
        std::vector<int> x;
        int count;
    };
    // The count covers the samples around the peak that share its sign. In the second row 3, 8, 5,
    // 2, 1 surround the peak 8 and give 5. In the first row the run begins at sample 1, and the
    // expected count is 4, one less than its five positive samples.
    const Case cases[] = {
        {{1, 3, 8, 5, 1, 0, -2}, 4},
        {{0, 3, 8, 5, 2, 1, -1, -4}, 5},
        {{0, 0, 0, 0}, 0},           // a channel of zeros: no peak, no frequency
        {{0, -2, -9, -9, -3, 4}, 4}, // first of equal peaks
    };
    for (const auto &c : cases) {
        load(Channel_Data.Channel_T, c.x);
        // Non-zero start values show that the results not asked for are set to 0 and not just left
        // alone.
        int r = 9, t = 9, v = 9, a = 9, vs = 9;
        Peak_And_Frequency(r, t, v, a, vs, false, true, false, false, false);
        EXPECT_EQ(t, c.count);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(vs, 0);
    }
}

TEST(Peaks, SineGivesItsFrequency)
{
    const double rate = 1024, f = 32;
    std::vector<int> x;
    // The half-sample shift keeps every sample off the zero crossings, so each half cycle is
    // exactly 16 non-zero samples.
    for (int i = 0; i < 1024; ++i)
        x.push_back(int(std::lround(1000 * std::sin(2 * M_PI * f * (i + 0.5) / rate))));
    load(Channel_Data.Channel_V, x, rate);
    int r, t, v, a, vs;
    Peak_And_Frequency(r, t, v, a, vs, false, false, true, false, true);
    ASSERT_GT(v, 0);
    // Two half cycles make a period: 1024 / (2 * 16) = 32. A count of 15 would give 34.1 and 17
    // would give 30.1, so the tolerance admits 16 alone.
    EXPECT_NEAR(rate / (2 * v), f, 1.0);
    EXPECT_NEAR(rate / (2 * vs), f, 1.0);
}

TEST(Peaks, VectorSumTiesGoToVerticalAndSkipsPretrigger)
{
    testevent::blank().sampleRate(1).record(8, 0, 2).apply();
    // a larger vector sum before time 0 is not taken
    const int r[] = {0, 50, 0, 3, 3, 3, 0, 0};
    const int t[] = {0, 50, 0, 3, 3, 3, 0, 0};
    // The sum at sample 2 is about 86.6, at sample 5 sqrt(9 + 9 + 49), about 8.2. Around sample 5,
    // R and T have three non-zero samples and V has four, so a result of 4 can only come from V.
    const int v[] = {0, 50, 0, 3, 7, 3, 3, 0};
    for (int i = 0; i < 8; ++i) {
        Channel_Data.Channel_R[i + 1] = r[i];
        Channel_Data.Channel_T[i + 1] = t[i];
        Channel_Data.Channel_V[i + 1] = v[i];
    }
    int a, b, c, d, vs;
    Peak_And_Frequency(a, b, c, d, vs, false, false, false, false, true);
    EXPECT_EQ(vs, 4); // counted on V from its peak at sample 5: 4, 5, then 6, 7
    // The samples stay as they are; the event type alone turns the result to 0.
    Event_Header.Event_Type = QStringLiteral("0B");
    Peak_And_Frequency(a, b, c, d, vs, false, false, false, false, true);
    EXPECT_EQ(vs, 0);
}

TEST(Peaks, HalfCyclePointsOfKnownSeries)
{
    struct Case {
        std::vector<int> x;
        std::vector<std::pair<int, int>> expected;
    };
    // Each pair is a peak without its sign and a length in samples: 5, 9, 5, 1 gives {9, 4} and
    // -6, -10, -6, -1 gives {10, 4}. The closing 3, 2 of the second row gives no point.
    const Case cases[] = {
        {{0, 5, 9, 5, 1, -6, -10, -6, -1, 0, 0, 0}, {{9, 4}, {10, 4}}},
        {{0, 5, 9, 5, 0, -6, -10, -6, 0, 3, 2, 0}, {{9, 3}, {5, 4}, {10, 3}, {6, 4}}},
    };
    for (const auto &c : cases) {
        load(Channel_Data.Channel_R, c.x);
        // Holds only slot 0, so the call has to grow the list itself.
        PointList p(1);
        int n = -1;
        Half_Cycle_Points(true, false, false, false, p, n);
        EXPECT_EQ(points(p, n), c.expected);
    }
    load(Channel_Data.Channel_A, {0, 3, -3, 2, 1, 0, 0, 0});
    // With no point found the count becomes 0 but the old entries stay, so a caller must go by n
    // and not by the size of the list.
    PointList kept{{7, 7}, {1, 2}};
    int n = 5;
    Half_Cycle_Points(false, false, false, true, kept, n);
    EXPECT_EQ(n, 0);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].peak, 1);
}

TEST(Peaks, HalfCycleAnalysisAroundThePeak)
{
    load(Channel_Data.Channel_V, {0, 3, 8, 5, 2, 1, -1, -4});
    int len = -1;
    Half_Cycle_Points_Analysis(len, false, false, true, false);
    EXPECT_EQ(len, 5);
    // len still holds 5 here, so the 0 below has to be written by the call.
    load(Channel_Data.Channel_V, {0, 0, 0});
    Half_Cycle_Points_Analysis(len, false, false, true, false);
    EXPECT_EQ(len, 0);
}

TEST(Peaks, SelectTopPoints)
{
    // Equal peaks with different lengths both stay, in their first order; the repeated {5, 2} and
    // the peaks 0 and -1 go. The count stays 6, with the freed places at the end filled by {0, 2}.
    PointList p{{0, 0}, {5, 2}, {9, 3}, {5, 2}, {9, 4}, {0, 8}, {-1, 1}};
    int n = 6;
    Select_Top_Points(p, n);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(points(p, n),
              (std::vector<std::pair<int, int>>{{9, 3}, {9, 4}, {5, 2}, {0, 2}, {0, 2}, {0, 2}}));

    PointList many(101);
    for (int i = 1; i <= 100; ++i)
        many[std::size_t(i)] = {double(i), double(i)};
    // At most 60 points are kept, largest first: 100 down to 100 - 59 = 41.
    int m = 100;
    Select_Top_Points(many, m);
    EXPECT_EQ(m, 60);
    EXPECT_EQ(many[1].peak, 100);
    EXPECT_EQ(many[60].peak, 41);

    PointList empty(1);
    int zero = 0;
    Select_Top_Points(empty, zero);
    EXPECT_EQ(zero, 0);

    PointList none; // not even slot 0: a count beyond the list counts as none
    int five = 5;
    Select_Top_Points(none, five);
    EXPECT_EQ(five, 0);
    EXPECT_TRUE(none.empty());
}
