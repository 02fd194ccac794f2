/*
 * Weights or filters the record of the event in memory, draws the result in red over the traces
 * and returns the texts for the window's boxes. The seismic procedures share seismicProcedure and
 * differ only in the core passed in; they leave the channel samples alone. The air procedure runs
 * by itself and writes its result back into Channel_A. Spectral work goes through Compute_FFT for
 * the weighting and through FFTX for the other two, each time on a block padded to a power of two.
 */
#include "quillon/analysis/vx200/Vx200Filters.h"

#include "quillon/analysis/KRPCalculations.h"
#include "quillon/startup/FilterSettings.h"

#include "common/EventRecord.h"
#include "common/Peaks.h"
#include "common/SettingsCache.h"
#include "common/Units.h"
#include "platform/fft/FFTX.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace analysis::vx200 {

namespace {

// The comparison is strict, so a count of exactly 3 or -3 passes the gate unchanged.
constexpr double SilenceCounts = 3; // counts of magnitude 0, 1 and 2 are silence
constexpr double SeismicCountsPerBox = 1024;
constexpr double CountsPerUnit = 128;
constexpr double ReferenceMb = common::AirReferenceMb;

bool transformable(const std::vector<double> &counts, double sampleRate)
{
    return counts.size() >= 2 && sampleRate > 0;
}

// The smallest power of two not below n.
int transformLength(std::size_t n)
{
    return analysis::transformSize(int(n));
}

// Line spacing of the weighting and the filter: twice the whole half rate over L.
double halfRateSpacing(double sampleRate, int L)
{
    // Flooring the half rate makes an odd rate behave like the even one below it: 1025 and 1024
    // samples per second both give 0.5 Hz per line at L = 2048.
    return 2.0 * std::floor(sampleRate / 2) / L;
}

// The counts, a count below the silence gated to 0, padded with zeros to L.
void gateInto(double *samples, const std::vector<double> &counts, int L)
{
    // The buffer must hold L samples, and L may not be smaller than the number of counts.
    // Everything after the counts is set to 0 here, so nothing left in the buffer reaches the
    // transform.
    for (std::size_t i = 0; i < counts.size(); ++i)
        samples[i] = std::abs(counts[i]) < SilenceCounts ? 0 : counts[i];
    std::fill(samples + counts.size(), samples + L, 0.0);
}

// The gated counts through FFTX (L points) with the gains of lines 0..L/2.
std::vector<double> throughFftx(fft::FFTX &fft, const std::vector<double> &counts, int L,
                                const std::vector<double> &gains)
{
    std::vector<double> out;
    // The first callback fills the transform's input and the second copies its result. Only as
    // many samples as came in are kept, which drops the padding.
    fft.FFT_RealFilter(
        L, [&](double *samples) { gateInto(samples, counts, L); }, gains.data(),
        [&](const double *samples) { out.assign(samples, samples + counts.size()); });
    return out;
}

std::vector<double> samplesOf(const common::ChannelArray &channel, int n)
{
    // Channel samples are numbered from 1, so slot 0 is skipped and element 0 of the result is
    // sample 1. The caller must keep n within the channel array.
    return std::vector<double>(channel.data() + 1, channel.data() + 1 + n);
}

// The red overlay: from (0, H/2) through ((Wd / N) m, H/2 + H v(m) / divisor x k).
void drawOverlay(draw::Surface &box, const std::vector<double> &values, double height, double width,
                 double magnification, double divisor)
{
    const double n = double(values.size());
    std::vector<QPointF> points;
    points.reserve(values.size());
    // Sample m sits at m/n of the width, so the last one lands on the right edge. With a divisor
    // of 1024 and a magnification of 1, 512 counts lie half the box height away from the middle
    // line.
    for (std::size_t m = 1; m <= values.size(); ++m)
        points.emplace_back(width / n * double(m),
                            height / 2 + height * values[m - 1] / divisor * magnification);
    box.setForeColor(draw::vbRed);
    box.Line(0, height / 2, 0, height / 2);
    box.Polyline(points);
}

// Undoes the red pen that drawOverlay leaves set, so later drawing in these boxes starts in black.
void pensBlack(const analysis::WavePictures &pictures)
{
    for (draw::Surface *p : pictures)
        p->setForeColor(draw::vbBlack);
}

QString filterVelocityText(double value)
{
    return vb::Format(value, QStringLiteral("0.00")) + QLatin1Char(' ') +
           common::Settings_Cache.Units.toLower() + QStringLiteral("/s");
}

// R, T and V through one core, drawn in their boxes; the six seismic texts.
template <class Core>
FilterTexts seismicProcedure(const analysis::WavePictures &pictures, Core core)
{
    FilterTexts t;
    const int n = common::recordSamples();
    // Checked before any drawing, so a refusal leaves pictures and texts untouched. The negated
    // comparison also refuses a rate that is not a number.
    if (n < 2 || !(common::Event_Header.Sample_Rate > 0)) {
        t.refused = true;
        return t;
    }
    common::ChannelData &d = common::Channel_Data;
    const common::ChannelArray *channels[3] = {&d.Channel_R, &d.Channel_T, &d.Channel_V};
    double peaks[3] = {};
    for (int c = 0; c < 3; ++c) {
        const std::vector<double> values = core(samplesOf(*channels[c], n));
        draw::Surface &box = *pictures[std::size_t(c)];
        drawOverlay(box, values, box.ScaleHeight(), box.ScaleWidth(),
                    common::Event_Header.Seismic_Plot_Scale, SeismicCountsPerBox);
        // The peak comes from the core's values before magnification, so the plot scale changes
        // the picture but not the text.
        peaks[c] = peakMagnitude(values);
    }
    const common::EventPeaks &p = common::Event_Peaks;
    // The plain boxes show the peaks stored with the event, and the F boxes show those of the
    // processed trace. AFText stays unset, which leaves the air box as it is.
    t.LText = storedPeakText(p.Peak_R);
    t.TText = storedPeakText(p.Peak_T);
    t.VText = storedPeakText(p.Peak_V);
    t.LFText = filteredPeakText(peaks[0]);
    t.TFText = filteredPeakText(peaks[1]);
    t.VFText = filteredPeakText(peaks[2]);
    pensBlack(pictures);
    return t;
}

} // namespace

