#include "quillon/analysis/FrequencyDomain.h"

#include "quillon/analysis/KRPCalculations.h"

#include "common/EventRecord.h"
#include "common/Peaks.h"
#include "common/SettingsCache.h"
#include "common/Units.h"
#include "platform/fft/FFTX.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ShownNumber.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace analysis {

namespace {

constexpr double NoiseFloorCounts = 3; // raw samples below this enter as 0
using common::AirFullScaleMb;
using common::AirReferenceMb;
constexpr double AirHighPassCorner = 2; // Hz
constexpr int AirBandExponent = 18;

// x to a whole power by squaring: a few products in place of std::pow,
// within a few units in the last place of it.
double wholePower(double x, int n)
{
    double result = 1;
    for (; n > 0; n >>= 1, x *= x)
        if (n & 1)
            result *= x;
    return result;
}

double halfScaleCounts()
{
    return common::Event_Header.ADC_Counts / 2.0;
}

double countsToMb(double counts)
{
    const double half = halfScaleCounts();
    return half > 0 ? counts * AirFullScaleMb / half : 0;
}

// Counts to the seismic display unit.
double countsToUnits(double counts)
{
    const common::EventHeader &h = common::Event_Header;
    const double half = halfScaleCounts();
    if (!(half > 0) || h.Gain_Setting == 0)
        return 0;
    return counts / half * (h.Sample_Kind / h.Gain_Setting / 100) * common::Unit_Factors.Vel_Factor;
}

double levelDb(double mb)
{
    return mb > 0 ? 20 * std::log10(mb / AirReferenceMb) : 0;
}

// Line k and its mirror N - k (line 0 and line N/2 once), with gains[k].
template <class Scale> void forEachLine(int N, const std::vector<double> &gains, Scale scale)
{
    for (int k = 0; k <= N / 2; ++k) {
        const double g = gains[std::size_t(k)];
        scale(k, g);
        if (k != 0 && 2 * k != N)
            scale(N - k, g);
    }
}

// The window's samples into re[0..N-1], the noise floor applied, the rest 0:
// one pass over the samples, in vector registers (a compare and a mask).
void fillInto(double *re, const common::ChannelArray &channel, const SampleWindow &w, int N)
{
    const std::int32_t *samples = channel.data() + w.start + 1;
#pragma omp simd
    for (int i = 0; i < w.count; ++i) {
        const double v = samples[i];
        re[i] = std::abs(v) < NoiseFloorCounts ? 0 : v;
    }
    std::fill(re + w.count, re + std::max(N, w.count), 0.0);
}

// v rounded to a whole number, halves to even, within the range of a sample.
// Adding and taking away 1.5 x 2^52 leaves the nearest whole number in the
// rounding mode in force, as std::nearbyint does, without a library call.
std::int32_t roundedSample(double v)
{
    constexpr double lo = std::numeric_limits<std::int32_t>::min(),
                     hi = std::numeric_limits<std::int32_t>::max();
    constexpr double shifter = 0x1.8p52;
    return std::int32_t((std::clamp(v, lo, hi) + shifter) - shifter);
}

// A channel the procedure leaves as it is still moves with the others: the
// window's samples go to the start of the array unchanged, so every later
// step that reads the cut from index 1 finds all four channels there.
void moveWindowToStart(common::ChannelArray &channel, const SampleWindow &w)
{
    if (w.start > 0)
        std::copy_n(channel.data() + w.start + 1, w.count, channel.data() + 1);
}

// The size a trace is drawn at, and its magnification.
struct TraceFrame {
    double width = 0, height = 0, plotScale = 0;
};
TraceFrame frameOf(const draw::Surface &s, double plotScale)
{
    return {s.ScaleWidth(), s.ScaleHeight(), plotScale};
}

// What a procedure does with each sample it writes besides writing it.
constexpr auto nothingMore = [](int, std::int32_t) {};

// The inverse transform's values 0..n-1 in one pass: samples 1..n of the
// channel become them rounded half to even (each also handed to
// seen(position, sample)), the points of their trace are placed (point i at
// (i w / n, h/2 + v / ADC_Counts x h x scale), i = 1..n), and their largest
// magnitude after the first `skipped` is returned.
template <class Seen>
double takeValues(const double *values, int n, int skipped, const TraceFrame &f,
                  common::ChannelArray &channel, std::vector<QPointF> &points, Seen seen)
{
    const double adc = common::Event_Header.ADC_Counts;
    const double yPerCount = adc > 0 ? f.height * f.plotScale / adc : 0;
    points.resize(std::size_t(n));
    std::int32_t *samples = channel.data() + 1;
    QPointF *point = points.data();
    const auto take = [&](int i) {
        const double v = values[i];
        samples[i] = roundedSample(v);
        seen(i + 1, samples[i]);
        point[i] = QPointF(double(i + 1) * f.width / n, f.height / 2 + v * yPerCount);
        return v;
    };
    const int unsearched = std::clamp(skipped, 0, n);
    for (int i = 0; i < unsearched; ++i)
        take(i);
    double peak = 0;
    for (int i = unsearched; i < n; ++i)
        peak = std::max(peak, std::abs(take(i)));
    common::Channel_Data.touch(n);
    return peak;
}

// The points in red over the trace already shown, from (0, h/2).
void drawRedTrace(draw::Surface &s, const std::vector<QPointF> &points, const TraceFrame &f)
{
    s.setForeColor(draw::vbRed);
    s.setCurrentX(0);
    s.setCurrentY(f.height / 2);
    s.Polyline(points);
}

void setDrawMode(const WavePictures &pictures, int mode)
{
    for (draw::Surface *p : pictures)
        p->setDrawMode(mode);
}

void pensBlack(const WavePictures &pictures)
{
    for (draw::Surface *p : pictures)
        p->setForeColor(draw::vbBlack);
}

common::ChannelArray &channelOf(int index)
{
    common::ChannelData &d = common::Channel_Data;
    common::ChannelArray *channels[4] = {&d.Channel_R, &d.Channel_T, &d.Channel_V, &d.Channel_A};
    return *channels[index];
}

// What the channels of one procedure share: the transforms, the window, its
// transform size and the gains of its lines.
struct ChannelPass {
    fft::FFTX &fft;
    Workspace &ws;
    SampleWindow window;
    int N;
    const std::vector<double> &gains;
};

// One channel through the FFT component's real-input transforms: written
// back (each sample also handed to `seen`), drawn, its peak after the first
// `skipped` values returned.
template <class Seen = decltype(nothingMore)>
double processChannel(const ChannelPass &pass, int index, draw::Surface &picture,
                      const TraceFrame &frame, int skipped, Seen seen = nothingMore)
{
    common::ChannelArray &channel = channelOf(index);
    const SampleWindow &w = pass.window;
    double peak = 0;
    pass.fft.FFT_RealFilter(
        pass.N, [&](double *samples) { fillInto(samples, channel, w, pass.N); }, pass.gains.data(),
        [&](const double *values) {
            peak = takeValues(values, w.count, skipped, frame, channel, pass.ws.points, seen);
        });
    drawRedTrace(picture, pass.ws.points, frame);
    return peak;
}

// The gains of a procedure's lines, from its table when the size, the rate
// and the filter are those it was made for.
const std::vector<double> &tableGains(Workspace::GainTable &table, int N, double rate,
                                      const FilterDesign &design, const Gain &gain)
{
    if (table.N != N || table.sampleRate != rate || table.design != design) {
        table.gains = lineGains(N, rate / N, gain);
        table.N = N;
        table.sampleRate = rate;
        table.design = design;
    }
    return table.gains;
}

// The seismic boxes after the R, T and V peaks (counts): stored and processed
// peaks side by side, the processed ones shown.
void setSeismicTexts(ProcedureResult &r, const std::array<double, 3> &peaks)
{
    const common::EventPeaks &p = common::Event_Peaks;
    r.LText.text = storedPeakText(p.Peak_R);
    r.TText.text = storedPeakText(p.Peak_T);
    r.VText.text = storedPeakText(p.Peak_V);
    r.LFText = {processedPeakText(peaks[0]), true};
    r.TFText = {processedPeakText(peaks[1]), true};
    r.VFText = {processedPeakText(peaks[2]), true};
}

// The leading number of a shown text, back as a shown number.
QString shownNumberOf(const QString &text)
{
    QString period = text;
    period.replace(vb::shownDecimalSeparator(), QStringLiteral("."));
    return vb::CStrShown(vb::Val(period));
}

SampleWindow clampedWindow(int start, int count, int skipped)
{
    const int valid = validSamples();
    start = std::clamp(start, 0, valid);
    count = std::clamp(count, 0, valid - start);
    return {start, count, skipped};
}

double sampleRate()
{
    return common::Event_Header.Sample_Rate;
}

} // namespace

