#pragma once
// FourierCore: the amplitude spectrum of the four channels of the event in
// memory over a frequency band, as the spectrum window draws it, the
// spectrum export writes it and the Fourier page prints it.
//
// The samples come from the analysis window's cut and filter state (or the
// whole record for a VX200 event), are zero-padded to the next power of two
// N, optionally weighted by a periodic Hann window over the n samples taken,
// transformed by the FFTX instance given, and turned into amplitudes
// 2 |X(k)| / N (divided by the window's mean ½ under Hann). Bin k lies at
// k x Sample_Rate / N. The band runs from L, the last bin not above the low
// limit, to the last bin not above the high limit nor above N / 2.
//
// Nothing here reads a window or a program-wide value: the callers fill the
// plain structs below.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace fft {
class FFTX;
}

namespace analysiscore {

// A zoom box's leading number, clamped to 1..valid samples (a text with no
// number reads as 1).
double zoomSampleBound(const QString &text, int valid);

// The analysis window's state as the spectrum reads it.
struct AnalysisSelection {
    bool zoomed = false;          // Analysis_Zoomed
    bool filterModeShown = false; // its FilterMode caption is visible
    int zoomPrint = 0;            // its ZoomPrint check box: 0, 1 or 2 (grey)
    QString zoomLPrint, zoomRPrint;
};

// The event in memory as the spectrum reads it.
struct SpectrumEvent {
    bool vx200 = false;
    double sampleRate = 0;
    double recordTime = 0;
    int validSamples = 0; // samples the arrays hold (Sample_Count + Extra_Samples)
    // Channels R, T, V, A: sample i at [i], i from 1 (index 0 unused).
    std::array<const std::int32_t *, 4> channels{};
};

// Samples first .. first + count - 1 of each channel.
struct SampleRange {
    int first = 1;
    int count = 0;
};

enum class Weighting { Rectangular, Hann };

struct BandLimits {
    int lowHz = 1;
    int highHz = 256;
};

// The samples the spectrum takes; empty when the state selects fewer than
// two samples or nothing the arrays hold (the spectrum then has no band).
std::optional<SampleRange> spectrumSamples(const SpectrumEvent &event,
                                           const AnalysisSelection &view);

// The smallest power of two not below n (1 for n up to 1).
int blockLength(int n);

// One channel's band: magnitudes of bins L .. L + M.
struct ChannelBand {
    std::vector<double> magnitudes; // M + 1 values
    int peakPosition = 0;           // first largest value of the band
    double peak() const { return magnitudes.empty() ? 0 : magnitudes[std::size_t(peakPosition)]; }
};

struct Spectrum {
    int n = 0;           // samples taken
    int N = 0;           // block length
    int L = 0;           // bin of band position 0
    int M = 0;           // last band position
    double binWidth = 0; // Hz, Sample_Rate / N
    std::array<ChannelBand, 4> channels;
    // The band's upper limit as drawn: min(high limit, Sample_Rate / 2).
    double bandTopHz = 0;
    bool valid() const { return N >= 2 && binWidth > 0; }
    double frequencyOf(int position) const { return (L + position) * binWidth; }
    double peakFrequency(int channel) const
    {
        return frequencyOf(channels[std::size_t(channel)].peakPosition);
    }
};

// The band of bins of a block: L and M for the limits (M counted from L).
struct BinBand {
    int L = 0;
    int M = 0;
};
BinBand bandBins(int N, double binWidth, const BandLimits &limits);

// Amplitudes 2 |X(k)| / N of bins 0 .. N / 2 of the samples, weighted as
// asked; the samples are padded to N with zeros.
std::vector<double> amplitudeSpectrum(fft::FFTX &fftx, const std::vector<double> &samples, int N,
                                      Weighting weighting);

// The six frequency labels under the plots: low limit to the band's top in
// fifths.
std::array<double, 6> bandLabels(int lowHz, double topHz);

// The whole computation; an invalid Spectrum (N = 0) for a selection that
// yields fewer than two samples or a sample rate that is not positive.
Spectrum computeSpectrum(fft::FFTX &fftx, const SpectrumEvent &event, const AnalysisSelection &view,
                         const BandLimits &limits, Weighting weighting);

} // namespace analysiscore
