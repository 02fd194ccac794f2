/*
 * Finds half cycles in sample records and turns them into frequency and amplitude points, by two
 * routes. One calls a program's scan through topHalfCycles and scales with the event header in
 * toEventPoints; the other scans a channel array with scanHalfCycles and scales in vx200Points.
 * Both pass the list through Select_Top_Points in between. The functions that are given only a
 * channel read the global event, which must be loaded before.
 */
#include "chart/EventPoints.h"

#include "common/EventRecord.h"

#include <algorithm>
#include <cmath>

namespace chart {

common::PointList topHalfCycles(EventChannel channel, int &count, HalfCycleScan scan)
{
    common::PointList points;
    count = 0;
    // Exactly one flag is true, so the list holds a single channel's half cycles.
    scan(channel == EventChannel::R, channel == EventChannel::T, channel == EventChannel::V,
         channel == EventChannel::A, points, count);
    common::Select_Top_Points(points, count);
    return points;
}

PointScale pointScaleOf(const common::EventHeader &h)
{
    return {float(h.Sample_Rate), double(h.ADC_Counts), double(h.Sample_Kind), h.Gain_Setting};
}

PointScale eventPointScale()
{
    return pointScaleOf(common::Event_Header);
}

std::vector<EventPoint> toEventPoints(const common::PointList &points, int count,
                                      const PointScale &scale, ZeroPeaks zeroPeaks)
{
    std::vector<EventPoint> out;
    if (scale.sampleRate <= 0 || scale.adcCounts == 0 || scale.sampleKind == 0 || scale.gain == 0)
        return out;
    // An empty list gives -1 and a count beyond the list is cut, so the loop stays inside points.
    const int last = std::min<int>(count, int(points.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        const common::HalfCyclePoint &p = points[std::size_t(i)];
        if ((p.peak <= 0 && zeroPeaks == ZeroPeaks::Skip) || p.length <= 0)
            continue;
        // A half cycle is half a period, hence the 2: 10 samples at 1000 per second give 1000 / 20
        // = 50 Hz.
        const double frequency = scale.sampleRate / (2 * p.length);
        // Example: peak 1024 with ADC_Counts 4096 is 0.5; with Sample_Kind 1000 and gain 2 the
        // amplitude is 0.5 x 1000 / 2 / 100 = 2.5.
        const double amplitude =
            p.peak / (scale.adcCounts / 2) * scale.sampleKind / scale.gain / 100;
        out.push_back({frequency, amplitude, p.peak, p.length});
    }
    return out;
}

std::vector<EventPoint> eventPoints(EventChannel channel)
{
    int count = 0;
    const common::PointList points = topHalfCycles(channel, count);
    return toEventPoints(points, count, eventPointScale());
}

namespace {

enum class ScanState { BaseLine, InHalfCycle, Crossing };

// Leaving 0 opens a half cycle without a crossing (0 to 5). Reaching 0 or changing sign is a
// crossing (5 to 0, 5 to -3). Only 0 after 0 is on the base line.
ScanState scanState(std::int32_t previous, std::int32_t current)
{
    ScanState state = ScanState::BaseLine; // current is 0, unless a later rule holds
    if ((previous >= 0 && current > 0) || (previous <= 0 && current < 0))
        state = ScanState::InHalfCycle;
    if ((previous > 0 && current <= 0) || (previous < 0 && current >= 0))
        state = ScanState::Crossing;
    return state;
}

const common::ChannelArray &channelArray(EventChannel channel)
{
    const common::ChannelData &d = common::Channel_Data;
    switch (channel) {
    case EventChannel::R:
        return d.Channel_R;
    case EventChannel::T:
        return d.Channel_T;
    case EventChannel::V:
        return d.Channel_V;
    case EventChannel::A:
        break;
    }
    return d.Channel_A;
}

} // namespace

// Samples 3, 5, -2, -4, 0 give (5, 2) and (4, 2): -2 closes the first half cycle and opens the
// second with length 1. In 5, -2, 3 the middle half cycle is listed with peak 0, as its only
// sample is a crossing.
common::PointList scanHalfCycles(std::span<const std::int32_t> x, int first, int last)
{
    common::PointList out(1);
    first = std::max(first, 1);
    // Computed as a signed wide number, so an empty span gives -1 and the loop does not run.
    last = std::min<long long>(last, static_cast<long long>(x.size()) - 1);
    double peak = 0, length = 0;
    std::int32_t current = 0;
    for (int i = first; i <= last; ++i) {
        const std::int32_t previous = current;
        current = x[std::size_t(i)];
        switch (scanState(previous, current)) {
        case ScanState::InHalfCycle:
            length += 1;
            // Converted before abs, as the smallest 32-bit integer has no positive counterpart.
            peak = std::max(peak, std::abs(double(current)));
            break;
        case ScanState::Crossing:
            out.push_back({peak, length});
            peak = 0;
            length = current != 0 ? 1 : 0;
            break;
        case ScanState::BaseLine:
            break;
        }
    }
    return out;
}

common::PointList vx200HalfCycles(const std::int32_t *x, int last, int span)
{
    int s = 1;
    while (s <= last && x[s] != 0)
        ++s;
    if (s > last)
        return common::PointList(1);
    // Sample s is 0, as the scan takes the sample before its first.
    const int end = span > last - s ? last : s + span;
    return scanHalfCycles(std::span<const std::int32_t>(x, std::size_t(last) + 1), s + 1, end);
}

std::vector<EventPoint> vx200Points(const common::PointList &points, int count, double sampleRate,
                                    double gain)
{
    std::vector<EventPoint> out;
    if (!(sampleRate > 0))
        return out;
    const int last = std::min<int>(count, int(points.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        const common::HalfCyclePoint &p = points[std::size_t(i)];
        if (p.peak <= 0 || p.length <= 0)
            continue;
        // The gain multiplies here, while toEventPoints divides by it: peak 128 and gain 2 give
        // 128 x 4 / 512 x 2 = 2.
        out.push_back({sampleRate / (2 * p.length), p.peak * 4 / 512 * gain, p.peak, p.length});
    }
    return out;
}

std::vector<EventPoint> vx200ChannelPoints(const std::int32_t *x, int last, double sampleRate,
                                           double recordTime, double gain)
{
    const double span = sampleRate * recordTime;
    // Limited while still a double, because converting an out-of-range value to int is undefined.
    // A NaN span fails both tests and becomes 0.
    const int spanSamples = span > last ? last : span > 0 ? int(span) : 0;
    common::PointList points = vx200HalfCycles(x, last, spanSamples);
    int count = int(points.size()) - 1;
    common::Select_Top_Points(points, count);
    return vx200Points(points, count, sampleRate, gain);
}

std::vector<EventPoint> vx200EventPoints(EventChannel channel)
{
    const common::EventHeader &h = common::Event_Header;
    return vx200ChannelPoints(channelArray(channel).data(), common::MaxSamples, h.Sample_Rate,
                              h.Record_Time, h.Gain_Setting);
}

} // namespace chart
