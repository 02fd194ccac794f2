// Speed of the VX300 browser's commands, on the offscreen platform, over a
// folder of 1000 generated events:
//  - select all: a right click on a row, the popup's "Select all Files" and
//    the return, on 1000 rows;
//  - Create Summary of the 1000 marked events, against the same 1000 summary
//    reads alone;
//  - delete of 500 of the 1000 marked events and the rebuild of the grid;
//  - PDF of 50 marked events of 2 s through the real pages, against the print
//    driver alone on the same 50 events;
//  - Excel Data Export of 200 marked events (the CSV writers as they stand),
//    against the 200 full reads alone, and against the reads with the least
//    durable write of the same CSVs (aim 1.5 x); alone with the argument
//    "export";
//  - the transcription of 50 and of 1000 marked waveform events of 2 s to
//    one PDF through the transcription window's PDF button, each in a
//    process of its own: the peak memory of each (aim: 1000 at most 1.1 x
//    50) and the heap in use before and after the run; alone with the
//    argument "transcription".
// The process is held on one core. Each figure is printed beside its
// target. Run by hand; never a test.

#include "quillon/browse/KRPPopupMenu.h"
#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/printing/KRPMultiUse.h"
#include "quillon/printing/ui/ReportWindows.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Vx300Reader.h"
#include "platform/app/NumericLocale.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "platform/ui/PopupMenu.h"
#include "vxfile/fixture/Fixture.h"

#include "tests/quillon/browse/BenchSupport.h"

#include "tests/support/BenchTiming.h"
#include "tests/support/TestBytes.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>

#include <QTemporaryDir>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

using namespace browsebench;

