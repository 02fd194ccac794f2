/*
 * Finds peaks in sample series, measures the half cycles around them and derives plot
 * magnifications. Samples are numbered from 1, which frees index 0 to mean that no peak was found.
 * Functions without a series argument read Channel_Data over recordSamples() entries, so the event
 * header and channels must be filled first; the span versions run the same counting on a caller's
 * series, cut to its length. Half_Cycle_Points produces a point list in the layout that
 * Select_Top_Points reduces, with entry 0 left to the caller.
 */
#include "common/Peaks.h"

#include "common/EventRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace common {

namespace {

// Half-cycle count around index p of a channel, indices 1..n.
template <class Get> int countAround(Get x, int p, int n)
{
    // Samples 0, 3, 9, 5, 1, -2 with p = 3 give 4: backwards 9 and 3, forwards 5 and 1. The two
    // directions differ on purpose of the rule: a magnitude of 1 ends the backward walk but counts
    // forwards. A peak of magnitude 1 therefore does not count itself.
    const int s = sampleSign(x(p));
    int c = 0;
    for (int j = p; j >= 1; --j) {
        if (sampleSign(x(j)) != s || std::llabs(x(j)) <= 1)
            break;
        ++c;
    }
    for (int j = p + 1; j <= n; ++j) {
        // The zero test matters only when x(p) is itself 0; such a start gives length 0 and not a
        // run of zeros.
        if (sampleSign(x(j)) != s || x(j) == 0)
            break;
        ++c;
    }
    return c;
}

template <class Get> int peakIndex(Get x, int from, int n)
{
    LargestMagnitude peak;
    for (int i = from; i <= n; ++i)
        peak.take(i, x(i));
    return peak.index; // 0: no non-zero sample
}

template <class Get> int channelCount(Get x, int n)
{
    const int p = peakIndex(x, 1, n);
    return p == 0 ? 0 : countAround(x, p, n);
}

const ChannelArray *selected(bool r, bool t, bool v, bool a)
{
    // Stays null when no flag is set, and both callers test for that before using the channel.
    const ChannelArray *c = nullptr;
    if (r)
        c = &Channel_Data.Channel_R;
    if (t)
        c = &Channel_Data.Channel_T;
    if (v)
        c = &Channel_Data.Channel_V;
    if (a)
        c = &Channel_Data.Channel_A;
    return c;
}

} // namespace

void Peak_And_Frequency(int &Half_R, int &Half_T, int &Half_V, int &Half_A, int &Half_VS, bool Do_R,
                        bool Do_T, bool Do_V, bool Do_A, bool Do_VS)
{
    const int n = recordSamples();
    const ChannelData &c = Channel_Data;
    auto count = [n](const ChannelArray &a) {
        return channelCount([&a](int i) -> long long { return a[i]; }, n);
    };
    Half_R = Do_R ? count(c.Channel_R) : 0;
    Half_T = Do_T ? count(c.Channel_T) : 0;
    Half_V = Do_V ? count(c.Channel_V) : 0;
    Half_A = Do_A ? count(c.Channel_A) : 0;
    Half_VS = 0;
    // The four channel lengths are already filled when a "0B" event leaves here; only the vector
    // sum is skipped.
    if (!Do_VS || Event_Header.Event_Type == QLatin1String("0B"))
        return;

    int p = 0;
    double best = 0;
    // The vector sum search skips the first Extra_Samples entries, unlike the channel counts
    // above, which begin at 1. The lower limit of 1 keeps entry 0 out.
    for (int i = std::max(1, Event_Header.Extra_Samples + 1); i <= n; ++i) {
        const double r = c.Channel_R[i], t = c.Channel_T[i], v = c.Channel_V[i];
        // Squares are summed as doubles because integer products could overflow. No root is
        // needed, as it would not change which sum is largest.
        const double vs = r * r + t * t + v * v;
        if (vs > best) {
            best = vs;
            p = i;
        }
    }
    if (p == 0)
        return;
    const ChannelArray *d = &c.Channel_R;
    // With R, T and V all at 5, T replaces R here and V then replaces T, so the order of these two
    // tests settles ties.
    if (std::abs(c.Channel_T[p]) >= std::abs(c.Channel_R[p]) &&
        std::abs(c.Channel_T[p]) >= std::abs(c.Channel_V[p]))
        d = &c.Channel_T;
    if (std::abs(c.Channel_V[p]) >= std::abs(c.Channel_R[p]) &&
        std::abs(c.Channel_V[p]) >= std::abs(c.Channel_T[p]))
        d = &c.Channel_V;
    Half_VS = countAround([d](int i) -> long long { return (*d)[i]; }, p, n);
}

