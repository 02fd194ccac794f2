// Speed of the summary CSV, the summary report and the waveform CSV, on the
// offscreen platform: 1000 marked events (two thirds waveform events of 2 s
// at 1024 samples/s, one third bar graphs) written to QLNSummary.CSV, against
// the same 1000 full reads alone (aim: at most 1.15 x the reads); drawn as
// the summary report's document (77 pages), against the 1000 summary reads
// alone (aim: at most 1.5 x the reads, under 3 s on 2 cores); then the
// waveform CSV of one event of 10 s (10240 rows) from the event in memory
// (aim: under 100 ms); the transcription of 50 waveform events of 10 s at
// 1024 samples/s to one PDF of 5 pages, reads included (aim: at most 0.15 s
// an event, no gap between two yields to the window above 100 ms, while the
// strips are drawn and while the PDF is written); and the transcription's
// peak memory for 1000 events against 50 (aim: at most 1.1 times), each run
// in a process of its own. Run by hand; never a test.

#include "quillon/printing/CsvSummary.h"
#include "quillon/printing/EventWriters.h"
#include "quillon/printing/SummaryReport.h"
#include "quillon/printing/Transcription.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Vx300Reader.h"
#include "platform/app/NumericLocale.h"
#include "platform/fs/Paths.h"
#include "platform/print/PrintPreview5.h"
#include "vxfile/fixture/Fixture.h"

#include "tests/support/BenchOptions.h"

#include <sys/resource.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace fx = vxfile::fixture;
using platform::fs::Paths;

namespace {

QStringList writeEvents(const QString &folder, int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i) {
        const QString name = QStringLiteral("%1.VXZ").arg(i, 5, 10, QLatin1Char('0'));
        fx::Event e;
        if (i % 3 == 0) {
            fx::BarSpec b;
            b.eventNumber = std::uint16_t(i);
            e = fx::makeBarGraph(b);
        } else {
            fx::WaveformSpec s;
            s.eventNumber = std::uint16_t(i);
            e = fx::makeWaveform(s);
        }
        fx::writeFile(Paths::join(folder, name).toStdString(), fx::encode(e, fx::Kind::Vxz));
        names << name;
    }
    return names;
}

bool readInFull()
{
    return common::Read_VX300_Event() == common::ReadOk;
}

// The best of five waveform CSVs of one event of 10 s at 1024 samples/s;
// negative when the event cannot be read.
double waveformCsvMs(const QString &folder, qsizetype &rows)
{
    fx::WaveformSpec s;
    s.recordSeconds = 10;
    s.extraSamples = 0;
    common::Current_File = Paths::join(folder, QStringLiteral("LONG.VXZ"));
    fx::writeFile(common::Current_File.toStdString(),
                  fx::encode(fx::makeWaveform(s), fx::Kind::Vxz));
    common::Summary_Only = QStringLiteral("No");
    if (!readInFull())
        return -1;
    double best = 1e300;
    QElapsedTimer clock;
    for (int run = 0; run < 5; ++run) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        clock.start();
        printing::Write_Waveform_CSV(out);
        best = std::min(best, clock.nsecsElapsed() / 1e6);
        rows = out.data().count('\n') - 23;
    }
    return best;
}

// The summary report of every name, as the listing window draws it.
int summaryReportPages(const QString &folder, const QStringList &names)
{
    printing::SummaryRowsJob job;
    job.model = printing::SummaryModel::VX300;
    job.grid = {folder, int(names.size()), [](int) { return QStringLiteral("X"); },
                [&names](int r) { return names[r - 1]; }};
    job.readEvent = readInFull;
    print::PrintPreview5 doc;
    doc.AddFirstPage(QStringLiteral("0.5 cm"), QStringLiteral("1 cm"), QStringLiteral("1 cm"),
                     QStringLiteral("1 cm"));
    printing::NewSummaryPage(doc, job.header);
    printing::BuildSummaryReport(doc, job);
    return doc.pageCount();
}

struct TranscriptionSpeed {
    double ms = 0, longestGapMs = 0, longestWriteGapMs = 0;
    int pages = 0;
    bool ok = false;
};

