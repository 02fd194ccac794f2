// Speed of the service's report pages, on the offscreen platform without
// widgets. Each run turns 50 events into one PDF each through
// Print_This_VX300(true, true, 0), in portrait and in landscape, against the
// same pages replayed from their recordings straight onto a bare QPdfWriter
// and QPainter, and prints events per second, PDF bytes per page, the peak
// memory and the longest gap between pumps:
// - bar-graph pages: events of 2000 intervals, each read as the sweep reads
//   a new event (aim: at least 10 events per second);
// - waveform pages: events of 10 s at 1024 samples per second with 256
//   samples before the trigger, against the shipped standards (aim: at
//   least 4 events per second);
// - one waveform event of 4 x 150000 samples in landscape (aim: under 2 s).
// Aims for every run: at least 0.75 x the bare writer's events per second,
// no gap between pumps above 100 ms. The two sides alternate round by round
// after a first pair that warms both up. Then the landscape traces and pulses
// alone (Draw_Waves_Landscape on a page start) of the long event and of 50
// events of 10 s: their drawing on the recording, their PDF, and the longest
// gap between pumps while they draw. Run by hand; never a test.
#include "tests/marrowby/WaveRecord.h"

#include "marrowby/BackgroundEvent.h"
#include "marrowby/Globals.h"
#include "marrowby/ServiceView.h"
#include "marrowby/pages/BgReport.h"
#include "marrowby/pages/PageStarts.h"
#include "marrowby/pages/ServiceReports.h"
#include "marrowby/pages/WaveBlocks.h"

#include "chart/StandardsDb.h"
#include "platform/app/NumericLocale.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/print/PagePainter.h"
#include "platform/print/PrintPreview5.h"
#include "vxfile/fixture/Fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

using namespace marrowby;
namespace fx = vxfile::fixture;

namespace {

class NoWindow : public ServiceView {
public:
    void showPdfName(const QString &) override {}
    void showProgress(int) override {}
};

double peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

// Pumps and the longest stretch between two of them.
struct PumpClock {
    QElapsedTimer since;
    qint64 longestNs = 0;
    void pump()
    {
        longestNs = std::max(longestNs, since.nsecsElapsed());
        since.restart();
    }
};

QStringList writeBarEvents(const QString &folder, int count, int intervals)
{
    QStringList files;
    for (int i = 1; i <= count; ++i) {
        fx::BarSpec spec;
        spec.eventNumber = std::uint16_t(i);
        spec.blocks = {{intervals}};
        const QString path = folder + QStringLiteral("/B%1.VXC").arg(i, 7, 10, QLatin1Char('0'));
        fx::writeFile(path.toStdString(), fx::encode(fx::makeBarGraph(spec), fx::Kind::Vxc));
        files << path;
    }
    return files;
}

// Puts event i (0-based) in memory with its PDFName under folder/WWW.
using EventLoader = std::function<void(int i)>;

EventLoader readBarEvents(const QStringList &files, const QString &folder)
{
    return [files, folder](int i) {
        Current_File = files.at(i);
        PDFName = folder + QStringLiteral("/WWW/") + QFileInfo(Current_File).completeBaseName() +
                  QStringLiteral(".pdf");
        Summary_Only = QStringLiteral("No");
        Read_VX300_Event();
    };
}

// A waveform event of `seconds` after `before` samples at `rate`, with a
// decaying 20 Hz burst on every channel and a calibration pulse of 100 points
// (a small ripple before the trigger).
void fillWaveEvent(double rate, double seconds, int before)
{
    Clear_Event_Data();
    BackgroundEvent &e = Event_Record;
    pagetest::setWaveformScales(e, rate, seconds, before);
    e.Serial_Text = QStringLiteral("3456");
    e.Peak_R = e.Peak_T = e.Peak_V = e.Peak_Max = 0.9;
    e.Vector_Sum = 1.2;
    e.Air_Peak = 0.003;
    e.Air_dB = QStringLiteral("120");
    const int n =
        std::min<int>(MaxBackgroundSamples, static_cast<int>(std::lround(rate * e.Record_Time)));
    for (int i = 1; i <= n; ++i) {
        const double t = (i - 1 - before) / rate;
        const double burst = t < 0 ? 0.02 : std::exp(-t / 2);
        const auto v =
            static_cast<std::int32_t>(1500 * burst * std::sin(2 * std::numbers::pi * 20 * t));
        e.Channel_R[i] = v;
        e.Channel_T[i] = -v / 2;
        e.Channel_V[i] = v / 3;
        e.Channel_A[i] = v / 4;
    }
    for (int i = 1; i <= 100; ++i)
        e.Preview_R[i] = e.Preview_T[i] = e.Preview_V[i] = e.Preview_A[i] = 40 * (i % 20);
}

EventLoader makeWaveEvents(const QString &folder)
{
    return [folder](int i) {
        fillWaveEvent(1024, 10, 256);
        Current_File = folder + QStringLiteral("/W%1.VXZ").arg(i + 1, 7, 10, QLatin1Char('0'));
        PDFName = folder + QStringLiteral("/WWW/W%1.pdf").arg(i + 1, 7, 10, QLatin1Char('0'));
    };
}

qint64 folderBytes(const QString &folder)
{
    qint64 bytes = 0;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files))
        bytes += f.size();
    return bytes;
}

