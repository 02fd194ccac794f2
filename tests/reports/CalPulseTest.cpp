// The calibration-pulse graphs, portrait and landscape, on a blank recorded
// page: loop bounds, placement, clamping into the band, gain and sample-kind
// factors, the hidden air pulse, and divisors of 0.

#include "ReportFixture.h"
#include "TraceSegments.h"

#include "reports/Pages.h"

#include <cmath>

namespace reporttest {
namespace {

using common::Channel_Data;
using common::Event_Header;

// Draws the calibration pulses on a blank recorded page and checks the line segments read back
// from it. A test sets the shared Event_Header and Channel_Data first, then calls portrait() or
// landscape(), each of which opens a new page, so segments() and texts() show the latest draw
// alone. The pulses stand in four bands, each 0.1 of the page height, in the order R, T, V, A, and
// pulses() sorts the flat segment list back into them.
class CalPulses : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        // The samples are shared between tests, so they are cleared here; otherwise a fill() from
        // one test would shift the pulses of the next.
        Channel_Data = common::ChannelData{};
    }
    void portrait()
    {
        openBlankPage();
        reports::Draw_CalPulse_Portrait(*module, W, H);
    }
    void landscape(double traceEnd = 0.5)
    {
        openBlankPage();
        reports::Draw_CalPulse_Landscape(*module, W, H, traceEnd * W);
    }
    // The segments of each pulse: the graph draws them point by point, R T V
    // then A (unless hidden) at every point.
    std::vector<std::vector<Segment>> pulses(int shown = 4) const
    {
        std::vector<std::vector<Segment>> out(shown);
        const auto all = segments(page());
        // Dealing out by k % shown works only while every shown pulse draws at every point. If one
        // channel is left out, later segments land in the wrong list.
        for (std::size_t k = 0; k < all.size(); ++k)
            out[k % shown].push_back(all[k]);
        return out;
    }
    // Deflection of the first point from the centre line, as a share of the band.
    double firstDeflection(int channel = 0)
    {
        portrait();
        const auto p = pulses();
        EXPECT_FALSE(p[channel].empty());
        if (p[channel].empty())
            return 0;
        // The band of channel 0 runs from 0.31 H to 0.41 H. A point at 0.41 H gives 1 - 0.5 = 0.5,
        // so a positive result lies below the centre line.
        const double top = (0.31 + 0.1 * channel) * H;
        return (p[channel].front().y2 - top) / (0.1 * H) - 0.5;
    }
    void fill(std::int32_t v)
    {
        for (int i = 1; i < common::PulseArraySize; ++i)
            Channel_Data.Preview_R[i] = Channel_Data.Preview_T[i] = Channel_Data.Preview_V[i] =
                Channel_Data.Preview_A[i] = v;
    }
};

TEST_F(CalPulses, PortraitDrawsPointsOneToCountLessTwo)
{
    Event_Header.Cal_Point_Count = 256;
    portrait();
    const auto title = findText(caption(1197));
    ASSERT_TRUE(title);
    EXPECT_NEAR(fracY(*title), 0.29, 1e-9);
    EXPECT_EQ(title->x, reports::centredX(doc(), W, 0.915, caption(1197)));
    EXPECT_EQ(doc().FontSize(), 12);
    EXPECT_TRUE(doc().FontBold());

    const auto p = pulses();
    for (int c = 0; c < 4; ++c) {
        ASSERT_EQ(p[c].size(), 254u) << c;
        EXPECT_NEAR(p[c].front().x1, 0.835 * W, 1e-9);
        EXPECT_NEAR(p[c].front().y1, (0.36 + 0.1 * c) * H, 1e-9); // from the centre line
        // Point k ends at k/256 of the 0.15 W width, so the last one, 254, stops two steps short
        // of the full width.
        EXPECT_NEAR(p[c].back().x2, 0.835 * W + 254.0 / 256 * 0.15 * W, 1e-6);
    }
}

TEST_F(CalPulses, ThreePointsGiveOneSegmentFromCentreOrTopEdge)
{
    Event_Header.Cal_Point_Count = 3;
    fill(0);
    portrait();
    auto p = pulses();
    for (int c = 0; c < 4; ++c) {
        ASSERT_EQ(p[c].size(), 1u);
        EXPECT_NEAR(p[c][0].x2, 0.835 * W + 0.15 * W / 3, 1e-6);
        EXPECT_NEAR(p[c][0].y1, (0.36 + 0.1 * c) * H, 1e-9);
    }

    landscape(0.5);
    p = pulses();
    for (int c = 0; c < 4; ++c) {
        ASSERT_EQ(p[c].size(), 1u);
        EXPECT_NEAR(p[c][0].x1, 0.5 * W, 1e-9);
        EXPECT_NEAR(p[c][0].x2, 0.5 * W + 0.05 * W / 3, 1e-6);
        EXPECT_NEAR(p[c][0].y1, (0.55 + 0.1 * c) * H, 1e-9); // rises from the top edge
        EXPECT_NEAR(p[c][0].y2, (0.60 + 0.1 * c) * H, 1e-9);
    }
    EXPECT_TRUE(texts().empty());
}

