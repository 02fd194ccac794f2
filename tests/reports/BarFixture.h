#pragma once
// A bar-graph event in memory and a report module drawing on a document of
// its own (Letter, 1 cm margins), for the bar page's block tests. The
// per-user switches live in the case's own settings store.

#include "common/EventRecord.h"
#include "common/Helpers.h"
#include "common/SettingsCache.h"
#include "common/Texts.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/print/PrintPreview5.h"
#include "platform/settings/Settings.h"
#include "reports/PageGeometry.h"
#include "reports/ReportModule.h"
#include "tests/support/CaseSandbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace bartest {

// "DD-Mon-YY" as the readers store it.
inline QString eventDate(int day, int month, int year)
{
    return QStringLiteral("%1-%2-%3")
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(common::Month_Name(month))
        .arg(year % 100, 2, 10, QLatin1Char('0'));
}

inline void setUserSwitch(const char *key, const char *value)
{
    platform::settings::SaveSetting(QStringLiteral("Quillon"), QStringLiteral("Startup"),
                                    QString::fromLatin1(key), QString::fromLatin1(value));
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

class BarPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settingstest::useCaseSandbox();
        common::setTableLanguage(common::Language::English);
        common::Settings_Cache = {};
        common::Settings_Cache.Units = QStringLiteral("IN");
        common::Settings_Cache.Graphs = QStringLiteral("NNN");
        common::Settings_Cache.Color = QStringLiteral("N");
        common::Settings_Cache.Print_VS = QStringLiteral("Y");
        setBarEvent();
        progress.bar = -1;  // tells "never set" apart
        reports::PageInputs inputs;
        inputs.analysis = &view;
        inputs.progress = &progress;
        module = std::make_unique<reports::ReportModule>(std::move(inputs));
    }

    // A new document with its first page; the usable size in W and H.
    print::PageDoc &startPage()
    {
        print::PageDoc &doc = module->newDocument();
        doc.AddFirstPage(QStringLiteral("1 cm"), QStringLiteral("1 cm"), QStringLiteral("1 cm"),
                         QStringLiteral("1 cm"));
        const reports::UsableSize size = reports::usablePortrait(doc);
        W = size.Usable_Width;
        H = size.Usable_Height;
        return doc;
    }

    const draw::RecordingSurface &page() const
    {
        return static_cast<const print::PrintPreview5 &>(*module->Report_Doc()).page(0);
    }

    // The first text on the page that starts with `prefix`.
    std::optional<draw::TextOp> textStarting(const QString &prefix) const
    {
        for (const draw::TextOp &t : page().texts())
            if (t.text.startsWith(prefix)) return t;
        return std::nullopt;
    }

    bool hasText(const QString &text) const
    {
        for (const draw::TextOp &t : page().texts())
            if (t.text == text) return true;
        return false;
    }

    reports::StoredAnalysisView view;
    reports::SilentProgress progress;
    std::unique_ptr<reports::ReportModule> module;
    double W = 0, H = 0;
};

}  // namespace bartest
