// The spectrum core: the interleaved transform against direct DFTs and a
// numpy table, the amplitudes of fixture sines against their closed forms,
// and the sample selection and band rules as tables.
#include "analysiscore/FourierCore.h"
#include "platform/fft/FFTX.h"
#include "vxfile/fixture/Fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>

using namespace analysiscore;

namespace {

using cplx = std::complex<double>;

// X(k) = sum x(n) e^(-2 pi i k n / N), the angle reduced exactly first.
cplx directBin(const std::vector<cplx> &x, int k)
{
    // The length is signed and 64 bits wide, so k * n cannot overflow an int and the modulo works
    // on whole numbers. With N = 8, k = 3 and n = 5 the product 15 becomes 7, the same point on
    // the unit circle but a small angle that loses no precision.
    const long long N = static_cast<long long>(x.size());
    cplx sum = 0;
    for (long long n = 0; n < N; ++n)
        sum += x[std::size_t(n)] *
               std::polar(1.0, -2 * std::numbers::pi * double((k * n) % N) / double(N));
    return sum;
}

// The fixed seed makes a failing block come back on the next run. Both parts are random, so the
// comparison covers complex input and not just the real signals the spectrum uses.
std::vector<cplx> randomBlock(int N, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> d(-1000, 1000);
    std::vector<cplx> x(static_cast<std::size_t>(N));
    for (auto &v : x)
        v = {d(gen), d(gen)};
    return x;
}

// Puts the real part of point k at 2k and its imaginary part at 2k + 1, the layout FFT_Interleaved
// transforms in place and relativeError reads back.
std::vector<double> interleaved(const std::vector<cplx> &x)
{
    std::vector<double> data;
    for (const cplx &v : x)
        data.push_back(v.real()), data.push_back(v.imag());
    return data;
}

// The largest error of the bins checked, relative to the largest magnitude.
double relativeError(const std::vector<double> &data, const std::vector<cplx> &x,
                     const std::vector<int> &bins)
{
    // The largest magnitude is taken over the checked bins alone, so at least one of them must be
    // nonzero. An all-zero set would divide 0 by 0, and the resulting NaN fails the callers'
    // EXPECT_LE.
    double largest = 0, error = 0;
    for (int k : bins) {
        const cplx ref = directBin(x, k);
        largest = std::max(largest, std::abs(ref));
        error = std::max(
            error, std::abs(cplx(data[2 * std::size_t(k)], data[2 * std::size_t(k) + 1]) - ref));
    }
    return error / largest;
}

} // namespace

// One transform object serves all ten sizes in rising order, so anything it keeps from a smaller
// size would show as an error at the next. The direct sum costs N * N terms, about a million at
// 1024, which is why the sizes checked at every bin stop there.
TEST(FftInterleaved, MatchesTheDirectDftForEverySizeUpTo1024)
{
    fft::FFTX fftx;
    for (int N = 2; N <= 1024; N *= 2) {
        const auto x = randomBlock(N, unsigned(N));
        auto data = interleaved(x);
        ASSERT_TRUE(fftx.FFT_Interleaved(data.data(), N));
        std::vector<int> bins(static_cast<std::size_t>(N));
        for (int k = 0; k < N; ++k)
            bins[std::size_t(k)] = k;
        EXPECT_LE(relativeError(data, x, bins), 1e-10) << N;
    }
}

// Checking every bin directly would cost N * N terms at this size, so twenty bins at N terms each
// stand for the rest.
TEST(FftInterleaved, MatchesTheDirectDftAtTwentyBinsOfTheLargestBlock)
{
    fft::FFTX fftx;
    constexpr int N = fft::FFTX::MaxPoints;
    const auto x = randomBlock(N, 7);
    auto data = interleaved(x);
    ASSERT_TRUE(fftx.FFT_Interleaved(data.data(), N));
    std::vector<int> bins;
    // The linear and square terms scatter the bins unevenly: before the modulo j = 0, 1, 2 give 0,
    // 53406 and 108766. The modulo keeps each index below N, so relativeError stays inside the
    // data.
    for (int j = 0; j < 20; ++j)
        bins.push_back(int((j * 52429LL + j * j * 977) % N));
    EXPECT_LE(relativeError(data, x, bins), 1e-10);
}

