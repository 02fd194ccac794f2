// Speed of the VX300 browser, on the offscreen platform at 96 dpi:
//  - the grid fill of a folder of 1000 generated events (the whole build
//    from lstfolders_Change until row 1 is shown and painted, the same 1000
//    summary reads alone, the first display alone, and a heading-click sort);
//  - the grid at an office's scale, folders of 1000, 10000 and 100000
//    events: the fill, a heading-click sort and the summary reads, beside a
//    raw read of the same files' bytes; medians of the rounds (--rounds=N,
//    default 3), each round measuring every size one after the other so all
//    see the same load of a shared machine. The folders are generated once
//    and kept under the build folder (bench-data/); remove it to make them
//    afresh;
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
#include "tests/support/BenchOptions.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <functional>
#include <map>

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

// A folder of `count` events in the grid benchmarks' mix, generated once
// and kept under the build folder: a marker beside it says it is whole.
QStringList cachedGridFolder(const QString &folder, int count)
{
    const QString marker = folder + QStringLiteral(".whole");
    if (!QFileInfo::exists(marker)) {
        std::printf("  generating %d events into %s (once) ...\n", count, qPrintable(folder));
        std::fflush(stdout);
        QDir(folder).removeRecursively();
        makeGridFolder(folder, count);
        QFile(marker).open(QIODevice::WriteOnly);
    }
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

struct ScaleFigures {
    std::vector<double> fill, sort, reads, raw;
};

// The grid at 1000, 10000 and 100000 events; the aims are ratios in the same
// run: each figure at 100000 events at most 11 times its 10000-event figure,
// and the summary reads at most 4 times the raw read of the same files.
void gridScale(KRPPresentVX300 &w, int rounds)
{
    constexpr std::array<int, 3> sizes{1000, 10000, 100000};
    const QString cache = QStringLiteral(QUILLON_BENCH_DATA);
    const QString empty = Paths::join(Paths::root(), QStringLiteral("Empty"));
    QDir().mkpath(empty);
    std::map<int, QString> folders;
    std::map<int, QStringList> names;
    for (int count : sizes) {
        folders[count] = Paths::join(cache, QStringLiteral("grid-%1").arg(count));
        names[count] = cachedGridFolder(folders[count], count);
    }
    std::map<int, ScaleFigures> figures;
    for (int round = 0; round < rounds; ++round) {
        for (int count : sizes) {
            // Each fill starts from an empty grid, so none times the removal
            // of the rows of a larger folder listed before it.
            w.moveListsTo(empty);
            w.lstfolders_Change();
            ScaleFigures &f = figures[count];
            w.moveListsTo(folders[count]);
            f.fill.push_back(seconds([&] {
                w.lstfolders_Change();
                paintNow();
            }));
            f.sort.push_back(seconds([&] {
                clickHeading(*w.KRPDataDetail, 8);
                paintNow();
            }));
            f.reads.push_back(summaryReads(folders[count], names[count]));
            f.raw.push_back(rawReads(folders[count], names[count]));
        }
        std::printf("  round %d of %d done\n", round + 1, rounds);
        std::fflush(stdout);
    }
    std::printf("The grid at scale, each round (fill / sort / reads / raw, s):\n");
    for (int count : sizes) {
        const ScaleFigures &f = figures[count];
        std::printf("  %8d", count);
        for (std::size_t r = 0; r < f.fill.size(); ++r)
            std::printf("   %.3f / %.3f / %.3f / %.3f", f.fill[r], f.sort[r], f.reads[r], f.raw[r]);
        std::printf("\n");
    }
    std::printf("The grid at scale (medians of %d rounds):\n", rounds);
    std::printf("  %8s %9s %9s %9s %9s %11s\n", "events", "fill s", "sort s", "reads s", "raw s",
                "reads/raw");
    for (int count : sizes) {
        const ScaleFigures &f = figures[count];
        const double reads = median(f.reads), raw = median(f.raw);
        std::printf("  %8d %9.3f %9.3f %9.3f %9.3f %9.2f x   aim <= 4  %s\n", count, median(f.fill),
                    median(f.sort), reads, raw, reads / raw, reads <= 4 * raw ? "ok" : "SLOW");
    }
    const ScaleFigures &small = figures[10000], &large = figures[100000];
    const std::pair<const char *, std::vector<double> ScaleFigures::*> kinds[] = {
        {"fill", &ScaleFigures::fill},
        {"sort", &ScaleFigures::sort},
        {"summary reads", &ScaleFigures::reads},
        {"raw read", &ScaleFigures::raw}};
    for (const auto &[what, member] : kinds) {
        const double ratio = median(large.*member) / median(small.*member);
        const bool aimed = member != &ScaleFigures::raw;
        std::printf("  100000 / 10000 events, %-14s %6.2f x%s\n", what, ratio,
                    aimed ? (ratio <= 11 ? "   aim <= 11  ok" : "   aim <= 11  SLOW")
                          : "   (the reference)");
    }
    w.moveListsTo(empty);
    w.lstfolders_Change();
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
    int rounds = 3;
    const benchsupport::CountOption roundsOption{"browse_bench", "rounds",
                                                 "rounds of the grid at scale", 1, 50};
    if (auto stop = benchsupport::countOption(argc, argv, roundsOption, rounds))
        return *stop;
    BenchSandbox sandbox;
    QApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    platform::dialogs::ScriptedDialogs *dialogs = nullptr;
    KRPPresentVX300 &w = showBenchBrowser(dialogs);
    gridFill(w, Paths::root());
    gridScale(w, rounds);
    for (const LargeEvent &e : LargestEvents)
        largestEvent(w, e);
    ui::Forms::unloadAll();
    return 0;
}
