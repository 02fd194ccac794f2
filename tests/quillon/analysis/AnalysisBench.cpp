// Speed of the analysis window on the largest waveform event (917504 samples
// per channel), with and without samples before the trigger, on the
// offscreen platform at 1920 x 1080:
//  - the load (layout, panel, traces and pulses, one paint);
//  - 1000 pointer moves in readout mode, in hover mode and while dragging,
//    each with the paint of what it changed (median and maximum);
//  - five nested drags, each to half of the window on display, the steps
//    back and forth, and the clear that reads the file again;
//  - the scale buttons' redraws of the whole record.
// Each figure is printed beside its target. Run by hand; never a test.

#include "platform/app/NumericLocale.h"
#include "quillon/analysis/KRPAnalyzeVX300.h"

#include "tests/quillon/browse/BenchSupport.h"

#include "common/AnalysisState.h"

#include <algorithm>
#include <vector>

namespace fx = vxfile::fixture;
using platform::fs::Paths;
using namespace browsebench;

namespace {

constexpr int Moves = 1000;
constexpr int LeftButton = 1, RightButton = 2;

void reportMoves(const char *what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2], worst = times.back();
    std::printf("  %-40s median %6.3f ms  max %6.3f ms   targets < 1 / < 10 ms  %s\n", what,
                median * 1e3, worst * 1e3, median < 1e-3 && worst < 1e-2 ? "ok" : "SLOW");
}

// Moves across the four pictures, one scale unit apart, from x0 on.
std::vector<double> pointerMoves(KRPAnalyzeVX300 &w, double x0)
{
    std::vector<double> times;
    const double step = w.LWave->ScaleWidth() / (2.0 * Moves);
    for (int i = 0; i < Moves; ++i) {
        const double x = x0 + i * step;
        times.push_back(seconds([&] {
            switch (i % 4) {
            case 0:
                w.LWave_MouseMove(0, 0, x, 10);
                break;
            case 1:
                w.TWave_MouseMove(0, 0, x, 10);
                break;
            case 2:
                w.VWave_MouseMove(0, 0, x, 10);
                break;
            default:
                w.AWave_MouseMove(0, 0, x, 10);
                break;
            }
            paintNow();
        }));
    }
    return times;
}

void cursorMoves(KRPAnalyzeVX300 &w)
{
    const double width = w.LWave->ScaleWidth();
    w.Wave_MouseUp(0, RightButton, 0, 0, 0); // readout on
    reportMoves("readout moves", pointerMoves(w, width * 0.1));
    w.Wave_MouseUp(0, RightButton, 0, w.LWave->ScaleWidth() * 0.1, 0); // readout off
    reportMoves("hover moves", pointerMoves(w, width * 0.1));
    w.Wave_MouseDown(0, LeftButton, 0, width * 0.05, 10);
    reportMoves("drag-line moves", pointerMoves(w, width * 0.1));
    w.Wave_MouseUp(0, LeftButton, 0, width * 0.05, 10); // a click: no level
}

void zoomSteps(KRPAnalyzeVX300 &w)
{
    const double width = w.LWave->ScaleWidth();
    for (int level = 1; level <= 5; ++level) {
        const double s = seconds([&] {
            w.Wave_MouseDown(0, LeftButton, 0, 0, 10);
            w.Wave_MouseUp(0, LeftButton, 0, width / 2, 10);
            paintNow();
        });
        char what[64];
        std::snprintf(what, sizeof what, "drag to level %d (%.0f samples)", common::Zoom_Level,
                      common::Zoom_Table[common::Zoom_Level][1] -
                          common::Zoom_Table[common::Zoom_Level][0] + 1);
        reportTime(what, s, 0.3);
    }
    double left = 0, right = 0;
    for (int i = 0; i < 5; ++i)
        left = std::max(left, seconds([&] {
                            w.ZoomLeft_Click();
                            paintNow();
                        }));
    for (int i = 0; i < 5; ++i)
        right = std::max(right, seconds([&] {
                             w.ZoomRight_Click();
                             paintNow();
                         }));
    reportTime("slowest ZoomLeft step", left, 0.3);
    reportTime("slowest ZoomRight step", right, 0.3);
    reportTime("ZoomClear (reads the file, whole record)", seconds([&] {
                   w.ZoomClear_Click();
                   paintNow();
               }),
               1.0);
}

void scaleButtons(KRPAnalyzeVX300 &w)
{
    double worst = 0;
    for (int index : {0, 1}) {
        worst = std::max(worst, seconds([&] {
                             w.ScaleUp_Click(index);
                             paintNow();
                         }));
        worst = std::max(worst, seconds([&] {
                             w.ScaleDown_Click(index);
                             paintNow();
                         }));
    }
    reportTime("slowest scale-button redraw", worst, 0.3);
}

void largestEvent(const LargeEvent &e)
{
    common::Current_File = writeLargeEvent(e);
    common::Summary_Only = QStringLiteral("No");
    common::Read_VX300_Event();
    std::printf("%s: %d samples per channel\n", e.title, common::recordSamples());

    KRPAnalyzeVX300 *shown = nullptr;
    const double load = seconds([&] {
        shown = &Forms::KRPAnalyzeVX300();
        shown->Show(ui::vbModeless);
        shown->resize(1920, 1080);
        paintNow();
    });
    reportTime("load (layout, panel, traces, pulses, paint)", load, 0.4);
    cursorMoves(*shown);
    zoomSteps(*shown);
    scaleButtons(*shown);
    ui::unload<KRPAnalyzeVX300>();
}

} // namespace

int main(int argc, char **argv)
{
    BenchSandbox sandbox;
    QApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    platform::dialogs::ScriptedDialogs *dialogs = nullptr;
    showBenchBrowser(dialogs);
    for (const LargeEvent &e : LargestEvents)
        largestEvent(e);
    ui::Forms::unloadAll();
    return 0;
}