TEST(FftInterleaved, RefusesSizesThatAreNoPowerOfTwoInRangeAndLeavesTheData)
{
    fft::FFTX fftx;
    for (int N : {-4, 0, 1, 3, 6, 1000, 1025, fft::FFTX::MaxPoints * 2}) {
        // The buffer holds 32 complex points, fewer than several of the sizes tried, so a size
        // must be refused before any element is touched. The fill of 3.5 makes a partial write
        // visible.
        std::vector<double> data(64, 3.5);
        EXPECT_FALSE(fftx.FFT_Interleaved(data.data(), N)) << N;
        EXPECT_EQ(data, std::vector<double>(64, 3.5)) << N;
    }
}

// The table holds one row per sample. The second cell is the sample and the third the expected
// amplitude, which is empty once the bins run out.
TEST(FftInterleaved, AmplitudesAgreeWithTheNumpyTable)
{
    QFile f(QStringLiteral(SPECTRUM_DATA_DIR "/fourier_ref.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    f.readLine(); // header
    std::vector<double> samples, expected;
    while (!f.atEnd()) {
        const QStringList cells = QString::fromLatin1(f.readLine()).trimmed().split(u',');
        ASSERT_EQ(cells.size(), 3);
        samples.push_back(cells[1].toDouble());
        // A real block of 1024 points has 1024 / 2 + 1 = 513 distinct bins, so the rows after the
        // first 513 carry a sample but no amplitude.
        if (!cells[2].isEmpty())
            expected.push_back(cells[2].toDouble());
    }
    ASSERT_EQ(samples.size(), 1024u);
    ASSERT_EQ(expected.size(), 513u);
    samples.resize(1000); // the rest is the padding
    fft::FFTX fftx;
    const auto amplitudes = amplitudeSpectrum(fftx, samples, 1024, Weighting::Rectangular);
    ASSERT_EQ(amplitudes.size(), 513u);
    // The tolerance is scaled by the largest amplitude because rounding error in a transform
    // follows the size of the whole signal, not that of the single bin. The size check above
    // guarantees that there is an element to point to.
    const double largest = *std::max_element(expected.begin(), expected.end());
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR(amplitudes[k], expected[k], 1e-9 * largest) << k;
}

namespace {

// A fixture event in memory: its four channels from index 1 as the arrays
// hold them.
struct SpectrumFixture {
    // These vectors own the samples and the event only points into them, so the fixture must
    // outlive every use of its event.
    std::array<std::vector<std::int32_t>, 4> arrays;
    SpectrumEvent event;

    // The record time is passed apart from the specification so that an event can claim less than
    // was generated, as the six-second test does with eight seconds of samples.
    explicit SpectrumFixture(const vxfile::fixture::WaveformSpec &spec, double recordTime)
    {
        const auto e = vxfile::fixture::makeWaveform(spec).expected;
        // This order fixes the channel indices used throughout: 0 radial, 1 transverse, 2
        // vertical, 3 air.
        const std::vector<std::int32_t> *channels[4] = {&e.r, &e.t, &e.v, &e.a};
        for (int c = 0; c < 4; ++c) {
            // One filler element goes in front, so sample 1 stands at index 1 and the selection's
            // one-based positions index the array directly.
            arrays[std::size_t(c)].assign(1, 0);
            arrays[std::size_t(c)].insert(arrays[std::size_t(c)].end(), channels[c]->begin(),
                                          channels[c]->end());
            // The address is taken after the insert, since growing the vector may move its buffer.
            event.channels[std::size_t(c)] = arrays[std::size_t(c)].data();
        }
        event.sampleRate = spec.sampleRate;
        event.recordTime = recordTime;
        // The count comes from the generated samples and leaves out the filler at index 0.
        event.validSamples = int(e.r.size());
    }
};

// A 1000-count sine at 20 Hz over 8 s at 1024/s on the radial channel.
vxfile::fixture::WaveformSpec sineSpec()
{
    vxfile::fixture::WaveformSpec spec;
    spec.sampleRate = 1024;
    spec.recordSeconds = 8;
    spec.extraSamples = 0;
    // The last figure is frequency times duration, 20 x 8 = 160, so the sine fills the record with
    // whole cycles. A test that changes the duration must change it too.
    spec.radial = {1000, 20, 0, 160};
    spec.transverse = spec.vertical = spec.air = {0, 0, 0, 0};
    return spec;
}

constexpr BandLimits WideBand{1, 256};

// Amplitude of bin k (band from bin 0 up).
double binAmplitude(const Spectrum &s, int k)
{
    // The magnitudes start at bin L, so the index is k - L: with L = 8, bin 160 is element 152.
    // Bin k must lie within the band, and only the radial channel is read.
    return s.channels[0].magnitudes[std::size_t(k - s.L)];
}

} // namespace

// At 1024/s and 8192 points a bin is 0.125 Hz wide, so 20 Hz falls exactly on bin 160. The sine
// repeats every 256 samples, and its rounding to whole counts with it, so the rounding error lands
// only on multiples of bin 32. That is why the neighbours can be held to 1e-6 while the peak gets
// 0.2.
TEST(SpectrumClosedForms, SineOnABinReadsItsAmplitudeAndItsNeighboursNothing)
{
    SpectrumFixture fx(sineSpec(), 8);
    fft::FFTX fftx;
    const Spectrum s = computeSpectrum(fftx, fx.event, {}, WideBand, Weighting::Rectangular);
    ASSERT_EQ(s.n, 8192);
    ASSERT_EQ(s.N, 8192);
    EXPECT_NEAR(binAmplitude(s, 160), 1000, 0.2);
    EXPECT_LT(binAmplitude(s, 159), 1e-6);
    EXPECT_LT(binAmplitude(s, 161), 1e-6);
    EXPECT_DOUBLE_EQ(s.peakFrequency(0), 20.0);
    for (int c = 1; c < 4; ++c)
        EXPECT_EQ(s.channels[std::size_t(c)].peak(), 0) << c;
}

// The amplitude is scaled by the padded length and not by the samples taken, so 6144 / 8192 of
// 1000 leaves 750. Six seconds still hold 120 whole cycles of the sine.
TEST(SpectrumClosedForms, SixSecondsPaddedToEightReadThreeQuarters)
{
    SpectrumFixture fx(sineSpec(), 6);
    fft::FFTX fftx;
    const Spectrum s = computeSpectrum(fftx, fx.event, {}, WideBand, Weighting::Rectangular);
    ASSERT_EQ(s.n, 6144);
    ASSERT_EQ(s.N, 8192);
    EXPECT_NEAR(binAmplitude(s, 160), 750, 0.2);
}

// A Hann window passes half the amplitude to the sine's own bin and a quarter to each neighbour.
// Scaled so that the peak reads 1000 again, the neighbours read 500, and two bins away almost
// nothing is left.
TEST(SpectrumClosedForms, HannKeepsTheAmplitudeAndHalvesItOnTheNeighbours)
{
    SpectrumFixture fx(sineSpec(), 8);
    fft::FFTX fftx;
    const Spectrum s = computeSpectrum(fftx, fx.event, {}, WideBand, Weighting::Hann);
    EXPECT_NEAR(binAmplitude(s, 160), 1000, 0.2);
    EXPECT_NEAR(binAmplitude(s, 159), 500, 0.2);
    EXPECT_NEAR(binAmplitude(s, 161), 500, 0.2);
    EXPECT_LT(binAmplitude(s, 158), 0.2);
}

TEST(SpectrumSelection, BlockLengthIsTheNextPowerOfTwo)
{
    // A length that is already a power of two stays as it is, while one sample more doubles the
    // block: 1024 stays 1024 and 1025 gives 2048.
    for (auto [n, N] :
         {std::pair{1024, 1024}, {1025, 2048}, {6144, 8192}, {920000, 1048576}, {2, 2}, {3, 4}})
        EXPECT_EQ(blockLength(n), N) << n;
}

TEST(SpectrumSelection, TheAnalysisStateChoosesTheSamples)
{
    SpectrumEvent event;
    event.sampleRate = 1024;
    event.recordTime = 4;
    // More samples are held than the 4 x 1024 = 4096 the record time claims, so the table can tell
    // the two limits apart. The whole record stops at 4096, but a cut reaching too far is held to
    // 5000, giving 5000 - 1001 + 1 = 4000 samples.
    event.validSamples = 5000;
    // Both ends belong to the cut, so 1001 to 2000 is 1000 samples. Once the cut has been filtered
    // it is numbered from 1, and the same ends then give 1 to 1000.
    const QString zl = QStringLiteral("1001"), zr = QStringLiteral("2000");
    struct Case {
        const char *what;
        bool vx200;
        AnalysisSelection view;
        std::optional<SampleRange> range;
    } cases[] = {
        {"whole record", false, {false, false, 0, zl, zr}, SampleRange{1, 4096}},
        {"cut, not filtered", false, {true, false, 0, zl, zr}, SampleRange{1001, 1000}},
        {"filtered cut held from index 1", false, {true, true, 1, zl, zr}, SampleRange{1, 1000}},
        {"zoom print ticked", false, {false, false, 1, zl, zr}, SampleRange{1001, 1000}},
        {"VX200 whole record whatever the state",
         true,
         {true, false, 1, zl, zr},
         SampleRange{1, 4096}},
        {"zoom print grey", false, {false, false, 2, zl, zr}, std::nullopt},
        {"ZL above ZR", false, {true, false, 0, zr, zl}, std::nullopt},
        {"equal ends", false, {true, false, 0, zl, zl}, std::nullopt},
        {"no number reads as 1",
         false,
         {true, false, 0, QStringLiteral("abc"), QStringLiteral("500")},
         SampleRange{1, 500}},
        {"beyond the samples held",
         false,
         {true, false, 0, zl, QStringLiteral("999999")},
         SampleRange{1001, 4000}},
    };
    for (const Case &c : cases) {
        event.vx200 = c.vx200;
        const auto got = spectrumSamples(event, c.view);
        // The assertion ends the test on a mismatch, so the expected range is dereferenced below
        // only when it exists.
        ASSERT_EQ(got.has_value(), c.range.has_value()) << c.what;
        if (got) {
            EXPECT_EQ(got->first, c.range->first) << c.what;
            EXPECT_EQ(got->count, c.range->count) << c.what;
        }
    }
    event.vx200 = false;
    // NaN is tried beside zero because it fails every ordered comparison, so a plain test for a
    // rate of zero or less would let it through.
    for (double rate : {0.0, std::nan("")}) {
        event.sampleRate = rate;
        EXPECT_FALSE(spectrumSamples(event, {}).has_value()) << rate;
    }
}

TEST(SpectrumSelection, TheCutTakesExactlyItsSamples)
{
    vxfile::fixture::WaveformSpec spec = sineSpec();
    spec.radial = {0, 0, 0, 0};
    spec.recordSeconds = 4;
    SpectrumFixture fx(spec, 4);
    fx.arrays[0][2001] = 512; // just after the cut: must not appear
    // A single sample of 512 has magnitude 512 in every bin, and the scale 2 / 1024 turns that
    // into 1. A cut starting one sample late would lose it and read 0.
    fx.arrays[1][1001] = 512; // the cut's first sample: a flat spectrum of 1
    fx.event.channels = {fx.arrays[0].data(), fx.arrays[1].data(), fx.arrays[2].data(),
                         fx.arrays[3].data()};
    fft::FFTX fftx;
    const AnalysisSelection cut{true, false, 0, QStringLiteral("1001"), QStringLiteral("2000")};
    const Spectrum s = computeSpectrum(fftx, fx.event, cut, WideBand, Weighting::Rectangular);
    // The 1000 samples are padded to 1024 points, which at 1024/s makes the bins exactly 1 Hz
    // wide.
    ASSERT_EQ(s.n, 1000);
    ASSERT_EQ(s.N, 1024);
    EXPECT_DOUBLE_EQ(s.binWidth, 1.0);
    EXPECT_EQ(s.channels[0].peak(), 0);
    for (double m : s.channels[1].magnitudes)
        EXPECT_NEAR(m, 1.0, 1e-12);
}

TEST(SpectrumBand, BandsAndLabels)
{
    // L is the band's first bin and M the number of steps to its last, so a band has M + 1 rows.
    // In the last row a bin is 0.9766 Hz wide: 1 Hz falls at 1.024 and 256 Hz at 262.144, giving
    // bins 1 to 262 and M = 261.
    struct Case {
        int N;
        double rate;
        BandLimits limits;
        int L, M;
        double top;
    } cases[] = {
        {8192, 1024, {1, 256}, 8, 2040, 256}, // points 8 to 2048: 2041 rows
        {8192, 1024, {25, 50}, 200, 200, 50},
        {1024, 256, {1, 256}, 4, 508, 128},  // ends at N/2, 128 Hz
        {1024, 1000, {1, 256}, 1, 261, 256}, // 1000/1024 Hz a bin
    };
    for (const Case &c : cases) {
        const BinBand b = bandBins(c.N, c.rate / c.N, c.limits);
        EXPECT_EQ(b.L, c.L) << c.N << " " << c.rate;
        EXPECT_EQ(b.M, c.M) << c.N << " " << c.rate;
    }
    // Six labels leave five equal steps, here (256 - 1) / 5 = 51 Hz.
    const auto labels = bandLabels(1, 256);
    const double expected[6] = {1, 52, 103, 154, 205, 256};
    for (int j = 0; j < 6; ++j)
        EXPECT_DOUBLE_EQ(labels[std::size_t(j)], expected[j]) << j;
}

// Four seconds at 256/s make 1024 points with bins of 0.25 Hz. The upper limit of 256 Hz lies
// beyond half the sample rate, so the band stops at bin 512.
TEST(SpectrumBand, ARecordAt256PerSecondEndsAt128Hz)
{
    vxfile::fixture::WaveformSpec spec = sineSpec();
    spec.sampleRate = 256;
    spec.recordSeconds = 4;
    spec.radial = {1000, 20, 0, 80};
    SpectrumFixture fx(spec, 4);
    fx.event.vx200 = true;
    fft::FFTX fftx;
    const Spectrum s = computeSpectrum(fftx, fx.event, {}, WideBand, Weighting::Rectangular);
    // frequencyOf takes a position counted from L, so M = 508 stands for bin 4 + 508 = 512, or 128
    // Hz.
    EXPECT_DOUBLE_EQ(s.frequencyOf(s.M), 128.0);
    EXPECT_DOUBLE_EQ(s.bandTopHz, 128.0);
    EXPECT_EQ(int(s.channels[0].magnitudes.size()), s.M + 1);
}

// One second at 1024/s gives bins of 1 Hz, so the band from 25 to 50 Hz has L = 25 and M = 25. The
// 50 Hz sine sits on position 25, which a peak search stopping short of M would miss.
TEST(SpectrumBand, ThePeakMayStandAtTheBandsLastPosition)
{
    vxfile::fixture::WaveformSpec spec = sineSpec();
    spec.recordSeconds = 1;
    spec.radial = {1000, 50, 0, 50};
    SpectrumFixture fx(spec, 1);
    fft::FFTX fftx;
    const Spectrum s = computeSpectrum(fftx, fx.event, {}, {25, 50}, Weighting::Rectangular);
    ASSERT_EQ(s.N, 1024);
    EXPECT_EQ(s.channels[0].peakPosition, s.M);
    EXPECT_DOUBLE_EQ(s.peakFrequency(0), 50.0);
}

TEST(SpectrumBand, NothingSelectedGivesNoSpectrum)
{
    SpectrumFixture fx(sineSpec(), 8);
    fft::FFTX fftx;
    // A zoom print value of 2 leaves no sample range, and computeSpectrum passes this on as a
    // spectrum whose valid() is false. A sample rate of zero ends the same way.
    const AnalysisSelection grey{false, false, 2, {}, {}};
    EXPECT_FALSE(computeSpectrum(fftx, fx.event, grey, WideBand, Weighting::Rectangular).valid());
    fx.event.sampleRate = 0;
    EXPECT_FALSE(computeSpectrum(fftx, fx.event, {}, WideBand, Weighting::Rectangular).valid());
}