// Window and transform size ---------------------------------------------------

int validSamples()
{
    const common::EventHeader &h = common::Event_Header;
    return std::clamp(h.Sample_Count + h.Extra_Samples, 0, common::MaxSamples);
}

SampleWindow weightingWindow(const std::optional<ZoomBounds> &zoom)
{
    if (zoom)
        return clampedWindow(zoom->left, zoom->right - zoom->left, 0);
    return clampedWindow(0, common::recordSamples(), 0);
}

SampleWindow filterWindow(const std::optional<ZoomBounds> &zoom)
{
    const int extra = common::Event_Header.Extra_Samples;
    if (zoom)
        return clampedWindow(zoom->left, zoom->right - zoom->left + 1, extra - zoom->left);
    return clampedWindow(0, common::recordSamples(), extra);
}

SampleWindow wholeRecordWindow()
{
    return clampedWindow(0, common::recordSamples(), 0);
}

int transformSize(int n)
{
    int N = 1;
    while (N < n)
        N *= 2;
    return N;
}

std::vector<double> filledWindow(const common::ChannelArray &channel, const SampleWindow &window,
                                 int N)
{
    std::vector<double> re(std::size_t(std::max(N, window.count)));
    fillInto(re.data(), channel, window, N);
    return re;
}

// Gains -----------------------------------------------------------------------