namespace {

platform::dialogs::ScriptedDialogs *dialogs = nullptr;

void reportRatio(const char *what, double s, double base, double maxRatio)
{
    const double ratio = base > 0 ? s / base : 0;
    std::printf("  %-52s %8.3f s   %.2f x   target <= %.2f x  %s\n", what, s, ratio, maxRatio,
                ratio <= maxRatio ? "ok" : "SLOW");
}

// A folder of `count` VX300 waveform events of 2 s.
QStringList makeWaveFolder(const QString &folder, int count)
{
    QDir().mkpath(folder);
    for (int n = 1; n <= count; ++n) {
        fx::WaveformSpec s;
        s.eventNumber = std::uint16_t(n);
        write(folder, numbered(n, "VXZ"), fx::makeWaveform(s), fx::Kind::Vxz);
    }
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

void browseFolder(KRPPresentVX300 &w, const QString &folder)
{
    w.moveListsTo(folder);
    w.lstfolders_Change();
    paintNow();
}

void markRows(KRPPresentVX300 &w, int first, int last)
{
    for (int r = first; r <= last; ++r)
        w.KRPDataDetail->setTextMatrix(r, 0, QStringLiteral("X"));
}

void rightClickRow(ui::FlexGrid &grid, int row)
{
    QRect rect;
    QWidget *surface = grid.cellSurface(row, 2, &rect);
    if (!surface)
        return;
    const QPointF at = rect.center();
    QMouseEvent e(QEvent::MouseButtonPress, at, surface->mapToGlobal(at), Qt::RightButton,
                  Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &e);
    QMouseEvent up(QEvent::MouseButtonRelease, at, surface->mapToGlobal(at), Qt::RightButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &up);
}

void selectAll(KRPPresentVX300 &w)
{
    ui::setPopupHandlerForTests([](QMenu *) { Forms::KRPPopupMenu().mnuSelect->trigger(); });
    const double s = seconds([&] {
        rightClickRow(*w.KRPDataDetail, 1);
        paintNow();
    });
    ui::setPopupHandlerForTests({});
    reportTime("select all through the popup, 1000 rows", s, 0.05);
}

void createSummary(KRPPresentVX300 &w, const QString &folder, const QStringList &names)
{
    markRows(w, 1, common::Event_List_Count);
    const double reads = summaryReads(folder, names);
    const double summary = seconds([&] {
        w.OPTCS_Click();
        paintNow();
    });
    reportTime("the 1000 summary reads alone", reads, 0);
    reportRatio("Create Summary of the 1000 marked events", summary, reads, 1.5);
    w.Clear_X();
}

void deleteAndRebuild(KRPPresentVX300 &w)
{
    markRows(w, 1, 500);
    common::Selection_Mode = QStringLiteral("SM");
    dialogs->answerButton(platform::dialogs::vbYes);
    dialogs->answerButton(platform::dialogs::vbYes);
    const double s = seconds([&] {
        w.mnuDelFile_Click();
        paintNow();
    });
    reportTime("delete 500 of the 1000 and rebuild the grid", s, 1.5);
    std::printf("  %d rows left\n", common::Event_List_Count);
}

void pdf(KRPPresentVX300 &w, const QString &root)
{
    const QString folder = Paths::join(root, QStringLiteral("Pdf"));
    makeWaveFolder(folder, 50);
    browseFolder(w, folder);
    markRows(w, 1, 50);
    w.PDFName->setText(Paths::join(root, QStringLiteral("driver.pdf")));
    const double driver = seconds([] { printing::Print_Driver().Print_Selected_VX300(true); });
    w.PDFName->clear();
    dialogs->answerPath(Paths::join(root, QStringLiteral("command.pdf")));
    const double command = seconds([&] { w.PDFTSE_Click(); });
    reportTime("the print driver alone, 50 events to a PDF", driver, 0);
    reportRatio("PDF of the 50 marked events from the menu", command, driver, 1.05);
}

// The 200 full reads, and the same reads each followed by a plain write of
// a CSV of the export's size (no temporary name, no sync): what the export
// does, less making its files safe.
double fullReads(const QString &folder, const QStringList &names, const QString &plainCopies = {})
{
    return seconds([&] {
        common::Summary_Only = QStringLiteral("No");
        for (const QString &name : names) {
            common::Current_File = Paths::join(folder, name);
            common::Read_VX300_Event();
            if (!plainCopies.isEmpty()) {
                QFile out(Paths::join(plainCopies, name + QStringLiteral(".csv")));
                if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    out.write(QByteArray(64, 'x'));
            }
        }
    });
}

// The 200 full reads, each followed by the least durable write of its CSV
// (the bytes the export wrote): a temporary name, each file synced once, then
// the renames and one sync of the folder.
double readsWithLeastDurableWrites(const QString &folder, const QStringList &names,
                                   const QString &copies, const std::vector<QByteArray> &csvs)
{
    return seconds([&] {
        common::Summary_Only = QStringLiteral("No");
        std::vector<std::string> temps;
        for (std::size_t i = 0; i < std::size_t(names.size()); ++i) {
            common::Current_File = Paths::join(folder, names[qsizetype(i)]);
            common::Read_VX300_Event();
            const std::string temp =
                QFile::encodeName(Paths::join(copies, names[qsizetype(i)])).toStdString() + ".part";
            const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            const QByteArray &bytes = csvs[i % csvs.size()];
            if (fd < 0 ||
                ::write(fd, bytes.constData(), std::size_t(bytes.size())) != bytes.size() ||
                ::fsync(fd) != 0)
                std::abort();
            ::close(fd);
            temps.push_back(temp);
        }
        for (const std::string &temp : temps)
            ::rename(temp.c_str(), (temp.substr(0, temp.size() - 5) + ".csv").c_str());
        const int dir =
            ::open(QFile::encodeName(copies).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(dir);
        ::close(dir);
    });
}

// The export's CSVs as it wrote them into folder.
std::vector<QByteArray> csvsIn(const QString &folder)
{
    std::vector<QByteArray> csvs;
    for (const QString &csv : QDir(folder).entryList({QStringLiteral("*.csv")}, QDir::Files))
        csvs.push_back(testbytes::fileBytes(Paths::join(folder, csv)));
    if (csvs.empty())
        csvs.push_back(QByteArray(64, 'x'));
    return csvs;
}

// The wall and the processor seconds of a piece of work: the processor's
// leave out the waits for the disk, which other programs share.
struct Cost {
    double wall = 0, cpu = 0;
    Cost &operator+=(const Cost &c)
    {
        wall += c.wall;
        cpu += c.cpu;
        return *this;
    }
};

double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

Cost costOf(const std::function<void()> &work)
{
    const double cpu = processSeconds();
    const double wall = seconds(work);
    return {wall, processSeconds() - cpu};
}

// The median of the rounds' ratios and their spread, beside the aim when there is one (aim > 0).
void printRatios(const char *what, const std::vector<double> &ratios, double aim)
{
    const double m = median(ratios);
    std::printf("  %-52s %8.2f x", what, m);
    if (aim > 0)
        std::printf("  aim <= %.1f  %s", aim, m <= aim ? "ok" : "SLOW");
    std::printf("  (rounds %.2f to %.2f)\n", *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
}

// The first export into a folder without CSVs beside the reads; then five
// rounds of the export replacing the 200 CSVs against the reads with the
// least durable writes of the same bytes, each round in the order A B B A
// or B A A B (both sides see the same load, and a drift of the machine
// cancels within the round): the median of the rounds' ratios, of wall
// time (the aim) and of processor time. Beside them, the medians of the
// reads alone and of the reads with plain writes.
void excelExport(KRPPresentVX300 &w, const QString &root)
{
    const QString folder = Paths::join(root, QStringLiteral("Csv"));
    const QString plain = Paths::join(root, QStringLiteral("Plain"));
    QDir().mkpath(plain);
    const QStringList names = makeWaveFolder(folder, 200);
    browseFolder(w, folder);
    const auto exportMarked = [&] {
        markRows(w, 1, 200);
        w.OPTEDE_Click();
    };
    const double firstReads = fullReads(folder, names);
    const double firstExport = seconds(exportMarked);
    const std::vector<QByteArray> csvs = csvsIn(folder);
    const auto reference = [&] { readsWithLeastDurableWrites(folder, names, plain, csvs); };
    std::vector<double> reads, plainWrites, exports, leastDurable, wallRatios, cpuRatios;
    for (int round = 0; round < 5; ++round) {
        reads.push_back(fullReads(folder, names));
        plainWrites.push_back(fullReads(folder, names, plain));
        Cost exported, referenced;
        for (int turn = 0; turn < 4; ++turn) {
            const bool exportTurn = (turn == 0 || turn == 3) == (round % 2 == 0);
            (exportTurn ? exported : referenced) +=
                costOf(exportTurn ? std::function<void()>(exportMarked) : reference);
        }
        exports.push_back(exported.wall / 2);
        leastDurable.push_back(referenced.wall / 2);
        wallRatios.push_back(exported.wall / referenced.wall);
        cpuRatios.push_back(exported.cpu / referenced.cpu);
    }
    qint64 bytes = 0;
    for (const QByteArray &csv : csvs)
        bytes += csv.size();
    std::printf("  %d CSVs of %.0f kB on average\n", int(csvs.size()),
                double(bytes) / double(csvs.size()) / 1e3);
    reportTime("the 200 full reads alone (before the first export)", firstReads, 0);
    reportRatio("first Excel Data Export of the 200 marked events", firstExport, firstReads, 1.2);
    reportTime("the 200 full reads alone (median of 5)", median(reads), 0);
    reportTime("the reads, each with a plain CSV write (median)", median(plainWrites), 0);
    reportRatio("Excel Data Export replacing the 200 CSVs (median)", median(exports), median(reads),
                1.2);
    std::printf("  %-52s %8.2f x\n", "  the same against the reads with plain writes",
                median(exports) / median(plainWrites));
    reportTime("the reads with the least durable writes (median)", median(leastDurable), 0);
    printRatios("Excel Data Export against those, round by round", wallRatios, 1.5);
    printRatios("  the same in processor time (no disk waits)", cpuRatios, 0);
}

// The bytes the heap holds in use now.
std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

constexpr char TranscriptionRun[] = "transcription-run";

// In a process of its own: `events` waveform events of 2 s in a folder of
// their own, all marked, transcribed into one PDF by the window's PDF
// button. Prints the peak memory in kB and the heap in use before and after
// the run in bytes.
int transcriptionRun(KRPPresentVX300 &w, int events)
{
    const QString folder = Paths::join(Paths::root(), QStringLiteral("Scribe"));
    makeWaveFolder(folder, events);
    browseFolder(w, folder);
    markRows(w, 1, common::Event_List_Count);
    w.OPTSCRIBE_Click();
    paintNow();
    const std::size_t before = heapInUse();
    dialogs->answerText(QStringLiteral("scribe"));
    Forms::KRPMultiUse().Command3[3]->click();
    paintNow();
    const std::size_t after = heapInUse();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld %zu %zu\n", usage.ru_maxrss, before, after);
    return QFile::exists(Paths::join(folder, QStringLiteral("scribe.PDF"))) ? 0 : 1;
}

struct TranscriptionMemory {
    double peakMb = -1, beforeMb = 0, afterMb = 0;
};

TranscriptionMemory transcriptionMemory(int events)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QCoreApplication::applicationFilePath(),
              {QString::fromLatin1(TranscriptionRun), QString::number(events)});
    TranscriptionMemory m;
    if (!run.waitForFinished(600000) || run.exitCode() != 0)
        return m;
    const QStringList figures = QString::fromLatin1(run.readAllStandardOutput())
                                    .trimmed()
                                    .split(QLatin1Char('\n'))
                                    .last()
                                    .split(QLatin1Char(' '));
    if (figures.size() != 3)
        return m;
    m.peakMb = figures[0].toDouble() / 1024;
    m.beforeMb = figures[1].toDouble() / 1048576;
    m.afterMb = figures[2].toDouble() / 1048576;
    return m;
}

void transcriptionMemory()
{
    const TranscriptionMemory few = transcriptionMemory(50), many = transcriptionMemory(1000);
    const double ratio = few.peakMb > 0 && many.peakMb > 0 ? many.peakMb / few.peakMb : 0;
    for (const auto &[events, m] : {std::pair{50, few}, std::pair{1000, many}})
        std::printf("  transcription of %4d events through the window: peak %.1f MB, heap in use "
                    "%.1f MB before, %.1f MB after\n",
                    events, m.peakMb, m.beforeMb, m.afterMb);
    std::printf("  %-52s %8.2f x   target <= 1.10 x  %s\n", "peak at 1000 events against 50", ratio,
                ratio > 0 && ratio <= 1.1 ? "ok" : "SLOW");
}

} // namespace

// With the argument "export", only the Excel Data Export; with
// "transcription", only the transcription's memory.
int main(int argc, char **argv)
{
    const bool memoryRun = argc > 2 && qstrcmp(argv[1], TranscriptionRun) == 0;
    const int cpu = memoryRun ? -1 : benchsupport::pinToOneCore();
    const bool exportOnly = argc > 1 && qstrcmp(argv[1], "export") == 0;
    const bool transcriptionOnly = argc > 1 && qstrcmp(argv[1], "transcription") == 0;
    BenchSandbox sandbox;
    QApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    KRPPresentVX300 &w = showBenchBrowser(dialogs);
    if (memoryRun)
        return transcriptionRun(w, std::atoi(argv[2]));
    std::printf("On processor %d alone\n", cpu);
    if (exportOnly || transcriptionOnly) {
        if (exportOnly)
            excelExport(w, Paths::root());
        else
            transcriptionMemory();
        ui::Forms::unloadAll();
        return 0;
    }

    const QString grid = Paths::join(Paths::root(), QStringLiteral("Grid"));
    const QStringList names = makeGridFolder(grid);
    browseFolder(w, grid);
    std::printf("Commands on %d event files:\n", common::Event_List_Count);
    selectAll(w);
    w.Clear_X();
    createSummary(w, grid, names);
    deleteAndRebuild(w);
    pdf(w, Paths::root());
    excelExport(w, Paths::root());
    transcriptionMemory();
    ui::Forms::unloadAll();
    return 0;
}
