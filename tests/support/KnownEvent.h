// The one builder of an event in memory for the tests: the program-wide
// record (common::Event_Header, Event_Peaks, Event_Details) set as a reader
// would leave it, without reading a file. Its known values are those of the
// fixture builder's default waveform event (vxfile/fixture: serial, times,
// rate, samples before the trigger, battery, details), with the peaks and
// frequencies of a VX300 inch event; fluent setters change what a test needs.
//
//     testevent::known().number(17).gain(2).apply();          // a known waveform event
//     testevent::blank().serial("1234567/H").peakR(0.25, 12).apply();  // only what is set
//
// apply() clears the record first (common::Clear_Event_Data), so nothing of
// an earlier event survives; the channel arrays stay zero.
#pragma once

#include "common/EventRecord.h"
#include "platform/app/UserDates.h"
#include "vxfile/fixture/Fixture.h"

#include <QString>

#include <functional>

namespace testevent {

// "DD-Mon-YY" as the VX300 readers store a date.
inline QString eventDate(int day, int month, int year)
{
    return QStringLiteral("%1-%2-%3")
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(platform::app::Month_Name(month))
        .arg(year % 100, 2, 10, QLatin1Char('0'));
}
inline QString eventDate(const vxfile::fixture::Stamp &s)
{
    return eventDate(s.day, s.month, s.year);
}
// "hh:mm:ss".
inline QString eventTime(const vxfile::fixture::Stamp &s)
{
    return QStringLiteral("%1:%2:%3")
        .arg(s.hour, 2, 10, QLatin1Char('0'))
        .arg(s.minute, 2, 10, QLatin1Char('0'))
        .arg(s.second, 2, 10, QLatin1Char('0'));
}

class EventBuilder {
public:
    // Header.
    EventBuilder &type(const QString &t)
    {
        h_.Event_Type = t;
        return *this;
    }
    EventBuilder &number(const QString &n)
    {
        h_.Event_Number = n;
        return *this;
    }
    EventBuilder &number(int n) { return number(QString::number(n)); }
    EventBuilder &date(const QString &d)
    {
        h_.Event_Date = d;
        return *this;
    }
    EventBuilder &time(const QString &t)
    {
        h_.Event_Time = t;
        return *this;
    }
    EventBuilder &end(const QString &date, const QString &time)
    {
        h_.End_Date = date;
        h_.End_Time = time;
        return *this;
    }
    EventBuilder &calDate(const QString &d)
    {
        h_.Cal_Date = d;
        return *this;
    }
    EventBuilder &serial(const QString &s)
    {
        h_.Serial_Text = s;
        return *this;
    }
    EventBuilder &firmware(const QString &f)
    {
        h_.Firmware_Text = f;
        return *this;
    }
    EventBuilder &battery(double volts)
    {
        h_.Battery_Level = volts;
        return *this;
    }
    EventBuilder &sampleRate(double r)
    {
        h_.Sample_Rate = r;
        return *this;
    }
    // Record time (seconds), samples after and before time 0.
    EventBuilder &record(double seconds, int sampleCount, int extraSamples)
    {
        h_.Record_Time = seconds;
        h_.Sample_Count = sampleCount;
        h_.Extra_Samples = extraSamples;
        return *this;
    }
    EventBuilder &adcCounts(int c)
    {
        h_.ADC_Counts = c;
        return *this;
    }
    EventBuilder &sampleKind(int k)
    {
        h_.Sample_Kind = k;
        return *this;
    }
    EventBuilder &gain(double g)
    {
        h_.Gain_Setting = g;
        gainSet_ = true;
        return *this;
    }
    EventBuilder &triggers(double seismic, const QString &air)
    {
        h_.Seismic_Trigger = seismic;
        h_.Air_Trigger = air;
        return *this;
    }
    EventBuilder &units(const QString &u)
    {
        h_.File_Units = u;
        return *this;
    }
    EventBuilder &calPoints(int n)
    {
        h_.Cal_Point_Count = n;
        return *this;
    }
    EventBuilder &plotScales(double seismic, double air)
    {
        h_.Seismic_Plot_Scale = seismic;
        h_.Air_Plot_Scale = air;
        return *this;
    }
    // Bar graphs: interval records, bar interval (s), summary interval (min).
    EventBuilder &bars(int count, double barSeconds, double summaryMinutes)
    {
        h_.Bar_Count = count;
        h_.Bar_Interval = barSeconds;
        h_.Summary_Interval = summaryMinutes;
        return *this;
    }

