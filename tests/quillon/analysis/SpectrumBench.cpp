// Speed of the spectrum window on the largest record: 4 x 920000 samples at
// 4096/s (N = 2^20). FFTRoutine(True) (selection, four transforms, band cut
// and four plots) beside four bare FFTW in-place transforms of 2^20 points
// whose plans are made beforehand, measured in the same run. Aim: at most
// 1.5 x the bare transforms + 50 ms. Then the spectrum CSV export of the same
// record with the sliders at 1 and 256 Hz (about 65 000 rows): aim under 1 s.
// Run by hand; never a test.

#include "quillon/analysis/KRPFFT.h"

#include "tests/quillon/browse/BenchSupport.h"

#include "analysis/SpectrumCsv.h"
#include "common/AnalysisState.h"

#include <QDir>
#include <QTemporaryDir>

#include <fftw3.h>

using namespace browsebench;

namespace {

constexpr int Rate = 4096;
constexpr int Samples = 920000;
constexpr int Runs = 5;

// The largest record of the fixture builder in memory: 224 s after the
// trigger and 2496 before it make 920000 samples.
void largestRecordInMemory()
{
    fx::WaveformSpec spec;
    spec.sampleRate = Rate;
    spec.recordSeconds = 224;
    spec.extraSamples = Samples - Rate * 224;
    spec.radial = {600, 40, 1, 2000};
    spec.transverse = {400, 25, 2, 2000};
    spec.vertical = {1000, 60, 3, 4000};
    spec.air = {300, 15, 1, 1000};
    const fx::Expected e = fx::makeWaveform(spec).expected;
    auto &d = common::Channel_Data;
    const std::vector<std::int32_t> *from[4] = {&e.r, &e.t, &e.v, &e.a};
    common::ChannelArray *to[4] = {&d.Channel_R, &d.Channel_T, &d.Channel_V, &d.Channel_A};
    for (int c = 0; c < 4; ++c)
        for (int i = 1; i <= Samples; ++i) (*to[c])[i] = (*from[c])[std::size_t(i - 1)];
    d.touch(Samples);
    common::Event_Header.Sample_Rate = Rate;
    common::Event_Header.Record_Time = double(Samples) / Rate;
    common::Analysis_Zoomed = false;
}

double bareTransforms()
{
    constexpr int N = 1 << 20;
    fftw_complex *block = fftw_alloc_complex(N);
    fftw_plan plan = fftw_plan_dft_1d(N, block, block, FFTW_FORWARD, FFTW_ESTIMATE);
    std::vector<double> times;
    for (int r = 0; r < Runs; ++r) {
        for (int i = 0; i < N; ++i) block[i][0] = i < Samples ? std::sin(i * 0.01) : 0, block[i][1] = 0;
        times.push_back(seconds([&] {
            for (int c = 0; c < 4; ++c) fftw_execute(plan);
        }));
    }
    fftw_destroy_plan(plan);
    fftw_free(block);
    return median(times);
}

}  // namespace

int main(int argc, char **argv)
{
    BenchSandbox sandbox;
    QApplication app(argc, argv);
    prepareBench("VX300");
    largestRecordInMemory();
    KRPFFT &w = Forms::KRPFFT();
    w.Show(ui::vbModeless);  // the first computation makes the plan of 2^20
    std::vector<double> times;
    for (int r = 0; r < Runs; ++r) times.push_back(seconds([&] { w.FFTRoutine(true); }));
    const double routine = median(times), bare = bareTransforms();
    std::printf("spectrum of 4 x %d samples (N = %d)\n", Samples, w.lastSpectrum().N);
    std::printf("  FFTRoutine(True)        %8.1f ms\n", routine * 1e3);
    std::printf("  four bare transforms    %8.1f ms\n", bare * 1e3);
    std::printf("  aim 1.5 x bare + 50 ms  %8.1f ms  %s\n", (1.5 * bare + 0.05) * 1e3,
                routine <= 1.5 * bare + 0.05 ? "ok" : "SLOW");
    QTemporaryDir out;
    const analysiscore::Spectrum &s = w.lastSpectrum();
    const QStringList header = analysiscore::spectrumCsvHeader({});
    times.clear();
    for (int r = 0; r < Runs; ++r)
        times.push_back(seconds([&] {
            analysiscore::writeSpectrumCsv(QDir(out.path()).filePath(QStringLiteral("BENCH.CSV")), out.path(), header, s);
        }));
    std::printf("spectrum CSV of %d rows  %8.1f ms  aim 1000 ms  %s\n", s.M + 1, median(times) * 1e3,
                median(times) < 1 ? "ok" : "SLOW");
    ui::Forms::unloadAll();
    return 0;
}
