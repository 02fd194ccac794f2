/*
 * Turns a background event record into the header, peak and detail structures that the shared
 * report pages read. refresh() rebuilds these copies from the record, so a later change to the
 * record shows in them only after the next refresh(). Samples and pulse points are not copied;
 * their spans look straight into the record's arrays. The setters change the copies alone, never
 * the record, and the next refresh() discards what they set. Half cycles and unit factors come
 * from the service's globals, not from the record.
 */
#include "marrowby/pages/ServicePageEvent.h"

#include "marrowby/Globals.h"
#include "marrowby/HalfCycles.h"

#include "common/Vx300Decode.h"
#include "platform/vb/Convert.h"

namespace marrowby {

namespace {

// Air is returned after the switch, so each path returns an array, and a value outside the four
// cases gets the air samples.
const SampleArray &channelOf(const BackgroundEvent &e, chart::EventChannel channel)
{
    switch (channel) {
    case chart::EventChannel::R:
        return e.Channel_R;
    case chart::EventChannel::T:
        return e.Channel_T;
    case chart::EventChannel::V:
        return e.Channel_V;
    case chart::EventChannel::A:
        break;
    }
    return e.Channel_A;
}

const SampleArray &pulsesOf(const BackgroundEvent &e, chart::EventChannel channel)
{
    switch (channel) {
    case chart::EventChannel::R:
        return e.Preview_R;
    case chart::EventChannel::T:
        return e.Preview_T;
    case chart::EventChannel::V:
        return e.Preview_V;
    case chart::EventChannel::A:
        break;
    }
    return e.Preview_A;
}

// The text of a value held as text; empty for a number.
QString heldText(const HeldValue &value)
{
    return value.isText() ? value.toText() : QString();
}

common::EventHeader headerOf(const BackgroundEvent &e)
{
    common::EventHeader h;
    h.Event_Type = e.Event_Type;
    h.Event_Number = e.Event_Number.toText();
    h.Event_Date = e.Event_Date;
    h.Event_Time = e.Event_Time;
    h.End_Date = e.End_Date;
    h.End_Time = e.End_Time;
    h.Cal_Date = e.Cal_Date;
    h.Serial_Text = e.Serial_Text;
    h.Battery_Level = e.Battery_Level;
    h.Sample_Rate = e.Sample_Rate;
    h.Record_Time = e.Record_Time;
    h.Sample_Count = static_cast<int>(e.Sample_Count);
    h.Extra_Samples = e.Extra_Samples;
    // The full converter range is twice the half scale: 2048 gives 4096. instrumentCode() derives
    // the model from this count.
    h.ADC_Counts = 2 * e.Half_Scale;
    h.Sample_Kind = e.Sample_Kind;
    h.Gain_Setting = e.Gain_Setting;
    h.Seismic_Trigger = e.Seismic_Trigger;
    h.Air_Trigger = e.Air_Trigger.toText();
    h.File_Units = e.File_Units;
    h.Bar_Interval = heldNumber(e.Bar_Interval);
    h.Summary_Interval = heldNumber(e.Summary_Interval);
    // The casts cut off a fraction, so a text starting with 12.9 gives 12 bars; a text without a
    // leading number gives 0.
    h.Bar_Count = static_cast<int>(heldNumber(e.Bar_Count));
    h.Event_Hex_Length = static_cast<long long>(heldNumber(e.Event_Data_Length));
    h.Cal_Pulse_Count = e.Cal_Pulse_Count;
    h.Cal_Point_Count = e.Cal_Pulse_Count; // the points the pulse graphs draw
    h.Seismic_Plot_Scale = e.Plot_Scale_1;
    h.Air_Plot_Scale = e.Plot_Scale_2;
    return h;
}

common::EventPeaks peaksOf(const BackgroundEvent &e)
{
    common::EventPeaks p;
    p.Peak_R = e.Peak_R;
    p.Peak_T = e.Peak_T;
    p.Peak_V = e.Peak_V;
    p.Peak_Max = e.Peak_Max;
    p.Vector_Sum = e.Vector_Sum;
    p.Air_Peak = e.Air_Peak;
    p.Air_dB = e.Air_dB.toText();
    // Each frequency is stored twice. A text "12.5" gives the number 12.5 and the text "12.5"; a
    // plain number leaves the text empty.
    p.Freq_R = heldNumber(e.Freq_R);
    p.Freq_T = heldNumber(e.Freq_T);
    p.Freq_V = heldNumber(e.Freq_V);
    p.Air_Freq = heldNumber(e.Air_Freq);
    // A frequency held as text (a bar graph's "##0.0") prints as held.
    p.Freq_Text_R = heldText(e.Freq_R);
    p.Freq_Text_T = heldText(e.Freq_T);
    p.Freq_Text_V = heldText(e.Freq_V);
    p.Air_Freq_Text = heldText(e.Air_Freq);
    p.Peak_Time_R = e.Peak_Time_R;
    p.Peak_Time_T = e.Peak_Time_T;
    p.Peak_Time_V = e.Peak_Time_V;
    p.Peak_Time_A = e.Air_Peak_Time;
    return p;
}

common::EventDetails detailsOf(const BackgroundEvent &e)
{
    common::EventDetails d;
    d.Company = e.Company;
    d.Location = e.Location;
    d.Operator = e.Operator;
    d.Notes = e.Notes;
    d.Blast_Distance = e.Blast_Distance.toText();
    d.Charge_Weight = e.Charge_Weight.toText();
    return d;
}

} // namespace

double heldNumber(const HeldValue &value)
{
    return value.isText() ? vb::Val(value.toText()) : value.toNumber();
}

ServicePageEvent::ServicePageEvent(BackgroundEvent &record) : record_(record)
{
    // The lambda captures nothing and reads Half_Cycle_Points when it is called, so the counts
    // follow the global's contents at that moment, even for a view over another record.
    setHalfCycleProvider([](chart::EventChannel channel, int &count) {
        return chart::topHalfCycles(channel, count, Half_Cycle_Points);
    });
    // A virtual call in a constructor runs this class's own version; an override in a derived
    // class would not be reached here.
    refresh();
}

void ServicePageEvent::refresh()
{
    header_ = headerOf(record_);
    peaks_ = peaksOf(record_);
    details_ = detailsOf(record_);
    // Starts from default factors, so a factor not assigned below returns to its default instead
    // of keeping an earlier value.
    units_ = common::UnitFactors{};
    units_.Vel_Factor = Vel_Factor;
    units_.Air_Factor = Air_Factor;
}

QString ServicePageEvent::instrumentCode() const
{
    return common::vx300::instrumentCodeOf(header_.ADC_Counts);
}

void ServicePageEvent::setPeakMax(double peak)
{
    peaks_.Peak_Max = peak;
}
void ServicePageEvent::setSeismicPlotScale(double scale)
{
    header_.Seismic_Plot_Scale = scale;
}
void ServicePageEvent::setGpsLine(const QString &line)
{
    header_.GPS_Line = line;
}
void ServicePageEvent::buildGpsLine()
{
    header_.GPS_Line.clear();
}

std::span<const std::int32_t> ServicePageEvent::samples(chart::EventChannel channel) const
{
    // The span owns nothing: it stays valid only as long as the record and its array do.
    return channelOf(record_, channel);
}

std::span<const std::int32_t> ServicePageEvent::pulsePoints(chart::EventChannel channel) const
{
    return pulsesOf(record_, channel);
}

int ServicePageEvent::peakHalfCycle(int output) const
{
    return reports::peakHalfCycleOf(Peak_And_Frequency, output);
}

} // namespace marrowby