namespace {

int seriesLength(std::span<const std::int32_t> x, int n)
{
    // The size includes the unused x[0], so a span of 5 allows n up to 4, and an empty span gives
    // 0.
    return std::clamp<int>(n, 0, std::max<int>(0, int(x.size()) - 1));
}

} // namespace

int halfCycleAtPeak(std::span<const std::int32_t> x, int n)
{
    n = seriesLength(x, n);
    return channelCount([&x](int i) -> long long { return x[std::size_t(i)]; }, n);
}

int halfCycleAround(std::span<const std::int32_t> x, int p, int n)
{
    n = seriesLength(x, n);
    if (p < 1 || p > n)
        return 0;
    return countAround([&x](int i) -> long long { return x[std::size_t(i)]; }, p, n);
}

void halfCyclePoints(std::span<const std::int32_t> x, int n, PointList &Points, int &Point_Count)
{
    Point_Count = 0;
    n = seriesLength(x, n);
    if (n < 1)
        return;
    // work series w(1..n+1), w(n+1) = 0
    std::vector<int> w(std::size_t(n) + 2, 0);
    // The extra zero after the last sample lets the loops below read one entry ahead without
    // leaving the array.
    std::copy(x.begin() + 1, x.begin() + n + 1, w.begin() + 1);
    std::vector<HalfCyclePoint> found;
    int pos = 1;
    while (pos < n - 1) {
        int peak = 0, count = 0, j0 = pos;
        bool any = false;
        // The search starts on the closing sample of the half cycle before it. Since peak is 0
        // then, a sign change cannot stop the first step, so pos moves on in each round and the
        // outer loop ends.
        while (!(pos >= n || (peak != 0 && sampleSign(w[pos]) != sampleSign(w[pos + 1])))) {
            const int a = std::abs(w[pos]);
            if (a >= 4 && a > peak) {
                any = true;
                peak = a;
                if (std::abs(w[j0]) < peak)
                    j0 = pos;
            }
            ++pos;
        }
        int j = pos;
        // Counts back from the closing sample; the j < j0 condition keeps the walk from stopping
        // before it has passed the peak. Samples 0, 5, 9, 2, -3, 0 give one point with peak 9 and
        // length 3, from 2, 9 and 5. Sample 1 ends the walk uncounted.
        while (!(j == 1 ||
                 (j < j0 && (sampleSign(w[j]) != sampleSign(w[j + 1]) || std::abs(w[j]) < 2)))) {
            ++count;
            --j;
        }
        if (any)
            found.push_back({double(peak), double(count)});
    }
    if (found.empty())
        return;
    Point_Count = int(found.size());
    const HalfCyclePoint slot0 = Points.empty() ? HalfCyclePoint{} : Points[0];
    Points.assign(found.size() + 1, HalfCyclePoint{});
    Points[0] = slot0;
    std::copy(found.begin(), found.end(), Points.begin() + 1);
}

void Half_Cycle_Points(bool Use_R, bool Use_T, bool Use_V, bool Use_A, PointList &Points,
                       int &Point_Count)
{
    Point_Count = 0;
    const ChannelArray *ch = selected(Use_R, Use_T, Use_V, Use_A);
    if (!ch)
        return;
    const int n = std::min(recordSamples(), MaxSamples);
    halfCyclePoints(std::span<const std::int32_t>(ch->data(), std::size_t(MaxSamples) + 1), n,
                    Points, Point_Count);
}

void Half_Cycle_Points_Analysis(int &Half_Length, bool Use_R, bool Use_T, bool Use_V, bool Use_A)
{
    Half_Length = 0;
    const ChannelArray *ch = selected(Use_R, Use_T, Use_V, Use_A);
    const int n = recordSamples();
    if (!ch)
        return;
    const int p = peakIndex([ch](int i) -> long long { return (*ch)[i]; }, 1, n);
    Half_Length = analysisHalfCycleAround(ch->data(), p, n);
}

int analysisHalfCycleAround(const std::int32_t *x, int p, int n)
{
    if (p < 1)
        return 0;
    const int s = sampleSign(x[p]);
    int e = p; // last sample of the peak's sign
    while (e < n && sampleSign(x[e + 1]) == s)
        ++e;
    int steps = 0;
    for (int j = e; j > 1; --j) {
        // The limits apply only before the peak, so weak samples after it still count. The loop
        // also ends ahead of sample 1: 5, 9, 2, -3 gives 2 here, where countAround gives 3.
        if (j < p && (std::llabs(x[j]) < 2 || sampleSign(x[j]) != sampleSign(x[j + 1])))
            break;
        ++steps;
    }
    return steps;
}

