// The frequency-domain procedures without a window: the two transforms
// against a direct DFT, the gains against scipy's analog Butterworth designs
// and the IEC A-weighting table, and the weighting, filter and A-weighting of
// an event in memory against numpy (tables in data/, made by
// gen_reference.py), with the cases that show the mirror line, the noise
// floor, the zoom windows, the pre-trigger and the refusals.

#include "quillon/analysis/FrequencyDomain.h"
#include "quillon/analysis/KRPCalculations.h"

#include "common/EventRecord.h"
#include "common/Peaks.h"
#include "common/SettingsCache.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/fft/FFTX.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <complex>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <random>

namespace {

using analysis::Complex_Sample;
using common::Channel_Data;
using common::Event_Header;
using cplx = std::complex<double>;

// Red sits in the low byte of a colour here, so this value is pure red and not blue.
// RedTracesAndTheirScaleSizes compares each recorded line with it exactly.
constexpr draw::Color FilteredLineRed = 0x0000FF;

// A table of data/ as rows of named columns.
using Row = std::map<QString, QString>;
// Cells are split at bare commas, so a quoted cell that holds a comma would shift the columns
// after it. A row shorter than the header simply lacks its last columns, and reading one of those
// through num() then throws. A failed open marks the test as failed, but the function still goes
// on to return.
std::vector<Row> readTable(const char *name)
{
    QFile f(QStringLiteral(FREQUENCY_DATA_DIR "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << name;
    QTextStream in(&f);
    const QStringList header = in.readLine().split(QLatin1Char(','));
    std::vector<Row> rows;
    while (!in.atEnd()) {
        const QStringList cells = in.readLine().split(QLatin1Char(','));
        Row r;
        for (int i = 0; i < header.size() && i < cells.size(); ++i)
            r[header[i]] = cells[i];
        rows.push_back(r);
    }
    return rows;
}
double num(const Row &r, const char *column)
{
    return r.at(QLatin1String(column)).toDouble();
}

// Direct DFT of x with the exponent's sign and a factor.
std::vector<cplx> directDft(const std::vector<cplx> &x, int sign, double factor)
{
    const std::size_t n = x.size();
    std::vector<cplx> out(n);
    for (std::size_t k = 0; k < n; ++k) {
        cplx sum = 0;
        // The product j * k is reduced modulo n before it becomes an angle. The term is the same,
        // since whole turns drop out, but the angle stays below one turn and keeps its precision:
        // with n = 4096 and j = k = 4095 the remainder is 1 instead of 16769025. The double loop
        // costs n * n terms, which is why the tests stop at 4096 points when they compare with
        // this reference.
        for (std::size_t j = 0; j < n; ++j)
            sum += x[j] *
                   std::polar(1.0, sign * 2 * std::numbers::pi * double((j * k) % n) / double(n));
        out[k] = sum * factor;
    }
    return out;
}

// The seed fixes the block, so a failure repeats from run to run. The braces evaluate their two
// draws from left to right, so the real part always takes the first number and the imaginary part
// the second.
std::vector<cplx> randomBlock(std::size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> d(-1000, 1000);
    std::vector<cplx> x(n);
    for (auto &v : x)
        v = {d(gen), d(gen)};
    return x;
}

// Gives the largest magnitude, to which the tests scale their tolerances; rounding errors of a
// transform grow with the size of its values, so a fixed limit would not suit every n.
double largest(const std::vector<cplx> &x)
{
    double m = 0;
    for (const auto &v : x)
        m = std::max(m, std::abs(v));
    return m;
}

// Moves a 0-based block to the 1-based layout of Compute_FFT: x[0] lands in element 1, and n
// points need n + 1 elements. Element 0 gets a marker that tests can look for after a transform.
std::vector<Complex_Sample> blockOf(const std::vector<cplx> &x)
{
    std::vector<Complex_Sample> b(x.size() + 1);
    b[0] = {-7, -7}; // never read or written
    for (std::size_t i = 0; i < x.size(); ++i)
        b[i + 1] = {x[i].real(), x[i].imag()};
    return b;
}

// --- Compute_FFT -------------------------------------------------------------

TEST(ComputeFft, MatchesThePositiveExponentDftScaledByDt)
{
    const double rate = 1024;
    for (int n = 1; n <= 4096; n *= 2) {
        SCOPED_TRACE(n);
        const auto x = randomBlock(std::size_t(n), unsigned(n));
        // With the element pushed below, the block holds n + 2 elements. A block longer than the
        // transform needs must be accepted, and the markers on both sides of elements 1 to n show
        // a write that strays by one in either direction.
        auto block = blockOf(x);
        block.push_back({5, 5}); // beyond N: untouched
        ASSERT_TRUE(analysis::computeFft(n, block, analysis::ForwardTransform, rate));
        // The reference takes the exponent +1 and the factor dt = 1 / rate, the reverse sign of
        // FFTX's forward transform further down. Line k of the reference is element k + 1 of the
        // block.
        const auto ref = directDft(x, +1, 1 / rate);
        double err = 0;
        for (int k = 0; k < n; ++k)
            err = std::max(
                err, std::abs(cplx(block[std::size_t(k) + 1].Re, block[std::size_t(k) + 1].Im) -
                              ref[std::size_t(k)]));
        EXPECT_LE(err, 1e-10 * largest(ref));
        EXPECT_EQ(block[0].Re, -7);
        EXPECT_EQ(block.back().Re, 5);
    }
}

TEST(ComputeFft, EdgeCases)
{
    const double rate = 64, dt = 1 / rate;
    const int n = 16, k = 3;
    // A whole-cycle cosine of amplitude 1 shares its n points equally between line k and its
    // mirror n - k, and the forward factor dt scales both: 16 / 64 / 2 = 0.125. With k = 3 these
    // are elements 4 and 14.
    const double half = n * dt / 2;
    struct Case {
        const char *name;
        // The direction is 1 for forward and -1 for inverse. The one-point cases show the bare
        // factors, dt for forward and the rate for inverse, because the sum over a single point
        // changes nothing.
        int size, direction;
        std::function<cplx(int)> input;    // element i (1-based)
        std::function<cplx(int)> expected; // element i after the transform
    } cases[] = {
        {"N 1 forward", 1, 1, [](int) { return cplx(3, -2); },
         [&](int) { return cplx(3, -2) * dt; }},
        {"N 1 inverse", 1, -1, [](int) { return cplx(3, -2); },
         [&](int) { return cplx(3, -2) * rate; }},
        {"impulse", n, 1, [](int i) { return cplx(i == 1 ? 1 : 0); },
         [&](int) { return cplx(dt); }},
        {"constant", n, 1, [](int) { return cplx(2.5); },
         [&](int i) { return cplx(i == 1 ? n * 2.5 * dt : 0); }},
        {"cosine", n, 1,
         [&](int i) { return cplx(std::cos(2 * std::numbers::pi * k * (i - 1) / n)); },
         [&](int i) { return cplx(i == k + 1 || i == n - k + 1 ? half : 0); }},
        {"sine", n, 1,
         [&](int i) { return cplx(std::sin(2 * std::numbers::pi * k * (i - 1) / n)); },
         [&](int i) {
             // The sine settles the sign of the exponent, which the cosine cannot show because it
             // gives the same lines either way. With the positive exponent the imaginary part is
             // +0.125 at element 4 and -0.125 at element 14; a negative exponent would swap the
             // two.
             return cplx(0, i == k + 1 ? half : i == n - k + 1 ? -half : 0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Complex_Sample> block(std::size_t(c.size) + 1);
        for (int i = 1; i <= c.size; ++i)
            block[std::size_t(i)] = {c.input(i).real(), c.input(i).imag()};
        ASSERT_TRUE(analysis::computeFft(c.size, block, c.direction, rate));
        for (int i = 1; i <= c.size; ++i) {
            EXPECT_NEAR(block[std::size_t(i)].Re, c.expected(i).real(), 1e-13) << i;
            EXPECT_NEAR(block[std::size_t(i)].Im, c.expected(i).imag(), 1e-13) << i;
        }
    }
}

TEST(ComputeFft, ForwardThenInverseReturnsTheBlockUpTo2To20)
{
    Event_Header.Sample_Rate = 4096; // Compute_FFT reads the event's rate
    // In a round trip the factors of the two directions cancel, so this checks that they undo each
    // other at every power of two up to 2^20, not that either one is right. The factors are pinned
    // by the tests above.
    for (int n = 1; n <= (1 << 20); n *= 2) {
        SCOPED_TRACE(n);
        const auto x = randomBlock(std::size_t(n), 7);
        auto block = blockOf(x);
        ASSERT_TRUE(analysis::Compute_FFT(n, block, analysis::ForwardTransform));
        ASSERT_TRUE(analysis::Compute_FFT(n, block, analysis::InverseTransform));
        double err = 0;
        for (int i = 0; i < n; ++i)
            err = std::max(
                err, std::abs(cplx(block[std::size_t(i) + 1].Re, block[std::size_t(i) + 1].Im) -
                              x[std::size_t(i)]));
        EXPECT_LE(err, 1e-11 * largest(x));
    }
}

TEST(ComputeFft, RefusesAndLeavesTheBlockUntouched)
{
    // The cases are a size that is no power of two, a size of 0, a block one element short, and
    // rates of 0 and below. Eight points in eight elements must be refused because element 0 is
    // not part of the data, so the last point would lie outside the block.
    const auto x = randomBlock(8, 3);
    struct Case {
        int size;
        std::size_t elements;
        double rate;
    } cases[] = {{6, 9, 1024}, {0, 9, 1024}, {8, 8, 1024}, {8, 9, 0}, {8, 9, -1024}};
    for (const Case &c : cases) {
        auto block = blockOf(x);
        block.resize(c.elements);
        // The copy is taken after the resize, so that it has the same length as the block the call
        // gets and the comparison below stays inside both.
        const auto before = block;
        EXPECT_FALSE(analysis::computeFft(c.size, block, analysis::ForwardTransform, c.rate))
            << c.size;
        for (std::size_t i = 0; i < block.size(); ++i)
            EXPECT_EQ(block[i].Re, before[i].Re);
    }
}

// --- FFTX --------------------------------------------------------------------

TEST(Fftx, ForwardIsTheUnscaledNegativeExponentDftAndInverseUndoesIt)
{
    fft::FFTX fftx;
    // The loop starts at 2 because FFTX refuses a single point, unlike computeFft; the refusals
    // below include size 1.
    for (int n = 2; n <= 4096; n *= 2) {
        SCOPED_TRACE(n);
        const auto x = randomBlock(std::size_t(n), unsigned(n) + 1);
        // FFTX takes separate 0-based real and imaginary arrays. Each has one element more than
        // the transform needs, filled with 9, to show a write past the end.
        std::vector<double> re(std::size_t(n) + 1, 9), im(std::size_t(n) + 1, 9);
        for (int i = 0; i < n; ++i)
            re[std::size_t(i)] = x[std::size_t(i)].real(),
            im[std::size_t(i)] = x[std::size_t(i)].imag();
        ASSERT_TRUE(fftx.FFT_Forward(re.data(), im.data(), n));
        const auto ref = directDft(x, -1, 1);
        double err = 0;
        for (int k = 0; k < n; ++k)
            err = std::max(
                err, std::abs(cplx(re[std::size_t(k)], im[std::size_t(k)]) - ref[std::size_t(k)]));
        EXPECT_LE(err, 1e-10 * largest(ref));
        // The inverse works on the output of the forward call and must give x back without help
        // from the caller. As the forward transform is unscaled, the factor 1/n has to be applied
        // inside the inverse.
        ASSERT_TRUE(fftx.FFT_Inverse(re.data(), im.data(), n));
        err = 0;
        for (int i = 0; i < n; ++i)
            err = std::max(
                err, std::abs(cplx(re[std::size_t(i)], im[std::size_t(i)]) - x[std::size_t(i)]));
        EXPECT_LE(err, 1e-11 * largest(x));
        EXPECT_EQ(re[std::size_t(n)], 9); // beyond N: untouched
    }
}

TEST(Fftx, RoundTripOfTheLargestSizeAndRefusals)
{
    fft::FFTX fftx;
    const int n = fft::FFTX::MaxPoints;
    std::vector<double> re(static_cast<std::size_t>(n)), im(static_cast<std::size_t>(n), 0.0);
    std::mt19937 gen(1);
    std::uniform_int_distribution<int> d(-30000, 30000);
    for (double &v : re)
        v = d(gen);
    // The input is kept because both transforms work in place. Two round trips are compared with
    // this one copy, so an error left by the first pass is carried into the second and still
    // counts.
    const auto input = re;
    for (int pass = 0; pass < 2; ++pass) { // the second call reuses the plan
        ASSERT_TRUE(fftx.FFT_Forward(re.data(), im.data(), n));
        ASSERT_TRUE(fftx.FFT_Inverse(re.data(), im.data(), n));
    }
    double err = 0;
    for (std::size_t i = 0; i < re.size(); ++i)
        err = std::max({err, std::abs(re[i] - input[i]), std::abs(im[i])});
    // The imaginary parts went in as zeros and are held to the same limit as the samples, 3e-7 for
    // values up to 30000.
    EXPECT_LE(err, 1e-11 * 30000);

    double a[4] = {1, 2, 3, 4}, b[4] = {0, 0, 0, 0};
    // The arrays hold four values, so a refusal has to come before any access: a transform of 6
    // points, or of twice MaxPoints, would run past them. The sizes 0, 1, 3 and 6 show that only
    // powers of two from 2 upwards are taken.
    for (int bad : {0, 1, 3, 6, 2 * fft::FFTX::MaxPoints}) {
        EXPECT_FALSE(fftx.FFT_Forward(a, b, bad)) << bad;
        EXPECT_FALSE(fftx.FFT_Inverse(a, b, bad)) << bad;
    }
    EXPECT_EQ(a[2], 3);
}

// A known signal through the real-input path: 3 + 5 cos(2 pi 7 n / N) +
// 2 sin(2 pi 40 n / N) has exactly lines 0, 7 and 40; with line 7 halved
// and line 40 removed, 3 + 2.5 cos(2 pi 7 n / N) comes back.
TEST(Fftx, RealFilterOfAKnownSignal)
{
    fft::FFTX fftx;
    const int n = 1024;
    const double w = 2 * std::numbers::pi / n;
    // A real signal has mirrored lines, so n / 2 + 1 gains, here 513, cover 0 Hz up to half the
    // sample rate. One gain acts on a line and on its mirror together, which is why gains[7] = 0.5
    // halves the whole cosine from 5 to 2.5.
    std::vector<double> gains(n / 2 + 1, 1.0), out;
    gains[7] = 0.5;
    gains[40] = 0;
    ASSERT_TRUE(fftx.FFT_RealFilter(
        n,
        [&](double *x) {
            for (int i = 0; i < n; ++i)
                x[i] = 3 + 5 * std::cos(w * 7 * i) + 2 * std::sin(w * 40 * i);
        },
        gains.data(), [&](const double *x) { out.assign(x, x + n); }));
    // This must stop the test when the size is wrong, because the loop below indexes out without a
    // further check. It also fails when the reading callback was never called.
    ASSERT_EQ(out.size(), std::size_t(n));
    for (int i = 0; i < n; ++i)
        ASSERT_NEAR(out[std::size_t(i)], 3 + 2.5 * std::cos(w * 7 * i), 1e-11) << i;
}

// The real-input path gives what the complex transforms give, within
// 1e-12 of the largest value, with gains on the lines as the filters use.
TEST(Fftx, RealFilterAgreesWithTheComplexTransforms)
{
    fft::FFTX fftx;
    for (int n : {2, 8, 4096, 1 << 16}) {
        SCOPED_TRACE(n);
        std::mt19937 gen(static_cast<unsigned>(n));
        std::uniform_int_distribution<int> d(-30000, 30000);
        std::vector<double> x(static_cast<std::size_t>(n)),
            gains(static_cast<std::size_t>(n / 2 + 1));
        for (double &v : x)
            v = d(gen);
        for (std::size_t k = 0; k < gains.size(); ++k)
            gains[k] = 1.0 / (1.0 + 0.01 * double(k));
        std::vector<double> re = x, im(static_cast<std::size_t>(n), 0.0);
        ASSERT_TRUE(fftx.FFT_Forward(re.data(), im.data(), n));
        for (int k = 0; k < n; ++k) {
            const double g = gains[std::size_t(std::min(k, n - k))];
            re[std::size_t(k)] *= g, im[std::size_t(k)] *= g;
        }
        ASSERT_TRUE(fftx.FFT_Inverse(re.data(), im.data(), n));
        std::vector<double> out;
        ASSERT_TRUE(fftx.FFT_RealFilter(
            n, [&](double *s) { std::copy(x.begin(), x.end(), s); }, gains.data(),
            [&](const double *s) { out.assign(s, s + n); }));
        double err = 0, top = 0;
        for (int i = 0; i < n; ++i) {
            err = std::max(err, std::abs(out[std::size_t(i)] - re[std::size_t(i)]));
            top = std::max(top, std::abs(re[std::size_t(i)]));
        }
        EXPECT_LE(err, 1e-12 * top);
    }
    // A refused size must call neither callback, as both would work on a buffer of that size. The
    // lone gain is enough here because a refusal comes before the gains are read.
    int called = 0;
    const double gain = 1;
    EXPECT_FALSE(fftx.FFT_RealFilter(
        6, [&](double *) { ++called; }, &gain, [&](const double *) { ++called; }));
    EXPECT_EQ(called, 0);
}

// --- Gains -------------------------------------------------------------------

TEST(Gains, VibrationWeightAtTheBins)
{
    // The points trace the curve piece by piece: 5 / f from 1 to 5 Hz (2 Hz gives 2.5), 1 up to 30
    // Hz, then 30 / f up to 80 Hz (40 Hz gives 0.75). Both ends belong to the band, so 1 Hz weighs
    // 5 and 80 Hz weighs 0.375, while 0.99 and 80.5 Hz weigh 0.
    const std::pair<double, double> cases[] = {{0, 0},     {0.99, 0},   {1, 5},    {2, 2.5},
                                               {5, 1},     {10, 1},     {29.5, 1}, {30, 1},
                                               {40, 0.75}, {80, 0.375}, {80.5, 0}, {81, 0}};
    for (auto [f, w] : cases)
        EXPECT_DOUBLE_EQ(analysis::vibrationWeight(f), w) << f;
}

TEST(Gains, ButterworthAgainstScipyAnalogDesigns)
{
    for (const Row &r : readTable("butterworth.csv")) {
        const double f = num(r, "f"), low = num(r, "low"), high = num(r, "high"),
                     m = num(r, "order");
        const QString kind = r.at(QStringLiteral("kind"));
        // The cut-offs of a design are whole numbers, so a fractional one in the table would be
        // cut here but not in the direct calls below, and the two checks would then disagree. Keep
        // the table's cut-offs whole.
        const analysis::FilterDesign design{int(low), int(high), m, true};
        SCOPED_TRACE(QStringLiteral("%1 %2-%3 m%4 at %5")
                         .arg(kind)
                         .arg(low)
                         .arg(high)
                         .arg(m)
                         .arg(f)
                         .toStdString());
        EXPECT_NEAR(analysis::filterGain(design, f), num(r, "gain"), 1e-9);
        // One-sided rows also go through the bare low-pass or high-pass formula. If only
        // filterGain fails, the cause lies in how it picks or combines the formulas and not in the
        // formulas themselves.
        if (kind == QLatin1String("low")) {
            EXPECT_NEAR(analysis::butterworthLowPass(f, high, m), num(r, "gain"), 1e-9);
        } else if (kind == QLatin1String("high")) {
            EXPECT_NEAR(analysis::butterworthHighPass(f, low, m), num(r, "gain"), 1e-9);
        }
    }
}

TEST(Gains, RectangularResponseIncludesBothEdgesAndZeroHzIsAlwaysCut)
{
    // An order of 0 gives the rectangular band even with the last member true, so that flag alone
    // does not select a Butterworth response.
    const analysis::FilterDesign plain{2, 8, -1, false}, orderZero{2, 8, 0, true};
    for (const auto &design : {plain, orderZero})
        for (auto [f, g] : std::initializer_list<std::pair<double, double>>{
                 {1.9, 0}, {2, 1}, {5, 1}, {8, 1}, {8.1, 0}})
            EXPECT_EQ(analysis::filterGain(design, f), g) << f;
    // A design that starts at 1 Hz stands for a low-pass in PaddedWindowAgainstNumpy, and a pure
    // low-pass would let 0 Hz through whole. The gain must still be 0, since the procedures rely
    // on it to remove a channel's constant offset.
    for (const auto &design :
         {plain, analysis::FilterDesign{1, 9999, 2, true}, analysis::FilterDesign{1, 50, 2, true}})
        EXPECT_EQ(analysis::filterGain(design, 0), 0);
}

TEST(Gains, AWeightingAgainstTheIecTableAndTheFormula)
{
    // IEC 61672-1 A-weightings at the nominal frequencies 10 Hz .. 20 kHz.
    const double iec[] = {-70.4, -63.4, -56.7, -50.5, -44.7, -39.4, -34.6, -30.2, -26.2,
                          -22.5, -19.1, -16.1, -13.4, -10.9, -8.6,  -6.6,  -4.8,  -3.2,
                          -1.9,  -0.8,  0.0,   0.6,   1.0,   1.2,   1.3,   1.2,   1.0,
                          0.5,   -0.1,  -1.1,  -2.5,  -4.3,  -6.6,  -9.3};
    const auto rows = readTable("a_weighting.csv");
    // The two lists are paired by position, so a row added to the table or taken from it has to
    // stop the test before iec[i] is read out of step or past its end.
    ASSERT_EQ(rows.size(), std::size(iec));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double f = num(rows[i], "f");
        // The standard's values are rounded to 0.1 dB, so up to 0.05 dB of difference comes from
        // that rounding alone and the limit sits just above it. The table from the script is finer
        // and allows 0.01 dB.
        EXPECT_NEAR(analysis::aWeightingDb(f), iec[i], 0.06) << f;
        EXPECT_NEAR(analysis::aWeightingDb(f), num(rows[i], "dB"), 0.01) << f;
    }
    // The curve is defined relative to 1000 Hz, where it has to be 0 dB almost exactly; a wrong
    // normalising constant would shift every other value by the same amount.
    EXPECT_NEAR(analysis::aWeightingDb(1000), 0, 1e-12);
}

TEST(Gains, AirLowPassCornerBySampleRate)
{
    // The corner does not simply grow with the rate: 2048 and 4096 per second have corners of
    // their own, while 512 and 8192 get the same 200 Hz as 1024.
    const std::pair<double, double> cases[] = {
        {1024, 200}, {2048, 500}, {4096, 1000}, {8192, 200}, {512, 200}};
    for (auto [rate, corner] : cases) {
        EXPECT_EQ(analysis::airLowPassCorner(rate), corner) << rate;
        // A Butterworth response is down to the square root of one half, about 3 dB, at its
        // corner, whatever its order. The same value at 2 Hz below shows that the air band also
        // has a lower corner there.
        EXPECT_NEAR(analysis::airBandLimit(corner, rate), std::sqrt(0.5), 1e-6) << rate;
    }
    EXPECT_NEAR(analysis::airBandLimit(2, 1024), std::sqrt(0.5), 1e-6);
}

TEST(Window, TransformSize)
{
    // The size is the smallest power of two that holds all samples. A count that already is one
    // stays as it is, so 1024 gives 1024 and 1025 gives 2048.
    const std::pair<int, int> cases[] = {{2, 2},       {3, 4},       {1000, 1024},
                                         {1024, 1024}, {1025, 2048}, {920000, 1 << 20}};
    for (auto [n, size] : cases)
        EXPECT_EQ(analysis::transformSize(n), size) << n;
}

// --- The procedures on the event in memory -------------------------------------

// Four pictures of the same scale size (LWave's may be set apart).
struct SameScalePictures {
    // Channel R is drawn on L; T, V and A go to the pictures of the same letter.
    draw::RecordingSurface L, T, V, A;
    SameScalePictures(double w = 10695, double h = 1320)
    {
        for (auto *s : {&L, &T, &V, &A})
            size(*s, w, h);
    }
    // Being static, it can resize one picture after construction, which
    // RedTracesAndTheirScaleSizes uses to set L apart from the others.
    static void size(draw::RecordingSurface &s, double w, double h)
    {
        s.setSize(w, h);
        s.setScaleWidth(w);
        s.setScaleHeight(h);
    }
    // The pointers lead into this object, so it has to outlive the procedure that draws on them.
    analysis::WavePictures all() { return {&L, &T, &V, &A}; }
};

// Each test gets a new fixture, and with it a new FFTX and a new workspace, but the cases looped
// over within one test share them and so also run on state the earlier cases left behind. The
// event, the settings, the language and the number locale are global and outlive a test, so SetUp
// puts them back to known values before every one.
class Procedures : public ::testing::Test {
protected:
    fft::FFTX fftx;
    analysis::Workspace ws;

    void SetUp() override
    {
        texts::setTableLanguage(texts::Language::English);
        vb::resetShownNumberLocale();
        common::Clear_Event_Data();
        common::Settings_Cache.Units = QStringLiteral("IN");
        common::Unit_Factors.Vel_Factor = 1;
        record(1024, 1024, 0);
    }
    // The locale is put back here as well, since some tests switch to German numbers and the tests
    // outside this fixture do not run SetUp.
    void TearDown() override { vb::resetShownNumberLocale(); }

    // A record of `samples` per channel at `rate`, `extra` of them before the trigger.
    static void record(double rate, int samples, int extra)
    {
        auto &h = Event_Header;
        h.Sample_Rate = rate;
        // Record_Time covers the whole record with the pre-trigger, while Sample_Count leaves the
        // pre-trigger out. For record(4096, 920000, 256) they are 224.609375 s and 919744.
        h.Record_Time = samples / rate;
        h.Sample_Count = samples - extra;
        h.Extra_Samples = extra;
        h.ADC_Counts = 65536;
        h.Sample_Kind = 1000;
        h.Gain_Setting = 4;
        h.Seismic_Plot_Scale = 1;
        h.Air_Plot_Scale = 2;
        // The arrays have to be told how many samples they hold, because the windows are limited
        // by this as well as by the record time; WindowsAreClampedToTheValidSamples sets the two
        // against each other. Contents already in the arrays are not cleared here.
        Channel_Data.touch(samples);
    }
    // Samples are 1-based. The function is called once for each i in rising order, which the noise
    // signals need because their generator advances at every call. Values are rounded to the
    // nearest count, not cut off.
    static void fill(common::ChannelArray &c, const std::function<double(int)> &value, int n)
    {
        for (int i = 1; i <= n; ++i)
            c[i] = std::int32_t(std::nearbyint(value(i)));
    }
    // The order R, T, V, A is fixed, since the tests pick channels by position: 0 is R and 3 is A.
    static std::array<common::ChannelArray *, 4> channels()
    {
        return {&Channel_Data.Channel_R, &Channel_Data.Channel_T, &Channel_Data.Channel_V,
                &Channel_Data.Channel_A};
    }
    // The values of the red polyline, back in counts.
    static std::vector<double> drawn(const draw::RecordingSurface &s, double h, double plotScale)
    {
        const auto lines = s.polylines();
        EXPECT_EQ(lines.size(), 1u);
        std::vector<double> v;
        if (lines.empty())
            return v;
        // This undoes the drawing: counts are scaled by h * plotScale / ADC_Counts and measured
        // from the middle of the picture. With h = 1320, a plot scale of 1 and 65536 counts, a
        // point at y = 990 is 330 * 65536 / 1320 = 16384 counts. The height passed in has to be
        // the one the trace was drawn with. The values come back before their rounding to whole
        // counts.
        for (const QPointF &p : lines.back().points)
            v.push_back((p.y() - h / 2) * Event_Header.ADC_Counts / (h * plotScale));
        return v;
    }
    static double cosine(double amplitude, double f, int i)
    {
        // Sample 1 has phase 0, so a cosine starts at its full amplitude.
        return amplitude * std::cos(2 * std::numbers::pi * f * (i - 1) / Event_Header.Sample_Rate);
    }
};

// The stored 1000-sample input (padded to 1024) through each procedure,
// against numpy: the drawn values within 1e-6 counts, the samples written
// back equal to the reference rounded half to even.
TEST_F(Procedures, PaddedWindowAgainstNumpy)
{
    const auto rows = readTable("padded_window.csv");
    ASSERT_EQ(rows.size(), 1000u);
    struct Case {
        const char *column;
        int channel; // 0 R (weighting and seismic filters), 3 A
        std::function<analysis::ProcedureResult(SameScalePictures &)> run;
    } cases[] = {
        {"weighting", 0,
         [this](SameScalePictures &p) { return analysis::weightSeismic(fftx, ws, p.all(), {}); }},
        {"lowpass", 0,
         [this](SameScalePictures &p) {
             // The flag after the design chooses the channels: false filters R, T and V, and true
             // filters the air channel alone.
             return analysis::filterChannels(fftx, ws, p.all(), {1, 10, 2, true}, false, {});
         }},
        {"highpass", 0,
         [this](SameScalePictures &p) {
             return analysis::filterChannels(fftx, ws, p.all(), {4, 9999, 1, true}, false, {});
         }},
        {"bandpass", 0,
         [this](SameScalePictures &p) {
             return analysis::filterChannels(fftx, ws, p.all(), {2, 50, 4, true}, false, {});
         }},
        {"rectangular", 0,
         [this](SameScalePictures &p) {
             return analysis::filterChannels(fftx, ws, p.all(), {2, 8, -1, false}, false, {});
         }},
        {"aweighting", 3,
         [this](SameScalePictures &p) { return analysis::aWeightAir(fftx, ws, p.all(), {}); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        record(1024, 1000, 0);
        // Every case has to start from the stored input again, because a procedure overwrites the
        // channels it works on with its result.
        for (auto *ch : channels())
            fill(
                *ch, [&](int i) { return num(rows[std::size_t(i - 1)], "x"); }, 1000);
        Channel_Data.Channel_R[1001] = 77; // after the window: kept
        SameScalePictures p;
        const analysis::ProcedureResult r = c.run(p);
        ASSERT_EQ(r.refusal, analysis::Refusal::None);
        EXPECT_EQ(r.window.count, 1000);
        draw::RecordingSurface &picture = c.channel == 3 ? p.A : p.L;
        const auto values = drawn(picture, 1320, c.channel == 3 ? 2 : 1);
        ASSERT_EQ(values.size(), 1000u);
        double err = 0;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double ref = num(rows[i], c.column);
            // Two results are checked: the drawn value, still a fraction, and the stored sample,
            // which must be that value rounded with ties to the even number, so 2.5 becomes 2 and
            // 3.5 becomes 4. Truncating when writing back would fail here even with a perfect
            // trace.
            err = std::max(err, std::abs(values[i] - ref));
            ASSERT_EQ((*channels()[std::size_t(c.channel)])[int(i) + 1],
                      std::int32_t(std::nearbyint(ref)))
                << i;
        }
        EXPECT_LE(err, 1e-6);
        EXPECT_EQ(Channel_Data.Channel_R[1001], 77);
    }
}

// A workspace kept from call to call gives what a fresh one gives when the
// sample rate, the record's length or the filter changes between calls.
TEST_F(Procedures, AKeptWorkspaceFollowsTheRateTheLengthAndTheFilter)
{
    using Run = std::function<void(analysis::Workspace &, SameScalePictures &)>;
    // The last two runs differ in nothing but the upper cut-off, 60 and then 30 Hz, so gains kept
    // from the one would show in the other.
    const Run runs[] = {
        [this](analysis::Workspace &w, SameScalePictures &p) {
            analysis::weightSeismic(fftx, w, p.all(), {});
        },
        [this](analysis::Workspace &w, SameScalePictures &p) {
            analysis::aWeightAir(fftx, w, p.all(), {});
        },
        [this](analysis::Workspace &w, SameScalePictures &p) {
            analysis::filterChannels(fftx, w, p.all(), {2, 60, 2, true}, false, {});
        },
        [this](analysis::Workspace &w, SameScalePictures &p) {
            analysis::filterChannels(fftx, w, p.all(), {2, 30, 2, true}, false, {});
        },
    };
    // One property changes at a time. From the first record to the second the size stays at 1024
    // but the lines move from 1 to 2 Hz apart; from the second to the third the rate stays and the
    // size doubles. Gains stored by size alone or by rate alone would be caught.
    const std::pair<double, int> records[] = {{1024, 1024}, {2048, 1024}, {2048, 2048}};
    const auto samples = [] {
        std::vector<std::int32_t> all;
        for (auto *ch : channels())
            all.insert(all.end(), ch->data() + 1, ch->data() + 2049);
        return all;
    };
    for (const auto &[rate, length] : records) {
        for (std::size_t k = 0; k < std::size(runs); ++k) {
            SCOPED_TRACE(testing::Message()
                         << rate << " per second, " << length << " samples, run " << k);
            record(rate, length, 0);
            const auto signal = [&](int i) {
                return cosine(3000, 40, i) + cosine(2000, 90, i) + cosine(900, 700, i);
            };
            // All 2048 samples are filled even when the record has 1024, as samples() always
            // copies 2048 from each channel and the part behind the window has to start out equal
            // in both runs.
            for (auto *ch : channels())
                fill(*ch, signal, 2048);
            SameScalePictures kept, fresh;
            runs[k](ws, kept);
            const auto viaKept = samples();
            // The first run has replaced the signal with its result, so the fresh workspace needs
            // the same input again. The comparison below is exact, with no tolerance.
            for (auto *ch : channels())
                fill(*ch, signal, 2048);
            analysis::Workspace once;
            runs[k](once, fresh);
            EXPECT_EQ(viaKept, samples());
        }
    }
}

// Whole-cycle cosines of 1024 samples at 1024 per second come back as the
// gain of their frequency times the cosine: 3 Hz weighs 5/3 on both of its
// lines.
TEST_F(Procedures, WholeCycleCosinesComeBackTimesTheirGain)
{
    struct Case {
        double f, gain;
    } cases[] = {{3, 5.0 / 3}, {2, 2.5}, {10, 1}, {40, 0.75}, {81, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.f);
        for (auto *ch : channels())
            fill(
                *ch, [&](int i) { return cosine(10000, c.f, i); }, 1024);
        SameScalePictures p;
        analysis::weightSeismic(fftx, ws, p.all(), {});
        for (int i = 1; i <= 1024; i += 17)
            EXPECT_NEAR(Channel_Data.Channel_V[i], c.gain * cosine(10000, c.f, i), 1 + c.gain) << i;
    }
}

// The ideal 2 to 8 Hz band over 64 samples at 64 per second: 1 Hz and 9 Hz
// go, 2, 5 and 8 Hz come back whole.
TEST_F(Procedures, RectangularBandEdgesPassWhole)
{
    // With 64 samples at 64 per second the lines are again 1 Hz apart, so 2 and 8 Hz fall exactly
    // on the edges of the band and 1 and 9 Hz on the next lines outside it.
    record(64, 64, 0);
    const std::pair<double, double> cases[] = {{1, 0}, {2, 1}, {5, 1}, {8, 1}, {9, 0}};
    for (const auto &[f, gain] : cases) {
        SCOPED_TRACE(f);
        const double frequency = f; // clang does not capture a structured binding
        for (auto *ch : channels())
            fill(
                *ch, [&](int i) { return cosine(5000, frequency, i); }, 64);
        SameScalePictures p;
        analysis::filterChannels(fftx, ws, p.all(), {2, 8, -1, false}, false, {});
        for (int i = 1; i <= 64; ++i)
            EXPECT_NEAR(Channel_Data.Channel_R[i], gain * cosine(5000, f, i), 1.5) << i;
    }
}

TEST_F(Procedures, EveryProcedureRemovesAConstant)
{
    struct Case {
        int channel;
        std::function<void(SameScalePictures &)> run;
    } cases[] = {
        {0, [this](SameScalePictures &p) { analysis::weightSeismic(fftx, ws, p.all(), {}); }},
        {0,
         [this](SameScalePictures &p) {
             analysis::filterChannels(fftx, ws, p.all(), {1, 200, 2, true}, false, {});
         }},
        {3,
         [this](SameScalePictures &p) {
             analysis::filterChannels(fftx, ws, p.all(), {1, 200, -1, false}, true, {});
         }},
        {3, [this](SameScalePictures &p) { analysis::aWeightAir(fftx, ws, p.all(), {}); }},
    };
    for (const Case &c : cases) {
        for (auto *ch : channels())
            fill(
                *ch, [](int) { return 700; }, 1024);
        SameScalePictures p;
        c.run(p);
        for (int i = 1; i <= 1024; ++i)
            ASSERT_EQ((*channels()[std::size_t(c.channel)])[i], 0) << i;
    }
}

// Zoom: the filter takes positions 100 to 199 as samples 101 to 200 (n 100),
// the weighting 100 to 200; both move them to the start and report n, the
// filter with the channel it leaves out.
TEST_F(Procedures, ZoomWindowsMoveToTheStartOfTheArrays)
{
    record(1024, 2048, 0);
    for (bool weighting : {false, true}) {
        SCOPED_TRACE(weighting ? "weighting" : "filter");
        for (auto *ch : channels())
            fill(
                *ch, [](int i) { return double(i); }, 2048);
        SameScalePictures p;
        // The two procedures read the upper bound differently. The weighting takes end - start
        // samples, 200 - 100 = 100, and the filter counts both ends, 199 - 100 + 1 = 100. Both
        // therefore take samples 101 to 200, with a start of 100 counted from 0.
        const analysis::ProcedureResult r =
            weighting ? analysis::weightSeismic(fftx, ws, p.all(), analysis::ZoomBounds{100, 200})
                      : analysis::filterChannels(fftx, ws, p.all(), {1, 9999, -1, false}, false,
                                                 analysis::ZoomBounds{100, 199});
        EXPECT_EQ(r.window.start, 100);
        EXPECT_EQ(r.window.count, 100);
        ASSERT_TRUE(r.zoomCount);
        EXPECT_EQ(*r.zoomCount, 100);
        EXPECT_EQ(Channel_Data.Channel_R[101], 101); // after the window: kept
        // The filter's cut moves whole, the air unfiltered; the weighting leaves it.
        EXPECT_EQ(Channel_Data.Channel_A[1], weighting ? 1 : 101);
        EXPECT_EQ(Channel_Data.Channel_A[100], weighting ? 100 : 200);
        EXPECT_EQ(p.L.polylines().at(0).points.size(), 100u);
    }
    // all lines but 0 pass: samples 1 to 100 are the ramp 101 to 200 less a constant
    for (auto *ch : channels())
        fill(
            *ch, [](int i) { return double(i); }, 2048);
    SameScalePictures p;
    analysis::filterChannels(fftx, ws, p.all(), {1, 9999, -1, false}, false,
                             analysis::ZoomBounds{100, 199});
    for (int i = 1; i <= 100; ++i)
        EXPECT_NEAR(Channel_Data.Channel_R[i] - Channel_Data.Channel_R[1], i - 1, 1) << i;
}

TEST_F(Procedures, WindowsAreClampedToTheValidSamples)
{
    record(1024, 2048, 0);
    // At 1024 per second this claims 5120 samples, while only 2048 were announced to the arrays.
    // The smaller number has to win, or a window would reach samples that were never loaded.
    Event_Header.Record_Time = 5; // claims more than the arrays were given
    EXPECT_EQ(analysis::filterWindow({}).count, 2048);
    EXPECT_EQ(analysis::weightingWindow(analysis::ZoomBounds{2000, 2048}).count, 48);
    const auto w = analysis::filterWindow(analysis::ZoomBounds{2000, 2048});
    EXPECT_EQ(w.start, 2000);
    EXPECT_EQ(w.count, 48); // no sample 2049
    // A zoom that starts behind the last sample gives a count of 0, not a negative one.
    EXPECT_EQ(analysis::filterWindow(analysis::ZoomBounds{3000, 3100}).count, 0);
}

TEST_F(Procedures, RefusalsChangeNothing)
{
    for (auto *ch : channels())
        fill(
            *ch, [](int i) { return 100.0 * i; }, 1024);
    SameScalePictures p;
    // The bounds follow each procedure's own way of counting: 5 to 6 is one sample for the
    // weighting, and 5 to 4 is none for the filter. The last case replaces the record with a
    // single sample, so a case added after it would run on that record.
    struct Case {
        const char *name;
        std::function<analysis::ProcedureResult()> run;
        analysis::Refusal refusal;
    } cases[] = {
        {"one-sample zoom",
         [&] {
             return analysis::weightSeismic(fftx, ws, p.all(), analysis::ZoomBounds{5, 6});
         },
         analysis::Refusal::TooFewSamples},
        {"empty zoom",
         [&] {
             return analysis::filterChannels(fftx, ws, p.all(), {1, 50, 2, true}, false,
                                             analysis::ZoomBounds{5, 4});
         },
         analysis::Refusal::TooFewSamples},
        {"cut-off 0",
         [&] {
             return analysis::filterChannels(fftx, ws, p.all(), {0, 50, 2, true}, false, {});
         },
         analysis::Refusal::LowCutoff},
        {"one-sample record",
         [&] {
             record(1024, 1, 0);
             return analysis::aWeightAir(fftx, ws, p.all(), {});
         },
         analysis::Refusal::TooFewSamples},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const analysis::ProcedureResult r = c.run();
        EXPECT_EQ(r.refusal, c.refusal);
        // A refused call sets no texts and reports no zoom count, so the caller has nothing to
        // show in place of what is there.
        EXPECT_FALSE(r.LFText.text || r.AFText.text || r.zoomCount);
    }
    EXPECT_TRUE(p.L.ops().empty() && p.A.ops().empty());
    for (auto *ch : channels())
        EXPECT_EQ((*ch)[1000], 100000);
}

// The largest record: 920000 samples, N = 2^20, every channel processed
// within the arrays.
TEST_F(Procedures, LargestRecord)
{
    record(4096, 920000, 256);
    for (auto *ch : channels())
        fill(
            *ch, [](int i) { return cosine(20000, 50, i); }, 920000);
    SameScalePictures p;
    const auto r = analysis::filterChannels(fftx, ws, p.all(), {1, 9999, -1, false}, false, {});
    EXPECT_EQ(r.window.count, 920000);
    EXPECT_EQ(p.V.polylines().at(0).points.size(), 920000u);
    // The zoom spans the whole record, from 0 to the very last sample, so the window's end
    // coincides with the end of the data. It runs on the channels the filter has just written.
    const auto w = analysis::weightSeismic(fftx, ws, p.all(), analysis::ZoomBounds{0, 920000});
    EXPECT_EQ(w.window.count, 920000);
}

// The filter's peak skips the pre-trigger; the weighting's does not.
TEST_F(Procedures, PreTriggerSkip)
{
    // Half of the record lies before the trigger and is ten times as loud as the rest, so a peak
    // that included it would read about 8000 instead of 800.
    record(1024, 2048, 1024);
    for (auto *ch : channels())
        fill(
            *ch, [](int i) { return i <= 1024 ? cosine(8000, 16, i) : cosine(800, 16, i); }, 2048);
    SameScalePictures p;
    const auto r = analysis::filterChannels(fftx, ws, p.all(), {1, 9999, -1, false}, false, {});
    EXPECT_EQ(r.window.skipped, 1024);
    double after = 0;
    const auto values = drawn(p.L, 1320, 1);
    // Index 1024 of the drawn values is sample 1025, the first one after the trigger. The whole
    // window is still filtered and drawn; only the search for the peak leaves the first part out.
    for (std::size_t i = 1024; i < values.size(); ++i)
        after = std::max(after, std::abs(values[i]));
    EXPECT_EQ(*r.LFText.text, analysis::processedPeakText(after));
    EXPECT_NE(*r.LFText.text, analysis::processedPeakText(8000));
}

// Drawing: red from (0, h/2); the weighting and the A-weighting at LWave's
// scale size, the filter at each picture's own; every pen black afterwards.
TEST_F(Procedures, RedTracesAndTheirScaleSizes)
{
    for (auto *ch : channels())
        fill(
            *ch, [](int i) { return cosine(3000, 20, i); }, 1024);
    const auto run = [this](int which, SameScalePictures &p) {
        if (which == 0)
            analysis::weightSeismic(fftx, ws, p.all(), {});
        if (which == 1)
            analysis::filterChannels(fftx, ws, p.all(), {1, 100, 2, true}, false, {});
        if (which == 2)
            analysis::filterChannels(fftx, ws, p.all(), {1, 100, 2, true}, true, {});
        if (which == 3)
            analysis::aWeightAir(fftx, ws, p.all(), {});
    };
    for (int which = 0; which < 4; ++which) {
        SCOPED_TRACE(which);
        SameScalePictures p(1000, 800);
        // L gets twice the size of the others, so that a trace scaled to LWave and one scaled to
        // its own picture end at different places. With equal sizes the two rules could not be
        // told apart.
        SameScalePictures::size(p.L, 2000, 1600);
        // The pictures start in invert mode, so the check for vbCopyPen only passes if the
        // procedure sets the mode itself.
        for (auto *s : {&p.L, &p.T, &p.V, &p.A})
            s->setDrawMode(draw::vbInvert);
        run(which, p);
        const bool ownSize = which == 1 || which == 2;
        for (auto *s : {&p.L, &p.T, &p.V, &p.A}) {
            EXPECT_EQ(s->ForeColor(), 0);
            for (const auto &line : s->polylines()) {
                const double w = ownSize ? s->ScaleWidth() : 2000,
                             h = ownSize ? s->ScaleHeight() : 1600;
                EXPECT_EQ(line.color, FilteredLineRed);
                EXPECT_EQ(line.state.drawMode, draw::vbCopyPen);
                EXPECT_EQ(line.from, QPointF(0, h / 2));
                EXPECT_DOUBLE_EQ(line.points.back().x(), w);
            }
        }
        // Runs 0 and 1 draw the three seismic channels and runs 2 and 3 the air alone; each
        // picture gets exactly one trace or none.
        const std::size_t seismic = (which == 0 || which == 1) ? 1 : 0, air = (which >= 2) ? 1 : 0;
        EXPECT_EQ(p.T.polylines().size(), seismic);
        EXPECT_EQ(p.A.polylines().size(), air);
    }
}

// --- Texts -------------------------------------------------------------------

TEST_F(Procedures, PeakTexts)
{
    // 8192 counts = a quarter of full scale: 1000 / 4 / 100 = 2.5 units full scale
    EXPECT_EQ(analysis::processedPeakText(8192), QStringLiteral("0.625 in/s"));
    EXPECT_EQ(analysis::storedPeakText(0.12345), QStringLiteral("0.1235 in/s"));
    common::Settings_Cache.Units = QStringLiteral("MM");
    common::Unit_Factors.Vel_Factor = 25.4;
    EXPECT_EQ(analysis::storedPeakText(0.1), QStringLiteral("2.54 mm/s"));
    // The sample kind gives the full scale the same way as above, 51200 / 4 / 100 = 128, and a
    // quarter of it is 32. This kind changes the unit to mg and the text to one decimal.
    Event_Header.Sample_Kind = 51200;
    common::Unit_Factors.Vel_Factor = 1; // acceleration is never converted
    EXPECT_EQ(analysis::processedPeakText(8192), QStringLiteral("32.0 mg"));
    // air: 2 mb is 140.0 dB, 5 mb 148.0 dB
    const double countsPerMb = 32768 / 5.12;
    EXPECT_EQ(analysis::airLevelText(2 * countsPerMb), QStringLiteral("140.0 dB"));
    EXPECT_EQ(analysis::airLevelText(5 * countsPerMb), QStringLiteral("148.0 dB"));
    vb::setShownNumberLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(analysis::airLevelText(2 * countsPerMb), QStringLiteral("140,0 dB"));
    EXPECT_EQ(analysis::processedPeakText(8192), QStringLiteral("32,0 mg"));
}

TEST_F(Procedures, AWeightingResultTexts)
{
    const double halfMb = 3200; // 0.5 mb: 128.0 dB, 0.00725 psi, 0.05 kPa
    // The frequency is the sample rate over two half cycles, 1024 / (2 * 8) = 64 Hz, and a half
    // cycle of 0 must give 0.0 Hz instead of a division by zero. A peak of 0 has no logarithm, so
    // both level and frequency show as 0.0 even with a half cycle of 8. A Vel_Factor of 25.4
    // switches the pressure from psi to kPa.
    struct Case {
        double peak;
        int halfCycle;
        double velFactor;
        const char *text;
    } cases[] = {
        {halfMb, 8, 1, "128.0 dBA (0.00725  psi) @ 64.0Hz"},
        {halfMb, 8, 25.4, "128.0 dBA (0.05  kPa) @ 64.0Hz"},
        {halfMb, 0, 1, "128.0 dBA (0.00725  psi) @ 0.0Hz"},
        {0, 8, 1, "0.0 dBA (0.0  psi) @ 0.0Hz"},
    };
    for (const Case &c : cases) {
        common::Unit_Factors.Vel_Factor = c.velFactor;
        EXPECT_EQ(analysis::aWeightingText(c.peak, c.halfCycle), QString::fromLatin1(c.text));
    }
    vb::setShownNumberLocale(QLocale(QLocale::German, QLocale::Germany));
    common::Unit_Factors.Vel_Factor = 1;
    EXPECT_EQ(analysis::aWeightingText(halfMb, 8),
              QStringLiteral("128,0 dBA (0,00725  psi) @ 64,0Hz"));
}

// Tones through the A-weighting come back times the band limit and the
// A-gain of their frequency (scipy and the IEC formula), within 0.5 %.
TEST_F(Procedures, AWeightedTonesAgainstTheReference)
{
    for (const Row &r : readTable("air_tones.csv")) {
        const double rate = num(r, "rate"), f = num(r, "f"), gain = num(r, "gain");
        SCOPED_TRACE(QStringLiteral("%1 Hz at %2/s").arg(f).arg(rate).toStdString());
        // The record lasts one second, so at a rate that is a power of two its lines are 1 Hz
        // apart and a tone of whole hertz stays on its own line.
        record(rate, int(rate), 0);
        fill(
            Channel_Data.Channel_A, [&](int i) { return cosine(30000, f, i); }, int(rate));
        SameScalePictures p(10695, 1320);
        analysis::aWeightAir(fftx, ws, p.all(), {});
        const auto values = drawn(p.A, 1320, 2);
        double peak = 0;
        for (double v : values)
            peak = std::max(peak, std::abs(v));
        // The half count on top of 0.5 % is for tones the weighting nearly removes. At a gain of
        // 0.001 the peak is 30 counts and 0.5 % of it only 0.15, less than the rounding of the
        // stored input.
        EXPECT_NEAR(peak, 30000 * gain, 0.005 * 30000 * gain + 0.5);
    }
}

TEST_F(Procedures, AWeightingTextsAndTheSeismicBoxes)
{
    // 64 Hz, 8 samples a half cycle, none of them 0
    for (auto *ch : channels())
        fill(
            *ch, [](int i) { return 16000 * std::cos(std::numbers::pi * (i - 1) / 8 + 0.3); },
            1024);
    SameScalePictures p;
    vb::setShownNumberLocale(QLocale(QLocale::German, QLocale::Germany));
    // The three strings are the peak texts of R, T and V as they stand on the form. The result
    // hands them back without their unit and with the decimal comma untouched.
    const auto r = analysis::aWeightAir(
        fftx, ws, p.all(),
        {QStringLiteral("0,0123 in/s"), QStringLiteral("1,5 in/s"), QStringLiteral("2 in/s")});
    EXPECT_EQ(*r.LFText.text, QStringLiteral("0,0123"));
    EXPECT_EQ(*r.TFText.text, QStringLiteral("1,5"));
    EXPECT_EQ(*r.VFText.text, QStringLiteral("2"));
    // An unset visibility means the procedure leaves the box as it is; it does not mean hidden.
    EXPECT_FALSE(r.LFText.visible);
    ASSERT_TRUE(r.AFText.visible && *r.AFText.visible);
    EXPECT_TRUE(r.AFText.text->endsWith(QStringLiteral(") @ 64,0Hz")))
        << r.AFText.text->toStdString();
    EXPECT_EQ(Channel_Data.Channel_R[1],
              std::nearbyint(16000 * std::cos(0.3))); // the seismic channels stay
}

// The half cycle behind the A-weighted frequency, found while the weighted
// samples are written, is the one Half_Cycle_Points_Analysis measures on the
// weighted channel afterwards: a peak in the record's first sample and its
// copies one period on (the first counts, cut short by the record's start),
// five records of noise, a record longer than the samples held (those beyond
// count as they stand), and a channel below the noise floor.
TEST_F(Procedures, AWeightedHalfCycleIsTheOneMeasuredOnTheWeightedChannel)
{
    struct Case {
        std::string name;
        std::function<double(int)> air;
        int recordSamples = 1024;
        std::optional<std::pair<int, std::int32_t>> beyondTheSamplesHeld{};
    };
    std::vector<Case> cases = {
        {"periodic, peak first", [](int i) { return cosine(20000, 64, i); }},
        {"a longer record", [](int i) { return cosine(9000, 40, i); }, 1100, {{1050, -30000}}},
        {"below the noise floor", [](int i) { return i % 3 - 1; }},
    };
    for (unsigned seed = 1; seed <= 5; ++seed) {
        // The lambda holds the generator by pointer because a call through std::function may not
        // change a captured value, and every copy of the case then draws from the same sequence.
        auto noise = std::make_shared<std::mt19937>(seed);
        cases.push_back({"noise " + std::to_string(seed), [noise](int) {
                             return std::normal_distribution<double>(0, 4000)(*noise);
                         }});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        record(1024, 1024, 0);
        // Only the record time is changed here, not the number of samples announced to the arrays,
        // so with 1100 the record claims 76 samples more than are held. Sample 1050 lies in that
        // part: it is not weighted, but the later measurement does see it.
        Event_Header.Record_Time = c.recordSamples / 1024.0;
        fill(Channel_Data.Channel_A, c.air, 1024);
        if (c.beyondTheSamplesHeld)
            Channel_Data.Channel_A[c.beyondTheSamplesHeld->first] = c.beyondTheSamplesHeld->second;
        SameScalePictures p;
        const analysis::ProcedureResult r = analysis::aWeightAir(fftx, ws, p.all(), {});
        // Starting at -1 makes a measurement that never sets its result differ from a true half
        // cycle of 0. The measurement has to follow aWeightAir, since it reads the weighted
        // samples that call wrote into the air channel.
        int measured = -1;
        common::Half_Cycle_Points_Analysis(measured, false, false, false, true);
        const QString frequency = r.AFText.text->section(QStringLiteral(" @ "), 1);
        // Only the part after the @ is compared. The peak of 1 passed here is a placeholder that
        // must not be 0, because a peak of 0 prints 0.0 Hz whatever the half cycle is.
        EXPECT_EQ(frequency,
                  analysis::aWeightingText(1, measured).section(QStringLiteral(" @ "), 1))
            << "half cycle " << measured;
    }
}

TEST_F(Procedures, AirOnlyFilterLeavesTheSeismicChannelsAndTexts)
{
    for (auto *ch : channels())
        fill(
            *ch, [](int i) { return cosine(12800, 20, i); }, 1024); // 2 mb
    SameScalePictures p;
    const auto r = analysis::filterChannels(fftx, ws, p.all(), {1, 100, -1, false}, true, {});
    // The tone of 20 Hz lies inside the band and passes whole, so its peak of 12800 counts, at
    // 6400 counts per mb, still reads as 2 mb.
    EXPECT_EQ(*r.AFText.text, QStringLiteral("140.0 dB"));
    EXPECT_TRUE(*r.AFText.visible);
    // For the air alone the boxes of filtered seismic peaks are hidden explicitly, so their
    // visibility has to be set to false here, whereas aWeightAir leaves it unset. Their texts stay
    // unset, and neither the seismic samples nor the L picture is touched.
    EXPECT_FALSE(*r.LFText.visible || *r.TFText.visible || *r.VFText.visible);
    EXPECT_FALSE(r.LText.text || r.LFText.text);
    EXPECT_EQ(Channel_Data.Channel_R[1], 12800);
    EXPECT_TRUE(p.L.ops().empty());
}

} // namespace
