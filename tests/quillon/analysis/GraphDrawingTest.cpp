// The graph window's picture without a window, on a recording surface: the
// time axis of the edge list (pre-trigger ticks, label intervals, the label
// at 0 s, the zoom axis), the frame, the velocity traces' span, the
// calibration column's bounds, the derived labels and the page chosen by the
// print commands.
#include "quillon/analysis/GraphDrawing.h"

#include "platform/draw/RecordingSurface.h"
#include "platform/fft/FFTX.h"
#include "reports/Pages.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <numbers>

namespace {

constexpr double W = 1000, H = 700;

analysis::graphs::GraphInputs record(double seconds, double rate = 1024, int extra = 0)
{
    analysis::graphs::GraphInputs in;
    in.eventType = QStringLiteral("0A");
    in.sampleRate = rate;
    in.recordTime = seconds;
    in.extraSamples = extra;
    in.sampleCount = int(rate * seconds);
    in.adcCounts = 32768;
    in.sampleKind = 1000;
    in.gainSetting = 4;
    in.instrumentCode = QStringLiteral("VX3");
    in.calPointCount = 102;
    in.units = QStringLiteral("IN");
    in.fileUnits = QStringLiteral("IN");
    return in;
}

struct Axis {
    std::vector<double> shortTicks, longTicks; // x of 1 % and 2 % ticks
    std::vector<std::pair<double, QString>> labels;
};

Axis axisOf(const analysis::graphs::GraphInputs &in)
{
    draw::RecordingSurface s(W * 15, H * 15);
    s.Scale(0, 0, W, H);
    analysis::graphs::drawTimeAxis(s, W, H, in);
    Axis a;
    for (const auto &l : s.lines()) {
        if (std::abs(l.y2 - 0.95 * H) > 1e-9 && std::abs(l.y1 - 0.95 * H) > 1e-9)
            continue;
        const double height = std::abs(l.y2 - l.y1);
        (std::abs(height - 0.01 * H) < 1e-9 ? a.shortTicks : a.longTicks).push_back(l.x1);
    }
    for (const auto &t : s.texts())
        a.labels.emplace_back(t.x + 10, t.text);
    return a;
}

} // namespace

TEST(GraphDrawing, PreTriggerTicksAndHalfSecondTicks)
{
    // 0.25 s before the trigger, 2 s after: short ticks from -0.25 s in
    // steps of 0.25 up to 1 s, long ones every 0.5 s from x(0).
    const Axis a = axisOf(record(2, 1024, 256));
    const double P = 0.85 * W;
    auto x = [&](double t) { return P * (t + 0.25) / 2; };
    ASSERT_EQ(a.shortTicks.size(), 6u);
    for (int j = 0; j < 6; ++j)
        EXPECT_NEAR(a.shortTicks[std::size_t(j)], x(-0.25 + 0.25 * j), 1e-9);
    ASSERT_EQ(a.longTicks.size(), 5u);
    EXPECT_NEAR(a.longTicks[0], x(0), 1e-9);
    ASSERT_FALSE(a.labels.empty());
    EXPECT_EQ(a.labels[0].second, QStringLiteral(" 0s")); // under 8 s the 0 s label stands
    EXPECT_NEAR(a.labels[0].first, x(0), 1e-9);
    // A pulse event steps its pre-trigger ticks by a second.
    analysis::graphs::GraphInputs pulse = record(2, 1024, 256);
    pulse.eventType = QStringLiteral("0D");
    EXPECT_EQ(axisOf(pulse).shortTicks.size(), 2u); // -0.25 and 0.75
    // No samples before the trigger: no step, no endless loop.
    EXPECT_TRUE(axisOf(record(2, 1024, 0)).shortTicks.empty());
}