std::vector<double> weightedTrace(const std::vector<double> &counts, double sampleRate)
{
    if (!transformable(counts, sampleRate))
        return counts;
    const int L = transformLength(counts.size());
    // The block is used from index 1, hence the extra element and the i + 1 below. Elements past
    // the counts keep their initial zeros as padding. Unlike the FFTX paths, this one does not
    // gate small counts.
    std::vector<analysis::Complex_Sample> block(std::size_t(L) + 1);
    for (std::size_t i = 0; i < counts.size(); ++i)
        block[i + 1].Re = counts[i];
    analysis::computeFft(L, block, analysis::ForwardTransform, sampleRate);
    analysis::applyLineGains(
        block, L,
        analysis::lineGains(L, halfRateSpacing(sampleRate, L), analysis::vibrationWeight));
    analysis::computeFft(L, block, analysis::InverseTransform, sampleRate);
    std::vector<double> out(counts.size());
    // Each sample is limited after the inverse transform, so a result of 3000 is drawn and
    // measured as 2048.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = limitToScale(block[i + 1].Re);
    return out;
}

std::vector<double> filteredTrace(fft::FFTX &fft, const std::vector<double> &counts,
                                  double sampleRate, const analysis::FilterDesign &design)
{
    if (!transformable(counts, sampleRate))
        return counts;
    const int L = transformLength(counts.size());
    // The design is captured by reference, which is enough because the gains are computed before
    // this function returns.
    const auto gain = [&design](double f) { return analysis::filterGain(design, f); };
    return throughFftx(fft, counts, L,
                       analysis::lineGains(L, halfRateSpacing(sampleRate, L), gain));
}

std::vector<double> aWeightedTrace(fft::FFTX &fft, const std::vector<double> &counts,
                                   double sampleRate)
{
    if (!transformable(counts, sampleRate))
        return counts;
    // The line spacing here is the plain rate over L, without the flooring used by the weighting
    // and the filter. At 1025 samples per second and L = 2048 it is about 0.5005 Hz instead of
    // 0.5.
    const int L = transformLength(counts.size());
    const auto gain = [sampleRate](double f) { return analysis::airWeightingGain(f, sampleRate); };
    return throughFftx(fft, counts, L, analysis::lineGains(L, sampleRate / L, gain));
}

double limitToScale(double counts)
{
    return std::clamp(counts, -WeightingLimit, WeightingLimit);
}

double peakMagnitude(const std::vector<double> &values)
{
    double peak = 0;
    for (double v : values)
        peak = std::max(peak, std::abs(v));
    return peak;
}

QString storedPeakText(double peak)
{
    return filterVelocityText(peak * common::Unit_Factors.Vel_Factor);
}

QString filteredPeakText(double counts)
{
    // Undoes the count scaling before the unit factor: 256 counts become 2, then times
    // Gain_Setting and Vel_Factor.
    return filterVelocityText(counts / CountsPerUnit * common::Event_Header.Gain_Setting *
                              common::Unit_Factors.Vel_Factor);
}

