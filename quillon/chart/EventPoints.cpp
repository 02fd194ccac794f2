/*
 * Turns the half cycles of the event in memory into frequency and amplitude points. eventPoints
 * runs the whole path: topHalfCycles collects and cuts the list, eventPointScale takes the
 * header's factors, and toEventPoints converts with these alone, without touching the shared
 * event.
 */
#include "quillon/chart/EventPoints.h"

#include "common/EventRecord.h"

#include <algorithm>

namespace chart {

common::PointList topHalfCycles(EventChannel channel, int &count)
{
    common::PointList points;
    count = 0;
    common::Half_Cycle_Points(channel == EventChannel::R, channel == EventChannel::T,
                              channel == EventChannel::V, channel == EventChannel::A, points,
                              count);
    common::Select_Top_Points(points, count);
    return points;
}

PointScale eventPointScale()
{
    const auto &h = common::Event_Header;
    return {float(h.Sample_Rate), double(h.ADC_Counts), double(h.Sample_Kind), h.Gain_Setting};
}

std::vector<EventPoint> toEventPoints(const common::PointList &points, int count,
                                      const PointScale &scale)
{
    std::vector<EventPoint> out;
    if (scale.sampleRate <= 0 || scale.adcCounts == 0 || scale.sampleKind == 0 || scale.gain == 0)
        return out;
    // Entry 0 is not used, so a list of n elements ends at index n - 1; an empty list gives -1 and
    // the loop does not run.
    const int last = std::min<int>(count, int(points.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        const common::HalfCyclePoint &p = points[std::size_t(i)];
        if (p.peak <= 0 || p.length <= 0)
            continue;
        // A half cycle is half a period: 8 samples at 1024 per second give 1024 / 16 = 64 Hz.
        const double frequency = scale.sampleRate / (2 * p.length);
        const double amplitude = p.peak / (scale.adcCounts / 2) * scale.sampleKind / scale.gain / 100;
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

}  // namespace chart
