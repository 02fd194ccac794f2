// Speed of the VX300 browser, on the offscreen platform at 96 dpi:
//  - the grid fill of a folder of 1000 generated events (the whole build
//    from lstfolders_Change until row 1 is shown and painted, the same 1000
//    summary reads alone, the first display alone, and a heading-click sort);
//  - the same build of folders of 10, 100, 1000 and 10000 events, beside
//    the summary reads and a raw read of the same files' bytes: medians of
//    five rounds, the figures of a round measured one after the other so
//    they see the same load of a shared machine;
//  - the largest waveform event (917504 samples per channel) read and drawn
//    in a 1920 x 1080 window, with and without samples before the trigger,
//    and one resize.
// Each figure is printed beside its target. Run by hand; never a test.

#include "quillon/browse/KRPPresentVX300.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Vx300Reader.h"
#include "platform/app/NumericLocale.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "vxfile/fixture/Fixture.h"

#include "tests/quillon/browse/BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace fx = vxfile::fixture;
using platform::fs::Paths;
using namespace browsebench;

namespace {

void clickHeading(ui::FlexGrid &grid, int col)
{
    QRect rect;
    QWidget *surface = grid.cellSurface(0, col, &rect);
    if (!surface)
        return;
    const QPointF at = rect.center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, surface->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(surface, &e);
    }
}

void gridFill(KRPPresentVX300 &w, const QString &root)
{
    const QString folder = Paths::join(root, QStringLiteral("Grid"));
    const QStringList names = makeGridFolder(folder);
    std::printf("Grid fill, %d event files:\n", int(names.size()));
    w.moveListsTo(folder);
    const double whole = seconds([&] {
        w.lstfolders_Change();
        paintNow();
    });
    const double reads = summaryReads(folder, names);
    const double first = seconds([&] {
        w.CROW->setText(QStringLiteral("1"));
        w.Show_Selected_File();
        paintNow();
    });
    const double sort = seconds([&] {
        clickHeading(*w.KRPDataDetail, 8);
        paintNow();
    });
    reportTime("whole build (lstfolders_Change to row 1 painted)", whole, 1.0);
    reportTime("the 1000 summary reads alone", reads, 0);
    reportTime("first display (row 1 read, drawn and painted)", first, 0);
    reportTime("the grid's own work (build - reads - first display)", whole - reads - first, 0.25);
    reportTime("heading-click sort of the 1000 rows", sort, 0.1);
    std::printf("  listed %d rows, sorted by column %s, code %s\n", common::Event_List_Count,
                qPrintable(w.ColToSort->text()), qPrintable(w.GridSortUD->text()));
}

// Every byte of the named files, read plainly.
double rawReads(const QString &folder, const QStringList &names)
{
    return seconds([&] {
        for (const QString &name : names) {
            QFile f(Paths::join(folder, name));
            if (f.open(QIODevice::ReadOnly))
                f.readAll();
        }
    });
}

struct GrowthFigures {
    double whole, reads, first, raw;
};

GrowthFigures buildFigures(KRPPresentVX300 &w, const QString &folder, const QStringList &names)
{
    std::vector<double> whole, reads, first, raw;
    for (int round = 0; round < 5; ++round) {
        w.moveListsTo(folder);
        whole.push_back(seconds([&] {
            w.lstfolders_Change();
            paintNow();
        }));
        reads.push_back(summaryReads(folder, names));
        first.push_back(seconds([&] {
            w.CROW->setText(QStringLiteral("1"));
            w.Show_Selected_File();
            paintNow();
        }));
        raw.push_back(rawReads(folder, names));
    }
    return {median(whole), median(reads), median(first), median(raw)};
}

// The grid's build as the folder grows: it should grow with the folder.
void gridGrowth(KRPPresentVX300 &w, const QString &root)
{
    std::printf("Grid fill as the folder grows (medians of 5):\n");
    std::printf("  %8s %9s %9s %9s %9s %9s\n", "events", "whole s", "reads s", "grid s", "raw s",
                "sort s");
    double whole1000 = 0;
    for (int count : {10, 100, 1000, 10000}) {
        const QString folder = Paths::join(root, QStringLiteral("Growth%1").arg(count));
        const QStringList names = makeGridFolder(folder, count);
        const GrowthFigures f = buildFigures(w, folder, names);
        const double sort = seconds([&] {
            clickHeading(*w.KRPDataDetail, 8);
            paintNow();
        });
        const double grid = f.whole - f.reads - f.first;
        std::printf("  %8d %9.3f %9.3f %9.3f %9.3f %9.3f\n", common::Event_List_Count, f.whole,
                    f.reads, grid, f.raw, sort);
        if (count == 1000)
            whole1000 = f.whole;
        if (count == 10000) {
            std::printf("  10000 events: %.2f x the 1000-event build   aim <= 11  %s\n",
                        f.whole / whole1000, f.whole <= 11 * whole1000 ? "ok" : "SLOW");
            std::printf("  10000 events: the grid's own work %.3f s, the summary reads %.3f s  aim "
                        "below  %s\n",
                        grid, f.reads, grid < f.reads ? "ok" : "SLOW");
        }
        QDir(folder).removeRecursively();
    }
}

void largestEvent(KRPPresentVX300 &w, const LargeEvent &e)
{
    const QString file = writeLargeEvent(e);
    w.moveListsTo(largeEventFolder(e));
    w.lstfolders_Change();
    paintNow();
    std::printf("%s: %d samples per channel\n", e.title, common::recordSamples());
    const double read = seconds([&] {
        common::Current_File = file;
        common::Summary_Only = QStringLiteral("No");
        common::Read_VX300_Event();
    });
    const double shown = seconds([&] {
        w.CROW->setText(QStringLiteral("1"));
        w.Show_Selected_File();
        paintNow();
    });
    const double resize = seconds([&] {
        w.resize(w.width() - 40, w.height() - 30);
        paintNow();
    });
    reportTime("read", read, 0);
    reportTime("drawing (traces, pulses, one paint)", shown - read, 0.3);
    reportTime("read plus drawing (Show_Selected_File)", shown, 1.0);
    reportTime("one resize, redrawn and painted", resize, 0.3);
    w.resize(w.width() + 40, w.height() + 30);
    paintNow();
}

} // namespace

int main(int argc, char **argv)
{
    BenchSandbox sandbox;
    QApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    platform::dialogs::ScriptedDialogs *dialogs = nullptr;
    KRPPresentVX300 &w = showBenchBrowser(dialogs);
    gridFill(w, Paths::root());
    gridGrowth(w, Paths::root());
    for (const LargeEvent &e : LargestEvents)
        largestEvent(w, e);
    ui::Forms::unloadAll();
    return 0;
}
