/*
 * Gives the report pages Quillon's event by forwarding to the globals of common/. The view keeps
 * no event data, so a change to those globals shows at the next read, and what a page start sets
 * is written back into them for later blocks. Samples and pulse points go out as spans over the
 * global arrays, not as copies.
 */
#include "reports/PageEvent.h"

#include "common/GpsLine.h"
#include "common/Peaks.h"

namespace reports {

namespace {

const common::ChannelArray &channelArray(chart::EventChannel channel)
{
    const auto &c = common::Channel_Data;
    switch (channel) {
    case chart::EventChannel::R:
        return c.Channel_R;
    case chart::EventChannel::T:
        return c.Channel_T;
    case chart::EventChannel::V:
        return c.Channel_V;
    case chart::EventChannel::A:
        break;
    }
    return c.Channel_A;
}

// A bare pointer carries no length; pulsePoints adds it.
const std::int32_t *pulseArray(chart::EventChannel channel)
{
    const auto &c = common::Channel_Data;
    switch (channel) {
    case chart::EventChannel::R:
        return c.Preview_R;
    case chart::EventChannel::T:
        return c.Preview_T;
    case chart::EventChannel::V:
        return c.Preview_V;
    case chart::EventChannel::A:
        break;
    }
    return c.Preview_A;
}

} // namespace

// Without a provider, halfCycles would return an empty list and a count of 0.
QuillonPageEvent::QuillonPageEvent()
{
    setHalfCycleProvider([](chart::EventChannel channel, int &count) {
        return chart::topHalfCycles(channel, count);
    });
}

const common::EventHeader &QuillonPageEvent::header() const
{
    return common::Event_Header;
}
const common::EventPeaks &QuillonPageEvent::peaks() const
{
    return common::Event_Peaks;
}
const common::EventDetails &QuillonPageEvent::details() const
{
    return common::Event_Details;
}
const common::UnitFactors &QuillonPageEvent::units() const
{
    return common::Unit_Factors;
}
QString QuillonPageEvent::velocityUnit() const
{
    return common::Velocity_Unit;
}
QString QuillonPageEvent::instrumentCode() const
{
    return common::Instrument_Code;
}
void QuillonPageEvent::setPeakMax(double peak)
{
    common::Event_Peaks.Peak_Max = peak;
}
void QuillonPageEvent::setSeismicPlotScale(double scale)
{
    common::Event_Header.Seismic_Plot_Scale = scale;
}
void QuillonPageEvent::setGpsLine(const QString &line)
{
    common::Event_Header.GPS_Line = line;
}

void QuillonPageEvent::buildGpsLine()
{
    // The text received here is dropped on return; the view keeps nothing of it.
    QString position;
    common::GPS_Text(position);
}

std::span<const std::int32_t> QuillonPageEvent::samples(chart::EventChannel channel) const
{
    // One more than MaxSamples because entry 0 is unused, which makes lastSample return
    // MaxSamples.
    return {channelArray(channel).data(), static_cast<std::size_t>(common::MaxSamples) + 1};
}

std::span<const std::int32_t> QuillonPageEvent::pulsePoints(chart::EventChannel channel) const
{
    return {pulseArray(channel), static_cast<std::size_t>(common::MaxPulsePoints) + 1};
}

int peakHalfCycleOf(PeakHalfCycles measure, int output)
{
    // Output 2, for example, sets only Do_V and returns n[2]. An output outside 0..4 requests
    // nothing and must not index the array.
    int n[5] = {};
    measure(n[0], n[1], n[2], n[3], n[4], output == 0, output == 1, output == 2, output == 3,
            output == 4);
    return output >= 0 && output < 5 ? n[output] : 0;
}

int QuillonPageEvent::peakHalfCycle(int output) const
{
    return peakHalfCycleOf(common::Peak_And_Frequency, output);
}

PageEvent &quillonPageEvent()
{
    // Built on the first call and shared afterwards, so a provider set on it stays for later
    // callers.
    static QuillonPageEvent view;
    return view;
}

} // namespace reports
