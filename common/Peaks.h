#pragma once
// Peak, frequency and half-cycle measures on the channel arrays of the event
// in memory. They read the arrays as they stand (filtered samples after a
// filter) and measure in samples; callers turn a half-cycle length n into
// the frequency Sample_Rate / (2 n), and n = 0 into frequency 0.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace common {

// The sign of a sample, -1, 0 or 1: every half-cycle rule treats 0 as a sign
// of its own.
inline int sampleSign(long long v)
{
    return (v > 0) - (v < 0);
}

// One half cycle: its largest absolute sample (counts) and its length (samples).
struct HalfCyclePoint {
    double peak = 0;
    double length = 0;
};
// Entries 1..count are used; entry 0 is left as the caller had it.
using PointList = std::vector<HalfCyclePoint>;

// Half-cycle length at the absolute peak of each selected channel among
// samples 1 to Record_Time x Sample_Rate: backwards from the peak (itself
// included) while the sign is the peak's and the magnitude at least 2, then
// forwards while the sign is the peak's and the sample is not 0. The vector
// sum (not for bar graphs) takes the sample after Extra_Samples with the
// largest vector sum of R, T, V and counts on the largest of the three there
// (ties go to V, then T). An unselected output, and a channel of zeros, is 0.
void Peak_And_Frequency(int &Half_R, int &Half_T, int &Half_V, int &Half_A, int &Half_VS, bool Do_R,
                        bool Do_T, bool Do_V, bool Do_A, bool Do_VS);

// Lists every half cycle of the selected channel (the last selected of R, T,
// V, A) whose largest magnitude is at least 4 counts, in time order.
// Point_Count becomes their number; with none, Points stays as passed.
void Half_Cycle_Points(bool Use_R, bool Use_T, bool Use_V, bool Use_A, PointList &Points,
                       int &Point_Count);

// Length of the half cycle around the absolute peak of the selected channel
// (the last selected), 0 when the channel holds only zeros.
void Half_Cycle_Points_Analysis(int &Half_Length, bool Use_R, bool Use_T, bool Use_V, bool Use_A);

// The first largest magnitude of samples taken one by one in their order:
// the peak every peak rule here starts from. Index 0: none above 0 yet.
struct LargestMagnitude {
    long long magnitude = 0;
    int index = 0;
    void take(int i, long long sample)
    {
        const long long a = sample < 0 ? -sample : sample;
        if (a > magnitude) {
            magnitude = a;
            index = i;
        }
    }
};

// The length Half_Cycle_Points_Analysis gives for x[1..n] whose peak is p
// (from LargestMagnitude; 0 gives 0), for a caller that found the peak while
// writing the samples.
int analysisHalfCycleAround(const std::int32_t *x, int p, int n);

// Keeps at most 60 points, largest peak first (ties in list order, equal
// pairs once, peaks of 0 or less never); a slot with no point left gets
// peak 0 and the length chosen last. Count becomes the new number.
void Select_Top_Points(PointList &Points, int &Count);

// The same measures on a plain series x[1..n] (x[0] unused), for tests and
// for callers holding their own records (the background service's event);
// n is cut to the series. halfCycleAtPeak counts around the first largest
// magnitude (0 for a series of zeros); halfCycleAround around index p with
// the rule of Peak_And_Frequency; halfCyclePoints lists the points as
// Half_Cycle_Points does.
int halfCycleAtPeak(std::span<const std::int32_t> x, int n);
int halfCycleAround(std::span<const std::int32_t> x, int p, int n);
void halfCyclePoints(std::span<const std::int32_t> x, int n, PointList &Points, int &Point_Count);

// Magnifications of an event's seismic and air plots, larger for smaller
// peaks; m is 2 for a "0D" event, else 1. Seismic: the largest 2^k (k 1..6)
// with peak / m < s / 2^k, else 1. Air: m x 2^k for the largest k (1..6)
// with air <= 0.03712 psi / 2^(k-1), else 1.
int seismicPlotScale(double peakMax, double s, int m);
int airPlotScale(double airPeak, int m);

// The magnification the VX200 traces and their legends use: `plotScale`
// (Seismic_Plot_Scale) when above 0; otherwise, for an event the readers
// gave none, the largest 2^-j (j >= 1) with largestCount x 2^-j <= 512, so
// the traces stay in their strips, and 1 when no count exceeds 512.
// largestCount is the largest magnitude of the seismic samples.
double effectiveSeismicPlotScale(double plotScale, long long largestCount);
// The same for the event in memory: its Seismic_Plot_Scale and the largest
// magnitude of R, T and V over its record.
double effectiveSeismicPlotScale();
// The largest magnitude among samples 1..n of the given series (entry 0
// unused); n is cut to the series.
long long largestMagnitude(std::initializer_list<std::span<const std::int32_t>> series, int n);

} // namespace common