// 50 waveform events of 10 s, all marked, transcribed into one PDF.
TranscriptionSpeed transcriptionSpeed(const QString &folder)
{
    const QString sub = Paths::join(folder, QStringLiteral("Scribe"));
    QDir().mkpath(sub);
    QStringList names;
    for (int i = 1; i <= 50; ++i) {
        fx::WaveformSpec s;
        s.eventNumber = std::uint16_t(i);
        s.recordSeconds = 10;
        s.extraSamples = 0;
        names << QStringLiteral("T%1.VXZ").arg(i, 3, 10, QLatin1Char('0'));
        fx::writeFile(Paths::join(sub, names.back()).toStdString(),
                      fx::encode(fx::makeWaveform(s), fx::Kind::Vxz));
    }
    QStringList marks(names.size(), QStringLiteral("X"));
    printing::ScribeJob job;
    job.grid = {sub, int(names.size()), [&marks](int r) { return marks[r - 1]; },
                [&names](int r) { return names[r - 1]; }};
    job.clearMark = [&marks](int r) { marks[r - 1].clear(); };
    job.readEvent = readInFull;
    job.newDocument = [] { return std::make_unique<print::PrintPreview5>(); };
    job.pdfPath = Paths::join(sub, QStringLiteral("bench.PDF"));
    QElapsedTimer clock, gap;
    TranscriptionSpeed speed;
    bool writing =
        false; // the drawing ends where the progress bar is hidden; the finish writes the PDF
    job.hooks.yield = [&] {
        double &longest = writing ? speed.longestWriteGapMs : speed.longestGapMs;
        longest = std::max(longest, gap.nsecsElapsed() / 1e6);
        gap.start();
    };
    job.hooks.hideProgress = [&] {
        speed.longestGapMs = std::max(speed.longestGapMs, gap.nsecsElapsed() / 1e6);
        writing = true;
        gap.start();
    };
    std::unique_ptr<print::PageDoc> document;
    clock.start();
    gap.start();
    const printing::ScribeOutcome out = printing::transcribeMarked(job, document);
    speed.ms = clock.nsecsElapsed() / 1e6;
    speed.longestWriteGapMs = std::max(speed.longestWriteGapMs, gap.nsecsElapsed() / 1e6);
    speed.pages = (out.strips + printing::StripsPerPage - 1) / printing::StripsPerPage;
    speed.ok = out.result.ok && out.strips == 50 && QFile::exists(job.pdfPath);
    return speed;
}

constexpr double TargetScribeMemoryGrowth = 1.1;
constexpr char ScribeMemoryVariable[] = "SUMMARY_BENCH_SCRIBE_MEMORY";

// In a process of its own: `events` rows of one waveform event of 2 s, all
// marked, transcribed into one PDF; prints the process's peak memory in kB.
int scribeMemoryRun(const QString &folder, int events)
{
    fx::WaveformSpec s;
    s.recordSeconds = 2;
    const QString name = QStringLiteral("M.VXZ");
    fx::writeFile(Paths::join(folder, name).toStdString(),
                  fx::encode(fx::makeWaveform(s), fx::Kind::Vxz));
    QStringList marks(events, QStringLiteral("X"));
    printing::ScribeJob job;
    job.grid = {folder, events, [&marks](int r) { return marks[r - 1]; },
                [&name](int) { return name; }};
    job.clearMark = [&marks](int r) { marks[r - 1].clear(); };
    job.readEvent = readInFull;
    job.newDocument = [] { return std::make_unique<print::PrintPreview5>(); };
    job.pdfPath = Paths::join(folder, QStringLiteral("memory.PDF"));
    std::unique_ptr<print::PageDoc> document;
    const printing::ScribeOutcome out = printing::transcribeMarked(job, document);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
    return out.result.ok && out.strips == events ? 0 : 1;
}

// The peak memory of a transcription of `events` events, in kB; -1 when the run failed.
long scribeMemoryKb(int events)
{
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ScribeMemoryVariable), QString::number(events));
    run.setProcessEnvironment(env);
    run.start(QCoreApplication::applicationFilePath(), {});
    if (!run.waitForFinished(600000) || run.exitCode() != 0)
        return -1;
    return QString::fromLatin1(run.readAllStandardOutput()).trimmed().toLong();
}

