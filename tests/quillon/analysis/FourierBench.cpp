// Speed of the spectrum window on the largest record: 4 x 920000 samples at
// 4096/s (N = 2^20). FFTRoutine(True) (selection, four transforms, band cut
// and four plots) beside four bare FFTW real-input transforms of 2^20 points
// whose plans are measured beforehand, round by round in the same run, with
// computeSpectrum alone beside them too. Aim: at most 1.15 x the bare
// transforms (median of the rounds' ratios). Then the spectrum CSV export of the same
// record with the sliders at 1 and 256 Hz (about 65 000 rows) beside a bare
// writer of the same rows (snprintf, one syncfs): aim at most 1.5 x.
// The displacement derivation of three channels (twelve transforms) beside
// twelve bare FFTW transforms of the same kind (real input, measured plans):
// aim at most 1.5 x. The graph window in acceleration mode, from Show until
// its picture is complete: aim under 2 s on the largest record and under
// 0.3 s on 10 s at 1024/s. The Fourier page and the landscape displacement
// page to PDF beside a bare QPdfWriter painter replaying the same recorded
// page plus the bare transforms the page needs: aim at most 1.25 x that sum.
// Run by hand; never a test. `spectrum_bench spectrum` stops after the
// spectrum window's figure.

#include "quillon/analysis/KRPFFT.h"
#include "quillon/analysis/TestGraphics.h"
#include "quillon/printing/ui/ReportWindows.h"

#include "tests/quillon/browse/BenchSupport.h"

#include "analysiscore/FourierCsv.h"
#include "analysiscore/MotionDerivation.h"
#include "common/AnalysisState.h"
#include "platform/app/NumericLocale.h"
#include "platform/draw/PainterSurface.h"
#include "platform/print/PrintPreview5.h"
#include "reports/MotionPages.h"
#include "reports/Pages.h"

#include <QPainter>
#include <QPdfWriter>

#include <QDir>
#include <QTemporaryDir>

#include <fftw3.h>

#include <cstdlib>
#include <cstring>
#include <tuple>

#include <fcntl.h>
#include <unistd.h>

using namespace browsebench;

