// The VX200 weighting, filter and A-weighting without a window: the gains
// against their closed forms and published values, sines with whole cycles
// in the record against amplitude x gain computed here, a multi-tone signal
// against a table made once with numpy (data/vx200_tones.csv), and the
// event-level procedures on recording surfaces (red overlays over the whole
// record, peak and level texts, the second A-weighting).

#include "quillon/analysis/vx200/Vx200Filters.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/fft/FFTX.h"
#include "quillon/startup/FilterSettings.h"
#include "tests/support/KnownEvent.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include <cmath>
#include <numbers>

namespace {

using common::Channel_Data;
using common::Event_Header;

constexpr double Rate = 1024;
constexpr int N = 1024;

std::vector<double> sine(double f, double amplitude, int n = N, double rate = Rate,
                         double phase = 0.3)
{
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        x[std::size_t(i)] = amplitude * std::sin(2 * std::numbers::pi * f * i / rate + phase);
    return x;
}

// Largest difference between out and gain x in, relative to the input's amplitude.
double relativeError(const std::vector<double> &out, const std::vector<double> &in, double gain,
                     double amplitude)
{
    double e = 0;
    for (std::size_t i = 0; i < in.size(); ++i)
        e = std::max(e, std::abs(out[i] - gain * in[i]));
    return e / amplitude;
}

TEST(Vx200Gains, ClosedFormsAndPublishedValues)
{
    struct {
        double f, w;
    } weights[] = {{0.5, 0}, {1, 5}, {5, 1}, {30, 1}, {80, 0.375}, {81, 0}};
    for (auto c : weights)
        EXPECT_DOUBLE_EQ(analysis::vibrationWeight(c.f), c.w) << c.f;

    auto gain = [](int low, int high, double order, bool advanced, double f) {
        return analysis::filterGain({low, high, order, advanced}, f);
    };
    EXPECT_NEAR(gain(1, 10, 2, true, 10), 0.70711, 1e-5);
    EXPECT_NEAR(gain(1, 10, 2, true, 20), 1 / std::sqrt(17.0), 1e-9);
    EXPECT_NEAR(gain(5, 9999, 4, true, 10), 0.99805, 1e-5);
    EXPECT_NEAR(gain(5, 50, 1, true, 5), 0.7036, 1e-4);
    // The ideal band holds both edges; "Infinity" with Advanced is the ideal band.
    for (bool advanced : {false, true}) {
        const double order = advanced ? 0 : -1;
        EXPECT_EQ(gain(5, 50, order, advanced, 5), 1);
        EXPECT_EQ(gain(5, 50, order, advanced, 50), 1);
        EXPECT_EQ(gain(5, 50, order, advanced, 4), 0);
        EXPECT_EQ(gain(5, 50, order, advanced, 51), 0);
    }
    // IEC 61672-1 table values of the A-weighting.
    struct {
        double f, db;
    } a[] = {{10, -70.4}, {50, -30.2}, {100, -19.1}, {1000, 0.0}};
    for (auto c : a)
        EXPECT_NEAR(analysis::aWeightingDb(c.f), c.db, 0.1) << c.f;
}

TEST(Vx200Cores, SinesComeThroughWithTheirGainAndStayReal)
{
    fft::FFTX fft;
    // Weighting: 20 Hz unchanged, 60 Hz halved (one-off mirror pairing would give 0.504).
    const std::vector<double> s20 = sine(20, 400), s60 = sine(60, 400);
    EXPECT_LT(relativeError(analysis::vx200::weightedTrace(s20, Rate), s20, 1.0, 400), 0.005);
    EXPECT_LT(relativeError(analysis::vx200::weightedTrace(s60, Rate), s60, 0.5, 400), 0.005);
    EXPECT_LT(relativeError(analysis::vx200::weightedTrace(sine(3, 400), Rate), sine(3, 400),
                            5.0 / 3, 400),
              0.005);
    // Filter: low-pass 10 Hz order 2 passes 20 Hz x 0.2425; ideal band keeps 50 Hz, drops 51 Hz.
    const analysis::FilterDesign lowPass{1, 10, 2, true}, band{5, 50, -1, false};
    EXPECT_LT(relativeError(analysis::vx200::filteredTrace(fft, s20, Rate, lowPass), s20,
                            1 / std::sqrt(17.0), 400),
              0.005);
    EXPECT_LT(relativeError(analysis::vx200::filteredTrace(fft, sine(50, 400), Rate, band),
                            sine(50, 400), 1, 400),
              0.005);
    EXPECT_LT(relativeError(analysis::vx200::filteredTrace(fft, sine(51, 400), Rate, band),
                            sine(51, 400), 0, 400),
              0.005);
    // A-weighting: 100 Hz x 0.1103 (-19.1 dB; the band limit is 1 there).
    const std::vector<double> s100 = sine(100, 1000);
    EXPECT_LT(relativeError(analysis::vx200::aWeightedTrace(fft, s100, Rate), s100, 0.1103, 1000),
              0.005);
}

TEST(Vx200Cores, SilenceGateLimitAndConstantTraces)
{
    fft::FFTX fft;
    const analysis::FilterDesign lowPass{1, 100, 4, true};
    // Counts within +-2 are silence for the filter and the A-weighting, not for the weighting.
    const std::vector<double> small = sine(20, 2.4);
    for (double v : analysis::vx200::filteredTrace(fft, small, Rate, lowPass))
        EXPECT_NEAR(v, 0, 1e-9);
    for (double v : analysis::vx200::aWeightedTrace(fft, small, Rate))
        EXPECT_NEAR(v, 0, 1e-9);
    EXPECT_GT(analysis::vx200::peakMagnitude(analysis::vx200::weightedTrace(small, Rate)), 2);
    // A constant trace has no part the gains pass: flat on the zero line.
    const std::vector<double> constant(N, 300.0);
    EXPECT_LT(analysis::vx200::peakMagnitude(analysis::vx200::weightedTrace(constant, Rate)), 1e-9);
    EXPECT_LT(analysis::vx200::peakMagnitude(
                  analysis::vx200::filteredTrace(fft, constant, Rate, lowPass)),
              1e-9);
    // The weighting's +-2048 limit.
    const std::vector<double> loud = analysis::vx200::weightedTrace(sine(20, 3000), Rate);
    EXPECT_DOUBLE_EQ(analysis::vx200::peakMagnitude(loud), 2048);
    EXPECT_DOUBLE_EQ(*std::min_element(loud.begin(), loud.end()), -2048);
    // Fewer than two samples come back unchanged.
    EXPECT_EQ(analysis::vx200::weightedTrace({7}, Rate), std::vector<double>{7});
    EXPECT_EQ(analysis::vx200::aWeightedTrace(fft, {}, Rate), std::vector<double>{});
}

// data/vx200_tones.csv: i, input, weighted, lowpass (10 Hz, order 2), ideal
// (5 to 50 Hz), aweighted, for a 1000-sample three-tone input padded to 1024.
TEST(Vx200Cores, MultiToneMatchesTheNumpyTable)
{
    QFile f(QStringLiteral(VX200_DATA_DIR "/vx200_tones.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&f);
    in.readLine();
    std::vector<double> input;
    std::vector<std::array<double, 4>> expected;
    while (!in.atEnd()) {
        const QStringList c = in.readLine().split(QLatin1Char(','));
        if (c.size() < 6)
            continue;
        input.push_back(c[1].toDouble());
        expected.push_back({c[2].toDouble(), c[3].toDouble(), c[4].toDouble(), c[5].toDouble()});
    }
    ASSERT_EQ(input.size(), 1000u);
    fft::FFTX fft;
    const std::vector<double> got[4] = {
        analysis::vx200::weightedTrace(input, Rate),
        analysis::vx200::filteredTrace(fft, input, Rate, {1, 10, 2, true}),
        analysis::vx200::filteredTrace(fft, input, Rate, {5, 50, -1, false}),
        analysis::vx200::aWeightedTrace(fft, input, Rate),
    };
    constexpr double FullScale = 2048;
    for (int k = 0; k < 4; ++k)
        for (std::size_t i = 0; i < input.size(); ++i)
            ASSERT_NEAR(got[k][i], expected[i][std::size_t(k)], 1e-6 * FullScale)
                << "column " << k << " sample " << i;
}

// An event of N samples at 1024/s with the given channel contents.
void loadEvent(const std::vector<double> &r, const std::vector<double> &a)
{
    testevent::blank()
        .sampleRate(Rate)
        .record(double(r.size()) / Rate, 0, 0)
        .adcCounts(1024)
        .sampleKind(2048)
        .gain(1)
        .plotScales(2, 4)
        .apply();
    for (std::size_t i = 0; i < r.size(); ++i) {
        Channel_Data.Channel_R[int(i) + 1] = std::int32_t(std::lround(r[i]));
        Channel_Data.Channel_A[int(i) + 1] = std::int32_t(std::lround(a[i]));
    }
    Channel_Data.touch(int(r.size()));
    common::Unit_Factors.Vel_Factor = 1;
    common::Settings_Cache.Units = QStringLiteral("IN");
}

struct Boxes {
    draw::RecordingSurface b[4] = {
        draw::RecordingSurface(8000, 1000), draw::RecordingSurface(8000, 1000),
        draw::RecordingSurface(8000, 1000), draw::RecordingSurface(8000, 1000)};
    analysis::WavePictures pictures() { return {&b[0], &b[1], &b[2], &b[3]}; }
};

TEST(Vx200Procedures, WeightingDrawsRedOverTheWholeRecordAndWritesNothing)
{
    loadEvent(sine(20, 256), sine(20, 100));
    common::Event_Peaks.Peak_R = 0.12;
    Boxes boxes;
    const analysis::vx200::FilterTexts t = analysis::vx200::weightEvent(boxes.pictures());
    ASSERT_FALSE(t.refused);
    const auto lines = boxes.b[0].polylines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].color, 255);
    EXPECT_EQ(lines[0].from, QPointF(0, 500));
    ASSERT_EQ(lines[0].points.size(), std::size_t(N));
    EXPECT_DOUBLE_EQ(lines[0].points.back().x(), 8000); // sample N on the right edge
    // y = H/2 + H v / 1024 x Seismic_Plot_Scale
    const double v1 = 256 * std::sin(0.3);
    EXPECT_NEAR(lines[0].points[0].y(), 500 + 1000 * v1 / 1024 * 2, 1.5);
    EXPECT_EQ(*t.LText, QStringLiteral("0.12 in/s"));
    EXPECT_EQ(*t.LFText, QStringLiteral("2.00 in/s")); // 256 / 128 x 1
    EXPECT_EQ(boxes.b[0].ForeColor(), 0);
    EXPECT_EQ(boxes.b[3].ForeColor(), 0);
    EXPECT_EQ(Channel_Data.Channel_R[2],
              std::lround(256 * std::sin(2 * std::numbers::pi * 20 / Rate + 0.3)));
}

TEST(Vx200Procedures, TooFewSamplesChangeNothing)
{
    loadEvent({5}, {5});
    Boxes boxes;
    fft::FFTX fft;
    EXPECT_TRUE(analysis::vx200::weightEvent(boxes.pictures()).refused);
    EXPECT_TRUE(analysis::vx200::filterEvent(fft, boxes.pictures(), {1, 10, 2, true}).refused);
    EXPECT_TRUE(analysis::vx200::aWeightEvent(fft, boxes.pictures(), {}, {}, {}).refused);
    EXPECT_TRUE(boxes.b[0].ops().empty());
    EXPECT_TRUE(boxes.b[3].ops().empty());
}

TEST(Vx200Procedures, AWeightingWritesBackOnceFromTheSamplesAsRead)
{
    const std::vector<double> air = sine(100, 400);
    loadEvent(sine(20, 10), air);
    Boxes boxes;
    fft::FFTX fft;
    const analysis::vx200::FilterTexts first = analysis::vx200::aWeightEvent(
        fft, boxes.pictures(), QStringLiteral("0.12 in/s"), QStringLiteral("0.5 in/s"), QString());
    ASSERT_FALSE(first.refused);
    EXPECT_TRUE(Event_Header.Air_A_Weighted);
    std::vector<std::int32_t> once(Channel_Data.Channel_A.data() + 1,
                                   Channel_Data.Channel_A.data() + 1 + N);
    EXPECT_NEAR(*std::max_element(once.begin(), once.end()), 400 * 0.1103, 1.0);
    const analysis::vx200::FilterTexts second =
        analysis::vx200::aWeightEvent(fft, boxes.pictures(), {}, {}, {});
    EXPECT_EQ(std::vector<std::int32_t>(Channel_Data.Channel_A.data() + 1,
                                        Channel_Data.Channel_A.data() + 1 + N),
              once);
    EXPECT_EQ(*first.AFText, *second.AFText);
    EXPECT_EQ(*first.LFText, QStringLiteral("0.12"));
    EXPECT_EQ(*first.TFText, QStringLiteral("0.5"));
    EXPECT_EQ(*first.VFText, QStringLiteral("0"));
    // Drawn in AWave, red, the rounded counts over ADC_Counts x Air_Plot_Scale.
    const auto lines = boxes.b[3].polylines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].color, 255);
    EXPECT_DOUBLE_EQ(lines[0].points[0].y(), 500 + 1000.0 * once[0] / 1024 * 4);
    EXPECT_TRUE(boxes.b[0].polylines().empty());
    // Every read clears the flag.
    common::Clear_Event_Data();
    EXPECT_FALSE(Event_Header.Air_A_Weighted);
}

