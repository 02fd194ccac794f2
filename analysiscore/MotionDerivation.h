#pragma once
// MotionDerivation: the displacement and acceleration series of the three
// seismic channels of the event in memory, one derivation for the graph
// window and the displacement and acceleration report pages.
//
// - Displacement: the dead band (a count within +-2 enters as 0), the
//   2 Hz - 200 Hz band-pass (ninth-order Butterworth magnitudes, exponent 18,
//   real gains at the true frequency k x Sample_Rate / N on line k and its
//   mirror N - k), the trapezoid rule in steps of 1 / Sample_Rate, and the
//   band-pass again, whose values replace the integral over the display
//   range. In count x seconds.
// - Acceleration: the sample difference (X(i) - X(i - 1)) x Sample_Rate, the
//   first value the one-sided X(2) - X(1), then the band mask keeping
//   2 Hz <= k x Sample_Rate / N <= 200 Hz on line k and its mirror. In counts
//   per second.
//
// The trace of a channel is drawn at `scale` x value x `drawFactor` / Counts
// band heights from the band's middle: scale is the smallest whole k from 1
// to 100000 with k x peak x drawFactor / Counts >= 1/2. drawFactor is 1 for
// displacement and 4 / Sample_Rate for acceleration (the series in four
// times the count difference per sample), so the pictures keep their sizes.
//
// Nothing here reads a window or a program-wide value: the callers fill the
// plain structs below and hand the FFTX instance.

#include "analysiscore/FourierCore.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace fft {
class FFTX;
}

namespace analysiscore {

enum class Motion { Displacement, Acceleration };

// The event in memory as the derivations read it.
struct MotionEvent {
    bool vx200 = false;
    double sampleRate = 0;
    double recordTime = 0;
    double adcCounts = 0; // ADC_Counts
    int validSamples = 0; // samples the arrays hold
    // Channels R, T, V: sample i at [i], i from 1 (index 0 unused).
    std::array<const std::int32_t *, 3> channels{};
};

// The working length n (samples 1..n of each array) and the display range
// Start..End within it.
struct MotionRange {
    int n = 0;
    int start = 1, end = 0;
};

// The four rules on the analysis view (VX300), the whole record for VX200.
// A ZoomPrint of 2 counts as unticked. Empty when fewer than two samples
// are selected, the zoom boxes run backwards or the arrays hold fewer.
std::optional<MotionRange> motionRange(const MotionEvent &event, const AnalysisSelection &view);

// The drawn range a..b: the display range while ZoomPrint is ticked (1),
// else the whole working length.
struct DrawnRange {
    int a = 1, b = 0;
};
DrawnRange drawnRange(const MotionRange &range, const AnalysisSelection &view);

// Full-scale count: ADC_Counts for VX300, 1024 for VX200.
double motionCounts(const MotionEvent &event);

// The band-pass gain of the displacement at f Hz: GL(f) x GH(f).
double displacementGain(double hz);

// One channel's series and trace scale.
struct MotionTrace {
    std::vector<double> values; // sample i at [i - 1], i = 1..n
    double peak = 0;            // largest |value|: over the display range
                                // (displacement) or the working length
    int scale = 100000;
    double drawFactor = 1;
    bool valid() const { return !values.empty(); }
    // Band heights from the band's middle of sample i (1..n).
    double offset(int i, double counts) const
    {
        return counts > 0 ? scale * values[std::size_t(i) - 1] * drawFactor / counts : 0.0;
    }
};

// The smallest whole k from 1 to 100000 with k x peak / counts >= 1/2;
// 100000 when none qualifies or counts is not positive.
int traceScale(double peak, double counts);

// The series of plain samples x(1..n) (x[0] is sample 1); the transforms go
// through `fftx`. An empty trace for fewer than two samples or a sample rate
// that is not positive. `start`, `end` (1-based, inside 1..n) are the display
// range.
std::vector<double> displacementSeries(fft::FFTX &fftx, const std::vector<double> &x,
                                       double sampleRate, int start, int end);
std::vector<double> accelerationSeries(fft::FFTX &fftx, const std::vector<double> &x,
                                       double sampleRate);

// The whole derivation of the three channels.
struct MotionResult {
    MotionRange range;
    DrawnRange drawn;
    int N = 0;
    double counts = 0;
    std::array<MotionTrace, 3> traces;
    bool valid() const { return N >= 2; }
};
MotionResult deriveMotion(fft::FFTX &fftx, Motion motion, const MotionEvent &event,
                          const AnalysisSelection &view);
// One channel (0 R, 1 T, 2 V) of a derivation whose range is set; the pages
// derive channel by channel and pump between them.
MotionTrace deriveChannel(fft::FFTX &fftx, Motion motion, const MotionEvent &event,
                          const MotionRange &range, int channel);

// The labels. Peak and frequency are the stored ones of the channel, in the
// file's units; velFactor is Vel_Factor.
// Displacement: peak x velFactor / (2 pi f) in "##.#000", a blank and the
// unit setting in lower case; 0 when f is 0.
QString displacementLabel(double peak, double frequency, double velFactor, const QString &units);
// VX200 in the graph window: the stored displacement x Vel_Factor; "N/A"
// for one the record does not hold (NaN), as for the acceleration below.
QString storedDisplacementLabel(double stored, double velFactor, const QString &units);
// Acceleration: 2 pi f x (the peak in in/s: / 25.4 for a file in "MM") /
// 386.0886 in "##.#000" and " g's"; 0 for a frequency of 0.
double accelerationG(double peak, double frequency, const QString &fileUnits);
QString accelerationLabel(double peak, double frequency, const QString &fileUnits);
// VX200 in the graph window: the stored Accel_* in "##.#00" and " g's".
QString storedAccelerationLabel(double stored);

} // namespace analysiscore
