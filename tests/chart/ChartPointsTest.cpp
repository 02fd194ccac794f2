// The chart's log-log mapping and value scales, and the event's half cycles
// as chart points.

#include "chart/ChartMapping.h"
#include "chart/EventPoints.h"

#include "common/EventRecord.h"
#include "tests/support/KnownEvent.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const chart::LogLogMapping Box{100, 200, 300, 600}; // left, top, width, height

} // namespace

TEST(ChartMapping, DecadesLieOnTheEdgesAndThirds)
{
    EXPECT_DOUBLE_EQ(Box.x(1), 100);
    EXPECT_DOUBLE_EQ(Box.x(10), 250);
    EXPECT_DOUBLE_EQ(Box.x(100), 400);
    EXPECT_DOUBLE_EQ(Box.y(0.01), 800);
    EXPECT_DOUBLE_EQ(Box.y(0.1), 600);
    EXPECT_DOUBLE_EQ(Box.y(1), 400);
    EXPECT_DOUBLE_EQ(Box.y(10), 200);

    EXPECT_FALSE(Box.point(0, 1)); // no logarithm of 0
    EXPECT_FALSE(Box.point(10, -1));
    EXPECT_TRUE(Box.contains(*Box.point(100, 0.01))); // the corner counts as inside
    EXPECT_FALSE(Box.contains(*Box.point(101, 1)));
    EXPECT_FALSE(Box.contains(*Box.point(10, 10.5)));
}

TEST(ChartMapping, AccelerationIsPlottedAtMgOver25Point6InEitherUnit)
{
    struct Case {
        const char *units;
        int sampleKind;
        double amplitude, curveValue, eventValue;
        std::array<double, 4> labels;
    };
    const Case cases[] = {
        {"IN", 0, 1.0, 1.0, 1.0, {10, 1, 0.1, 0.01}},
        {"MM", 0, 1.0, 0.254, 0.254, {1000, 100, 10, 1}},
        {"IN", 51200, 256, 256, 10, {256, 25.6, 2.56, 0.256}},
        {"MM", 51200, 25.6, 25.6 * 0.254, 1, {256, 25.6, 2.56, 0.256}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.units) + " " + std::to_string(c.sampleKind));
        EXPECT_DOUBLE_EQ(chart::curveScale(c.units).value(c.amplitude), c.curveValue);
        EXPECT_DOUBLE_EQ(chart::eventScale(c.units, c.sampleKind).value(c.amplitude), c.eventValue);
        EXPECT_EQ(chart::decadeLabelValues(c.units, c.sampleKind), c.labels);
    }
    // Each label names the value plotted at its decade line.
    const auto acc = chart::eventScale("MM", 51200);
    EXPECT_DOUBLE_EQ(Box.y(acc.value(256)), Box.y(10));
    EXPECT_NEAR(Box.y(acc.value(0.256)), Box.y(0.01), 1e-9);
    EXPECT_DOUBLE_EQ(chart::curveScale("IN", 0.01).value(1), 1.01); // the screen charts' offset
}

namespace {

// Loads alternating half cycles into Channel_R: half cycle i has peak
// peaks[i] and `length` samples, at 1024 samples per second.
void loadHalfCycles(const std::vector<int> &peaks, int length)
{
    const int samples = int(peaks.size()) * length + 1; // and a closing 0
    testevent::blank()
        .type(QStringLiteral("0A"))
        .sampleRate(1024)
        .record(samples / 1024.0, 0, 0)
        .adcCounts(32768)
        .sampleKind(500)
        .gain(2)
        .apply();
    int n = 0;
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        const int sign = i % 2 ? -1 : 1;
        for (int k = 0; k < length; ++k)
            common::Channel_Data.Channel_R[++n] = sign * (k == length / 2 ? peaks[i] : 10);
    }
    common::Channel_Data.Channel_R[++n] = 0;
    common::Channel_Data.touch(n);
}

} // namespace

TEST(EventPoints, KeepsTheSixtyLargestHalfCyclesLargestFirst)
{
    std::vector<int> peaks;
    for (int i = 0; i < 150; ++i)
        peaks.push_back(100 + (i * 37) % 150); // 100..249, each once
    loadHalfCycles(peaks, 8);

    const auto points = chart::eventPoints(chart::EventChannel::R);
    ASSERT_EQ(points.size(), std::size_t(chart::MaxEventPoints));
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].peak, 249 - double(i));
        EXPECT_DOUBLE_EQ(points[i].frequency, 1024.0 / (2 * points[i].length));
    }
    // p / (ADC / 2) x Sample_Kind / gain / 100
    EXPECT_DOUBLE_EQ(points[0].amplitude, 249.0 / 16384 * 500 / 2 / 100);
    EXPECT_EQ(points[0].length, 8);
}

TEST(EventPoints, RepeatedHalfCyclesAndUnusableScalesGiveNoExtraPoints)
{
    loadHalfCycles({50, 300, 300, 300, 120}, 6); // the first half cycle counts one sample less
    const auto points = chart::eventPoints(chart::EventChannel::R);
    ASSERT_EQ(points.size(), 3u); // equal pairs once, the selection's fillers dropped
    EXPECT_EQ(points[0].peak, 300);
    EXPECT_EQ(points[1].peak, 120);
    EXPECT_EQ(points[2].peak, 50);

    EXPECT_TRUE(chart::eventPoints(chart::EventChannel::T).empty()); // a silent channel
    common::Event_Header.Gain_Setting = 0;
    EXPECT_TRUE(chart::eventPoints(chart::EventChannel::R).empty());
}
