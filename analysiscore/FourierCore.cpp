#include "analysiscore/FourierCore.h"

#include "platform/fft/FFTX.h"
#include "platform/vb/Convert.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace analysiscore {

double zoomSampleBound(const QString &text, int valid)
{
    const double v = vb::Val(text);
    return std::clamp(std::isfinite(v) ? v : 1.0, 1.0, static_cast<double>(std::max(valid, 1)));
}

namespace {

// Sample_Rate x Record_Time as a whole number (halves to even), within the
// samples held; 0 when it is no number.
int wholeRecord(const SpectrumEvent &event)
{
    const double n = std::nearbyint(event.sampleRate * event.recordTime);
    if (!std::isfinite(n) || n < 0)
        return 0;
    return static_cast<int>(std::min(n, static_cast<double>(event.validSamples)));
}

// ZL .. ZR from the zoom boxes; empty when ZL lies above ZR.
std::optional<SampleRange> zoomCut(const SpectrumEvent &event, const AnalysisSelection &view)
{
    const int zl = static_cast<int>(zoomSampleBound(view.zoomLPrint, event.validSamples));
    const int zr = static_cast<int>(zoomSampleBound(view.zoomRPrint, event.validSamples));
    if (zl > zr)
        return std::nullopt;
    return SampleRange{zl, zr - zl + 1};
}

std::optional<SampleRange> selectedSamples(const SpectrumEvent &event,
                                           const AnalysisSelection &view)
{
    if (event.vx200)
        return SampleRange{1, wholeRecord(event)};
    if (view.zoomed) {
        auto cut = zoomCut(event, view);
        if (cut && view.filterModeShown)
            cut->first = 1; // the filtered cut is held from index 1
        return cut;
    }
    switch (view.zoomPrint) {
    case 0:
        return SampleRange{1, wholeRecord(event)};
    case 1:
        return zoomCut(event, view);
    default:
        return std::nullopt; // grey: no choice made
    }
}

// Periodic Hann weights of n samples, w(i) = ½ (1 − cos 2πi/n).
double hannWeight(int i, int n)
{
    return 0.5 * (1 - std::cos(2 * std::numbers::pi * i / n));
}

} // namespace

std::optional<SampleRange> spectrumSamples(const SpectrumEvent &event,
                                           const AnalysisSelection &view)
{
    auto range = selectedSamples(event, view);
    if (!range || range->count < 2 || range->first < 1 ||
        range->first + range->count - 1 > event.validSamples)
        return std::nullopt;
    return range;
}

int blockLength(int n)
{
    int N = 1;
    while (N < n)
        N *= 2;
    return N;
}

BinBand bandBins(int N, double binWidth, const BandLimits &limits)
{
    const int top = N / 2;
    auto lastBinNotAbove = [&](double hz) {
        const int k = static_cast<int>(std::floor(hz / binWidth + 1e-9));
        return std::clamp(k, 0, top);
    };
    const int L = lastBinNotAbove(limits.lowHz);
    const int high = std::max(L, lastBinNotAbove(limits.highHz));
    return {L, high - L};
}

namespace {

// The window's weights of n samples; none for the rectangular window.
std::vector<double> windowWeights(int n, Weighting weighting)
{
    std::vector<double> weights;
    if (weighting == Weighting::Hann) {
        weights.resize(std::size_t(n));
        for (int i = 0; i < n; ++i)
            weights[std::size_t(i)] = hannWeight(i, n);
    }
    return weights;
}

// The plan's input: sampleAt(0 .. n - 1) (n at most N) times the weights
// (none: 1), in the one pass that reads the samples, then zeros to N.
template <class SampleAt>
void fillBlock(double *block, int N, int n, SampleAt sampleAt, const std::vector<double> &weights)
{
    if (weights.empty()) {
#pragma omp simd
        for (int i = 0; i < n; ++i)
            block[i] = sampleAt(i);
    } else {
        const double *w = weights.data();
#pragma omp simd
        for (int i = 0; i < n; ++i)
            block[i] = sampleAt(i) * w[i];
    }
    std::fill(block + n, block + N, 0.0);
}

// Amplitudes scale x |X(k)| of lines first .. first + count - 1 of the
// transform (interleaved pairs) and the first largest of them, in one pass.
ChannelBand readBand(const double *lines, int first, int count, double scale)
{
    ChannelBand band;
    band.magnitudes.resize(static_cast<std::size_t>(count));
    double *amplitudes = band.magnitudes.data();
    const double *line = lines + 2 * std::size_t(first);
    double largest = -1;
    for (int j = 0; j < count; ++j, line += 2) {
        const double a = scale * std::sqrt(line[0] * line[0] + line[1] * line[1]);
        amplitudes[j] = a;
        if (a > largest) {
            largest = a;
            band.peakPosition = j;
        }
    }
    return band;
}

// The band of bins first .. first + count - 1 of sampleAt(0 .. n - 1) (n at
// most N) weighted by weights (none: 1), padded to N with zeros, through the
// real-input forward transform: amplitudes 2 |X(k)| / N.
template <class SampleAt>
ChannelBand transformedBand(fft::FFTX &fftx, int N, int n, SampleAt sampleAt,
                            const std::vector<double> &weights, int first, int count)
{
    // The Hann window's mean is ½: dividing by it keeps a sine's amplitude.
    const double scale = 2.0 / N / (weights.empty() ? 1.0 : 0.5);
    ChannelBand band;
    fftx.FFT_RealForward(
        N, [&](double *block) { fillBlock(block, N, n, sampleAt, weights); },
        [&](const double *lines) { band = readBand(lines, first, count, scale); });
    return band;
}

} // namespace

std::vector<double> amplitudeSpectrum(fft::FFTX &fftx, const std::vector<double> &samples, int N,
                                      Weighting weighting)
{
    const int n = std::min(static_cast<int>(samples.size()), N);
    std::vector<double> weights = windowWeights(static_cast<int>(samples.size()), weighting);
    const double *values = samples.data();
    return transformedBand(
               fftx, N, n, [values](int i) { return values[i]; }, weights, 0, N / 2 + 1)
        .magnitudes;
}

std::array<double, 6> bandLabels(int lowHz, double topHz)
{
    std::array<double, 6> labels{};
    for (int j = 0; j < 6; ++j)
        labels[std::size_t(j)] = lowHz + 0.2 * j * (topHz - lowHz);
    return labels;
}

Spectrum computeSpectrum(fft::FFTX &fftx, const SpectrumEvent &event, const AnalysisSelection &view,
                         const BandLimits &limits, Weighting weighting)
{
    Spectrum s;
    const auto range = spectrumSamples(event, view);
    if (!range || !(event.sampleRate > 0) || !std::isfinite(event.sampleRate))
        return s;
    s.n = range->count;
    s.N = blockLength(s.n);
    s.binWidth = event.sampleRate / s.N;
    const BinBand band = bandBins(s.N, s.binWidth, limits);
    s.L = band.L;
    s.M = band.M;
    s.bandTopHz = std::min<double>(limits.highHz, event.sampleRate / 2);
    const std::vector<double> weights = windowWeights(s.n, weighting);
    for (int c = 0; c < 4; ++c) {
        const std::int32_t *channel = event.channels[std::size_t(c)] + range->first;
        s.channels[std::size_t(c)] = transformedBand(
            fftx, s.N, s.n, [channel](int i) { return double(channel[i]); }, weights, s.L, s.M + 1);
    }
    return s;
}

} // namespace analysiscore