TEST(Vx200Texts, PeakAndLevelTexts)
{
    loadEvent(sine(20, 10), sine(20, 10));
    EXPECT_EQ(analysis::vx200::storedPeakText(0.123), QStringLiteral("0.12 in/s"));
    EXPECT_EQ(analysis::vx200::filteredPeakText(2048), QStringLiteral("16.00 in/s"));
    // 100 counts with Sample_Kind 2048, Gain 1, ADC 1024 are 2 mb: 140 dB(A).
    EXPECT_EQ(analysis::vx200::aWeightedLevelText(100, 51),
              QStringLiteral("140. dBA (.02901  psi) @ 10.Hz"));
    common::Unit_Factors.Vel_Factor = 25.4;
    common::Settings_Cache.Units = QStringLiteral("MM");
    EXPECT_EQ(analysis::vx200::aWeightedLevelText(100, 0),
              QStringLiteral("140. dBA (.2  kPa) @ 0Hz"));
    EXPECT_EQ(analysis::vx200::storedPeakText(0.12), QStringLiteral("3.05 mm/s"));
    EXPECT_EQ(analysis::vx200::aWeightedLevelText(0, 10), QStringLiteral("N/A"));
    // A weak pulse below one count still has a level (the peak before rounding).
    EXPECT_NE(analysis::vx200::aWeightedLevelText(0.4, 10), QStringLiteral("N/A"));
}

TEST(Vx200Texts, FilterDesignFromTheSettings)
{
    startup::Filter_Settings = {5, 50, QStringLiteral("Band Pass"), 0};
    EXPECT_FALSE(analysis::vx200::designFromSettings(1).advanced); // "Infinity": the ideal band
    startup::Filter_Settings.Filter_Order = 3;
    const analysis::FilterDesign d = analysis::vx200::designFromSettings(1);
    EXPECT_TRUE(d.advanced);
    EXPECT_EQ(d.low, 5);
    EXPECT_EQ(d.high, 50);
    EXPECT_EQ(d.order, 3);
    EXPECT_FALSE(analysis::vx200::designFromSettings(0).advanced);
}

} // namespace