// What one run of the service's pages measured.
struct ServiceRound {
    double seconds = 0, largest = 0;
    int written = 0;
    qint64 longestPumpGapNs = 0, bytesPerPage = 0;
};

// One PDF per event through the dispatch and the PDF sink.
ServiceRound serviceRun(const EventLoader &load, int count, const QString &folder, const char *mode)
{
    Settings_Cache.Print_Mode = QString::fromLatin1(mode);
    QDir(folder + QStringLiteral("/WWW")).removeRecursively();
    QDir(folder).mkdir(QStringLiteral("WWW"));
    NoWindow window;
    PumpClock pumps;
    ServiceReports service(window, [&pumps] { pumps.pump(); });
    ServiceRound round;
    QElapsedTimer t;
    t.start();
    pumps.since.start();
    for (int i = 0; i < count; ++i) {
        load(i);
        QElapsedTimer page;
        page.start();
        round.written +=
            Print_This_VX300(service.module(), true, true, 0).outcome == ReportOutcome::Finished;
        round.largest = std::max(round.largest, double(page.nsecsElapsed()) / 1e9);
    }
    round.seconds = double(t.nsecsElapsed()) / 1e9;
    pumps.pump();
    round.longestPumpGapNs = pumps.longestNs;
    round.bytesPerPage = folderBytes(folder + QStringLiteral("/WWW")) / std::max(1, round.written);
    return round;
}

