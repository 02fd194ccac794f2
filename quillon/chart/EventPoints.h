#pragma once
// The event's half cycles as chart points: per channel the list of
// common::Half_Cycle_Points cut by common::Select_Top_Points to at most 60,
// largest peak first, each turned into a frequency and an amplitude.

#include "common/Peaks.h"

#include <array>
#include <vector>

namespace chart {

inline constexpr int MaxEventPoints = 60;

enum class EventChannel { R, T, V, A };

// The order in which the charts scan the seismic channels: radial,
// transverse, vertical.
inline constexpr std::array<EventChannel, 3> SeismicScanOrder = {EventChannel::R, EventChannel::T,
                                                                 EventChannel::V};

// Half_Cycle_Points of the channel, then Select_Top_Points: entries 1..count.
common::PointList topHalfCycles(EventChannel channel, int &count);

// What turns a half cycle into a point: from the event header.
struct PointScale {
    float sampleRate = 0;  // single precision, as the frequency is computed
    double adcCounts = 0;
    double sampleKind = 0;
    double gain = 0;
};
PointScale eventPointScale();  // of the event in memory

struct EventPoint {
    double frequency = 0;  // Hz: Sample_Rate / (2 x length)
    double amplitude = 0;  // in/s, or mg for acceleration: p / (ADC / 2) x Sample_Kind / Gain / 100
    double peak = 0;       // counts
    double length = 0;     // samples
};

// Entries 1..count as points, in list order. Entries that give no point are
// left out: a peak of 0 (the selection's fillers), a length of 0, and an
// ADC_Counts, Sample_Kind, gain or rate of 0.
std::vector<EventPoint> toEventPoints(const common::PointList &points, int count,
                                      const PointScale &scale);

// topHalfCycles and toEventPoints on the event in memory.
std::vector<EventPoint> eventPoints(EventChannel channel);

}  // namespace chart
