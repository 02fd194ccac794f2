#pragma once
// The peak and vector-sum search over the four channel traces, shared by the
// screen's wave pictures and the report pages: each medium builds its own
// points and reads the samples found here.

#include "common/EventRecord.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace common {

// R, T, V, A.
inline constexpr int ScannedChannels = 4;

// The samples of one channel, entry 0 unused: entries 1..last().
class ChannelSamples {
public:
    ChannelSamples() = default;
    ChannelSamples(const ChannelArray *channel) // the whole array, 1..MaxSamples
        : samples_(channel->data(), std::size_t(MaxSamples) + 1)
    {}
    ChannelSamples(std::span<const std::int32_t> samples) : samples_(samples) {}
    std::int32_t operator[](int i) const { return samples_[std::size_t(i)]; }
    int last() const { return static_cast<int>(samples_.size()) - 1; }

private:
    std::span<const std::int32_t> samples_;
};

using TraceChannelSet = std::array<ChannelSamples, ScannedChannels>;

struct PeakSample {
    std::int64_t size = 0; // the largest |count|
    int sample = 0;        // its sample number, 0 when no count was above 0
};

struct TraceScanResult {
    std::array<PeakSample, ScannedChannels> peak{};
    int sumSample = 0; // the sample of the largest vector sum, 0 when none
    double sum = 0;    // that vector sum
};

// Over samples firstCounted to lastCounted: each channel's largest |count|
// (the first sample that reaches it), and the first sample where the vector
// sum sqrt(r^2 + t^2 + v^2) of R, T and V, each count times sumFactor, is
// largest. Without a sum factor the vector sum is not searched. The scan
// stops at the shortest channel.
TraceScanResult scanTracePeaks(const TraceChannelSet &channels, int firstCounted, int lastCounted,
                               std::optional<double> sumFactor);
// The same, with the vector sum searched from firstSummed and the peaks
// from firstCounted.
TraceScanResult scanTracePeaks(const TraceChannelSet &channels, int firstCounted, int firstSummed,
                               int lastCounted, std::optional<double> sumFactor);

} // namespace common