    // Peaks: each channel's peak and frequency (Hz).
    EventBuilder &peakR(double peak, double hz)
    {
        p_.Peak_R = peak;
        p_.Freq_R = hz;
        return *this;
    }
    EventBuilder &peakT(double peak, double hz)
    {
        p_.Peak_T = peak;
        p_.Freq_T = hz;
        return *this;
    }
    EventBuilder &peakV(double peak, double hz)
    {
        p_.Peak_V = peak;
        p_.Freq_V = hz;
        return *this;
    }
    EventBuilder &peakMax(double m)
    {
        p_.Peak_Max = m;
        return *this;
    }
    EventBuilder &vectorSum(double v)
    {
        p_.Vector_Sum = v;
        return *this;
    }
    EventBuilder &air(double peak, const QString &dB, double hz)
    {
        p_.Air_Peak = peak;
        p_.Air_dB = dB;
        p_.Air_Freq = hz;
        return *this;
    }
    EventBuilder &peakTimes(const QString &r, const QString &t, const QString &v, const QString &a)
    {
        p_.Peak_Time_R = r;
        p_.Peak_Time_T = t;
        p_.Peak_Time_V = v;
        p_.Peak_Time_A = a;
        return *this;
    }

    // Details.
    EventBuilder &details(const vxfile::fixture::Details &d)
    {
        d_.Company = QString::fromStdString(d.company);
        d_.Location = QString::fromStdString(d.location);
        d_.Operator = QString::fromStdString(d.operatorName);
        d_.Notes = QString::fromStdString(d.notes);
        return *this;
    }
    EventBuilder &company(const QString &c)
    {
        d_.Company = c;
        return *this;
    }
    EventBuilder &distance(const QString &d)
    {
        d_.Blast_Distance = d;
        return *this;
    }
    EventBuilder &weight(const QString &w)
    {
        d_.Charge_Weight = w;
        return *this;
    }
    EventBuilder &detailsText(const QString &t)
    {
        d_.Details_Text = t;
        return *this;
    }

    // Any other field of the record, for the rare test that needs it.
    EventBuilder &header(const std::function<void(common::EventHeader &)> &f)
    {
        f(h_);
        return *this;
    }
    EventBuilder &peaks(const std::function<void(common::EventPeaks &)> &f)
    {
        f(p_);
        return *this;
    }

    const common::EventHeader &headerValues() const { return h_; }

    // Clears the record and writes the event into it. Without a gain of its
    // own the event keeps the gain the clearing keeps (a VX200's).
    void apply() const
    {
        common::Clear_Event_Data();
        const double keptGain = common::Event_Header.Gain_Setting;
        common::Event_Header = h_;
        if (!gainSet_)
            common::Event_Header.Gain_Setting = keptGain;
        common::Event_Peaks = p_;
        common::Event_Details = d_;
    }

private:
    common::EventHeader h_;
    common::EventPeaks p_;
    common::EventDetails d_;
    bool gainSet_ = false;
};

// An event with nothing set: what a test sets is all there is.
inline EventBuilder blank()
{
    return {};
}

// The known event: a VX300 waveform event ("0A" number 12) of 3 s at the
// fixture's rate (1024 per second) with its 256 samples before the trigger,
// high gain, inch units, 12-bit full scale, the fixture's serial, time and
// details, and the peaks, frequencies and triggers below.
inline EventBuilder known()
{
    const vxfile::fixture::WaveformSpec spec;
    return EventBuilder{}
        .type(QStringLiteral("0A"))
        .number(12)
        .date(eventDate(spec.eventTime))
        .time(eventTime(spec.eventTime))
        .calDate(QStringLiteral("01Feb21"))
        .serial(QString::fromStdString(spec.serial))
        .firmware(QStringLiteral("2.4"))
        .battery(spec.batteryHundredths / 100.0)
        .sampleRate(spec.sampleRate)
        .record(3, 2816, spec.extraSamples)
        .adcCounts(2048)
        .sampleKind(spec.sampleKind)
        .gain(4)
        .triggers(0.02, QStringLiteral("120"))
        .units(QStringLiteral("IN"))
        .calPoints(spec.calFrames)
        .plotScales(1, 1)
        .peakR(0.125, 40)
        .peakT(0.0625, 25)
        .peakV(0.25, 64)
        .peakMax(0.25)
        .vectorSum(0.3)
        .air(0.0012, QStringLiteral("112"), 15)
        .details(spec.details)
        .distance(QStringLiteral("500"))
        .weight(QStringLiteral("100"));
}

} // namespace testevent