void Select_Top_Points(PointList &Points, int &Count)
{
    // Count is cut to the entries present after slot 0, so a count that is too large cannot read
    // past the list.
    const int n = std::clamp(Count, 0, std::max(0, int(Points.size()) - 1));
    const int m = std::min(n, 60);
    if (m <= 0) {
        Count = std::max(0, m);
        return;
    }
    std::vector<bool> taken(std::size_t(n) + 1, false);
    std::vector<HalfCyclePoint> chosen;
    double lastLength = 0;
    for (int k = 1; k <= m; ++k) {
        int best = 0;
        double bestPeak = 0;
        for (int i = 1; i <= n; ++i) {
            // Starting from 0 with a strict comparison keeps the earliest of equal peaks and shuts
            // out peaks of 0 or less.
            if (taken[std::size_t(i)] || !(Points[i].peak > bestPeak))
                continue;
            const bool dup =
                std::any_of(chosen.begin(), chosen.end(), [&](const HalfCyclePoint &q) {
                    return q.peak == Points[i].peak && q.length == Points[i].length;
                });
            if (dup) {
                // Marking the duplicate as taken drops it for later rounds too. Points (9,3),
                // (9,3), (5,2) become (9,3), (5,2), (0,2), the last being filler, so Count stays
                // 3.
                taken[std::size_t(i)] = true;
                continue;
            }
            best = i;
            bestPeak = Points[i].peak;
        }
        if (best == 0) {
            chosen.push_back({0, lastLength});
            continue;
        }
        taken[std::size_t(best)] = true;
        chosen.push_back(Points[best]);
        lastLength = Points[best].length;
    }
    const HalfCyclePoint slot0 = Points[0];
    Points.assign(chosen.size() + 1, HalfCyclePoint{});
    Points[0] = slot0;
    std::copy(chosen.begin(), chosen.end(), Points.begin() + 1);
    Count = m;
}

int seismicPlotScale(double peakMax, double s, int m)
{
    int scale = 1;
    // Later matches overwrite earlier ones, so the largest fitting k wins. With s = 8, m = 1 and
    // peak 0.9 the limits 4, 2 and 1 hold but 0.5 does not, giving 8.
    for (int k = 1; k <= 6; ++k)
        if (peakMax / m < s / std::ldexp(1.0, k))
            scale = 1 << k;
    return scale;
}

int airPlotScale(double airPeak, int m)
{
    constexpr double AirScaleTop = 0.03712; // psi of 1024 air counts
    int scale = 1;
    // For a peak of 0.01 the limits 0.03712 and 0.01856 hold and 0.00928 does not, so the result
    // is 4 with m = 1 and 8 with m = 2.
    for (int k = 1; k <= 6; ++k)
        if (airPeak <= AirScaleTop / std::ldexp(1.0, k - 1))
            scale = m << k;
    return scale;
}

double effectiveSeismicPlotScale(double plotScale, long long largestCount)
{
    constexpr long long HalfTraceCounts =
        512; // a trace strip holds +-512 counts at magnification 1
    if (plotScale > 0)
        return plotScale;
    double scale = 1;
    // A largest count of 1500 halves to 750 and then 375, giving 0.25; exactly 512 still fits at
    // 1.
    while (largestCount * scale > HalfTraceCounts)
        scale /= 2;
    return scale;
}

long long largestMagnitude(std::initializer_list<std::span<const std::int32_t>> series, int n)
{
    long long largest = 0;
    for (const auto &x : series) {
        // An empty series gives -1 here, so the loop below does not run.
        const int last = std::min<long long>(n, static_cast<long long>(x.size()) - 1);
        // Widening before taking the magnitude matters for the lowest 32-bit value, whose positive
        // counterpart does not fit in 32 bits.
        for (int i = 1; i <= last; ++i)
            largest = std::max(largest, std::llabs(static_cast<long long>(x[i])));
    }
    return largest;
}

double effectiveSeismicPlotScale()
{
    const ChannelData &c = Channel_Data;
    auto span = [](const ChannelArray &a) {
        return std::span<const std::int32_t>(a.data(), std::size_t(MaxSamples) + 1);
    };
    const double plotScale = Event_Header.Seismic_Plot_Scale;
    // Returning early saves scanning three channels for a maximum that would not be used.
    if (plotScale > 0)
        return plotScale;
    return effectiveSeismicPlotScale(
        plotScale, largestMagnitude({span(c.Channel_R), span(c.Channel_T), span(c.Channel_V)},
                                    recordSamples()));
}

} // namespace common