std::vector<double> lineGains(int N, double df, const Gain &gain)
{
    std::vector<double> g(std::size_t(N / 2) + 1);
    for (int k = 0; k <= N / 2; ++k)
        g[std::size_t(k)] = gain(k * df);
    return g;
}

void applyLineGains(std::vector<Complex_Sample> &block, int N, const std::vector<double> &gains)
{
    forEachLine(N, gains, [&block](int k, double g) {
        block[std::size_t(k) + 1].Re *= g;
        block[std::size_t(k) + 1].Im *= g;
    });
}

double vibrationWeight(double f)
{
    if (f < 1)
        return 0;
    if (f <= 5)
        return 5 / f;
    if (f >= 30 && f <= 80)
        return 30 / f;
    if (f > 80)
        return 0;
    return 1;
}

double butterworthLowPass(double f, double cutoff, double order)
{
    return 1 / std::sqrt(1 + std::pow(f / cutoff, 2 * order));
}

double butterworthHighPass(double f, double cutoff, double order)
{
    return f > 0 ? 1 / std::sqrt(1 + std::pow(cutoff / f, 2 * order)) : 0;
}

double filterGain(const FilterDesign &design, double f)
{
    if (!(f > 0))
        return 0;
    const bool rectangular = !design.advanced || design.order == 0;
    if (rectangular)
        return design.low <= f && f <= design.high ? 1 : 0;
    const bool noUpper = design.high == 9999, noLower = design.low == 1;
    if (noUpper)
        return butterworthHighPass(f, design.low, design.order);
    if (noLower)
        return butterworthLowPass(f, design.high, design.order);
    return butterworthLowPass(f, design.high, design.order) *
           butterworthHighPass(f, design.low, design.order);
}

