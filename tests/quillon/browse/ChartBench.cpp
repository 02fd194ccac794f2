// Speed of the standards charts, on the offscreen platform at 96 dpi, each
// figure beside its reference measured in the same run:
//  - the browser's chart (grid and DrawBOM) and the VX300 chart window's load
//    on the largest event (3 seismic channels of 917504 samples) against the
//    three half-cycle scans alone: aim at most the scans plus 100 ms;
//  - adding a standard of 3 lines x 1000 points against the same 3000
//    inserts executed directly in one transaction: aim at most 1.5 times.
// Run by hand; never a test.

#include "chart/StandardsDb.h"
#include "quillon/browse/KRPBOMVX300.h"

#include "platform/app/NumericLocale.h"
#include "platform/db/Database.h"

#include "tests/quillon/browse/BenchSupport.h"

#include <QApplication>

#include <cstdio>

using namespace browsebench;

namespace {

void reportAgainst(const char *what, double s, double reference, double limit)
{
    std::printf("  %-52s %8.3f s   reference %.3f s   aim < %.3f s  %s\n", what, s, reference,
                limit, s < limit ? "ok" : "SLOW");
}

void chartsOfTheLargestEvent(KRPPresentVX300 &w)
{
    const QString folder = Paths::join(Paths::root(), QStringLiteral("Largest"));
    QDir().mkpath(folder);
    fx::WaveformSpec s;
    s.sampleRate = 8192;
    s.recordSeconds = 112;
    s.extraSamples = 0;
    s.calFrames = 402;
    write(folder, QStringLiteral("00001.VXZ"), fx::makeWaveform(s), fx::Kind::Vxz);
    common::Current_File = Paths::join(folder, QStringLiteral("00001.VXZ"));
    common::Summary_Only = QStringLiteral("No");
    common::Read_VX300_Event();
    std::printf("Largest waveform event: %d samples per channel\n", common::recordSamples());

    const double scans = seconds([] {
        for (const chart::EventChannel c : chart::SeismicScanOrder) {
            int count = 0;
            chart::topHalfCycles(c, count);
        }
    });
    const double browser = seconds([&] {
        w.BOMPIC->show();
        for (ui::PictureBox *c : {w.RBOM.data(), w.VBOM.data(), w.TBOM.data()})
            c->Cls();
        w.DrawFRQAMP();
        w.DrawBOM();
        paintNow();
    });
    const double window = seconds([] {
        Forms::KRPBOMVX300().Show(ui::vbModeless);
        paintNow();
    });
    reportAgainst("browser chart (grid, curves, labels, points)", browser, scans, scans + 0.1);
    reportAgainst("VX300 chart window load", window, scans, scans + 0.1);
    ui::unload<KRPBOMVX300>();
    w.BOMPIC->hide();
}

void addingAStandard()
{
    platform::db::Database db;
    chart::openStandardsDb(db);
    const double add = seconds([&] {
        chart::addStandard(
            db,
            {chart::allocateIndex(db), QStringLiteral("BENCH"), QStringLiteral("Bench"), 1, 1000},
            3);
    });
    const double direct = seconds([&] {
        platform::db::Transaction tx(db);
        for (int n = 1; n <= 3; ++n) {
            const QString insert =
                QStringLiteral("INSERT INTO %1 (\"Index\", \"FRQ\", \"AMP\") VALUES (?, ?, 0)")
                    .arg(platform::db::quoteIdentifier(chart::lineTableName(n)));
            for (int f = 1; f <= 1000; ++f)
                db.execute(insert, {999, double(f)});
        }
        tx.commit();
    });
    std::printf("Adding a standard of 3 lines x 1000 points\n");
    reportAgainst("addStandard", add, direct, 1.5 * direct);
}

} // namespace

int main(int argc, char **argv)
{
    BenchSandbox sandbox;
    QApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    platform::dialogs::ScriptedDialogs *dialogs = nullptr;
    KRPPresentVX300 &w = showBenchBrowser(dialogs);
    common::Settings_Cache.FreqPlot = QStringLiteral("USBM RI 8507");
    chart::ensureStandardsDb();
    chartsOfTheLargestEvent(w);
    addingAStandard();
    ui::Forms::unloadAll();
    return 0;
}
