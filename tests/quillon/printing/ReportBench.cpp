// Speed of the report printing, on the offscreen platform:
//  - fifty waveform events of 10 s at 1024 samples/s with 256 samples before
//    the trigger, through Print_All_VX300 to one PDF: seconds per page
//    (reading included), PDF bytes per page and the peak memory; the same
//    run in landscape, aimed at 1.2 x the portrait time per page;
//  - fifty bar-graph events of 2000 intervals each to one PDF, in portrait
//    and in landscape: seconds per page;
//  - one page of a largest event (4 x 919 s at 1000 samples/s and 256 before
//    the trigger) to PDF, in portrait and in landscape: its time and the
//    longest gap between event pumps.
// Each figure is printed beside its aim. Run by hand; never a test.

#include "quillon/printing/PrintDriver.h"
#include "quillon/printing/ui/ReportWindows.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Vx300Reader.h"
#include "platform/app/NumericLocale.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "vxfile/fixture/Fixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace fx = vxfile::fixture;
using platform::fs::Paths;

namespace {

// The events of a folder, all listed.
class FolderEvents : public printing::EventSource {
public:
    QString dir, pdf;
    QStringList names;
    int rowCount() const override { return int(names.size()); }
    QString mark(int) const override { return QStringLiteral("X"); }
    QString fileName(int row) const override { return names.value(row - 1); }
    QString folder() const override { return dir; }
    QString pdfName() const override { return pdf; }
};

// Progress that counts the longest time between two pumps.
class TimedProgress : public reports::SilentProgress {
public:
    QElapsedTimer clock;
    qint64 longestGapNs = 0;
    double barBeforeGap = 0, barAfterGap = 0; // where the longest gap was
    int pumpsBeforeGap = 0;
    void start()
    {
        clock.start();
        longestGapNs = 0;
        pumps = 0;
        lastBar = bar;
    }
    void pumpEvents() override
    {
        const qint64 gap = clock.nsecsElapsed();
        if (gap > longestGapNs) {
            longestGapNs = gap;
            barBeforeGap = lastBar;
            barAfterGap = bar;
            pumpsBeforeGap = pumps;
        }
        lastBar = bar;
        clock.restart();
        SilentProgress::pumpEvents();
    }
    // The time from the last pump to the end of the page.
    qint64 sinceLastPumpNs() const { return clock.nsecsElapsed(); }

private:
    double lastBar = 0;
};

void line(const char *what, double value, const char *unit, double aim)
{
    if (aim > 0)
        std::printf("  %-44s %12.3f %-6s aim <= %.2f  %s\n", what, value, unit, aim,
                    value <= aim ? "ok" : "SLOW");
    else
        std::printf("  %-44s %12.0f %s\n", what, value, unit);
}

double peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

fx::WaveformSpec waveform(int number, int sampleRate, int seconds)
{
    fx::WaveformSpec s;
    s.eventNumber = std::uint16_t(number);
    s.sampleRate = std::uint16_t(sampleRate);
    s.recordSeconds = std::uint32_t(seconds);
    s.extraSamples = 256;
    s.eventTime.minute = std::uint8_t(number % 60);
    return s;
}

// A bar-graph event of 2000 intervals in 20 summary blocks.
fx::BarSpec barGraph(int number)
{
    fx::BarSpec s;
    s.eventNumber = std::uint16_t(number);
    s.blocks.assign(20, fx::BarBlock{100});
    s.eventTime.minute = std::uint8_t(number % 60);
    return s;
}

void configure()
{
    auto &c = common::Settings_Cache;
    c.VXType = QStringLiteral("VX300");
    c.Units = QStringLiteral("IN");
    c.Graphs = QStringLiteral("NNN");
    c.Print_VS = QStringLiteral("Y");
    c.Print_Mode = QStringLiteral("Portrait");
    c.Color = QStringLiteral("Y");
    c.FilePath = QStringLiteral("YN");
    c.FreqPlot = QStringLiteral("USBM RI 8507");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir sandbox;
    qputenv("QUILLON_ROOT", QFile::encodeName(sandbox.path() + QStringLiteral("/root")));
    qputenv("QUILLON_HOME", QFile::encodeName(sandbox.path() + QStringLiteral("/root/Quillon")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(sandbox.path() + QStringLiteral("/config")));
    QApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    // any message is answered by default
    platform::dialogs::setDialogs(std::make_unique<platform::dialogs::ScriptedDialogs>());
    QDir().mkpath(Paths::workFolder());
    QDir().mkpath(Paths::programFolder());
    configure();

    FolderEvents events;
    events.dir = Paths::join(Paths::root(), QStringLiteral("Events"));
    QDir().mkpath(events.dir);
    TimedProgress progress;
    reports::StoredAnalysisView analysis;
    reports::PageInputs in = printing::quillonInputs();
    in.analysis = &analysis;
    in.progress = &progress;
    reports::ReportModule module(in, printing::documentFactory(nullptr));
    printing::PrintDriver driver(module, events);

    std::printf("Report printing\n");
    constexpr int Events = 50;
    for (int i = 1; i <= Events; ++i) {
        const QString name = QStringLiteral("EV%1.VXZ").arg(i, 3, 10, QLatin1Char('0'));
        fx::writeFile(Paths::join(events.dir, name).toStdString(),
                      fx::encode(fx::makeWaveform(waveform(i, 1024, 10)), fx::Kind::Vxz));
        events.names << name;
    }
    // The fifty events to one PDF with the Print Mode given: seconds per page.
    const auto fiftyPages = [&](const char *mode, const char *pdfName) {
        common::Settings_Cache.Print_Mode = QString::fromLatin1(mode);
        events.pdf = Paths::join(Paths::root(), QString::fromLatin1(pdfName));
        QElapsedTimer clock;
        clock.start();
        const printing::RunResult run = driver.Print_All_VX300(true);
        const double seconds = clock.nsecsElapsed() / 1e9 / Events;
        std::printf(" %s: %d events, %d pages drawn%s\n", mode, Events, run.pages,
                    run.succeeded() ? "" : " (run failed)");
        return seconds;
    };
    const double perPage = fiftyPages("Portrait", "fifty.pdf");
    line("50-event run to PDF, per page", perPage, "s", 0.2);
    line("PDF bytes per page", double(QFileInfo(events.pdf).size()) / Events, "bytes", 0);
    line("peak memory after the run", peakMegabytes(), "MB", 0);
    const double landscapePerPage = fiftyPages("Landscape", "fifty-landscape.pdf");
    line("50-event landscape run to PDF, per page", landscapePerPage, "s", 1.2 * perPage);
    line("landscape PDF bytes per page", double(QFileInfo(events.pdf).size()) / Events, "bytes", 0);

    events.names.clear();
    for (int i = 1; i <= Events; ++i) {
        const QString name = QStringLiteral("BG%1.VXZ").arg(i, 3, 10, QLatin1Char('0'));
        fx::writeFile(Paths::join(events.dir, name).toStdString(),
                      fx::encode(fx::makeBarGraph(barGraph(i)), fx::Kind::Vxz));
        events.names << name;
    }
    line("50 bar-graph events to PDF, per page", fiftyPages("Portrait", "bars.pdf"), "s", 0.1);
    line("50 bar-graph events in landscape, per page",
         fiftyPages("Landscape", "bars-landscape.pdf"), "s", 0.1);

    events.names.clear();
    const QString largest = QStringLiteral("LARGEST.VXZ");
    fx::writeFile(Paths::join(events.dir, largest).toStdString(),
                  fx::encode(fx::makeWaveform(waveform(99, 1000, 919)), fx::Kind::Vxz));
    common::Current_File = Paths::join(events.dir, largest);
    common::Summary_Only = QStringLiteral("No");
    if (common::Read_VX300_Event() != common::ReadOk) {
        std::printf(" the largest event could not be read\n");
        return 1;
    }
    // The event in memory drawn on one page with the Print Mode given.
    const auto largestPage = [&](const char *mode, const char *pdfName) {
        common::Settings_Cache.Print_Mode = QString::fromLatin1(mode);
        events.pdf = Paths::join(Paths::root(), QString::fromLatin1(pdfName));
        progress.start();
        QElapsedTimer t;
        t.start();
        const printing::RunResult one = driver.Print_This_VX300(true, true, 0, false);
        const double page = t.nsecsElapsed() / 1e9;
        const double tail = progress.sinceLastPumpNs() / 1e6;
        std::printf(" largest event, %s: %d samples per channel, %d page%s\n", mode,
                    common::recordSamples(), one.pages, one.succeeded() ? "" : " (run failed)");
        line("largest event page to PDF", page, "s", 15);
        line("longest gap between event pumps", progress.longestGapNs / 1e6, "ms", 100);
        std::printf("    after pump %d of %d, progress bar %.0f -> %.0f\n", progress.pumpsBeforeGap,
                    progress.pumps, progress.barBeforeGap, progress.barAfterGap);
        line("last pump to the end (PDF written)", tail, "ms", 0);
        line("PDF bytes of the largest page", double(QFileInfo(events.pdf).size()), "bytes", 0);
    };
    largestPage("Portrait", "largest.pdf");
    largestPage("Landscape", "largest-landscape.pdf");
    line("peak memory", peakMegabytes(), "MB", 0);
    return 0;
}
