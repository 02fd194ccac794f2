#pragma once
// FrequencyDomain: the analysis window's frequency-domain procedures without
// the window. The vibration weighting (R, T, V), the frequency filter (R, T,
// V or A alone) and the A-weighting of the air channel, all through FFTX's
// real-input transforms, share one pattern: a window of n samples of the
// event in memory, zero-padded to the next power of two N, transformed,
// every spectral line multiplied by a real gain of its frequency, transformed
// back, written over channel samples 1..n (rounded half to even), drawn in
// red over the recorded trace, and its peak shown.
//
// The gain of line k (frequency k x df, df = Sample_Rate / N) is given to its
// mirror N - k as well (line 0 and line N/2 once), so the result stays real
// and every gain acts at its own frequency on both halves of the spectrum.
// Raw samples below 3 counts in magnitude enter as 0. Nothing here reads a
// window: the window passes its pictures, zoom bounds and texts, and writes
// the returned texts, visibilities and zoom bounds back, and it keeps the
// procedures' Workspace from call to call.

#include "platform/draw/Surface.h"

#include <QPointF>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace common {
class ChannelArray;
}
namespace fft {
class FFTX;
}

namespace analysis {

struct Complex_Sample;

// Window and transform size ---------------------------------------------------

// Samples start + 1 .. start + count of a channel; the peak search of the
// filter skips the first `skipped` of them (the pre-trigger left in it).
struct SampleWindow {
    int start = 0;
    int count = 0;
    int skipped = 0;
};

// Zoom bounds as sample positions, read from ZoomLPrint and ZoomRPrint.
struct ZoomBounds {
    int left = 0, right = 0;
};

// Samples the arrays hold for the event in memory: Sample_Count +
// Extra_Samples, within the arrays.
int validSamples();

// The window of the weighting: the zoom's n = right - left from left + 1, or
// the whole record (Sample_Rate x Record_Time); nothing skipped.
SampleWindow weightingWindow(const std::optional<ZoomBounds> &zoom);
// The window of the filter: the zoom's n = right - left + 1 from left + 1
// with the pre-trigger Extra_Samples - left skipped, or the whole record
// with Extra_Samples skipped.
SampleWindow filterWindow(const std::optional<ZoomBounds> &zoom);
// The A-weighting's window: always the whole record.
SampleWindow wholeRecordWindow();

// The smallest power of two not below n (1 for n up to 1).
int transformSize(int n);

// Real parts of the window's samples, padded with zeros to N; a sample
// below 3 counts in magnitude enters as 0.
std::vector<double> filledWindow(const common::ChannelArray &channel, const SampleWindow &window,
                                 int N);

// Gains -----------------------------------------------------------------------

using Gain = std::function<double(double frequencyHz)>;

// The gains of lines 0..N/2 (frequency k x df).
std::vector<double> lineGains(int N, double df, const Gain &gain);
// The same on a Compute_FFT block (line k at element k + 1).
void applyLineGains(std::vector<Complex_Sample> &block, int N, const std::vector<double> &gains);

// The vibration weight: 0 below 1 Hz, 5/f to 5 Hz, 1 to 30 Hz, 30/f to
// 80 Hz, 0 above.
double vibrationWeight(double f);
// Butterworth magnitudes of order m.
double butterworthLowPass(double f, double cutoff, double order);
double butterworthHighPass(double f, double cutoff, double order);

// The filter as the filter window set it: low 1 means no lower edge, high
// 9999 no upper edge; advanced with order 0 is the rectangular response.
struct FilterDesign {
    int low = 1;
    int high = 9999;
    double order = -1;
    bool advanced = false;
    bool operator==(const FilterDesign &) const = default;
};
// Its gain at f: high-pass, low-pass, or their product for a band; the
// rectangular response passes fL <= f <= fH whole. 0 Hz always gets 0.
double filterGain(const FilterDesign &design, double f);

// A-weighting of IEC 61672-1 as a level in dB, 0 dB at 1 kHz, and as a gain.
double aWeightingDb(double f);
double aWeightingGain(double f);
// The air band limit: high-pass at 2 Hz, low-pass at airLowPassCorner, both
// with the exponent 18.
double airLowPassCorner(double sampleRate);
double airBandLimit(double f, double sampleRate);
// The A-weighting's gain on the air channel: the band limit times the
// A-weighting.
double airWeightingGain(double f, double sampleRate);

// Texts -----------------------------------------------------------------------

// "in/s" or "mm/s" from the Units setting, "mg" for acceleration records.
QString peakUnit();
// A stored peak (file units) times Vel_Factor, "0.0###", a blank, the unit.
QString storedPeakText(double peak);
// A processed seismic peak in counts, in display units, as storedPeakText.
QString processedPeakText(double counts);
// A processed air peak in counts as a level: "0.0" and " dB".
QString airLevelText(double counts);
// The A-weighted result: level "##0.0" " dBA (" pressure "0.0####" "  psi"
// or "  kPa" (by Vel_Factor) ") @ " frequency "##0.0" "Hz"; the frequency
// part 0 when halfCycle is 0, and everything 0 for a peak of 0.
QString aWeightingText(double peakCounts, int halfCycle);

// The procedures ------------------------------------------------------------

// What the procedures keep from call to call, owned by their caller: the
// gain table of each procedure's last response, made again only when the
// transform size, the sample rate or the filter changes, and the points of
// a red trace, so a second call allocates nothing.
struct Workspace {
    struct GainTable {
        int N = 0;
        double sampleRate = 0;
        FilterDesign design;
        std::vector<double> gains;
    };
    GainTable weighting, filter, air;
    std::vector<QPointF> points;
};

// The four trace pictures, in the order R, T, V, A.
using WavePictures = std::array<draw::Surface *, 4>;

// One text box of the panel after a procedure: unset parts stay as they are.
struct BoxUpdate {
    std::optional<QString> text;
    std::optional<bool> visible;
};

enum class Refusal {
    None,
    TooFewSamples, // a window of fewer than 2 samples
    LowCutoff,     // a lower cut-off below 1 Hz
};

struct ProcedureResult {
    Refusal refusal = Refusal::None;
    SampleWindow window;
    BoxUpdate LText, TText, VText, LFText, TFText, VFText, AFText;
    std::optional<int> zoomCount; // the zoom bounds become "1" and this
};

// The vibration weighting of R, T and V (drawn at LWave's scale size).
ProcedureResult weightSeismic(fft::FFTX &fft, Workspace &ws, const WavePictures &pictures,
                              const std::optional<ZoomBounds> &zoom);
// The filter of R, T and V, or of A alone (each picture's own scale size).
// With a zoom the cut of all four channels moves to the start of the arrays,
// the channels left out unchanged.
ProcedureResult filterChannels(fft::FFTX &fft, Workspace &ws, const WavePictures &pictures,
                               const FilterDesign &design, bool airOnly,
                               const std::optional<ZoomBounds> &zoom);
// The stored peak texts that the A-weighting copies into the filtered boxes.
struct StoredPeakTexts {
    QString LText, TText, VText;
};
// The A-weighting of the air channel (drawn at LWave's scale size).
ProcedureResult aWeightAir(fft::FFTX &fft, Workspace &ws, const WavePictures &pictures,
                           const StoredPeakTexts &stored);

} // namespace analysis