TEST_F(CalPulses, TwoPointsOrFewerDrawOnlyThePortraitTitle)
{
    // With 2 the range of points 1 to count - 2 becomes 1 to 0, which is already empty; 0 and -5
    // only push the end lower.
    for (int n : {2, 0, -5}) {
        SCOPED_TRACE(n);
        Event_Header.Cal_Point_Count = n;
        portrait();
        EXPECT_TRUE(segments(page()).empty());
        EXPECT_EQ(texts().size(), 1u);
        landscape();
        EXPECT_TRUE(segments(page()).empty());
        EXPECT_TRUE(texts().empty());
    }
}

TEST_F(CalPulses, CountsBeyondTheBandStayOnItsEdges)
{
    Event_Header.Cal_Point_Count = 6;
    Channel_Data.Preview_R[1] = 1000000;
    Channel_Data.Preview_R[2] = -1000000;
    Channel_Data.Preview_A[1] = -1000000;
    portrait();
    const auto p = pulses();
    // Positive counts go down the page, to the bottom edge of the R band, and negative ones up to
    // its top edge. The air pulse is held in its own band, whose top is 0.31 + 3 x 0.1 = 0.61.
    EXPECT_NEAR(p[0][0].y2, 0.41 * H, 1e-9);
    EXPECT_NEAR(p[0][1].y2, 0.31 * H, 1e-9);
    EXPECT_NEAR(p[3][0].y2, 0.61 * H, 1e-9);
}

TEST_F(CalPulses, GainAndSampleKindFactors)
{
    Channel_Data.Preview_R[1] = 10;
    auto deflection = [&](const char *instrument, double gain, int kind) {
        common::Instrument_Code = QString::fromLatin1(instrument);
        Event_Header.Gain_Setting = gain;
        Event_Header.Sample_Kind = kind;
        return firstDeflection();
    };
    const double low = deflection("VX3", 2, 1000);
    // Were the deflection 0, the ratios below would hold without testing anything.
    ASSERT_GT(low, 0.01);
    // The counts are divided by half the gain: gain 2 gives 1 and gain 4 gives 2, hence half the
    // deflection.
    EXPECT_NEAR(deflection("VX3", 4, 1000), low / 2, 1e-9);
    EXPECT_NEAR(deflection("VX4", 4, 1000), low, 1e-9);     // the gain is ignored
    EXPECT_NEAR(deflection("VX3", 1, 1000), low * 2, 1e-9); // 1 / 2 rounds to 0: used unrounded
    EXPECT_NEAR(deflection("VX3", 5, 1000), low / 2, 1e-9); // 2.5 rounds to the even 2
    EXPECT_NEAR(deflection("VX3", 6, 1000), low / 3, 1e-9);
    // Both calls set the instrument, gain and kind before drawing, so the order in which they are
    // evaluated doesn't matter.
    EXPECT_NEAR(deflection("VX3", 2, 51200), deflection("VX3", 2, 512),
                1e-9); // acceleration: / 100
}

TEST_F(CalPulses, AirHiddenDrawsThreePulses)
{
    common::Settings_Cache.Graphs = QStringLiteral("SNN");
    Event_Header.Cal_Point_Count = 10;
    fill(7);
    portrait();
    const auto all = segments(page());
    ASSERT_EQ(all.size(), 3u * 8);
    for (const Segment &s : all)
        EXPECT_LT(s.y1, 0.61 * H + 1e-6);
}

TEST_F(CalPulses, NeverPastTheArraysAndNoDivisorOfZero)
{
    struct Case {
        const char *name;
        int count;
        double gain;
        int adc;
        std::size_t perChannel[4];
    };
    const Case cases[] = {
        {"count 402", 402, 4, 2048, {400, 400, 400, 400}},
        {"count 5000", 5000, 4, 2048, {400, 400, 400, 400}},
        {"gain 0", 102, 0, 2048, {0, 0, 0, 100}}, // only the air pulse
        {"ADC_Counts 0", 102, 4, 0, {0, 0, 0, 0}},
    };
    fill(3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Event_Header.Cal_Point_Count = c.count;
        Event_Header.Gain_Setting = c.gain;
        Event_Header.ADC_Counts = c.adc;
        portrait();
        EXPECT_TRUE(allFinite(page()));
        std::size_t counts[4] = {};
        // Segments are assigned by height because the pulses() rotation breaks when channels are
        // missing. A start at 0.46 H gives 1.5, cut to band 1.
        for (const Segment &s : segments(page()))
            ++counts[std::clamp(int((s.y1 / H - 0.31) / 0.1), 0, 3)];
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(counts[k], c.perChannel[k]) << k;
    }
}

} // namespace
} // namespace reporttest
