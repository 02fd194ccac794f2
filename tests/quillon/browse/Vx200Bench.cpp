// Speed of the VX200 workbench, on the offscreen platform at 96 dpi, the
// browser at 1920 x 1080 and the analysis window on a 19200 x 11520 twip
// work area:
//  - the grid fill of 1000 generated events (.VXB, .ETB and .ETC in turn),
//    from the folder click until row 1 is shown and painted;
//  - a 6 s event at 1024 samples/s shown: read, traces and pulses drawn;
//  - the largest binary event (4 x 920000 samples) shown;
//  - one cursor move in the analysis window: eight invert lines, no trace
//    redraw;
//  - the weighting, a Butterworth filter and the A-weighting of a 10 s event;
//  - 100 packed events converted into event text files.
// Each figure is printed beside its target. Run by hand; never a test.

#include "quillon/analysis/KRPAnalyzeVX200.h"
#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/browse/vx200/Vx200Conversion.h"
#include "quillon/startup/FilterSettings.h"
#include "quillon/startup/StartupValues.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Vx200Reader.h"
#include "platform/app/NumericLocale.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"

#include "tests/quillon/browse/BenchSupport.h"
#include "tests/support/Vx200Files.h"

#include <QApplication>
#include <QDir>

#include <cmath>
#include <cstdio>

using namespace browsebench;
using platform::fs::Paths;

namespace {

namespace v2fx = vxfile::fixture;

constexpr double Pi = 3.14159265358979323846;

// A figure in milliseconds beside its target (none when 0).
void report(const char *what, double s, double targetSeconds)
{
    if (targetSeconds > 0)
        std::printf("  %-52s %9.3f ms   target < %g ms  %s\n", what, 1e3 * s, 1e3 * targetSeconds,
                    s < targetSeconds ? "ok" : "SLOW");
    else
        std::printf("  %-52s %9.3f ms\n", what, 1e3 * s);
}

// A burst of a few tones, amplitude `peak` counts, over n samples at `rate`.
std::vector<int> burst(int n, int rate, int peak, double phase)
{
    std::vector<int> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        s[std::size_t(i)] = int(std::lround(peak * (0.6 * std::sin(2 * Pi * 12 * t + phase) +
                                                    0.4 * std::sin(2 * Pi * 47 * t + 2 * phase))));
    }
    return s;
}

std::vector<int> pulse(int peak)
{
    return v2fx::vx200Series(400, [peak](int i) { return i > 50 && i < 250 ? peak : 0; });
}

// An event text of recordSeconds (10: 512 samples/s, else 1024) with a burst
// on every channel.
v2fx::Vx200Event textEvent(int recordSeconds)
{
    v2fx::Vx200Event e;
    e.recordSeconds = recordSeconds;
    const int rate = recordSeconds == 10 ? 512 : 1024;
    const int n = std::min(rate * recordSeconds, v2fx::Vx200SampleChars);
    for (std::size_t c = 0; c < 4; ++c) {
        e.samples[c] = burst(n, rate, 100, double(c));
        e.pulse[c] = pulse(40);
    }
    return e;
}

