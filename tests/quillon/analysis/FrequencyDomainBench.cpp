// Speed of the FFT component and the frequency-domain procedures:
//  - FFTX's real-input filter (fill, forward, gains, inverse, read) beside
//    bare FFTW doing the same transforms (the block filled, r2c and c2r in
//    place, FFTW_MEASURE plans made beforehand) on 2^12 .. 2^20 points;
//  - the procedures on the largest record, four channels of 917760 samples
//    (4096 per second, 224 s and 256 samples before the trigger), N = 2^20,
//    beside the same bare FFTW round trips, and beside their floor: those
//    round trips with the gain pass and the write-back pass in plain loops.
//    The procedures keep one workspace, as the window does.
// The figures of a comparison alternate, round by round, so both see the
// same load of a shared machine; they are medians. Run by hand; never a test.

#include "quillon/analysis/FrequencyDomain.h"
#include "quillon/analysis/KRPCalculations.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "platform/app/NumericLocale.h"
#include "platform/draw/ImageSurface.h"
#include "platform/fft/FFTX.h"
#include "tests/support/KnownEvent.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

namespace {

constexpr int N = 1 << 20;

double seconds(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e9;
}

// A procedure beside FFTW's complex round trips of its transforms
// (FFTW_ESTIMATE, the reference its aim was set against) and beside the
// real-input round trips with measured plans.
void report(const char *what, double s, double complexReference, double realReference, double aim)
{
    const double ratio = s / complexReference;
    std::printf("  %-50s %7.3f s  FFTW complex %7.3f s  x%5.2f  aim <= %.1f  %-4s  r2c+c2r %7.3f s "
                " x%5.2f\n",
                what, s, complexReference, ratio, aim, ratio <= aim ? "ok" : "SLOW", realReference,
                s / realReference);
}

// A procedure beside the bare real-input round trips (r2c + c2r, measured
// plans) of its transforms, judged against those, and beside its floor: the
// same round trips with the passes it cannot do without (FftwFilterFloor).
void reportAgainstReal(const char *what, double s, double realReference, double floor, double aim)
{
    const double ratio = s / realReference;
    std::printf(
        "  %-50s %7.3f s  r2c+c2r %7.3f s  x%5.2f  aim <= %.2f  %-4s  floor %7.3f s = x%4.2f, "
        "procedure x%4.2f of it\n",
        what, s, realReference, ratio, aim, ratio <= aim ? "ok" : "SLOW", floor,
        floor / realReference, s / floor);
}

// A picture that draws nothing.
class NoSurface : public draw::Surface {
public:
    NoSurface() { setScaleWidth(10695), setScaleHeight(1320); }
    double WidthTwips() const override { return 10695; }
    double HeightTwips() const override { return 1320; }
    bool keepsPixels() const override { return false; }

protected:
    void drawCls() override {}
    void drawLine(double, double, double, double, draw::Color) override {}
    void drawPolyline(QPointF, const std::vector<QPointF> &, draw::Color) override {}
    void drawBox(double, double, double, double, draw::Color, bool) override {}
    void drawCircle(double, double, double, draw::Color) override {}
    void drawPoint(double, double, draw::Color) override {}
    void drawText(double, double, const QString &) override {}
};

void largestRecord()
{
    testevent::blank()
        .sampleRate(4096)
        .record(224 + 256.0 / 4096, 224 * 4096, 256)
        .adcCounts(65536)
        .sampleKind(1000)
        .gain(4)
        .plotScales(1, 1)
        .apply();
    common::Settings_Cache.Units = QStringLiteral("IN");
    common::Channel_Data.touch(common::MaxSamples);
}

void fillChannels()
{
    const int n = analysis::validSamples();
    common::ChannelData &d = common::Channel_Data;
    for (int i = 1; i <= n; ++i) {
        const double t = i / 4096.0;
        const double v = 4000 * std::sin(2 * std::numbers::pi * 12.5 * t) +
                         900 * std::cos(2 * std::numbers::pi * 180 * t);
        d.Channel_R[i] = d.Channel_T[i] = d.Channel_V[i] = d.Channel_A[i] = std::int32_t(v);
    }
}

// FFTW forward plus backward of N complex points, in place (FFTW_ESTIMATE).
struct FftwComplexRoundTrip {
    fftw_complex *data = fftw_alloc_complex(N);
    fftw_plan forward = fftw_plan_dft_1d(N, data, data, FFTW_FORWARD, FFTW_ESTIMATE);
    fftw_plan backward = fftw_plan_dft_1d(N, data, data, FFTW_BACKWARD, FFTW_ESTIMATE);
    ~FftwComplexRoundTrip()
    {
        fftw_destroy_plan(forward);
        fftw_destroy_plan(backward);
        fftw_free(data);
    }
    double time(int times)
    {
        for (int i = 0; i < N; ++i)
            data[i][0] = i % 97, data[i][1] = 0;
        return seconds([&] {
            for (int k = 0; k < times; ++k) {
                fftw_execute(forward);
                fftw_execute(backward);
            }
        });
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Bare FFTW: n real points filled, forward (r2c) and back (c2r) in place
// with measured plans.
struct FftwRealRoundTrip {
    int n;
    fftw_complex *lines;
    double *samples;
    fftw_plan forward, backward;
    explicit FftwRealRoundTrip(int size)
        : n(size), lines(fftw_alloc_complex(std::size_t(size / 2 + 1))), samples(lines[0]),
          forward(fftw_plan_dft_r2c_1d(size, samples, lines, FFTW_MEASURE)),
          backward(fftw_plan_dft_c2r_1d(size, lines, samples, FFTW_MEASURE))
    {}
    ~FftwRealRoundTrip()
    {
        fftw_destroy_plan(forward);
        fftw_destroy_plan(backward);
        fftw_free(lines);
    }
    void run(const std::vector<double> &input)
    {
        std::copy(input.begin(), input.begin() + n, samples);
        fftw_execute(forward);
        fftw_execute(backward);
    }
    double time(const std::vector<double> &input, int times)
    {
        return seconds([&] {
            for (int k = 0; k < times; ++k)
                run(input);
        });
    }
};

// The floor of a procedure: the bare round trip with, in plain loops, the
// two passes a procedure cannot do without and the round trip does not do:
// the lines times their gains (1/n with them), and the inverse written back
// into a channel (truncated), with its peak and the points of its trace.
struct FftwFilterFloor : FftwRealRoundTrip {
    std::vector<double> gains = std::vector<double>(std::size_t(n / 2 + 1), 0.5);
    std::vector<std::int32_t> channel = std::vector<std::int32_t>(std::size_t(n));
    std::vector<QPointF> points = std::vector<QPointF>(std::size_t(n));
    double peak = 0;
    using FftwRealRoundTrip::FftwRealRoundTrip;
    void run(const std::vector<double> &input, int count)
    {
        std::copy(input.begin(), input.begin() + n, samples);
        fftw_execute(forward);
        const double scale = 1.0 / n;
        for (int k = 0; k <= n / 2; ++k) {
            const double g = gains[std::size_t(k)] * scale;
            lines[k][0] *= g;
            lines[k][1] *= g;
        }
        fftw_execute(backward);
        const double *values = samples;
        std::int32_t *written = channel.data();
        QPointF *point = points.data();
        double largest = 0;
        for (int i = 0; i < count; ++i) {
            const double v = values[i];
            written[i] = std::int32_t(v); // truncated: cheaper than any rounding
            point[i] = QPointF(double(i + 1) * 10695 / count, 660 + v * 0.02);
            largest = std::max(largest, std::abs(v));
        }
        peak = largest;
    }
    double time(const std::vector<double> &input, int count, int times)
    {
        return seconds([&] {
            for (int k = 0; k < times; ++k)
                run(input, count);
        });
    }
};

// FFTX's filter of n points against bare FFTW, for each size: repeated to
// some 20 ms a round, medians of 5 rounds.
void transformsBySize(fft::FFTX &fftx)
{
    std::printf(
        "FFTX real-input filter beside bare FFTW r2c + c2r (measured plans), medians of 5:\n");
    std::vector<double> input(static_cast<std::size_t>(N));
    for (int i = 0; i < N; ++i)
        input[std::size_t(i)] = double((static_cast<long long>(i) * 7919) % 4001 - 2000);
    for (int n = 1 << 12; n <= N; n *= 2) {
        double sink = 0;
        const std::vector<double> gains(std::size_t(n / 2 + 1), 1.0);
        const auto viaFftx = [&] {
            fftx.FFT_RealFilter(
                n, [&](double *x) { std::copy(input.begin(), input.begin() + n, x); }, gains.data(),
                [&](const double *x) { sink += x[n / 2]; });
        };
        viaFftx(); // FFTX's plan of the size, made before the timing and before FFTW's own
        fftw_set_timelimit(FFTW_NO_TIMELIMIT); // the bare plan measured without FFTX's limit
        FftwRealRoundTrip bare(n);
        const int times = std::max(1, (1 << 22) / n);
        std::vector<double> a, b;
        for (int round = 0; round < 5; ++round) {
            a.push_back(seconds([&] {
                            for (int k = 0; k < times; ++k)
                                viaFftx();
                        }) /
                        times);
            b.push_back(bare.time(input, times) / times);
        }
        const double ratio = median(a) / median(b);
        std::printf("  2^%-2d  FFTX %9.3f ms  FFTW %9.3f ms  x%5.2f  aim <= 1.3  %s\n",
                    int(std::log2(n)), median(a) * 1e3, median(b) * 1e3, ratio,
                    ratio <= 1.3 ? "ok" : "SLOW");
        (void)sink;
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    largestRecord();
    fft::FFTX fftx;
    transformsBySize(fftx);

    fftw_set_timelimit(FFTW_NO_TIMELIMIT);
    FftwRealRoundTrip fftw(N);
    FftwFilterFloor floor(N);
    std::vector<double> input(static_cast<std::size_t>(N));
    for (int i = 0; i < N; ++i)
        input[std::size_t(i)] = i % 97;
    std::printf("Frequency-domain procedures, %d samples per channel, N = %d, medians of 5\n",
                analysis::validSamples(), N);

    std::vector<analysis::Complex_Sample> block(std::size_t(N) + 1);
    for (int i = 1; i <= N; ++i)
        block[std::size_t(i)].Re = i % 97;
    const double oneTrip = seconds([&] {
        analysis::Compute_FFT(N, block, analysis::ForwardTransform);
        analysis::Compute_FFT(N, block, analysis::InverseTransform);
    });
    FftwComplexRoundTrip complexFftw;
    report("Compute_FFT forward + inverse", oneTrip, complexFftw.time(1), fftw.time(input, 1), 6);

    NoSurface l, t, v, a;
    const analysis::WavePictures none{&l, &t, &v, &a};
    analysis::Workspace ws;
    // Alternating rounds: each procedure beside the bare round trips it does.
    const analysis::FilterDesign band{2, 200, 4, true};
    std::vector<double> filter, filterComplex, filterReal, aWeighting, aWeightingComplex,
        aWeightingReal;
    std::vector<double> weighting, weightingReal, weightingFloor, aWeightingFloor;
    const int n = analysis::validSamples();
    for (int round = 0; round < 5; ++round) {
        fillChannels();
        weighting.push_back(seconds([&] { analysis::weightSeismic(fftx, ws, none, {}); }));
        weightingReal.push_back(fftw.time(input, 3));
        weightingFloor.push_back(floor.time(input, n, 3));
        fillChannels();
        filter.push_back(
            seconds([&] { analysis::filterChannels(fftx, ws, none, band, false, {}); }));
        filterComplex.push_back(complexFftw.time(3));
        filterReal.push_back(fftw.time(input, 3));
        aWeighting.push_back(seconds([&] { analysis::aWeightAir(fftx, ws, none, {}); }));
        aWeightingComplex.push_back(complexFftw.time(1));
        aWeightingReal.push_back(fftw.time(input, 1));
        aWeightingFloor.push_back(floor.time(input, n, 1));
    }
    report("FilterWave band-pass order 4, R T V, no drawing", median(filter), median(filterComplex),
           median(filterReal), 2);
    report("Graph_AWeighting2, A, no drawing", median(aWeighting), median(aWeightingComplex),
           median(aWeightingReal), 2);
    reportAgainstReal("Graph_Ponderation, R T V, no drawing", median(weighting),
                      median(weightingReal), median(weightingFloor), 1.3);
    reportAgainstReal("Graph_AWeighting2, A, no drawing", median(aWeighting),
                      median(aWeightingReal), median(aWeightingFloor), 1.15);

    // The red traces on screen pictures: the same procedures with and
    // without drawing, the difference being the drawing.
    const QSize pixels(10695 / 15, 1320 / 15);
    draw::ImageSurface sl(pixels), st(pixels), sv(pixels), sa(pixels);
    for (draw::ImageSurface *s : {&sl, &st, &sv, &sa})
        s->setScaleWidth(10695), s->setScaleHeight(1320);
    const analysis::WavePictures screen{&sl, &st, &sv, &sa};
    fillChannels();
    const analysis::FilterDesign ideal{1, 9999, -1, false};
    const double bare = seconds([&] {
        analysis::filterChannels(fftx, ws, none, ideal, false, {});
        analysis::filterChannels(fftx, ws, none, ideal, true, {});
    });
    const double drawn = seconds([&] {
        analysis::filterChannels(fftx, ws, screen, ideal, false, {});
        analysis::filterChannels(fftx, ws, screen, ideal, true, {});
    });
    std::printf("  %-58s %7.3f s  target < 0.50 s  %s\n",
                "red traces of the four channels on screen pictures", drawn - bare,
                drawn - bare < 0.5 ? "ok" : "SLOW");
    return 0;
}
