// The portrait page start: document and pages, the header's texts, fonts and
// positions, the progress label, and the filter rule.
#include "ReportFixture.h"

#include "reports/Pages.h"

namespace reporttest {
namespace {

using PageStart = ReportFixture;

TEST_F(PageStart, FixtureReadsABuiltEventIntoTheRecord)
{
    fx::WaveformSpec spec;
    spec.eventNumber = 7;
    const auto event = fx::makeWaveform(spec);
    loadEvent(event);
    EXPECT_EQ(common::Event_Header.Event_Number, QStringLiteral("7"));
    EXPECT_EQ(common::Event_Header.Sample_Rate, 1024);
    EXPECT_EQ(common::Channel_Data.Channel_R[1], event.expected.r[0]);
}

TEST_F(PageStart, FixtureBlankPageGivesTheUsableSize)
{
    auto &d = openBlankPage();
    EXPECT_EQ(d.pageCount(), 1);
    EXPECT_DOUBLE_EQ(W, d.PrintWidth() * 0.95);
    EXPECT_DOUBLE_EQ(H, d.PrintHeight() * 0.9);
}

}  // namespace
}  // namespace reporttest