namespace {
// The IEC 61672-1 pole frequencies, Hz.
constexpr double F1 = 20.598997, F2 = 107.65265, F3 = 737.86223, F4 = 12194.217;
double aResponse(double f)
{
    const double f2 = f * f;
    return F4 * F4 * f2 * f2 /
           ((f2 + F1 * F1) * std::sqrt(f2 + F2 * F2) * std::sqrt(f2 + F3 * F3) * (f2 + F4 * F4));
}
const double AResponse1k = aResponse(1000);
} // namespace

double aWeightingGain(double f)
{
    return f > 0 ? aResponse(f) / AResponse1k : 0;
}

double aWeightingDb(double f)
{
    return 20 * std::log10(aWeightingGain(f));
}

double airLowPassCorner(double sampleRate)
{
    if (sampleRate == 2048)
        return 500;
    if (sampleRate == 4096)
        return 1000;
    return 200;
}

double airBandLimit(double f, double sampleRate)
{
    if (!(f > 0))
        return 0;
    return 1 / std::sqrt((1 + wholePower(f / airLowPassCorner(sampleRate), AirBandExponent)) *
                         (1 + wholePower(AirHighPassCorner / f, AirBandExponent)));
}

double airWeightingGain(double f, double sampleRate)
{
    return airBandLimit(f, sampleRate) * aWeightingGain(f);
}

// Texts -----------------------------------------------------------------------

QString peakUnit()
{
    if (common::Event_Header.Sample_Kind == 51200)
        return QStringLiteral("mg");
    return common::Settings_Cache.Units.toLower() + QStringLiteral("/s");
}

QString storedPeakText(double peak)
{
    return vb::FormatShown(peak * common::Unit_Factors.Vel_Factor, QStringLiteral("0.0###")) +
           QLatin1Char(' ') + peakUnit();
}

QString processedPeakText(double counts)
{
    return vb::FormatShown(countsToUnits(counts), QStringLiteral("0.0###")) + QLatin1Char(' ') +
           peakUnit();
}

QString airLevelText(double counts)
{
    return vb::FormatShown(levelDb(countsToMb(counts)), QStringLiteral("0.0")) +
           QStringLiteral(" dB");
}

QString aWeightingText(double peakCounts, int halfCycle)
{
    const bool kpa = common::Unit_Factors.Vel_Factor != 1;
    const QString unit = kpa ? QStringLiteral(" kPa") : QStringLiteral(" psi");
    double level = 0, pressure = 0, frequency = 0;
    if (peakCounts > 0) {
        const double mb = float(countsToMb(peakCounts));
        level = levelDb(mb);
        pressure = kpa ? mb / common::MbarPerPsi * common::KpaPerPsi : mb / common::MbarPerPsi;
        if (halfCycle > 0)
            frequency = 1 / (2.0 * halfCycle / float(sampleRate()));
    }
    return vb::FormatShown(level, QStringLiteral("##0.0")) + QStringLiteral(" dBA (") +
           vb::FormatShown(pressure, QStringLiteral("0.0####")) + QLatin1Char(' ') + unit +
           QStringLiteral(") @ ") + vb::FormatShown(frequency, QStringLiteral("##0.0")) +
           QStringLiteral("Hz");
}

// The procedures ------------------------------------------------------------

ProcedureResult weightSeismic(fft::FFTX &fft, Workspace &ws, const WavePictures &pictures,
                              const std::optional<ZoomBounds> &zoom)
{
    ProcedureResult r;
    r.window = weightingWindow(zoom);
    if (r.window.count < 2 || !(sampleRate() > 0)) {
        r.refusal = Refusal::TooFewSamples;
        return r;
    }
    const int N = transformSize(r.window.count);
    const ChannelPass pass{fft, ws, r.window, N,
                           tableGains(ws.weighting, N, sampleRate(), {}, vibrationWeight)};
    const TraceFrame frame = frameOf(*pictures[0], common::Event_Header.Seismic_Plot_Scale);
    setDrawMode(pictures, draw::vbCopyPen);
    std::array<double, 3> peaks{};
    for (int c = 0; c < 3; ++c)
        peaks[std::size_t(c)] = processChannel(pass, c, *pictures[std::size_t(c)], frame, 0);
    setSeismicTexts(r, peaks);
    if (zoom)
        r.zoomCount = r.window.count;
    pensBlack(pictures);
    return r;
}