namespace {

constexpr int Rate = 4096;
constexpr int Samples = 920000;
constexpr int Runs = 5;
constexpr int SpectrumRounds = 15;

// The largest record of the fixture builder in memory: 224 s after the
// trigger and 2496 before it make 920000 samples.
void recordInMemory(int rate, int seconds, int samples)
{
    fx::WaveformSpec spec;
    spec.sampleRate = std::uint16_t(rate);
    spec.recordSeconds = std::uint32_t(seconds);
    spec.extraSamples = std::uint16_t(samples - rate * seconds);
    spec.radial = {600, 40, 1, 2000};
    spec.transverse = {400, 25, 2, 2000};
    spec.vertical = {1000, 60, 3, 4000};
    spec.air = {300, 15, 1, 1000};
    const fx::Expected e = fx::makeWaveform(spec).expected;
    auto &d = common::Channel_Data;
    const std::vector<std::int32_t> *from[4] = {&e.r, &e.t, &e.v, &e.a};
    common::ChannelArray *to[4] = {&d.Channel_R, &d.Channel_T, &d.Channel_V, &d.Channel_A};
    for (int c = 0; c < 4; ++c)
        for (int i = 1; i <= samples; ++i)
            (*to[c])[i] = (*from[c])[std::size_t(i - 1)];
    d.touch(samples);
    auto &h = common::Event_Header;
    h.Sample_Rate = rate;
    h.Record_Time = double(samples) / rate;
    h.Sample_Count = samples;
    h.Extra_Samples = 0;
    h.ADC_Counts = 32768;
    h.Event_Type = QStringLiteral("0A");
    common::Analysis_Zoomed = false;
}

void largestRecordInMemory()
{
    recordInMemory(Rate, 224, Samples);
}

analysiscore::SpectrumEvent spectrumEventInMemory()
{
    const auto &d = common::Channel_Data;
    analysiscore::SpectrumEvent e;
    e.sampleRate = common::Event_Header.Sample_Rate;
    e.recordTime = common::Event_Header.Record_Time;
    e.validSamples = Samples;
    e.channels = {d.Channel_R.data(), d.Channel_T.data(), d.Channel_V.data(), d.Channel_A.data()};
    return e;
}

// The machine's load over the last minute.
double loadAverage()
{
    double load = 0;
    return getloadavg(&load, 1) == 1 ? load : -1;
}

// Twelve real-input forward or inverse transforms of 2^20 with measured plans.
double bareRealTransforms(int count)
{
    constexpr int N = 1 << 20;
    double *real = fftw_alloc_real(N);
    fftw_complex *spectrum = fftw_alloc_complex(N / 2 + 1);
    fftw_plan forward = fftw_plan_dft_r2c_1d(N, real, spectrum, FFTW_MEASURE);
    fftw_plan inverse = fftw_plan_dft_c2r_1d(N, spectrum, real, FFTW_MEASURE);
    std::vector<double> times;
    for (int r = 0; r < Runs; ++r) {
        for (int i = 0; i < N; ++i)
            real[i] = i < Samples ? std::sin(i * 0.01) : 0;
        times.push_back(seconds([&] {
            for (int c = 0; c < count; ++c)
                fftw_execute(c % 2 ? inverse : forward);
        }));
    }
    fftw_destroy_plan(forward);
    fftw_destroy_plan(inverse);
    fftw_free(real);
    fftw_free(spectrum);
    return median(times);
}

// A page to PDF (drawn and written) beside a bare QPdfWriter painter
// replaying its recording.
using PageRoutine = void (*)(reports::ReportModule &, bool, bool);
void pageToPdf(const char *name, PageRoutine page, double bareTransforms)
{
    reports::ReportModule &module = printing::Report_Module();
    QTemporaryDir out;
    const QString pdf = QDir(out.path()).filePath(QStringLiteral("page.pdf"));
    std::vector<double> full, replay;
    for (int r = 0; r < Runs; ++r) {
        full.push_back(seconds([&] {
            module.dropDocument();
            page(module, true, true);
            module.Report_Doc()->PdfFileName(pdf);
            module.Report_Doc()->CloseDocument();
        }));
        module.dropDocument();
        page(module, true, true);
        auto *doc = dynamic_cast<print::PrintPreview5 *>(module.Report_Doc());
        const draw::RecordingSurface &recorded = doc->page(0);
        replay.push_back(seconds([&] {
            QPdfWriter writer(pdf);
            writer.setResolution(1440);
            writer.setPageSize(QPageSize(QPageSize::Letter));
            writer.setPageOrientation(doc->Orientation() == print::OrientationLandscape
                                          ? QPageLayout::Landscape
                                          : QPageLayout::Portrait);
            draw::PainterSurface surface(&writer, recorded.WidthTwips(), recorded.HeightTwips());
            recorded.replay(surface);
        }));
    }
    module.dropDocument();
    const double pageS = median(full), sum = median(replay) + bareTransforms;
    std::printf("%s to PDF\n", name);
    std::printf("  page drawn and written    %8.1f ms\n", pageS * 1e3);
    std::printf("  bare replay + transforms  %8.1f ms (replay %.1f ms)\n", sum * 1e3,
                median(replay) * 1e3);
    std::printf("  aim 1.25 x                %8.1f ms  %s\n", 1.25 * sum * 1e3,
                pageS <= 1.25 * sum ? "ok" : "SLOW");
}

// The same rows by a bare writer: frequency and the four normalised
// magnitudes by snprintf, quoted, CR LF; the three columns one value a line.
std::vector<QByteArray> bareRows(const analysiscore::Spectrum &s)
{
    std::vector<QByteArray> files(4);
    char text[64];
    for (int k = 0; k <= s.M; ++k) {
        files[0] +=
            QByteArray(text, std::snprintf(text, sizeof text, "\"%.2f\"", s.frequencyOf(k)));
        for (int c : {3, 0, 2, 1}) {
            const analysiscore::ChannelBand &b = s.channels[std::size_t(c)];
            const int n =
                std::snprintf(text, sizeof text, "\"%.4f\"",
                              b.peak() > 0 ? b.magnitudes[std::size_t(k)] / b.peak() : 0.0);
            files[0] += ',';
            files[0] += QByteArray(text, n);
            if (c < 3)
                files[std::size_t(c) + 1] += QByteArray(text, n) + "\r\n";
        }
        files[0] += "\r\n";
    }
    return files;
}

// The least durable writer of files already made: each under a temporary
// name, one syncfs, the renames, one sync of the folder.
void bareBatchWrite(const QString &folder, const std::vector<QByteArray> &files)
{
    const std::string base = QFile::encodeName(folder).toStdString();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string temp = base + "/bare" + std::to_string(i) + ".part";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 ||
            ::write(fd, files[i].constData(), std::size_t(files[i].size())) != files[i].size())
            std::abort();
        if (i + 1 == files.size())
            ::syncfs(fd);
        ::close(fd);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = base + "/bare" + std::to_string(i);
        ::rename((name + ".part").c_str(), (name + ".csv").c_str());
    }
    const int dir = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dir);
    ::close(dir);
}

