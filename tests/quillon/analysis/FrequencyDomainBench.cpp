// Speed of the frequency-domain procedures on the largest record: four
// channels of 917760 samples (4096 per second, 224 s and 256 samples before
// the trigger), N = 2^20. Each figure is printed beside FFTW's time on the
// same block in the same run (FFTW_ESTIMATE plans made beforehand, not
// timed) and the ratio aimed at. Run by hand; never a test.

#include "quillon/analysis/FrequencyDomain.h"
#include "quillon/analysis/KRPCalculations.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "platform/draw/ImageSurface.h"
#include "platform/fft/FFTX.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <fftw3.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

namespace {

constexpr int N = 1 << 20;

double seconds(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e9;
}

void report(const char *what, double s, double reference, double aim)
{
    const double ratio = s / reference;
    std::printf("  %-58s %7.3f s  FFTW %7.3f s  x%5.2f  aim <= %.1f  %s\n", what, s, reference, ratio, aim,
                ratio <= aim ? "ok" : "SLOW");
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
    auto &h = common::Event_Header;
    h.Sample_Rate = 4096;
    h.Extra_Samples = 256;
    h.Sample_Count = 224 * 4096;
    h.Record_Time = 224 + 256.0 / 4096;
    h.ADC_Counts = 65536;
    h.Sample_Kind = 1000;
    h.Gain_Setting = 4;
    h.Seismic_Plot_Scale = 1;
    h.Air_Plot_Scale = 1;
    common::Settings_Cache.Units = QStringLiteral("IN");
    common::Channel_Data.touch(common::MaxSamples);
}

void fillChannels()
{
    const int n = analysis::validSamples();
    common::ChannelData &d = common::Channel_Data;
    for (int i = 1; i <= n; ++i) {
        const double t = i / 4096.0;
        const double v = 4000 * std::sin(2 * std::numbers::pi * 12.5 * t) + 900 * std::cos(2 * std::numbers::pi * 180 * t);
        d.Channel_R[i] = d.Channel_T[i] = d.Channel_V[i] = d.Channel_A[i] = std::int32_t(v);
    }
}

// FFTW forward plus backward of N complex points, in place.
struct FftwRoundTrip {
    fftw_complex *data = fftw_alloc_complex(N);
    fftw_plan forward = fftw_plan_dft_1d(N, data, data, FFTW_FORWARD, FFTW_ESTIMATE);
    fftw_plan backward = fftw_plan_dft_1d(N, data, data, FFTW_BACKWARD, FFTW_ESTIMATE);
    ~FftwRoundTrip()
    {
        fftw_destroy_plan(forward);
        fftw_destroy_plan(backward);
        fftw_free(data);
    }
    double time(int times)
    {
        for (int i = 0; i < N; ++i) data[i][0] = i % 97, data[i][1] = 0;
        return seconds([&] {
            for (int k = 0; k < times; ++k) {
                fftw_execute(forward);
                fftw_execute(backward);
            }
        });
    }
};

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    largestRecord();
    fft::FFTX fftx;
    FftwRoundTrip fftw;
    std::printf("Frequency-domain procedures, %d samples per channel, N = %d\n", analysis::validSamples(), N);

    std::vector<analysis::Complex_Sample> block(std::size_t(N) + 1);
    for (int i = 1; i <= N; ++i) block[std::size_t(i)].Re = i % 97;
    const double oneTrip = seconds([&] {
        analysis::Compute_FFT(N, block, analysis::ForwardTransform);
        analysis::Compute_FFT(N, block, analysis::InverseTransform);
    });
    report("Compute_FFT forward + inverse", oneTrip, fftw.time(1), 6);

    NoSurface l, t, v, a;
    const analysis::WavePictures none{&l, &t, &v, &a};
    fillChannels();
    const double weighting = seconds([&] { analysis::weightSeismic(none, {}); });
    std::printf("  %-58s %7.3f s  3 Compute_FFT trips %7.3f s  x%5.2f  aim <= 1.3  %s\n",
                "Graph_Ponderation, R T V, no drawing", weighting, 3 * oneTrip, weighting / (3 * oneTrip),
                weighting <= 1.3 * 3 * oneTrip ? "ok" : "SLOW");

    fillChannels();
    std::vector<double> re(N), im(N);
    fftx.FFT_Forward(re.data(), im.data(), N);  // the plan, made before the timing
    const analysis::FilterDesign band{2, 200, 4, true};
    const double filter = seconds([&] { analysis::filterChannels(fftx, none, band, false, {}); });
    report("FilterWave band-pass order 4, R T V, no drawing", filter, fftw.time(3), 2);
    const double aWeighting = seconds([&] { analysis::aWeightAir(fftx, none, {}); });
    report("Graph_AWeighting2, A, no drawing", aWeighting, fftw.time(1), 2);

    // The red traces on screen pictures: the same procedures with and
    // without drawing, the difference being the drawing.
    const QSize pixels(10695 / 15, 1320 / 15);
    draw::ImageSurface sl(pixels), st(pixels), sv(pixels), sa(pixels);
    for (draw::ImageSurface *s : {&sl, &st, &sv, &sa}) s->setScaleWidth(10695), s->setScaleHeight(1320);
    const analysis::WavePictures screen{&sl, &st, &sv, &sa};
    fillChannels();
    const analysis::FilterDesign ideal{1, 9999, -1, false};
    const double bare = seconds([&] {
        analysis::filterChannels(fftx, none, ideal, false, {});
        analysis::filterChannels(fftx, none, ideal, true, {});
    });
    const double drawn = seconds([&] {
        analysis::filterChannels(fftx, screen, ideal, false, {});
        analysis::filterChannels(fftx, screen, ideal, true, {});
    });
    std::printf("  %-58s %7.3f s  target < 0.50 s  %s\n", "red traces of the four channels on screen pictures",
                drawn - bare, drawn - bare < 0.5 ? "ok" : "SLOW");
    return 0;
}