ProcedureResult filterChannels(fft::FFTX &fft, Workspace &ws, const WavePictures &pictures,
                               const FilterDesign &design, bool airOnly,
                               const std::optional<ZoomBounds> &zoom)
{
    ProcedureResult r;
    if (design.low < 1) {
        r.refusal = Refusal::LowCutoff;
        return r;
    }
    r.window = filterWindow(zoom);
    if (r.window.count < 2 || !(sampleRate() > 0)) {
        r.refusal = Refusal::TooFewSamples;
        return r;
    }
    const int N = transformSize(std::max(r.window.count, fft::FFTX::MinPoints));
    const Gain gain = [&design](double f) { return filterGain(design, f); };
    const ChannelPass pass{fft, ws, r.window, N,
                           tableGains(ws.filter, N, sampleRate(), design, gain)};
    const SampleWindow &w = r.window;
    const common::EventHeader &h = common::Event_Header;
    setDrawMode(pictures, draw::vbCopyPen);
    if (airOnly) {
        const double peak = processChannel(pass, 3, *pictures[3],
                                           frameOf(*pictures[3], h.Air_Plot_Scale), w.skipped);
        r.AFText = {airLevelText(peak), true};
        r.LFText.visible = r.TFText.visible = r.VFText.visible = false;
        for (int c = 0; c < 3; ++c)
            moveWindowToStart(channelOf(c), w);
    } else {
        std::array<double, 3> peaks{};
        for (int c = 0; c < 3; ++c) {
            draw::Surface &p = *pictures[std::size_t(c)];
            peaks[std::size_t(c)] =
                processChannel(pass, c, p, frameOf(p, h.Seismic_Plot_Scale), w.skipped);
        }
        setSeismicTexts(r, peaks);
        r.AFText.visible = false;
        moveWindowToStart(channelOf(3), w);
    }
    if (zoom)
        r.zoomCount = r.window.count;
    pensBlack(pictures);
    return r;
}

ProcedureResult aWeightAir(fft::FFTX &fft, Workspace &ws, const WavePictures &pictures,
                           const StoredPeakTexts &stored)
{
    ProcedureResult r;
    r.window = wholeRecordWindow();
    if (r.window.count < 2 || !(sampleRate() > 0)) {
        r.refusal = Refusal::TooFewSamples;
        return r;
    }
    const int N = transformSize(r.window.count);
    const double rate = sampleRate();
    const Gain gain = [rate](double f) { return airWeightingGain(f, rate); };
    const ChannelPass pass{fft, ws, r.window, N, tableGains(ws.air, N, rate, {}, gain)};
    setDrawMode(pictures, draw::vbCopyPen);
    // The half cycle at the weighted channel's peak (Half_Cycle_Points_Analysis),
    // its peak found while the samples are written.
    common::LargestMagnitude largest;
    const double peak = processChannel(
        pass, 3, *pictures[3], frameOf(*pictures[0], common::Event_Header.Air_Plot_Scale), 0,
        [&largest](int i, std::int32_t sample) { largest.take(i, sample); });
    const common::ChannelArray &air = common::Channel_Data.Channel_A;
    const int n = common::recordSamples();
    for (int i = r.window.count + 1; i <= n; ++i) // beyond the samples held: as they stand
        largest.take(i, air[i]);
    const int halfCycle = common::analysisHalfCycleAround(air.data(), largest.index, n);
    r.AFText = {aWeightingText(peak, halfCycle), true};
    r.LFText.text = shownNumberOf(stored.LText);
    r.TFText.text = shownNumberOf(stored.TText);
    r.VFText.text = shownNumberOf(stored.VText);
    pensBlack(pictures);
    return r;
}

} // namespace analysis