double bareTransforms()
{
    constexpr int N = 1 << 20;
    fftw_complex *block = fftw_alloc_complex(N);
    fftw_plan plan = fftw_plan_dft_1d(N, block, block, FFTW_FORWARD, FFTW_ESTIMATE);
    std::vector<double> times;
    for (int r = 0; r < Runs; ++r) {
        for (int i = 0; i < N; ++i)
            block[i][0] = i < Samples ? std::sin(i * 0.01) : 0, block[i][1] = 0;
        times.push_back(seconds([&] {
            for (int c = 0; c < 4; ++c)
                fftw_execute(plan);
        }));
    }
    fftw_destroy_plan(plan);
    fftw_free(block);
    return median(times);
}

} // namespace

int main(int argc, char **argv)
{
    BenchSandbox sandbox;
    QApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    prepareBench("VX300");
    largestRecordInMemory();
    KRPFFT &w = Forms::KRPFFT();
    w.Show(ui::vbModeless); // the first computation makes the plan of 2^20
    // Round by round: the routine, the computation alone, then four bare
    // real-input transforms (the median of five sets).
    const analysiscore::SpectrumEvent record = spectrumEventInMemory();
    std::vector<double> times, computed, fourReal, ratios, computeRatios;
    for (int r = 0; r < SpectrumRounds; ++r) {
        times.push_back(seconds([&] { w.FFTRoutine(true); }));
        computed.push_back(seconds([&] {
            analysiscore::computeSpectrum(w.FFTX1, record, {}, {1, 256},
                                          analysiscore::Weighting::Rectangular);
        }));
        fourReal.push_back(bareRealTransforms(4));
        ratios.push_back(times.back() / fourReal.back());
        computeRatios.push_back(computed.back() / fourReal.back());
    }
    const double routine = median(times), bare = bareTransforms();
    std::printf("spectrum of 4 x %d samples (N = %d), %d rounds, load %.1f\n", Samples,
                w.lastSpectrum().N, SpectrumRounds, loadAverage());
    std::printf("  FFTRoutine(True)            %8.1f ms\n", routine * 1e3);
    std::printf("  computeSpectrum alone       %8.1f ms  x%5.2f of the bare r2c\n",
                median(computed) * 1e3, median(computeRatios));
    std::printf("  four bare r2c (measured)    %8.1f ms\n", median(fourReal) * 1e3);
    std::printf("  four bare complex           %8.1f ms\n", bare * 1e3);
    std::printf("  ratio to r2c  x%5.2f (rounds %.2f to %.2f)  aim <= 1.15  %s\n", median(ratios),
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()),
                median(ratios) <= 1.15 ? "ok" : "SLOW");
    if (argc > 1 && std::strcmp(argv[1], "spectrum") == 0) {
        ui::Forms::unloadAll();
        return 0;
    }
    QTemporaryDir out;
    const analysiscore::Spectrum &s = w.lastSpectrum();
    const QStringList header = analysiscore::spectrumCsvHeader({});
    // The export beside a bare writer of the same rows (snprintf), and
    // beside the write alone of the export's own bytes.
    std::vector<QByteArray> files{analysiscore::spectrumCsvBytes(header, s)};
    for (int c = 0; c < 3; ++c)
        files.push_back(analysiscore::spectrumColumnBytes(s, c));
    times.clear();
    ratios.clear();
    std::vector<double> bareWrites, writesAlone;
    for (int r = 0; r < Runs; ++r) {
        times.push_back(seconds([&] {
            analysiscore::writeSpectrumCsv(QDir(out.path()).filePath(QStringLiteral("BENCH.CSV")),
                                           out.path(), header, s);
        }));
        bareWrites.push_back(seconds([&] { bareBatchWrite(out.path(), bareRows(s)); }));
        writesAlone.push_back(seconds([&] { bareBatchWrite(out.path(), files); }));
        ratios.push_back(times.back() / bareWrites.back());
    }
    std::printf("spectrum CSV of %d rows  %8.1f ms  bare writer %8.1f ms  x%5.2f  aim <= 1.5  %s\n",
                s.M + 1, median(times) * 1e3, median(bareWrites) * 1e3, median(ratios),
                median(ratios) <= 1.5 ? "ok" : "SLOW");
    std::printf("  the export's bytes written alone (one syncfs)  %8.1f ms\n",
                median(writesAlone) * 1e3);

    // The displacement derivation of R, T and V (two filters, four real
    // transforms each) beside twelve bare real transforms.
    analysiscore::MotionEvent event;
    event.sampleRate = Rate;
    event.recordTime = double(Samples) / Rate;
    event.adcCounts = 32768;
    event.validSamples = Samples;
    const auto &d = common::Channel_Data;
    event.channels = {d.Channel_R.data(), d.Channel_T.data(), d.Channel_V.data()};
    analysiscore::deriveMotion(w.FFTX1, analysiscore::Motion::Displacement, event,
                               {}); // plans made
    times.clear();
    for (int r = 0; r < Runs; ++r)
        times.push_back(seconds([&] {
            analysiscore::deriveMotion(w.FFTX1, analysiscore::Motion::Displacement, event, {});
        }));
    const double derivation = median(times), twelve = bareRealTransforms(12);
    std::printf("displacement of 3 x %d samples\n", Samples);
    std::printf("  derivation              %8.1f ms\n", derivation * 1e3);
    std::printf("  twelve bare transforms  %8.1f ms\n", twelve * 1e3);
    std::printf("  aim 1.5 x               %8.1f ms  %s\n", 1.5 * twelve * 1e3,
                derivation <= 1.5 * twelve ? "ok" : "SLOW");

    // The pages to PDF: the Fourier page needs four complex transforms, the
    // displacement page twelve real ones.
    common::Settings_Cache.Print_Mode = QStringLiteral("Landscape");
    // The framework's blocks alone (page start, summary, the four velocity
    // traces), the part both pages share with the waveform page.
    pageToPdf(
        "page start, summary and traces alone (landscape)",
        [](reports::ReportModule &m, bool preview, bool first) {
            const auto size = reports::New_Landscape_Page(m, preview, first);
            reports::Draw_Summary_Landscape(m, size.Usable_Width, size.Usable_Height, false, false);
            reports::Draw_Waves_Landscape(m, size.Usable_Width, size.Usable_Height);
        },
        0);
    pageToPdf("Fourier page (landscape)", reports::Print_FFT_Landscape, bare);
    pageToPdf("displacement page (landscape)", reports::Print_Displacement_Landscape, twelve);

    // The graph window in acceleration mode, from Show until its picture is done.
    for (const auto &[rate, secs, samples, aim] :
         {std::tuple{Rate, 224, Samples, 2.0}, std::tuple{1024, 10, 10240, 0.3}}) {
        recordInMemory(rate, secs, samples);
        std::vector<double> opens;
        for (int r = 0; r < 3; ++r) {
            ui::unload<TestGraphics>();
            TestGraphics &graphs = Forms::TestGraphics();
            graphs.PassVar = QStringLiteral("Acceleration");
            opens.push_back(seconds([&] {
                graphs.Show(ui::vbModeless);
                paintNow();
            }));
        }
        std::printf("graph window, acceleration, %d samples at %d/s  %8.1f ms  aim %.0f ms  %s\n",
                    samples, rate, median(opens) * 1e3, aim * 1e3,
                    median(opens) < aim ? "ok" : "SLOW");
    }
    ui::Forms::unloadAll();
    return 0;
}
