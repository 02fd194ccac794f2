// The displacement and acceleration derivations against closed forms of
// sampled sines (trapezoid rule and backward difference), the band-pass and
// mask edges, the working-length rules as a table, the trace scale and the
// labels.
#include "analysiscore/MotionDerivation.h"
#include "common/EventRecord.h"
#include "platform/fft/FFTX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace analysiscore;

namespace {

// These give a four-second block with bins of 0.25 Hz, in which 10 Hz makes 40 whole cycles.
constexpr double Rate = 1024;
constexpr int Points = 4096;
// The sine is rounded to whole counts, an error of at most 0.5. Against 1e6 that is 5e-7, below
// the tolerance of 1e-6 used for the displacement.
constexpr double Amplitude = 1e6;

std::vector<double> sine(double hz, double amplitude = Amplitude, int n = Points,
                         double rate = Rate)
{
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        x[std::size_t(i)] = std::round(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate));
    return x;
}

// Looks at the zero-based positions from up to but not including to. A to of 0 stands for the end
// of the series.
double peakOf(const std::vector<double> &v, std::size_t from = 0, std::size_t to = 0)
{
    double p = 0;
    for (std::size_t i = from; i < (to ? to : v.size()); ++i)
        p = std::max(p, std::abs(v[i]));
    return p;
}

// One transform is created on first use and shared by the tests in this file.
fft::FFTX &fftx()
{
    static fft::FFTX instance;
    return instance;
}

} // namespace

TEST(MotionDerivation, DisplacementOfASineIsTheTrapezoidIntegral)
{
    const auto d = displacementSeries(fftx(), sine(10), Rate, 1, Points);
    ASSERT_EQ(d.size(), std::size_t(Points));
    // On a sampled sine the trapezoid rule has the gain 1 / (2 rate tan(pi f / rate)), which gives
    // 15910.5 here. The true integral's 1 / (2 pi f) gives 15915.5, about 3e-4 more, hence the
    // wider tolerance in the last check.
    const double trapezoid = Amplitude / (2 * Rate * std::tan(std::numbers::pi * 10 / Rate));
    EXPECT_NEAR(trapezoid, 15910.50, 0.01);
    EXPECT_NEAR(peakOf(d) / trapezoid, 1, 1e-6);
    EXPECT_NEAR(peakOf(d) / (Amplitude / (2 * std::numbers::pi * 10)), 1, 5e-4);
}

TEST(MotionDerivation, AccelerationOfASineIsTheBackwardDifference)
{
    const auto a = accelerationSeries(fftx(), sine(10), Rate);
    ASSERT_EQ(a.size(), std::size_t(Points));
    // Subtracting the previous sample scales a sine by 2 sin(pi f / rate) and the rate turns that
    // into a change per second. The result is about 1.6e-4 below the true derivative.
    const double difference = 2 * Rate * std::sin(std::numbers::pi * 10 / Rate) * Amplitude;
    EXPECT_NEAR(difference, 6.282200e7, 100);
    // Only the middle half, positions 1024 to 3071, is searched, which keeps effects at the ends
    // of the block out of the peak.
    EXPECT_NEAR(peakOf(a, Points / 4, 3 * Points / 4) / difference, 1, 1e-4);
    EXPECT_NEAR(peakOf(a, Points / 4, 3 * Points / 4) / (2 * std::numbers::pi * 10 * Amplitude), 1,
                1e-3);
}

// The limit is relative to the 10 Hz result. Integration alone would make a 1 Hz sine about ten
// times larger than that, so staying below 1 % of it needs the band-pass to cut it about a
// thousandfold.
TEST(MotionDerivation, OutOfBandSinesAreRemoved)
{
    const double atTen = peakOf(displacementSeries(fftx(), sine(10), Rate, 1, Points));
    const double accelTen =
        peakOf(accelerationSeries(fftx(), sine(10), Rate), Points / 4, 3 * Points / 4);
    for (double hz : {1.0, 300.0}) {
        SCOPED_TRACE(hz);
        EXPECT_LT(peakOf(displacementSeries(fftx(), sine(hz), Rate, 1, Points)), 0.01 * atTen);
        EXPECT_LT(peakOf(accelerationSeries(fftx(), sine(hz), Rate), Points / 4, 3 * Points / 4),
                  0.01 * accelTen);
    }
}

