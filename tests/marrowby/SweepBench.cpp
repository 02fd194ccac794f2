// Speed of the sweep: 20 location folders x 50 events in a temporary root (fixture
// events through the library: two thirds waveform events of 2 s at 1024 samples per
// second, one third bar-graph events), waveform export on, the real report pages. Two
// sweeps: the first with every event new, the second with none new. Prints the events
// per second of each and, for the first, the share of its time spent outside the report
// pages (the first sweep's time less that of the same pages made directly, event by
// event). Aims: the second sweep at least 500 events per second; in the first, at most
// a quarter of the time outside the pages. Run by hand; never a test.
#include "tests/marrowby/BenchFolder.h"

#include "marrowby/BackgroundEvent.h"
#include "marrowby/Globals.h"
#include "marrowby/ServiceView.h"
#include "marrowby/StartupSettings.h"
#include "marrowby/Sweep.h"
#include "marrowby/pages/BgReport.h"
#include "marrowby/pages/ServiceReports.h"

#include "common/calldb/CallDb.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "tests/support/BenchOptions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace marrowby;

namespace {

class NoWindow : public ServiceView {
public:
    void showPdfName(const QString &) override {}
    void showProgress(int) override {}
};

QStringList makeRoot(int folders, int events)
{
    QDir().mkpath(platform::fs::Paths::programFolder());
    calldb::Check_DB();
    platform::db::Database db;
    db.open(calldb::databasePath(), false);
    db.execute(QStringLiteral("DELETE FROM \"Remote Tremlogs\""));
    QStringList files;
    for (int i = 0; i < folders; ++i) {
        const QString folder = platform::fs::Paths::root() + QStringLiteral("/SITES/L%1").arg(i);
        QDir().mkpath(folder);
        files << bench::writeLocationFolder(folder, events);
        db.execute(QStringLiteral("INSERT INTO \"Remote Tremlogs\" (GraphSerial, GraphFolder, CustCode, Notifications, "
                                  "NotifPPV, NotifAir) VALUES (?, ?, 'NONE', 'NONE', 'NONE', 'NONE')"),
                   {QStringLiteral("S%1").arg(i), folder});
    }
    return files;
}

double seconds(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e9; }

} // namespace

int main(int argc, char **argv)
{
    int folders = 20;
    const benchsupport::CountOption opt{"marrowby_sweep_bench", "folders", "location folders of 50 events", 1, 100};
    if (auto stop = benchsupport::countOption(argc, argv, opt, folders))
        return *stop;
    QTemporaryDir sandbox;
    qputenv("QUILLON_ROOT", sandbox.path().toUtf8());
    qputenv("QUILLON_HOME", (sandbox.path() + QStringLiteral("/Quillon")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (sandbox.path() + QStringLiteral("/config")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    constexpr int events = 50;
    const QStringList files = makeRoot(folders, events);
    Program_Folder = DNPath = platform::fs::Paths::programFolder();
    Settings_Cache.Units = QStringLiteral("IN");
    Settings_Cache.Print_Mode = QStringLiteral("Portrait");
    saveStartupSetting(QStringLiteral("Waveform"), QStringLiteral("1"));
    NoWindow view;

    QElapsedTimer t;
    t.start();
    Serve_Files(view);
    const double first = seconds(t);
    t.restart();
    Serve_Files(view);
    const double second = seconds(t);

    // The same pages made directly.
    ServiceReports reports(view, [] {});
    const QString direct = sandbox.path() + QStringLiteral("/direct");
    QDir().mkpath(direct);
    double pages = 0;
    for (const QString &file : files) {
        Current_File = file;
        Summary_Only = QStringLiteral("No");
        Units = QStringLiteral("IN");
        Read_VX300_Event();
        PDFName = direct + QStringLiteral("/") + reportNameOf(QFileInfo(file).fileName());
        t.restart();
        Print_This_VX300(reports.module(), true, true, 0);
        pages += seconds(t);
    }

    const int total = folders * events;
    std::printf("marrowby_sweep_bench: %d folders x %d events\n", folders, events);
    std::printf("  first sweep (all new): %.2f s, %.1f events/s\n", first, total / first);
    std::printf("  second sweep (none new): %.3f s, %.1f events/s (aim >= 500)\n", second, total / second);
    std::printf("  first sweep outside the report pages: %.1f %% (aim <= 25 %%)\n", 100 * (first - pages) / first);
    return 0;
}
