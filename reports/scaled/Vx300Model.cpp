/*
 * Turns one event's header numbers and raw sample counts into physical values: times relative to
 * the trigger, plot and calibration scales, chart points and labels. Values are computed on demand
 * from the event reference and nothing is cached, so the event must outlive the model. Zero
 * divisors are refused up front and finite() drops infinite or NaN results, so callers get an
 * empty optional instead of a bad number. chartPoints relies on chartValue, which in turn relies
 * on countValue.
 */
#include "reports/scaled/Vx300Model.h"

#include "chart/ChartMapping.h"
#include "common/EventRecord.h"
#include "common/Peaks.h"

#include <algorithm>
#include <cmath>

namespace reports {

namespace vx300model {

std::optional<double> finite(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

bool positive(double v)
{
    return std::isfinite(v) && v > 0;
}

} // namespace vx300model

using vx300model::finite;
using vx300model::positive;

Vx300Model::Vx300Model(const PageEvent &event) : event_(event) {}

// For example, a Sample_Kind of 51200, a Gain_Setting of 2 and 4096 ADC_Counts give 51200 / 200 /
// 2048 = 0.125 per count.
std::optional<double> Vx300Model::countValue() const
{
    const auto &h = event_.header();
    if (h.Gain_Setting == 0 || h.ADC_Counts == 0)
        return std::nullopt;
    return finite(h.Sample_Kind / (h.Gain_Setting * 100) / (h.ADC_Counts / 2.0));
}

int Vx300Model::recordSamples() const
{
    const auto &h = event_.header();
    const double n = h.Sample_Rate * h.Record_Time;
    if (!positive(n))
        return 0;
    // The product is rounded, not truncated, and capped so that the result never exceeds the array
    // size; 1024 samples/sec over 2.5 sec gives 2560.
    return static_cast<int>(std::min<double>(std::lround(n), common::MaxSamples));
}

std::optional<double> Vx300Model::preTriggerSeconds() const
{
    const std::optional<double> s = secondsFromTrigger(0);
    if (!s)
        return std::nullopt;
    // Sample 0 lies before the trigger, so its time is negative and the sign is turned: 512 extra
    // samples at 1024/sec give -0.5, returned as 0.5.
    return -*s;
}

std::optional<double> Vx300Model::secondsFromTrigger(int sample) const
{
    const auto &h = event_.header();
    if (!positive(h.Sample_Rate))
        return std::nullopt;
    return (sample - h.Extra_Samples) / h.Sample_Rate;
}

std::optional<double> Vx300Model::recordDuration() const
{
    const std::optional<double> pre = preTriggerSeconds();
    if (!pre)
        return std::nullopt;
    // Record_Time as the event holds it, a single-precision number.
    return static_cast<float>(event_.header().Record_Time) - *pre;
}

std::optional<double> Vx300Model::calSeismicSpan() const
{
    const auto &h = event_.header();
    const double q = acceleration() ? 100 : 1;
    if (h.Gain_Setting == 0)
        return std::nullopt;
    // With a Sample_Kind of 51200 (so q is 100) and a Gain_Setting of 2 this is 51200 / 100 / 1 /
    // 4096 = 0.125.
    return finite(h.Sample_Kind / q / (h.Gain_Setting / 2) / TraceCountRange);
}

std::optional<double> Vx300Model::seismicScale() const
{
    const auto &h = event_.header();
    if (h.Gain_Setting == 0 || h.Seismic_Plot_Scale == 0)
        return std::nullopt;
    return finite(event_.units().Vel_Factor * h.Sample_Kind / h.Gain_Setting / 100 /
                  h.Seismic_Plot_Scale);
}

std::optional<double> Vx300Model::airScalePsi(double airPlotScale)
{
    struct Step {
        double scale, psi;
    };
    static constexpr Step steps[] = {{32, 0.0023}, {16, 0.00461}, {8, 0.00922},
                                     {4, 0.01843}, {2, 0.03686},  {1, 0.07373}};
    for (const Step &s : steps)
        if (s.scale == airPlotScale)
            return s.psi;
    return std::nullopt;
}

std::optional<double> Vx300Model::chartValue(double peak) const
{
    const std::optional<double> perCount = countValue();
    if (!perCount)
        return std::nullopt;
    // The velocity axis is the file's unit as stored (factor 1); an
    // acceleration at mg / 25.6 whatever the Units setting.
    const chart::ValueScale scale =
        acceleration() ? chart::eventScale(QString(), AccelerationKind, ChartOffset)
                       : chart::ValueScale{1, ChartOffset};
    // On the velocity axis a count worth 0.005 and a peak of 200 give 1 + 0.01 = 1.01.
    return scale.value(peak * *perCount);
}

std::vector<chart::EventPoint> Vx300Model::chartPoints(chart::EventChannel channel) const
{
    const auto &h = event_.header();
    const std::span<const std::int32_t> x = event_.samples(channel);
    std::vector<chart::EventPoint> out;
    if (x.empty() || !positive(h.Sample_Rate))
        return out;
    // The sum is made in long long so that two large header values cannot overflow an int before
    // the channel's last sample bounds it.
    const int last = std::min<long long>(static_cast<long long>(h.Sample_Count) + h.Extra_Samples,
                                         event_.lastSample(channel));
    common::PointList cycles = chart::scanHalfCycles(x, h.Extra_Samples + 1, last);
    // The points are used from index 1, so the count is one less than the list's size; an empty
    // list gives -1 and the loop below does not run.
    int count = static_cast<int>(cycles.size()) - 1;
    common::Select_Top_Points(cycles, count);
    const float rate = static_cast<float>(h.Sample_Rate);
    for (int k = 1; k <= count && k < static_cast<int>(cycles.size()); ++k) {
        const common::HalfCyclePoint &p = cycles[std::size_t(k)];
        if (p.peak <= 0 || p.length <= 0)
            continue; // a filler of the selection
        const std::optional<double> value = chartValue(p.peak);
        if (!value)
            return {};
        // A half cycle of n samples is half a period, hence 2 n: a length of 10 at 1024
        // samples/sec gives 51.2 Hz.
        out.push_back({rate / (2 * p.length), *value, p.peak, p.length});
    }
    return out;
}

std::array<double, 4> Vx300Model::chartLabelValues() const
{
    if (acceleration()) {
        std::array<double, 4> mg = chart::decadeLabelValues(QString(), AccelerationKind);
        mg[3] = 0;
        return mg;
    }
    // With a Vel_Factor of 25.4 the labels are 254, 25.4, 2.54 and 0.
    const double f = event_.units().Vel_Factor;
    return {10 * f, f, 0.1 * f, 0};
}

} // namespace reports