QString freshFolder(const char *name)
{
    const QString folder = Paths::join(Paths::root(), QLatin1String(name));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

KRPPresentVX200 &showBrowser()
{
    prepareBench("VX200");
    KRPPresentVX200 &w = Forms::KRPPresentVX200();
    w.Show();
    w.resize(1920, 1080);
    paintNow();
    return w;
}

// The shown row read and drawn again, and the read alone.
void showAgain(KRPPresentVX200 &w, double drawTarget, double wholeTarget)
{
    const double read = seconds([] {
        common::Summary_Only = QStringLiteral("No");
        common::Read_VX200_Event();
    });
    const double shown = seconds([&] {
        w.Show_Selected_File();
        paintNow();
    });
    report("read", read, 0);
    report("drawing (traces, pulses, one paint)", shown - read, drawTarget);
    report("read plus drawing (Show_Selected_File)", shown, wholeTarget);
}

void gridFill(KRPPresentVX200 &w)
{
    const QString folder = freshFolder("Grid");
    const QStringList names = vx200files::writeMany(folder, 1000);
    std::printf("Grid fill, %d event files (.VXB, .ETB, .ETC):\n", int(names.size()));
    const double whole = seconds([&] {
        w.lstfolders_Click(folder);
        paintNow();
    });
    report("whole build (folder click to row 1 painted)", whole, 1.0);
    std::printf("  listed %d rows\n", common::Event_List_Count);
}

void sixSecondEvent(KRPPresentVX200 &w)
{
    const QString folder = freshFolder("Six");
    vx200files::writeText(Paths::join(folder, QStringLiteral("EVENT0001")),
                          v2fx::vx200Text(textEvent(6)));
    w.lstfolders_Click(folder);
    paintNow();
    std::printf("A 6 s event at %d samples/s:\n", int(common::Event_Header.Sample_Rate));
    showAgain(w, 0.05, 0);
}

void largestEvent(KRPPresentVX200 &w)
{
    const QString folder = freshFolder("Largest");
    vx200files::EtcEvent e;
    e.sampleRate = 9200;
    e.recordSeconds = 100;
    const int n = e.sampleRate * e.recordSeconds;
    for (std::size_t c = 0; c < 4; ++c) {
        e.samples[c] = burst(n, e.sampleRate, 400, double(c));
        e.pulse[c] = pulse(40);
    }
    vx200files::writeBytes(Paths::join(folder, QStringLiteral("BIG.ETC")),
                           vx200files::etcRecord(e));
    w.lstfolders_Click(folder);
    paintNow();
    std::printf("Largest binary event: %d samples per channel\n", common::recordSamples());
    showAgain(w, 0, 1.0);
}

// The analysis window on a 10 s event of the text fixture (5120 samples per channel).
KRPAnalyzeVX200 &showAnalysis()
{
    const QString folder = freshFolder("Analysis");
    common::Current_File = Paths::join(folder, QStringLiteral("EVENT0010"));
    vx200files::writeText(common::Current_File, v2fx::vx200Text(textEvent(10)));
    common::Summary_Only = QStringLiteral("No");
    common::Read_VX200_Event();
    startup::Work_Area_Width = 19200;
    startup::Work_Area_Height = 11520;
    KRPAnalyzeVX200 &a = Forms::KRPAnalyzeVX200();
    a.Show();
    paintNow();
    return a;
}

void cursorMoves(KRPAnalyzeVX200 &a)
{
    constexpr int Moves = 200;
    std::printf("Cursor moves in the analysis window, %d samples per channel:\n",
                common::recordSamples());
    a.Wave_MouseDown(1000);
    a.Wave_MouseMove(1100); // the first line on each box; every later move erases and draws
    paintNow();
    const double all = seconds([&] {
        for (int i = 0; i < Moves; ++i) {
            a.Wave_MouseMove(1200 + 10 * i);
            paintNow();
        }
    });
    a.Wave_MouseUp(1000);
    a.ZoomClear_Click();
    report("one move (eight invert lines, one paint)", all / Moves, 0.002);
}

void filters(KRPAnalyzeVX200 &a)
{
    std::printf("Filters over the whole 10 s record (%d samples per channel):\n",
                common::recordSamples());
    const double weighting = seconds([&] {
        a.Graph_Ponderation();
        paintNow();
    });
    a.ZoomClear_Click();
    startup::Filter_Settings = {5, 50, QStringLiteral("Band Pass"), 4};
    int advanced = 1;
    const double filter = seconds([&] {
        a.FilterWave(advanced);
        paintNow();
    });
    a.ZoomClear_Click();
    const double aWeighting = seconds([&] {
        a.Graph_AWeighting2();
        paintNow();
    });
    report("frequency weighting", weighting, 0.1);
    report("Butterworth band pass 5 to 50 Hz, order 4", filter, 0.1);
    report("A-weighting of the air channel", aWeighting, 0.1);
}

void conversion()
{
    const QString in = freshFolder("Packed"), out = freshFolder("Unpacked");
    QStringList names;
    for (int i = 1; i <= 100; ++i) {
        names << QStringLiteral("P%1.VXB").arg(i, 3, 10, QLatin1Char('0'));
        vx200files::writeBytes(Paths::join(in, names.back()),
                               v2fx::vx200Record(v2fx::numberedVx200Event(i)));
    }
    std::printf("Conversion of %d packed events:\n", int(names.size()));
    browse::vx200::ConversionCounts counts;
    const double s = seconds([&] { counts = browse::vx200::convertPackedFiles(in, names, out); });
    report("convert, write and rename", s, 1.0);
    std::printf("  converted %d, failed %d\n", counts.converted, counts.failed);
}

} // namespace

int main(int argc, char **argv)
{
    BenchSandbox sandbox;
    QApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    KRPPresentVX200 &w = showBrowser();
    gridFill(w);
    sixSecondEvent(w);
    largestEvent(w);
    KRPAnalyzeVX200 &a = showAnalysis();
    cursorMoves(a);
    filters(a);
    conversion();
    ui::Forms::unloadAll();
    return 0;
}
