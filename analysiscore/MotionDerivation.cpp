/*
 * Derives displacement or acceleration series from the seismic channels' counts, and formats the
 * matching peak labels. deriveMotion settles the working and display ranges, then deriveChannel
 * copies each channel, runs the series for the chosen motion and works out its peak and trace
 * scale. Both series pass through filtered, which needs a gain table built for the same padded
 * block length N. The labels do not use the series at all: they come from peaks and frequencies
 * passed in. Sample numbers count from 1, while the vectors hold sample i at i - 1.
 */
#include "analysiscore/MotionDerivation.h"

#include "common/Units.h"
#include "platform/fft/FFTX.h"
#include "platform/vb/Format.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace analysiscore {

namespace {

constexpr double LowCornerHz = 2, HighCornerHz = 200;
constexpr double ButterworthExponent = 18; // ninth order, squared
constexpr int DeadBand = 3;                // |count| below it enters as 0
constexpr int ScaleLimit = 100000;
constexpr double Vx200Counts = 1024;

// The finite test and the cap both come before the cast, since converting a double that does not
// fit an int is undefined. 1024 Hz x 2.5 s gives 2560, or 2048 when only 2048 samples are held.
int motionWholeRecord(const MotionEvent &event)
{
    const double n = std::nearbyint(event.sampleRate * event.recordTime);
    if (!std::isfinite(n) || n < 0)
        return 0;
    return static_cast<int>(std::min(n, static_cast<double>(event.validSamples)));
}

// Samples first..first + n - 1 of a channel as doubles.
std::vector<double> channelSamples(const std::int32_t *channel, int n)
{
    std::vector<double> x(std::size_t(std::max(n, 0)));
    // The channel arrays start at index 1, hence i + 1. A null channel reads as silence. n must
    // not exceed the samples held, which motionRange ensures.
    for (int i = 0; i < n; ++i)
        x[std::size_t(i)] = channel ? channel[i + 1] : 0;
    return x;
}

// Forward, each line k and its mirror times gains[k], inverse: the real
// series of n values.
std::vector<double> filtered(fft::FFTX &fftx, const std::vector<double> &x,
                             const std::vector<double> &gains, int N)
{
    std::vector<double> out(x.size(), 0.0);
    fftx.FFT_RealFilter(
        N,
        [&](double *block) {
            // Zeros first, so that whatever lies past the end of x is padding.
            std::fill(block, block + N, 0.0);
            std::copy(x.begin(), x.begin() + std::min<std::ptrdiff_t>(std::ptrdiff_t(x.size()), N),
                      block);
        },
        gains.data(),
        [&](const double *block) {
            // Only the first x.size() values are kept; the padded tail is dropped.
            std::copy(block, block + std::min<std::size_t>(x.size(), std::size_t(N)), out.begin());
        });
    return out;
}

std::vector<double> gainTable(int N, double sampleRate, double (*gain)(double))
{
    std::vector<double> g(std::size_t(N / 2 + 1));
    for (int k = 0; k <= N / 2; ++k)
        g[std::size_t(k)] = gain(k * sampleRate / N);
    return g;
}

double bandMask(double hz)
{
    return hz >= LowCornerHz && hz <= HighCornerHz ? 1.0 : 0.0;
}

// Takes zero-based positions with `to` excluded, and stops at the end of v.
double largestMagnitude(const std::vector<double> &v, std::size_t from, std::size_t to)
{
    double peak = 0;
    for (std::size_t i = from; i < to && i < v.size(); ++i)
        peak = std::max(peak, std::abs(v[i]));
    return peak;
}

} // namespace

std::optional<MotionRange> motionRange(const MotionEvent &event, const AnalysisSelection &view)
{
    const int whole = motionWholeRecord(event);
    MotionRange r{whole, 1, whole};
    if (!event.vx200) {
        const int zl = static_cast<int>(zoomSampleBound(view.zoomLPrint, event.validSamples));
        const int zr = static_cast<int>(zoomSampleBound(view.zoomRPrint, event.validSamples));
        const bool cut = view.zoomed || view.zoomPrint == 1;
        if (view.zoomed && view.filterModeShown) {
            if (zl > zr)
                return std::nullopt;
            // The cut is already moved to the front of the arrays: boxes 101 and 300 give n = 200
            // and the range 1..200.
            r = {zr - zl + 1, 1, zr - zl + 1}; // the filtered cut, held from index 1
        } else if (cut) {
            // Here n stays the whole record, so the series still start at sample 1 and only the
            // display range narrows. The right box may exceed the record, as it is bounded by the
            // samples held, hence the cap.
            const int end = std::min(zr, whole);
            if (zl > end)
                return std::nullopt;
            r.start = zl;
            r.end = end;
        }
    }
    // Tests the working length, not the display range, so a one-sample display range passes.
    if (r.n < 2 || r.n > event.validSamples)
        return std::nullopt;
    return r;
}

