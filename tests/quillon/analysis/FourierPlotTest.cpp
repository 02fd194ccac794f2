// The spectrum window's plot on a recording surface: the grid, the trace
// scaled to the band maximum and starting at the left edge, the captions.
#include "quillon/analysis/FourierPlot.h"

#include "platform/draw/ColorNumbers.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/vb/ShownNumber.h"

#include <gtest/gtest.h>

using namespace analysis;

namespace {

struct Box : draw::RecordingSurface {
    Box()
    {
        setSize(6855, 1695);
        setScaleWidth(6855);
        setScaleHeight(1695);
    }
};

analysiscore::ChannelBand band(std::vector<double> m, int peak)
{
    analysiscore::ChannelBand b;
    b.magnitudes = std::move(m);
    b.peakPosition = peak;
    return b;
}

} // namespace

TEST(SpectrumPlot, GridHasTenTicksAndElevenVerticalsDashDotForOddOnes)
{
    Box box;
    drawSpectrumGrid(box);
    const auto lines = box.lines();
    ASSERT_EQ(lines.size(), 21u);
    for (int j = 0; j < 11; ++j) {
        const auto &v = lines[std::size_t(10 + j)];
        EXPECT_DOUBLE_EQ(v.x1, 6855.0 * j / 10) << j;
        EXPECT_EQ(v.state.drawStyle, j % 2 ? draw::vbDashDot : draw::vbSolid) << j;
    }
    EXPECT_EQ(box.DrawStyle(), draw::vbSolid);
}

TEST(SpectrumPlot, TraceSpansTheWidthAndItsPeakTouchesTheTop)
{
    Box box;
    drawSpectrumTrace(box, band({2, 8, 4, 10}, 3)); // the largest at the last position
    const auto polylines = box.polylines();
    ASSERT_EQ(polylines.size(), 1u);
    const auto &p = polylines[0];
    EXPECT_EQ(p.color, draw::vbRed);
    EXPECT_DOUBLE_EQ(p.from.x(), 0); // from the band's first value, not from the grid's end
    EXPECT_DOUBLE_EQ(p.from.y(), 1695 - 2 * 169.5);
    ASSERT_EQ(p.points.size(), 3u);
    EXPECT_DOUBLE_EQ(p.points.back().x(), 6855);
    EXPECT_DOUBLE_EQ(p.points.back().y(), 0);
}

TEST(SpectrumPlot, FlatBandStaysNearTheBottomAndOneValueDrawsNothing)
{
    Box box;
    drawSpectrumTrace(box, band({0.001, 0.002, 0}, 1));
    ASSERT_EQ(box.polylines().size(), 1u);
    EXPECT_NEAR(box.polylines()[0].points[0].y(), 1695 - 0.002 * 16.95, 1e-9);
    Box single;
    drawSpectrumTrace(single, band({5}, 0));
    EXPECT_TRUE(single.polylines().empty());
}

TEST(SpectrumPlot, CaptionsAndLabels)
{
    analysiscore::Spectrum s;
    EXPECT_EQ(channelCaption(3, s), QStringLiteral("-A-")); // no spectrum: no frequency
    EXPECT_EQ(frequencyLabels(s, 1, 256)[5], QStringLiteral("256"));
    s.n = s.N = 8192;
    s.binWidth = 0.125;
    s.L = 8;
    s.M = 2040;
    s.bandTopHz = 128;
    s.channels[0] = band(std::vector<double>(2041, 0), 0);
    s.channels[1] = band(std::vector<double>(2041, 0), 4); // bin 12: 1.5 Hz
    EXPECT_EQ(channelCaption(0, s),
              "-L-\r\n" + vb::shownNumberText(QStringLiteral("1.00")) + " Hz");
    EXPECT_EQ(channelCaption(1, s),
              "-T-\r\n" + vb::shownNumberText(QStringLiteral("1.50")) + " Hz");
    const auto labels = frequencyLabels(s, 1, 256);
    const char *expected[6] = {"1", "26", "52", "77", "103", "128"};
    for (std::size_t j = 0; j < 6; ++j)
        EXPECT_EQ(labels[j], QString::fromLatin1(expected[j])) << j;
}
