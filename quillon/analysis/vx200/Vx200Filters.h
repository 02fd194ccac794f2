#pragma once
// Vx200Filters: the VX200 analysis window's weighting, filter and air
// A-weighting without the window.
//
// Each works on the whole record of the event in memory (N = Sample_Rate x
// Record_Time, clamped to the channel arrays), zero-padded to the next power
// of two L, transformed, every spectral line multiplied by a real gain of its
// frequency (line k and its true mirror L - k alike, so a real trace stays
// real), transformed back and drawn in red over the trace on show:
// - the weighting of R, T, V through Compute_FFT, limited to +-2048 counts;
// - the Butterworth or ideal filter of R, T, V through FFTX, counts within
//   +-2 entering as silence;
// - the A-weighting of the air channel through FFTX: the 2 Hz to 200/500/1000 Hz
//   band limit times the IEC 61672 A-gain, counts within +-2 as silence. It is
//   the one that changes the event: the weighted air samples replace
//   Channel_A, and the next A-weighting starts again from the samples as read.
// The weighting and the filter change only the drawing and the text boxes.

#include "quillon/analysis/FrequencyDomain.h"

#include <QString>

#include <vector>

namespace fft {
class FFTX;
}

namespace analysis::vx200 {

// The cores, on the counts of samples 1..N (values[0] is sample 1). Each
// gives back N values; fewer than 2 samples, or no sample rate, give them
// back unchanged.
std::vector<double> weightedTrace(const std::vector<double> &counts, double sampleRate);
std::vector<double> filteredTrace(fft::FFTX &fft, const std::vector<double> &counts,
                                  double sampleRate, const analysis::FilterDesign &design);
std::vector<double> aWeightedTrace(fft::FFTX &fft, const std::vector<double> &counts,
                                   double sampleRate);

// The weighting's limit: a value beyond +-2048 counts becomes 2048 with its sign.
inline constexpr double WeightingLimit = 2048;
double limitToScale(double counts);
// The largest magnitude, 0 for none.
double peakMagnitude(const std::vector<double> &values);

// Texts ------------------------------------------------------------------------

// A stored peak in the panel: P x Vel_Factor "0.00", " ", Units lower-cased, "/s".
QString storedPeakText(double peak);
// A weighted or filtered peak in counts: (p / 128 x Gain_Setting) x Vel_Factor, as above.
QString filteredPeakText(double counts);
// The A-weighted level: "###.#" " dBA (" pressure "#.#####" "  psi" or
// "  kPa" (by Vel_Factor) ") @ " frequency "###.#" "Hz"; the pressure in
// millibar is peak x (Sample_Kind / Gain_Setting) / 100 / ADC_Counts in
// single precision, converted with the exact factors. "N/A" for a peak that
// is not above 0; a half cycle of 0 samples gives the frequency 0.
QString aWeightedLevelText(double peakCounts, int halfCycle);
// The number at the start of a text, back as plain decimal text ("0.12 in/s" -> "0.12").
QString leadingNumberText(const QString &text);

// The procedures on the event in memory ------------------------------------------

// The window's text boxes after a procedure; an unset box stays as it is.
struct FilterTexts {
    bool refused = false; // fewer than 2 samples: nothing drawn, nothing changed
    std::optional<QString> LText, TText, VText, LFText, TFText, VFText, AFText;
};

// Graph_Ponderation and FilterWave on R, T and V, drawn at each picture's
// scale size with Seismic_Plot_Scale.
FilterTexts weightEvent(const analysis::WavePictures &pictures);
FilterTexts filterEvent(fft::FFTX &fft, const analysis::WavePictures &pictures,
                        const analysis::FilterDesign &design);
// Graph_AWeighting2: the air channel from its samples as read, written back
// rounded half to even, drawn in AWave at LWave's scale size; the filtered
// boxes get the leading numbers of the stored peak texts.
FilterTexts aWeightEvent(fft::FFTX &fft, const analysis::WavePictures &pictures,
                         const QString &lText, const QString &tText, const QString &vText);

// The filter the window's FilterWave(advanced) runs from Filter_Settings.
analysis::FilterDesign designFromSettings(int advanced);

} // namespace analysis::vx200