TEST(GraphDrawing, LabelIntervalsByRecordLength)
{
    struct Case {
        double seconds;
        std::vector<QString> first;
    } cases[] = {
        {8, {QStringLiteral(" 1s"), QStringLiteral(" 2s"), QStringLiteral(" 3s")}},
        {20, {QStringLiteral(" 1s"), QStringLiteral(" 2s"), QStringLiteral(" 3s")}},
        {45, {QStringLiteral(" 2s"), QStringLiteral(" 4s"), QStringLiteral(" 6s")}},
        {95, {QStringLiteral(" 4s"), QStringLiteral(" 8s"), QStringLiteral("12s")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seconds);
        const Axis a = axisOf(record(c.seconds, 64));
        ASSERT_GE(a.labels.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(a.labels[i].second, c.first[i]);
        EXPECT_EQ(a.labels.back().second,
                  analysis::graphs::axisLabel(c.seconds)); // the record's end
    }
    EXPECT_EQ(browse::labelInterval(29.9), 1);
    EXPECT_EQ(browse::labelInterval(60), 3);
}

TEST(GraphDrawing, ZoomAxisSpansTheZoomWindow)
{
    analysis::graphs::GraphInputs in = record(2, 1024, 256);
    in.view.zoomPrint = 1;
    in.view.zoomLPrint = QStringLiteral("513");
    in.view.zoomRPrint = QStringLiteral("1536");
    in.validSamples = 2304;
    const Axis a = axisOf(in);
    // T + 1 ticks; labels S x T / C + t x M / C - p with C = 2304.
    ASSERT_EQ(a.labels.size(), 3u);
    const double C = 2304, p = 0.25;
    for (int t = 0; t <= 2; ++t) {
        const double v = 513 * 2 / C + t * 1024 / C - p;
        EXPECT_NEAR(a.labels[std::size_t(t)].second.toDouble(), v, 0.006) << t;
    }
    EXPECT_TRUE(a.labels[0].second.startsWith(u'.')); // "##.00" below 1
}

TEST(GraphDrawing, FrameLettersAndLines)
{
    draw::RecordingSurface s(W * 15, H * 15);
    s.Scale(0, 0, W, H);
    analysis::graphs::drawGraphFrame(s, W, H);
    std::vector<QString> letters;
    for (const auto &t : s.texts())
        letters.push_back(t.text);
    EXPECT_EQ(letters, (std::vector<QString>{"R", "T", "V", "R", "T", "V"}));
    int dotted = 0;
    for (const auto &l : s.lines())
        dotted += l.state.drawStyle == draw::vbDot;
    EXPECT_EQ(dotted, 3);
}

TEST(GraphDrawing, TracesAndPulsesStayInsideTheirArrays)
{
    std::vector<std::int32_t> samples(2049, 1000), pulse(common::PulseArraySize, 500);
    analysis::graphs::GraphInputs in = record(2);
    in.validSamples = 2048;
    in.channels = {samples.data(), samples.data(), samples.data()};
    in.pulses = {pulse.data(), pulse.data(), pulse.data()};
    in.pulseCapacity = common::PulseArraySize;
    in.calPointCount = 5000; // beyond the arrays: at most 400 points
    in.gainSetting = 1;      // a divisor of 1, not 0
    draw::RecordingSurface s(W * 15, H * 15);
    s.Scale(0, 0, W, H);
    analysis::graphs::drawVelocityTraces(s, W, H, in);
    analysis::graphs::drawCalibrationColumn(s, W, H, in);
    const auto polys = s.polylines();
    ASSERT_EQ(polys.size(), 6u);
    EXPECT_EQ(polys[0].points.size(), 2048u);
    EXPECT_NEAR(polys[0].points.back().x(), 0.85 * W, 1e-9);
    EXPECT_NEAR(polys[0].from.x(), -0.85 * W / 2047, 1e-9); // one step left of 0
    EXPECT_LE(polys[3].points.size(), 400u);
    for (const auto &p : polys)
        for (const QPointF &q : p.points)
            EXPECT_TRUE(std::isfinite(q.y()));
    // A zoom window with equal ends and a record of 0/s draw nothing.
    in.view.zoomPrint = 1;
    in.view.zoomLPrint = in.view.zoomRPrint = QStringLiteral("100");
    s.clear();
    analysis::graphs::drawVelocityTraces(s, W, H, in);
    EXPECT_TRUE(s.polylines().empty());
    in.sampleRate = 0;
    in.adcCounts = 0;
    s.clear();
    analysis::graphs::drawTimeAxis(s, W, H, in);
    analysis::graphs::drawCalibrationColumn(s, W, H, in);
    EXPECT_TRUE(s.ops().empty());
}

TEST(GraphDrawing, DerivedRowsAndTheirLabels)
{
    // A 10 Hz sine on every channel: three red traces in the lower half and
    // three labels at 0.87 W.
    std::vector<std::int32_t> samples(4097, 0);
    for (int i = 1; i <= 4096; ++i)
        samples[std::size_t(i)] =
            std::int32_t(std::lround(3000 * std::sin(2 * std::numbers::pi * 10 * i / 1024)));
    analysis::graphs::GraphInputs in = record(4);
    in.validSamples = 4096;
    in.channels = {samples.data(), samples.data(), samples.data()};
    in.peak = {1, 2, 0};
    in.frequency = {10, 10, 10};
    fft::FFTX fftx;
    draw::RecordingSurface s(W * 15, H * 15);
    s.setMergeLines(true);
    analysis::graphs::drawGraphPicture(s, W, H, in, QStringLiteral("Acceleration"), fftx);
    std::vector<QString> labels;
    for (const auto &t : s.texts())
        if (t.state.text.value_or(t.state.fore) == draw::vbRed)
            labels.push_back(t.text);
    EXPECT_EQ(labels, (std::vector<QString>{".1627 g's", ".3255 g's", ".0000 g's"}));
    int red = 0;
    for (const auto &p : s.polylines())
        if (p.color == draw::vbRed) {
            ++red;
            EXPECT_EQ(p.points.size(), 4096u);
        }
    EXPECT_EQ(red, 3);
    // VX200: the event's own values.
    in.vx200 = true;
    in.storedDisplacement = {0.01, 0.02, 0.03};
    in.velFactor = 25.4;
    in.units = QStringLiteral("MM");
    EXPECT_EQ(analysis::graphs::derivedLabel(in, analysiscore::Motion::Displacement, 0),
              QStringLiteral(".2540 mm"));
    in.storedAcceleration = {0.05, 0, 0};
    EXPECT_EQ(analysis::graphs::derivedLabel(in, analysiscore::Motion::Acceleration, 0),
              QStringLiteral(".050 g's"));
}

TEST(GraphDrawing, PageByModeAndPrintMode)
{
    using analysis::graphs::motionPageFor;
    EXPECT_EQ(motionPageFor(QStringLiteral("Displacement"), QStringLiteral("Portrait")),
              &reports::Print_Displacement_Portrait);
    EXPECT_EQ(motionPageFor(QStringLiteral("Displacement"), QStringLiteral("Landscape")),
              &reports::Print_Displacement_Landscape);
    EXPECT_EQ(motionPageFor(QStringLiteral("Acceleration"), QStringLiteral("portrait")),
              &reports::Print_Acceleration_Landscape); // only exactly "Portrait"
    EXPECT_EQ(motionPageFor(QStringLiteral("Acceleration"), QStringLiteral("Portrait")),
              &reports::Print_Acceleration_Portrait);
    EXPECT_EQ(motionPageFor(QStringLiteral("Velocity"), QStringLiteral("Portrait")), nullptr);
}

// Pulses far larger than their rows run along the rows' edges: the three
// stay apart, in the upper panel, each around its own zero line.
TEST(GraphDrawing, LargePulsesStayInTheirOwnRows)
{
    std::vector<std::int32_t> pulse(common::PulseArraySize);
    for (std::size_t i = 0; i < pulse.size(); ++i)
        pulse[i] = i % 20 < 10 ? 30000 : -30000;
    analysis::graphs::GraphInputs in = record(2);
    in.pulses = {pulse.data(), pulse.data(), pulse.data()};
    in.pulseCapacity = common::PulseArraySize;
    draw::RecordingSurface s(W * 15, H * 15);
    s.Scale(0, 0, W, H);
    analysis::graphs::drawCalibrationColumn(s, W, H, in);
    const auto polys = s.polylines();
    ASSERT_EQ(polys.size(), 3u);
    double previousBottom = 0;
    for (const auto &p : polys) {
        const auto [low, high] = std::minmax_element(
            p.points.begin(), p.points.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
        const double middle = p.from.y();    // the pulse starts on its zero line
        EXPECT_GE(low->y(), previousBottom); // rows touch, never overlap
        EXPECT_NEAR(middle - low->y(), high->y() - middle, 1e-9);
        EXPECT_LT(high->y(), H / 2);
        previousBottom = high->y();
    }
}

// Every time label starts inside the picture, the one at the left edge too.
TEST(GraphDrawing, TimeLabelsStartInsideThePicture)
{
    for (const int extra : {0, 256}) {
        draw::RecordingSurface s(W * 15, H * 15);
        s.Scale(0, 0, W, H);
        analysis::graphs::drawTimeAxis(s, W, H, record(2, 1024, extra));
        ASSERT_FALSE(s.texts().empty());
        for (const auto &t : s.texts())
            EXPECT_GE(t.x, 0) << t.text.toStdString();
    }
}

// A derived trace that its magnification would carry past half a row is
// drawn smaller: each stays inside its own row, the R row below the line
// between the panels, and still fills it.
TEST(GraphDrawing, DerivedTracesStayInsideTheirRows)
{
    std::vector<std::int32_t> samples(4097, 0);
    for (int i = 1; i <= 4096; ++i)
        samples[std::size_t(i)] =
            std::int32_t(std::lround(3000 * std::sin(2 * std::numbers::pi * 10 * i / 1024)));
    analysis::graphs::GraphInputs in = record(4);
    in.adcCounts = 2048; // the largest excursion at the whole magnification: about 0.7 row
    in.validSamples = 4096;
    in.channels = {samples.data(), samples.data(), samples.data()};
    fft::FFTX fftx;
    const double h = H / 7, pixel = 1;
    for (const char *mode : {"Acceleration", "Displacement"}) {
        SCOPED_TRACE(mode);
        draw::RecordingSurface s(W * 15, H * 15);
        s.setMergeLines(true);
        analysis::graphs::drawGraphPicture(s, W, H, in, QString::fromLatin1(mode), fftx);
        int row = 4;
        for (const auto &p : s.polylines()) {
            if (p.color != draw::vbRed)
                continue;
            const double zero = row * h - 0.05 * H;
            double largest = 0;
            for (const QPointF &q : p.points)
                largest = std::max(largest, std::abs(q.y() / 15 - zero)); // twips
            EXPECT_LE(largest, h / 2 - pixel + 1e-6) << "row " << row;
            EXPECT_GT(largest, h / 2 - 2 * pixel) << "row " << row;
            ++row;
        }
        EXPECT_EQ(row, 7);
    }
}