DrawnRange drawnRange(const MotionRange &range, const AnalysisSelection &view)
{
    return view.zoomPrint == 1 ? DrawnRange{range.start, range.end} : DrawnRange{1, range.n};
}

double motionCounts(const MotionEvent &event)
{
    return event.vx200 ? Vx200Counts : event.adcCounts;
}

namespace {
// x^18 by multiplication (the gains of a block take a million of them).
double power18(double x)
{
    const double x2 = x * x, x6 = x2 * x2 * x2;
    return x6 * x6 * x6;
}
// The multiplication above hard-codes the power, so changing the constant alone must not compile.
static_assert(ButterworthExponent == 18);
} // namespace

double displacementGain(double hz)
{
    if (!(hz > 0))
        return 0;
    const double low = 1 / std::sqrt(1 + power18(hz / HighCornerHz));
    const double high = 1 / std::sqrt(1 + power18(LowCornerHz / hz));
    return low * high;
}

int traceScale(double peak, double counts)
{
    if (!(counts > 0) || !(peak > 0) || !std::isfinite(peak))
        return ScaleLimit;
    // With counts 1024 and peak 100 the quotient is 5.12, so k = 6. The tiny subtraction keeps
    // rounding noise just above a whole number from adding one. The clamp precedes the cast
    // because a minute peak gives a quotient too large for an int.
    const double k = std::ceil(counts / (2 * peak) - 1e-12);
    return static_cast<int>(std::clamp(k, 1.0, double(ScaleLimit)));
}

std::vector<double> displacementSeries(fft::FFTX &fftx, const std::vector<double> &x,
                                       double sampleRate, int start, int end)
{
    const int n = static_cast<int>(x.size());
    if (n < 2 || !(sampleRate > 0) || !std::isfinite(sampleRate))
        return {};
    const int N = blockLength(n);
    const std::vector<double> gains = gainTable(N, sampleRate, displacementGain);
    std::vector<double> banded = x;
    for (double &v : banded)
        if (std::abs(v) < DeadBand)
            v = 0;
    const std::vector<double> y = filtered(fftx, banded, gains, N);
    std::vector<double> d(std::size_t(n), 0.0);
    // A running trapezoid sum starting from 0: neighbours 10 and 20 at 1000 Hz add 30 / 2000 =
    // 0.015.
    for (int i = 1; i < n; ++i)
        d[std::size_t(i)] =
            d[std::size_t(i) - 1] + (y[std::size_t(i) - 1] + y[std::size_t(i)]) / (2 * sampleRate);
    // Filters the complete integral before any of it is overwritten. Values outside start..end
    // keep the unfiltered integral, so the series can jump at the edges of the display range.
    const std::vector<double> second = filtered(fftx, d, gains, N);
    const int from = std::clamp(start, 1, n), to = std::clamp(end, 1, n);
    for (int i = from; i <= to; ++i)
        d[std::size_t(i) - 1] = second[std::size_t(i) - 1];
    return d;
}

std::vector<double> accelerationSeries(fft::FFTX &fftx, const std::vector<double> &x,
                                       double sampleRate)
{
    const int n = static_cast<int>(x.size());
    if (n < 2 || !(sampleRate > 0) || !std::isfinite(sampleRate))
        return {};
    const int N = blockLength(n);
    std::vector<double> v(static_cast<std::size_t>(n), 0.0);
    for (int i = 1; i < n; ++i)
        v[std::size_t(i)] = (x[std::size_t(i)] - x[std::size_t(i) - 1]) * sampleRate;
    // Must follow the loop, which sets v[1]; n of at least 2 guarantees that it exists.
    v[0] = v[1]; // the one-sided difference at the first sample
    return filtered(fftx, v, gainTable(N, sampleRate, bandMask), N);
}