QString aWeightedLevelText(double peakCounts, int halfCycle)
{
    const common::EventHeader &h = common::Event_Header;
    // Besides a peak of 0, this catches the two header values that are divided by below.
    if (!(peakCounts > 0) || h.Gain_Setting == 0 || h.ADC_Counts == 0)
        return QStringLiteral("N/A");
    const float mb = float(peakCounts * (h.Sample_Kind / h.Gain_Setting) / 100 / h.ADC_Counts);
    // A very small positive peak can round to 0 in single precision, and its logarithm would be
    // minus infinity.
    if (!(mb > 0))
        return QStringLiteral("N/A");
    // Sound pressure level relative to ReferenceMb: ten times the reference gives 20 dB, a hundred
    // times gives 40.
    const double level = 20 * std::log10(double(mb) / ReferenceMb);
    const bool psi = common::Unit_Factors.Vel_Factor == 1;
    const double psiValue = double(mb) / common::MbarPerPsi;
    const double pressure = psi ? psiValue : psiValue * common::KpaPerPsi;
    // A half cycle is half a period, so the period is twice its sample count: 8 samples at 1024
    // per second give 1024 / 16 = 64 Hz.
    const double frequency = halfCycle > 0 ? h.Sample_Rate / (2.0 * halfCycle) : 0;
    return vb::Format(level, QStringLiteral("###.#")) + QStringLiteral(" dBA (") +
           vb::Format(pressure, QStringLiteral("#.#####")) + QLatin1Char(' ') +
           (psi ? QStringLiteral(" psi") : QStringLiteral(" kPa")) + QStringLiteral(") @ ") +
           vb::Format(frequency, QStringLiteral("###.#")) + QStringLiteral("Hz");
}

QString leadingNumberText(const QString &text)
{
    return vb::CStr(vb::Val(text));
}

FilterTexts weightEvent(const analysis::WavePictures &pictures)
{
    const double rate = common::Event_Header.Sample_Rate;
    return seismicProcedure(
        pictures, [rate](const std::vector<double> &c) { return weightedTrace(c, rate); });
}

FilterTexts filterEvent(fft::FFTX &fft, const analysis::WavePictures &pictures,
                        const analysis::FilterDesign &design)
{
    const double rate = common::Event_Header.Sample_Rate;
    return seismicProcedure(pictures, [&](const std::vector<double> &c) {
        return filteredTrace(fft, c, rate, design);
    });
}

FilterTexts aWeightEvent(fft::FFTX &fft, const analysis::WavePictures &pictures,
                         const QString &lText, const QString &tText, const QString &vText)
{
    FilterTexts t;
    common::EventHeader &h = common::Event_Header;
    const int n = common::recordSamples();
    if (n < 2 || !(h.Sample_Rate > 0)) {
        t.refused = true;
        return t;
    }
    // Air_A_Weighted tells whether Channel_A already holds weighted samples. While it is false the
    // samples are saved before being overwritten; a repeat run on the same record reuses that
    // copy, so the gain is not applied twice.
    common::ChannelData &d = common::Channel_Data;
    // Every A-weighting starts from the air samples as read.
    if (!h.Air_A_Weighted || int(d.Air_As_Read.size()) != n)
        d.Air_As_Read.assign(d.Channel_A.data() + 1, d.Channel_A.data() + 1 + n);
    const std::vector<double> weighted = aWeightedTrace(
        fft, std::vector<double>(d.Air_As_Read.begin(), d.Air_As_Read.end()), h.Sample_Rate);

    constexpr double lo = std::numeric_limits<std::int32_t>::min(),
                     hi = std::numeric_limits<std::int32_t>::max();
    std::vector<double> written(weighted.size());
    for (std::size_t i = 0; i < weighted.size(); ++i) {
        // Clamping comes before the conversion because converting a double outside the 32-bit
        // range is undefined. For halves, 2.5 becomes 2 and 3.5 becomes 4.
        written[i] = std::clamp(std::nearbyint(weighted[i]), lo, hi); // halves to the even count
        d.Channel_A[int(i) + 1] = std::int32_t(written[i]);
    }
    d.touch(n);
    h.Air_A_Weighted = true;

    const draw::Surface &frame = *pictures[0];
    // Draws the rounded samples, the same ones now in Channel_A. A header without a positive
    // ADC_Counts falls back to 1024 counts per box, which avoids dividing by zero.
    drawOverlay(*pictures[3], written, frame.ScaleHeight(), frame.ScaleWidth(), h.Air_Plot_Scale,
                h.ADC_Counts > 0 ? h.ADC_Counts : SeismicCountsPerBox);
    int halfR = 0, halfT = 0, halfV = 0, halfA = 0, halfVS = 0;
    // Must follow the write to Channel_A, so that it works on the weighted samples. Of the half
    // cycles returned, only halfA is used here.
    common::Peak_And_Frequency(halfR, halfT, halfV, halfA, halfVS, false, false, false, true,
                               false);
    // The level uses the peak before rounding, so it can differ slightly from the largest sample
    // written.
    t.AFText = aWeightedLevelText(peakMagnitude(weighted), halfA);
    t.LFText = leadingNumberText(lText);
    t.TFText = leadingNumberText(tText);
    t.VFText = leadingNumberText(vText);
    pensBlack(pictures);
    return t;
}

analysis::FilterDesign designFromSettings(int advanced)
{
    const startup::FilterSettingsRecord &s = startup::Filter_Settings;
    analysis::FilterDesign d;
    d.low = s.Filter_Low;
    d.high = s.Filter_High;
    d.order = s.Filter_Order;
    // Both conditions are needed: an order of 0 turns the advanced design off even when the caller
    // asks for it.
    d.advanced = advanced == 1 && s.Filter_Order != 0;
    return d;
}

} // namespace analysis::vx200