TEST(MotionDerivation, FlatAndDeadBandChannelsGiveZero)
{
    const std::vector<double> constant(Points, 500.0);
    EXPECT_LT(peakOf(accelerationSeries(fftx(), constant, Rate)), 1e-6); // no step from zero
    EXPECT_LT(peakOf(displacementSeries(fftx(), constant, Rate, 1, Points)), 1e-6);
    // An amplitude of 2.4 rounds to counts from -2 to 2. They are treated as no signal at all, so
    // the result is exactly 0 and not merely small.
    const std::vector<double> small = sine(10, 2.4); // counts within +-2
    EXPECT_EQ(peakOf(displacementSeries(fftx(), small, Rate, 1, Points)), 0);
    // A single sample or a rate of zero gives an empty series instead of a failure, so callers
    // must check the size before indexing.
    EXPECT_TRUE(displacementSeries(fftx(), {5.0}, Rate, 1, 1).empty());
    EXPECT_TRUE(accelerationSeries(fftx(), sine(10), 0).empty());
}

// The gain is 1 / sqrt(2) at both edges, 2 and 200 Hz, and 1 well inside them. At 0 Hz it is
// exactly 0, so a constant offset does not pass.
TEST(MotionDerivation, BandEdgesAtTheTrueFrequency)
{
    EXPECT_NEAR(displacementGain(2), 1 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(displacementGain(200), 1 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(displacementGain(20), 1, 1e-9);
    EXPECT_EQ(displacementGain(0), 0);
}

TEST(MotionDerivation, SecondPassOnlyOverTheDisplayRange)
{
    // Outside Start..End the integral keeps its offset; inside it is centred.
    std::vector<double> x = sine(10);
    const auto whole = displacementSeries(fftx(), x, Rate, 1, Points);
    const auto part = displacementSeries(fftx(), x, Rate, 2001, 3000);
    // Start and End count from 1 and the series from 0: element 2500 is sample 2501, inside 2001
    // to 3000, and element 100 is sample 101, outside it.
    EXPECT_DOUBLE_EQ(part[2500], whole[2500]);
    EXPECT_NE(part[100], whole[100]);
}

TEST(MotionDerivation, WorkingLengthRules)
{
    std::vector<std::int32_t> samples(10241, 0);
    MotionEvent e;
    e.sampleRate = 1024;
    e.recordTime = 3;
    e.adcCounts = 32768;
    e.validSamples = 10240;
    // All three channels may share one block of zeros, because the range rules depend on the
    // lengths and the view and not on the sample values.
    e.channels = {samples.data(), samples.data(), samples.data()};
    // A MotionRange holds the working length, then the first and last sample counted from 1. The
    // drawn range is separate: a cut with the zoom box clear works on 2001 to 3000 but draws 1 to
    // 3072. A grey box falls back to the whole record here, whereas the spectrum selection gives
    // nothing.
    struct Case {
        const char *name;
        bool vx200, zoomed, filtered;
        int zoomPrint;
        const char *zl, *zr;
        std::optional<MotionRange> range;
        DrawnRange drawn;
    } cases[] = {
        {"whole record", false, false, false, 0, "", "", MotionRange{3072, 1, 3072}, {1, 3072}},
        {"zoom box ticked",
         false,
         false,
         false,
         1,
         "2001",
         "3000",
         MotionRange{3072, 2001, 3000},
         {2001, 3000}},
        {"cut, box clear",
         false,
         true,
         false,
         0,
         "2001",
         "3000",
         MotionRange{3072, 2001, 3000},
         {1, 3072}},
        {"filtered cut",
         false,
         true,
         true,
         1,
         "2001",
         "3000",
         MotionRange{1000, 1, 1000},
         {1, 1000}},
        {"grey box", false, false, false, 2, "2001", "3000", MotionRange{3072, 1, 3072}, {1, 3072}},
        {"backwards", false, false, false, 1, "3000", "2001", std::nullopt, {}},
        {"not numbers", false, false, false, 1, "abc", "x", MotionRange{3072, 1, 1}, {1, 1}},
        {"VX200 ignores the view",
         true,
         true,
         true,
         1,
         "5",
         "9",
         MotionRange{3072, 1, 3072},
         {1, 3072}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        e.vx200 = c.vx200;
        const AnalysisSelection view{c.zoomed, c.filtered, c.zoomPrint, QString::fromLatin1(c.zl),
                                     QString::fromLatin1(c.zr)};
        const auto r = motionRange(e, view);
        ASSERT_EQ(r.has_value(), c.range.has_value());
        if (!r)
            continue;
        EXPECT_EQ(r->n, c.range->n);
        EXPECT_EQ(r->start, c.range->start);
        EXPECT_EQ(r->end, c.range->end);
        const DrawnRange d = drawnRange(*r, view);
        EXPECT_EQ(d.a, c.drawn.a);
        EXPECT_EQ(d.b, c.drawn.b);
    }
    // The last case leaves the flag set, so it is cleared before the remaining checks.
    e.vx200 = false;
    e.sampleRate = 0;
    EXPECT_FALSE(motionRange(e, {}).has_value());
    EXPECT_FALSE(deriveMotion(fftx(), Motion::Acceleration, e, {}).valid());
    e.sampleRate = 1024;
    e.validSamples = 1000; // fewer than the record claims: held to the arrays
    EXPECT_EQ(motionRange(e, {})->n, 1000);
}

// The scale is the whole factor that brings the peak to about half the ADC range: 16384 / 9830.4 =
// 1.67 gives 2, and 16384 / 32.768 gives 500. It is capped at 100000, which is also the answer for
// a zero peak or a zero range.
TEST(MotionDerivation, TraceScale)
{
    EXPECT_EQ(traceScale(16384, 32768), 1);
    EXPECT_EQ(traceScale(0.3 * 32768, 32768), 2);
    EXPECT_EQ(traceScale(32.768, 32768), 500);
    EXPECT_EQ(traceScale(0, 32768), 100000);
    EXPECT_EQ(traceScale(1e-9, 32768), 100000);
    EXPECT_EQ(traceScale(100, 0), 100000);
}

TEST(MotionDerivation, AccelerationScaleInFourCountsPerSample)
{
    // The Part's series is four times the count difference: physical x 4 / rate.
    std::vector<std::int32_t> ch(Points + 1, 0);
    const auto x = sine(10, 1000);
    // Samples move up by one because the event counts them from 1, leaving index 0 as a filler.
    for (int i = 0; i < Points; ++i)
        ch[std::size_t(i) + 1] = std::int32_t(x[std::size_t(i)]);
    MotionEvent e{false, Rate, 4, 32768, Points, {ch.data(), ch.data(), ch.data()}};
    const MotionResult r = deriveMotion(fftx(), Motion::Acceleration, e, {});
    ASSERT_TRUE(r.valid());
    const MotionTrace &t = r.traces[0];
    const double partPeak = t.peak * 4 / Rate; // about 4 x 2 pi x 10 x 1000 / 1024 = 245
    EXPECT_EQ(t.scale, traceScale(partPeak, 32768));
    // The scale is about 16384 / 245.4 = 66.8, made whole as 67. Above 60, a step of one changes
    // the drawn peak by less than 1/60, so it must stay below 0.5 x 61 / 60 = 0.508, which the
    // limit of 0.51 below relies on.
    EXPECT_GT(t.scale, 60);
    double largest = 0;
    for (int i = 1; i <= Points; ++i)
        largest = std::max(largest, std::abs(t.offset(i, r.counts)));
    EXPECT_GE(largest, 0.5);
    EXPECT_LT(largest, 0.51);
}

TEST(MotionDerivation, Labels)
{
    // Displacement is v / (2 pi f), so 1 in/s at 10 Hz gives 0.0159 in, and a frequency of 0
    // prints .0000 instead of dividing by it. Acceleration is 2 pi f v / g, so 3 in/s at 25 Hz
    // gives 471.24 / 386.09 = 1.2205. The same motion in mm/s must print the same g value.
    struct Case {
        QString text, expected;
    } cases[] = {
        {displacementLabel(1.0, 10, 1, QStringLiteral("IN")), QStringLiteral(".0159 in")},
        {displacementLabel(25.4, 10, 1, QStringLiteral("MM")), QStringLiteral(".4043 mm")},
        {displacementLabel(1.0, 10, 25.4, QStringLiteral("MM")), QStringLiteral(".4043 mm")},
        {displacementLabel(1.0, 0, 1, QStringLiteral("IN")), QStringLiteral(".0000 in")},
        {storedDisplacementLabel(0.0123, 25.4, QStringLiteral("MM")), QStringLiteral(".3124 mm")},
        {accelerationLabel(1.0, 10, QStringLiteral("IN")), QStringLiteral(".1627 g's")},
        {accelerationLabel(25.4, 10, QStringLiteral("MM")), QStringLiteral(".1627 g's")},
        {accelerationLabel(1.0, 0, QStringLiteral("IN")), QStringLiteral(".0000 g's")},
        {accelerationLabel(3.0, 25, QStringLiteral("IN")), QStringLiteral("1.2205 g's")},
        {storedAccelerationLabel(0.05), QStringLiteral(".050 g's")},
        // A figure the record does not hold is not given, never a measured 0.
        {storedDisplacementLabel(common::NotHeld, 1, QStringLiteral("IN")), QStringLiteral("N/A")},
        {storedAccelerationLabel(common::NotHeld), QStringLiteral("N/A")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.text, c.expected);
    // 1 g is 386.0886 in/s^2: 2 pi f v / g with f v = 386.0886 / (2 pi).
    EXPECT_NEAR(accelerationG(386.0886 / (2 * std::numbers::pi), 1, QStringLiteral("IN")), 1, 1e-7);
}