MotionTrace deriveChannel(fft::FFTX &fftx, Motion motion, const MotionEvent &event,
                          const MotionRange &range, int channel)
{
    MotionTrace t;
    if (channel < 0 || channel > 2 || range.n < 2)
        return t;
    const std::vector<double> x = channelSamples(event.channels[std::size_t(channel)], range.n);
    if (motion == Motion::Displacement) {
        t.values = displacementSeries(fftx, x, event.sampleRate, range.start, range.end);
        // Only the display range counts, as values outside it are unfiltered. Samples 101..300
        // become positions 100 up to but not including 300.
        t.peak = largestMagnitude(t.values, std::size_t(std::max(range.start, 1)) - 1,
                                  std::size_t(range.end));
    } else {
        t.values = accelerationSeries(fftx, x, event.sampleRate);
        t.peak = largestMagnitude(t.values, 0, t.values.size());
        // Cancels the sample rate in the series, leaving four times the count difference per
        // sample.
        t.drawFactor = 4 / event.sampleRate;
    }
    // An unusable sample rate gives an empty series; the fresh trace also discards a draw factor
    // computed from that rate.
    if (!t.valid())
        return {};
    // The draw factor goes into the peak because MotionTrace::offset applies it too.
    t.scale = traceScale(t.peak * t.drawFactor, motionCounts(event));
    return t;
}

MotionResult deriveMotion(fft::FFTX &fftx, Motion motion, const MotionEvent &event,
                          const AnalysisSelection &view)
{
    MotionResult r;
    r.counts = motionCounts(event);
    const auto range = motionRange(event, view);
    // Returning here leaves N at 0, which marks the result invalid, although counts is already
    // filled.
    if (!range || !(event.sampleRate > 0))
        return r;
    r.range = *range;
    r.drawn = drawnRange(*range, view);
    r.N = blockLength(range->n);
    for (int c = 0; c < 3; ++c)
        r.traces[std::size_t(c)] = deriveChannel(fftx, motion, event, *range, c);
    return r;
}

namespace {
const QString LabelPattern = QStringLiteral("##.#000");

QString finite(double v, const QString &pattern)
{
    return vb::Format(std::isfinite(v) ? v : 0.0, pattern);
}
const QString NotHeldLabel = QStringLiteral("N/A"); // a figure the record does not hold
} // namespace

QString displacementLabel(double peak, double frequency, double velFactor, const QString &units)
{
    // Treats the peak as that of a sine, whose displacement is velocity / (2 pi f): 1 at 10 Hz
    // gives about 0.0159.
    const double v = frequency != 0 ? peak * velFactor / (2 * std::numbers::pi * frequency) : 0.0;
    return finite(v, LabelPattern) + u' ' + units.toLower();
}

QString storedDisplacementLabel(double stored, double velFactor, const QString &units)
{
    // Must precede finite, which would print a NaN as 0.
    if (std::isnan(stored))
        return NotHeldLabel;
    return finite(stored * velFactor, LabelPattern) + u' ' + units.toLower();
}

// Units other than "MM", in either case, are taken as inches. A peak of 1 in/s at 10 Hz gives
// 62.83 / 386.09, about 0.163 g, and 25.4 in an "MM" file gives the same.
double accelerationG(double peak, double frequency, const QString &fileUnits)
{
    const double inPerS = fileUnits.compare(QLatin1String("MM"), Qt::CaseInsensitive) == 0
                              ? peak / common::MmPerInch
                              : peak;
    const double g = 2 * std::numbers::pi * frequency * inPerS / common::GravityInPerS2;
    return std::isfinite(g) ? g : 0.0;
}

QString accelerationLabel(double peak, double frequency, const QString &fileUnits)
{
    return finite(accelerationG(peak, frequency, fileUnits), LabelPattern) + QStringLiteral(" g's");
}

// The stored figure is printed as g directly, with no velocity factor applied.
QString storedAccelerationLabel(double stored)
{
    if (std::isnan(stored))
        return NotHeldLabel;
    return finite(stored, QStringLiteral("##.#00")) + QStringLiteral(" g's");
}

} // namespace analysiscore