// The same pages recorded, then replayed onto a bare writer and painter: its seconds.
double bareRun(const EventLoader &load, int count, const char *mode)
{
    Settings_Cache.Print_Mode = QString::fromLatin1(mode);
    NoWindow window;
    ServiceReports service(window, {});
    PageProcedures pages = servicePages();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < count; ++i) {
        load(i);
        Print_This_VX300(service.module(), true, true, 1, pages); // drawn, left open
        auto *doc = dynamic_cast<print::PrintPreview5 *>(service.module().Report_Doc());
        QPdfWriter writer(PDFName + QStringLiteral(".bare"));
        writer.setResolution(1440);
        print::paintPages(doc->pages(), writer);
    }
    return double(t.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The service's runs and the bare writer's on the same events, alternated
// round by round so that both see the same load of the machine; the first
// pair warms both up and is not counted. Medians of three rounds.
void compareRuns(const EventLoader &load, int count, const QString &folder, const char *mode)
{
    constexpr int Rounds = 3;
    std::vector<double> service, bare;
    ServiceRound figures; // the largest page and pump gap of all rounds
    serviceRun(load, count, folder, mode);
    bareRun(load, count, mode);
    for (int r = 0; r < Rounds; ++r) {
        const ServiceRound round = serviceRun(load, count, folder, mode);
        service.push_back(round.seconds);
        figures.written = round.written;
        figures.bytesPerPage = round.bytesPerPage;
        figures.largest = std::max(figures.largest, round.largest);
        figures.longestPumpGapNs = std::max(figures.longestPumpGapNs, round.longestPumpGapNs);
        bare.push_back(bareRun(load, count, mode));
    }
    const double serviceSeconds = median(service), bareSeconds = median(bare);
    std::printf(" %s, %d of %d PDFs (median of %d rounds)\n", mode, figures.written, count, Rounds);
    std::printf("  events per second (loading included)   %10.1f\n", count / serviceSeconds);
    std::printf("  largest page                           %10.3f s      aim < 2\n",
                figures.largest);
    std::printf("  PDF bytes per page                     %10lld\n",
                static_cast<long long>(figures.bytesPerPage));
    std::printf("  longest gap between pumps              %10.3f ms\n",
                double(figures.longestPumpGapNs) / 1e6);
    std::printf("  peak memory                            %10.0f MB\n", peakMegabytes());
    std::printf("  bare writer events per second          %10.1f\n", count / bareSeconds);
    std::printf("  service against the bare writer        %10.2f x    aim >= 0.75\n",
                bareSeconds / serviceSeconds);
    std::fflush(stdout);
}

// The landscape traces and pulses of each event on a page start, timed on
// the recording and then as the page's PDF; the pumps timed while they draw.
void blockRun(const EventLoader &load, int count, const char *what)
{
    NoWindow window;
    PumpClock pumps;
    ServiceReports service(window, [&pumps] { pumps.pump(); });
    double drawSeconds = 0, pdfSeconds = 0, longestPdf = 0, longestGap = 0;
    for (int i = 0; i < count; ++i) {
        load(i);
        service.event().refresh();
        double W = 0, H = 0;
        New_Landscape_Page(service.module(), W, H, true, true);
        QElapsedTimer t;
        t.start();
        pumps.since.start();
        pumps.longestNs = 0;
        marrowby::Draw_Waves_Landscape(service.module(), W, H);
        pumps.pump();
        drawSeconds += double(t.nsecsElapsed()) / 1e9;
        longestGap = std::max(longestGap, double(pumps.longestNs) / 1e6);
        t.restart();
        service.module().Report_Doc()->PdfFileName(PDFName);
        if (!service.module().Report_Doc()->CloseDocument().ok)
            std::printf("  PDF not written\n");
        const double pdf = double(t.nsecsElapsed()) / 1e9;
        pdfSeconds += pdf;
        longestPdf = std::max(longestPdf, pdf);
    }
    std::printf(" %s\n", what);
    std::printf("  drawn on the recording, per event        %10.1f ms\n",
                1000 * drawSeconds / count);
    std::printf("  written as PDF, per event                %10.1f ms\n",
                1000 * pdfSeconds / count);
    std::printf("  longest PDF write (no pump inside)       %10.1f ms\n", 1000 * longestPdf);
    std::printf("  longest gap between pumps while drawing  %10.1f ms   aim <= 100\n", longestGap);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    QTemporaryDir dir;
    if (qEnvironmentVariableIsEmpty("QUILLON_ROOT"))
        qputenv("QUILLON_ROOT", dir.path().toLocal8Bit());
    QDir().mkpath(platform::fs::Paths::workFolder());
    Units = QStringLiteral("IN");
    Vel_Factor = 1;
    Settings_Cache.Graphs = QStringLiteral("NS");
    Settings_Cache.Print_VS = QStringLiteral("Y");
    Settings_Cache.Color = QStringLiteral("Y");

    Program_Folder = dir.path();
    platform::db::Database standards;
    chart::openStandardsDb(standards, serviceStandardsDbPath()); // the shipped standards
    standards.close();
    Settings_Cache.FreqPlot = QStringLiteral("USBM RI 8507");

    std::printf("Bar-graph pages: 50 events of 2000 intervals, one PDF each\n");
    const EventLoader bars = readBarEvents(writeBarEvents(dir.path(), 50, 2000), dir.path());
    for (const char *mode : {"Portrait", "Landscape"})
        compareRuns(bars, 50, dir.path(), mode);

    std::printf("Waveform pages: 50 events of 10 s at 1024 samples/s, 256 before the trigger, one "
                "PDF each\n");
    const EventLoader waves = makeWaveEvents(dir.path());
    for (const char *mode : {"Portrait", "Landscape"})
        compareRuns(waves, 50, dir.path(), mode);

    std::printf("Waveform page: one event of 4 x 150000 samples\n");
    const EventLoader longEvent = [&dir](int) {
        fillWaveEvent(1000, 150, 0);
        Current_File = dir.path() + QStringLiteral("/LONG.VXZ");
        PDFName = dir.path() + QStringLiteral("/WWW/LONG.pdf");
    };
    compareRuns(longEvent, 1, dir.path(), "Landscape");

    std::printf("Waveform blocks: the landscape traces and pulses alone\n");
    blockRun(longEvent, 1, "one event of 4 x 150000 samples");
    blockRun(waves, 50, "50 events of 10 s at 1024 samples/s");
    return 0;
}
