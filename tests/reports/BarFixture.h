#pragma once
// A bar-graph event in memory on top of the report fixture, for the bar
// page's tests: blocks drawn alone on a blank portrait page.

#include "common/EventRecord.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/KnownEvent.h"

#include <gtest/gtest.h>

namespace bartest {

using testevent::eventDate;

// A 100-interval bar-graph event of 1000 s (10 s per interval), VX300
// inches, full-scale count 65536, seismic full scale 10 in/s.
inline void setBarEvent()
{
    const QString date = eventDate(16, 12, 2026);
    testevent::blank()
        .type(QStringLiteral("0B"))
        .date(date)
        .time(QStringLiteral("10:00:00"))
        .end(date, QStringLiteral("10:16:40"))
        .bars(100, 2, 15)
        .adcCounts(65536)
        .sampleKind(2000)
        .gain(2)
        .sampleRate(1024)
        .plotScales(1, 1)
        .serial(QStringLiteral("BA12345"))
        .calDate(QStringLiteral("01Jun26"))
        .peakR(0.125, 12.5)
        .peakT(0.25, 20)
        .peakV(0.5, 40)
        .peakTimes(QStringLiteral("10:03:05"), QStringLiteral("10:04:10"),
                   QStringLiteral("10:05:15"), QStringLiteral("10:06:20"))
        .air(0.0029, QStringLiteral("120"), 8)
        .vectorSum(0.625)
        .distance(QStringLiteral("0"))
        .apply();
    common::Unit_Factors = {};
    common::Velocity_Unit.clear();
}

class BarPageTest : public reporttest::ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        common::Settings_Cache.Color = QStringLiteral("N");
        setBarEvent();
        progress.bar = -1; // tells "never set" apart
    }

    // A blank first page; the usable size in W and H.
    print::PageDoc &startPage() { return openBlankPage(); }

    std::optional<draw::TextOp> textStarting(const QString &prefix) const
    {
        return findPrefix(prefix);
    }
    bool hasText(const QString &text) const { return findText(text).has_value(); }
};

} // namespace bartest
