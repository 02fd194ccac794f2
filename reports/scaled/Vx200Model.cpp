/*
 * Turns VX200 sample counts into velocities, trigger times and legend values, using the gain,
 * units and rates in the event's header. The constructor settles the plot scale once, so the trace
 * magnification and the seismic legend share it. The model keeps a reference to the event, which
 * must outlive it.
 */
#include "reports/scaled/Vx200Model.h"

#include <algorithm>

#include "common/EventRecord.h"
#include "common/Peaks.h"
#include "common/Units.h"

#include <cmath>

namespace reports {

Vx200Model::Vx200Model(const PageEvent &event) : event_(event)
{
    const double stored = event.header().Seismic_Plot_Scale;
    if (stored > 0) {
        plotScale_ = stored;
        return;
    }
    using chart::EventChannel;
    // Without a stored scale above 0, the scale comes from the largest count of the three seismic
    // channels within the record; the air channel has its own scale.
    const long long largest =
        common::largestMagnitude({event.samples(EventChannel::R), event.samples(EventChannel::T),
                                  event.samples(EventChannel::V)},
                                 recordSamples());
    plotScale_ = common::effectiveSeismicPlotScale(stored, largest);
}

double Vx200Model::countInPerS(double counts) const
{
    return counts * InPerSPerCount * event_.header().Gain_Setting;
}

int Vx200Model::preTriggerSamples() const
{
    return static_cast<int>(event_.header().Sample_Rate);
}

std::optional<double> Vx200Model::msAfterTrigger(int sample) const
{
    const double rate = event_.header().Sample_Rate;
    if (!(rate > 0) || sample < 1)
        return std::nullopt;
    // Sample number Sample_Rate is time 0: at 1024 samples per second, sample 1536 gives 500 ms
    // and sample 512 gives -500 ms.
    return 1000 * (sample - rate) / rate;
}

int Vx200Model::recordSamples() const
{
    const auto &h = event_.header();
    if (!(h.Sample_Rate > 0) || !(h.Record_Time > 0))
        return 0;
    const double n = std::round(h.Sample_Rate * h.Record_Time);
    // The limit is tested on the double, before the cast, so an oversized product cannot overflow
    // the int.
    return n < common::MaxSamples ? static_cast<int>(n) : common::MaxSamples;
}

double Vx200Model::fileUnitFactor() const
{
    return event_.header().File_Units == QLatin1String("MM") ? common::MmPerInch : 1;
}

double Vx200Model::vectorSum(double counts) const
{
    // Dividing by 128 equals multiplying by 4/512: 256 counts at gain 1 give 2 in/s before the
    // unit factors.
    return counts / VectorCountsPerUnit * event_.header().Gain_Setting * fileUnitFactor() *
           event_.units().Vel_Factor;
}

double Vx200Model::seismicScale() const
{
    return event_.units().Vel_Factor * 4 / plotScale_ * fileUnitFactor() *
           event_.header().Gain_Setting;
}

} // namespace reports
