// Speed of the sweep: 20 location folders x 50 events in a temporary root (fixture
// events through the library: two thirds waveform events of 2 s at 1024 samples per
// second, one third bar-graph events), waveform export on, the real report pages. Two
// sweeps: the first with every event new, the second with none new. Prints the events
// per second of each and, for the first, the share of its time spent outside the report
// pages (the sweep's own figures: its time less the time it spent making reports), and the syncs
// of each (SyncRecorder: every fsync and syncfs; the state file's own go by fdatasync and are not
// counted): a folder's files are staged and put in place together, one sync of their bytes and a
// flush of each folder written. Aims: the second sweep at least 500 events per second; in the
// first, at most a quarter of the time outside the pages; in both, at most one sync of the files'
// bytes per folder.
// Run by hand; never a test.
#include "tests/marrowby/BenchFolder.h"

#include "marrowby/Globals.h"
#include "marrowby/ServiceView.h"
#include "marrowby/StartupSettings.h"
#include "marrowby/Sweep.h"

#include "common/calldb/CallDb.h"
#include "platform/app/NumericLocale.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "tests/support/BenchOptions.h"
#include "tests/support/SyncRecorder.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace marrowby;

namespace {

class NoWindow : public ServiceView {
public:
    void showPdfName(const QString &) override {}
    void showProgress(int) override {}
};

void makeRoot(int folders, int events)
{
    QDir().mkpath(platform::fs::Paths::programFolder());
    calldb::Check_DB();
    platform::db::Database db;
    db.open(calldb::databasePath(), false);
    db.execute(QStringLiteral("DELETE FROM \"Remote Tremlogs\""));
    for (int i = 0; i < folders; ++i) {
        const QString folder = platform::fs::Paths::root() + QStringLiteral("/SITES/L%1").arg(i);
        QDir().mkpath(folder);
        bench::writeLocationFolder(folder, events);
        db.execute(
            QStringLiteral("INSERT INTO \"Remote Tremlogs\" (GraphSerial, GraphFolder, CustCode, "
                           "Notifications, "
                           "NotifPPV, NotifAir) VALUES (?, ?, 'NONE', 'NONE', 'NONE', 'NONE')"),
            {QStringLiteral("S%1").arg(i), folder});
    }
}

} // namespace

int main(int argc, char **argv)
{
    int folders = 20;
    const benchsupport::CountOption opt{"marrowby_sweep_bench", "folders",
                                        "location folders of 50 events", 1, 100};
    if (auto stop = benchsupport::countOption(argc, argv, opt, folders))
        return *stop;
    QTemporaryDir sandbox;
    qputenv("QUILLON_ROOT", sandbox.path().toUtf8());
    qputenv("QUILLON_HOME", (sandbox.path() + QStringLiteral("/Quillon")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (sandbox.path() + QStringLiteral("/config")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::app::keepCNumericLocale();

    constexpr int events = 50;
    makeRoot(folders, events);
    Program_Folder = DNPath = platform::fs::Paths::programFolder();
    Settings_Cache.Units = QStringLiteral("IN");
    Settings_Cache.Print_Mode = QStringLiteral("Portrait");
    saveStartupSetting(QStringLiteral("Waveform"), QStringLiteral("1"));
    NoWindow view;

    synctest::clear();
    Serve_Files(view);
    const SweepFigures first = lastSweepFigures();
    const std::vector<std::string> firstSyncs = synctest::synced();
    synctest::clear();
    Serve_Files(view);
    const SweepFigures second = lastSweepFigures();
    const std::vector<std::string> secondSyncs = synctest::synced();

    const auto rate = [](const SweepFigures &f) {
        return f.seconds > 0 ? f.events / f.seconds : 0.0;
    };
    std::printf("marrowby_sweep_bench: %d folders x %d events\n", folders, events);
    std::printf("  first sweep (all new): %d events, %d new, %.2f s, %.1f events/s\n", first.events,
                first.newEvents, first.seconds, rate(first));
    std::printf(
        "  second sweep (none new): %d events, %d new, %.3f s, %.1f events/s (aim >= 500)\n",
        second.events, second.newEvents, second.seconds, rate(second));
    std::printf("  first sweep outside the report pages: %.1f %% of %.2f s (aim <= 25 %%)\n",
                100 * (first.seconds - first.reportSeconds) / first.seconds, first.seconds);
    // A sync of a folder flushes names; any other, a syncfs or a file's own, the files' bytes.
    const auto printSyncs = [folders](const char *which, const std::vector<std::string> &syncs) {
        const auto flushes = std::count_if(syncs.begin(), syncs.end(), [](const std::string &s) {
            return QFileInfo(QString::fromStdString(s)).isDir();
        });
        const std::size_t bytes = syncs.size() - std::size_t(flushes);
        std::printf("  %s sweep: %zu syncs, a folder %.2f of the files' bytes (aim at most 1) and "
                    "%.2f folder flushes\n",
                    which, syncs.size(), double(bytes) / folders, double(flushes) / folders);
    };
    printSyncs("first", firstSyncs);
    printSyncs("second", secondSyncs);
    return 0;
}
