// The spectrum window's plot on a recording surface: the grid, the trace
// scaled to the band maximum and starting at the left edge, the captions;
// and on an image, the trace of a few points per pixel column against the
// whole trace drawn point by point.
#include "quillon/analysis/FourierPlot.h"

#include "platform/draw/ColorNumbers.h"
#include "platform/draw/ImageSurface.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/vb/ShownNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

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

// The plot box on screen (6855 x 1695 twips at 15 twips a pixel), counting
// the points each polyline hands it.
struct Picture : draw::ImageSurface {
    std::size_t pointsHanded = 0;
    explicit Picture(std::function<void(Picture &)> scale) : draw::ImageSurface(QSize(457, 113))
    {
        scale(*this);
        drawSpectrumGrid(*this);
    }

protected:
    void drawPolyline(QPointF from, const std::vector<QPointF> &points, draw::Color c) override
    {
        pointsHanded += points.size();
        draw::ImageSurface::drawPolyline(from, points, c);
    }
};

// The trace as the window drew it before it knew of pixel columns: every
// band position a point.
void drawWholeTrace(draw::Surface &box, const analysiscore::ChannelBand &band)
{
    const int M = static_cast<int>(band.magnitudes.size()) - 1;
    const double W = box.ScaleWidth(), H = box.ScaleHeight();
    const double largest = band.peak();
    const double scale = H / (largest <= 0.01 ? 100.0 : largest);
    auto y = [&](int i) { return H - band.magnitudes[std::size_t(i)] * scale; };
    std::vector<QPointF> points;
    for (int i = 1; i <= M; ++i)
        points.emplace_back(double(i) / M * W, y(i));
    box.setCurrentX(0);
    box.setCurrentY(y(0));
    box.Polyline(points, draw::vbRed);
}

// M + 1 magnitudes of a noise floor with steep single-line peaks, the first
// largest as the peak.
analysiscore::ChannelBand spikyBand(int M, unsigned seed)
{
    std::mt19937 gen(seed);
    std::exponential_distribution<double> floor(4);
    std::uniform_int_distribution<int> spike(0, 40);
    std::vector<double> m(std::size_t(M) + 1);
    for (double &v : m)
        v = floor(gen) * (spike(gen) == 0 ? 60 : 1);
    const int peak = int(std::max_element(m.begin(), m.end()) - m.begin());
    return band(std::move(m), peak);
}

int redPixels(const QImage &image)
{
    int reds = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            reds += image.pixel(x, y) == qRgb(255, 0, 0);
    return reds;
}

} // namespace

// The trace drawn from the points its pixel columns show sets exactly the
// pixels of the whole trace drawn point by point: many lines to a column
// with steep peaks, fewer than one to a column, peaks above the top edge, a
// flat band, a scale whose origin lies off the picture's left edge and one
// whose y runs upward.
TEST(SpectrumPlot, TraceOfAFewPointsPerColumnIsTheWholeTracePixelForPixel)
{
    const auto plain = [](draw::Surface &s) {
        s.setScaleWidth(6855);
        s.setScaleHeight(1695);
    };
    const auto shifted = [](draw::Surface &s) { s.Scale(300.7, 0, 300.7 + 6855, 1695); };
    const auto upward = [](draw::Surface &s) { s.Scale(0, 0, 6855, -1695); };
    const auto ramp = [](int M) {
        std::vector<double> m(std::size_t(M) + 1);
        for (int i = 0; i <= M; ++i)
            m[std::size_t(i)] = std::sqrt(double(i));
        return band(std::move(m), M);
    };
    analysiscore::ChannelBand aboveTheTop = spikyBand(4000, 3);
    aboveTheTop.peakPosition = 0; // the scale follows a smaller value
    std::vector<double> flat(20001, 0.001);
    flat[7777] = 0.004;
    struct Case {
        const char *name;
        analysiscore::ChannelBand band;
        std::function<void(draw::Surface &)> scale;
    } cases[] = {
        {"65281 lines, steep peaks", spikyBand(65280, 1), plain},
        {"65281 lines, shifted origin", spikyBand(65280, 2), shifted},
        {"65281 lines, y upward", spikyBand(65280, 5), upward},
        {"300 lines: fewer than the columns", spikyBand(300, 4), plain},
        {"700 lines: one or two a column", spikyBand(700, 6), shifted},
        {"peaks above the top edge", aboveTheTop, plain},
        {"a flat band", band(flat, 7777), plain},
        {"a rising band", ramp(30000), upward},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Picture reduced(c.scale), whole(c.scale);
        drawSpectrumTrace(reduced, c.band);
        drawWholeTrace(whole, c.band);
        EXPECT_GT(redPixels(whole.image()), 200);
        EXPECT_EQ(reduced.image(), whole.image());
        EXPECT_EQ(reduced.CurrentX(), whole.CurrentX());
        EXPECT_EQ(reduced.CurrentY(), whole.CurrentY());
        EXPECT_LE(reduced.pointsHanded, 4u * 457 + 8);
    }
}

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