void reportScribeMemory()
{
    const long few = scribeMemoryKb(50), many = scribeMemoryKb(1000);
    const double growth = few > 0 && many > 0 ? double(many) / double(few) : 0;
    std::printf("transcription peak memory: 50 events %.1f MB, 1000 events %.1f MB, ratio %.2f "
                "(aim at most %.1f) "
                "%s\n",
                few / 1024.0, many / 1024.0, growth, TargetScribeMemoryGrowth,
                growth > 0 && growth <= TargetScribeMemoryGrowth ? "ok" : "SLOW");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int events = 1000;
    const benchsupport::CountOption option{"summary_bench", "events", "marked events", 3, 5000};
    if (auto stop = benchsupport::countOption(argc, argv, option, events))
        return *stop;
    QTemporaryDir sandbox;
    qputenv("QUILLON_ROOT", QFile::encodeName(sandbox.path()));
    qputenv("QUILLON_HOME", QFile::encodeName(sandbox.path() + QStringLiteral("/Quillon")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(sandbox.path() + QStringLiteral("/config")));
    QGuiApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    QDir().mkpath(Paths::workFolder());
    const QString folder = Paths::join(Paths::root(), QStringLiteral("Events"));
    QDir().mkpath(folder);
    common::Settings_Cache.Units = QStringLiteral("IN");
    if (qEnvironmentVariableIsSet(ScribeMemoryVariable))
        return scribeMemoryRun(folder, qEnvironmentVariableIntValue(ScribeMemoryVariable));
    const QStringList names = writeEvents(folder, events);

    printing::SummaryCsvJob job;
    job.folder = folder;
    job.fileNames = names;
    job.units = common::Settings_Cache.Units;
    job.readEvent = readInFull;

    // The best of five runs of each, taken in turn, so another process's
    // burst does not count against either.
    double readsMs = 1e300, csvMs = 1e300;
    printing::SummaryCsvOutcome outcome;
    QElapsedTimer clock;
    for (int run = 0; run < 5; ++run) {
        clock.start();
        for (const QString &name : names) {
            common::Current_File = Paths::join(folder, name);
            common::Summary_Only = QStringLiteral("No");
            readInFull();
        }
        readsMs = std::min(readsMs, clock.nsecsElapsed() / 1e6);
        clock.start();
        outcome = printing::writeSummaryCsv(job);
        csvMs = std::min(csvMs, clock.nsecsElapsed() / 1e6);
    }
    std::printf(
        "%d events: reads alone %.1f ms, summary CSV %.1f ms, ratio %.3f (aim at most 1.15)%s\n",
        events, readsMs, csvMs, csvMs / readsMs,
        outcome.written() && outcome.unreadable.isEmpty() ? "" : " FAILED");

    double summaryReadsMs = 1e300, reportMs = 1e300;
    int pages = 0;
    for (int run = 0; run < 5; ++run) {
        clock.start();
        for (const QString &name : names) {
            common::Current_File = Paths::join(folder, name);
            common::Summary_Only = QStringLiteral("Yes");
            readInFull();
        }
        summaryReadsMs = std::min(summaryReadsMs, clock.nsecsElapsed() / 1e6);
        clock.start();
        pages = summaryReportPages(folder, names);
        reportMs = std::min(reportMs, clock.nsecsElapsed() / 1e6);
    }
    std::printf(
        "%d events: summary reads alone %.1f ms, summary report %.1f ms (%d pages), ratio %.3f "
        "(aim at most 1.5, under 3 s)\n",
        events, summaryReadsMs, reportMs, pages, reportMs / summaryReadsMs);
    common::Settings_Cache.VXType = QStringLiteral("VX300");
    qsizetype rows = 0;
    const double waveMs = waveformCsvMs(folder, rows);
    std::printf("waveform CSV of %lld rows: %.1f ms (aim under 100)%s\n",
                static_cast<long long>(rows), waveMs,
                waveMs >= 0 && rows == 10240 ? "" : " FAILED");
    const TranscriptionSpeed scribe = transcriptionSpeed(folder);
    std::printf("transcription of 50 events of 10 s to a PDF of %d pages: %.1f ms, %.1f ms an "
                "event (aim at most "
                "150), longest gap between yields while drawing %.1f ms and while the PDF is "
                "written (two yields a "
                "page) %.1f ms (aim at most 100 each)%s\n",
                scribe.pages, scribe.ms, scribe.ms / 50, scribe.longestGapMs,
                scribe.longestWriteGapMs, scribe.ok ? "" : " FAILED");
    reportScribeMemory();
    return outcome.written() && waveMs >= 0 && scribe.ok ? 0 : 1;
}
