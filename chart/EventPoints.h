#pragma once
// The event's half cycles as chart points: per channel the list of
// common::Half_Cycle_Points cut by common::Select_Top_Points to at most 60,
// largest peak first, each turned into a frequency and an amplitude.

#include "common/EventRecord.h"
#include "common/Peaks.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace chart {

inline constexpr int MaxEventPoints = 60;

enum class EventChannel { R, T, V, A };

// The order in which the charts scan the seismic channels: radial,
// transverse, vertical.
inline constexpr std::array<EventChannel, 3> SeismicScanOrder = {EventChannel::R, EventChannel::T,
                                                                 EventChannel::V};

// A program's half-cycle scan (common::Half_Cycle_Points, or the background
// service's over its own record).
using HalfCycleScan = void (*)(bool Use_R, bool Use_T, bool Use_V, bool Use_A,
                               common::PointList &Points, int &Point_Count);

// The scan of the one channel, then Select_Top_Points: entries 1..count.
common::PointList topHalfCycles(EventChannel channel, int &count,
                                HalfCycleScan scan = common::Half_Cycle_Points);

// What turns a half cycle into a point: from the event header.
struct PointScale {
    float sampleRate = 0; // single precision, as the frequency is computed
    double adcCounts = 0;
    double sampleKind = 0;
    double gain = 0;
};
PointScale pointScaleOf(const common::EventHeader &h);
PointScale eventPointScale(); // of the event in memory

struct EventPoint {
    double frequency = 0; // Hz: Sample_Rate / (2 x length)
    double amplitude = 0; // in/s, or mg for acceleration: p / (ADC / 2) x Sample_Kind / Gain / 100
    double peak = 0;      // counts
    double length = 0;    // samples
};

// Entries 1..count as points, in list order. Entries that give no point are
// left out: a peak of 0 (the selection's fillers) unless kept, a length of
// 0, and an ADC_Counts, Sample_Kind, gain or rate of 0. A kept filler has
// amplitude 0: a chart that adds an offset to what it plots puts it on its
// bottom edge.
enum class ZeroPeaks { Skip, Keep };
std::vector<EventPoint> toEventPoints(const common::PointList &points, int count,
                                      const PointScale &scale,
                                      ZeroPeaks zeroPeaks = ZeroPeaks::Skip);

// topHalfCycles and toEventPoints on the event in memory.
std::vector<EventPoint> eventPoints(EventChannel channel);

// The three-state half-cycle scan of samples first..last of x (entry 0
// unused, indices bounded by the span), the sample before `first` taken as
// 0: each sample on the base line ("BL"), inside a half cycle ("FP") or at
// a zero crossing ("SP"). A crossing closes the half cycle (peak, length)
// and counts into the next one's length but not its peak; one still open
// at the end is not listed. Entries 1..n, entry 0 unused.
common::PointList scanHalfCycles(std::span<const std::int32_t> x, int first, int last);

// The VX200 chart window's own scan of one channel, x[1..last] (x[0]
// unused): from the first sample that is 0, span samples on (bounded by last),
// each sample on the base line ("BL"), inside a half cycle ("FP") or at a zero
// crossing ("SP"). A crossing closes the half cycle (peak, length) and counts
// into the next one's length but not its peak; one still open at the end is
// not listed. Entries 1..n, entry 0 unused; none without a sample of 0.
common::PointList vx200HalfCycles(const std::int32_t *x, int last, int span);

// VX200 points of entries 1..count: f = Sample_Rate / (2 x length),
// amplitude peak x 4 / 512 x gain; entries of peak or length 0 left out.
std::vector<EventPoint> vx200Points(const common::PointList &points, int count, double sampleRate,
                                    double gain);

// The scan over Sample_Rate x Record_Time samples (none when that is not
// above 0, at most the array), Select_Top_Points and vx200Points on the
// samples x[1..size - 1] of one channel.
std::vector<EventPoint> vx200ChannelPoints(const std::int32_t *x, int last, double sampleRate,
                                           double recordTime, double gain);

// vx200ChannelPoints on a channel of the event in memory.
std::vector<EventPoint> vx200EventPoints(EventChannel channel);

} // namespace chart
