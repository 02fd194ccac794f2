// Speed of the service's report pages, on the offscreen platform without
// widgets. Bar-graph pages: 50 events of 2000 intervals, each read as the
// sweep reads a new event and turned into its own PDF through
// Print_This_VX300(true, true, 0), in portrait and in landscape, against the
// same pages replayed from their recordings straight onto a bare QPdfWriter
// and QPainter. Each run prints events per second, PDF bytes per page, the
// peak memory and the longest gap between pumps. Aims: at least 0.75 x the
// bare writer's events per second, and at least 10 events per second.
// Run by hand; never a test.
#include "marrowby/BackgroundEvent.h"
#include "marrowby/Globals.h"
#include "marrowby/ServiceView.h"
#include "marrowby/pages/BgReport.h"
#include "marrowby/pages/ServiceReports.h"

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
#include <cstdio>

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

void readNewEvent(const QString &file, const QString &folder)
{
    Current_File = file;
    PDFName = folder + QStringLiteral("/WWW/") + QFileInfo(file).completeBaseName() + QStringLiteral(".pdf");
    Summary_Only = QStringLiteral("No");
    Read_VX300_Event();
}

qint64 folderBytes(const QString &folder)
{
    qint64 bytes = 0;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files)) bytes += f.size();
    return bytes;
}

// One PDF per event through the dispatch and the PDF sink.
void serviceRun(const QStringList &files, const QString &folder, const char *mode)
{
    Settings_Cache.Print_Mode = QString::fromLatin1(mode);
    QDir(folder + QStringLiteral("/WWW")).removeRecursively();
    QDir(folder).mkdir(QStringLiteral("WWW"));
    NoWindow window;
    PumpClock pumps;
    ServiceReports service(window, [&pumps] { pumps.pump(); });
    QElapsedTimer t;
    t.start();
    pumps.since.start();
    int written = 0;
    for (const QString &f : files) {
        readNewEvent(f, folder);
        written += Print_This_VX300(service.module(), true, true, 0).outcome == ReportOutcome::Finished;
    }
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    pumps.pump();
    std::printf(" %s, %d of %lld PDFs\n", mode, written, static_cast<long long>(files.size()));
    std::printf("  events per second (reading included)   %10.1f      aim >= 10\n", files.size() / seconds);
    std::printf("  PDF bytes per page                     %10lld\n",
                static_cast<long long>(folderBytes(folder + QStringLiteral("/WWW")) / std::max(1, written)));
    std::printf("  longest gap between pumps              %10.3f ms\n", double(pumps.longestNs) / 1e6);
    std::printf("  peak memory                            %10.0f MB\n", peakMegabytes());
    std::fflush(stdout);
}

// The same pages recorded, then replayed onto a bare writer and painter.
void bareRun(const QStringList &files, const QString &folder, const char *mode, double serviceSeconds)
{
    Settings_Cache.Print_Mode = QString::fromLatin1(mode);
    NoWindow window;
    ServiceReports service(window, {});
    PageProcedures pages = servicePages();
    QElapsedTimer t;
    t.start();
    for (const QString &f : files) {
        readNewEvent(f, folder);
        Print_This_VX300(service.module(), true, true, 1, pages);  // drawn, left open
        auto *doc = dynamic_cast<print::PrintPreview5 *>(service.module().Report_Doc());
        QPdfWriter writer(PDFName + QStringLiteral(".bare"));
        writer.setResolution(1440);
        print::paintPages(doc->pages(), writer);
    }
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    std::printf("  bare writer events per second          %10.1f\n", files.size() / seconds);
    std::printf("  service against the bare writer        %10.2f x    aim >= 0.75\n", seconds / serviceSeconds);
    std::fflush(stdout);
}

double timedServiceRun(const QStringList &files, const QString &folder, const char *mode)
{
    QElapsedTimer t;
    t.start();
    serviceRun(files, folder, mode);
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    if (qEnvironmentVariableIsEmpty("QUILLON_ROOT")) qputenv("QUILLON_ROOT", dir.path().toLocal8Bit());
    QDir().mkpath(platform::fs::Paths::workFolder());
    Units = QStringLiteral("IN");
    Vel_Factor = 1;
    Settings_Cache.Graphs = QStringLiteral("NS");
    Settings_Cache.Print_VS = QStringLiteral("Y");
    Settings_Cache.Color = QStringLiteral("Y");

    std::printf("Bar-graph pages: 50 events of 2000 intervals, one PDF each\n");
    const QStringList files = writeBarEvents(dir.path(), 50, 2000);
    for (const char *mode : {"Portrait", "Landscape"}) {
        const double seconds = timedServiceRun(files, dir.path(), mode);
        bareRun(files, dir.path(), mode, seconds);
    }
    return 0;
}
