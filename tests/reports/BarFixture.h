#pragma once
// A bar-graph event in memory on top of the report fixture, for the bar
// page's tests: blocks drawn alone on a blank portrait page.

#include "common/EventRecord.h"
#include "common/Helpers.h"
#include "tests/reports/ReportFixture.h"

#include <gtest/gtest.h>

namespace bartest {

// "DD-Mon-YY" as the readers store it.
inline QString eventDate(int day, int month, int year)
{
    return QStringLiteral("%1-%2-%3")
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(common::Month_Name(month))
        .arg(year % 100, 2, 10, QLatin1Char('0'));
}

// A 100-interval bar-graph event of 1000 s (10 s per interval), VX300
// inches, full-scale count 65536, seismic full scale 10 in/s.
inline void setBarEvent()
{
    common::Clear_Event_Data();
    auto &h = common::Event_Header;
    h.Event_Type = QStringLiteral("0B");
    h.Event_Date = eventDate(16, 12, 2026);
    h.End_Date = h.Event_Date;
    h.Event_Time = QStringLiteral("10:00:00");
    h.End_Time = QStringLiteral("10:16:40");
    h.Bar_Count = 100;
    h.ADC_Counts = 65536;
    h.Sample_Kind = 2000;
    h.Gain_Setting = 2;
    h.Sample_Rate = 1024;
    h.Seismic_Plot_Scale = 1;
    h.Air_Plot_Scale = 1;
    h.Serial_Text = QStringLiteral("BA12345");
    h.Cal_Date = QStringLiteral("01Jun26");
    h.Summary_Interval = 15;
    h.Bar_Interval = 2;
    common::Unit_Factors = {};
    common::Velocity_Unit.clear();
    auto &p = common::Event_Peaks;
    p.Peak_R = 0.125;
    p.Freq_R = 12.5;
    p.Peak_T = 0.25;
    p.Freq_T = 20;
    p.Peak_V = 0.5;
    p.Freq_V = 40;
    p.Peak_Time_R = QStringLiteral("10:03:05");
    p.Peak_Time_T = QStringLiteral("10:04:10");
    p.Peak_Time_V = QStringLiteral("10:05:15");
    p.Peak_Time_A = QStringLiteral("10:06:20");
    p.Air_Peak = 0.0029;
    p.Air_dB = QStringLiteral("120");
    p.Air_Freq = 8;
    p.Vector_Sum = 0.625;
    common::Event_Details.Blast_Distance = QStringLiteral("0");
}

class BarPageTest : public reporttest::ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        common::Settings_Cache.Color = QStringLiteral("N");
        setBarEvent();
        progress.bar = -1;  // tells "never set" apart
    }

    // A blank first page; the usable size in W and H.
    print::PageDoc &startPage() { return openBlankPage(); }

    std::optional<draw::TextOp> textStarting(const QString &prefix) const { return findPrefix(prefix); }
    bool hasText(const QString &text) const { return findText(text).has_value(); }
};

}  // namespace bartest
