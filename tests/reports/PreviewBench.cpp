// Speed of the portrait preview of a VX200 event of 10 s at 1024 samples/s:
// the time from Show of the preview window until its picture first paints,
// and the page function alone on the picture against replaying its
// recording there. The figures are printed beside their targets. Run by
// hand; never a test.

#include "quillon/report/PPPortrait.h"
#include "quillon/report/ui/ReportWindows.h"

#include "reports/Vx200Pages.h"

#include "common/Vx200Reader.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/print/SurfaceDoc.h"

#include "tests/quillon/browse/BenchSupport.h"
#include "tests/support/Vx200Files.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cmath>
#include <cstdio>

using namespace browsebench;

namespace {

constexpr double TargetShowToPaint = 0.3;  // seconds
constexpr double TargetPageOverReplay = 1.3;
constexpr int Rounds = 5;

vx200files::EtcEvent tenSecondEvent()
{
    vx200files::EtcEvent e;
    e.sampleRate = 1024;
    e.recordSeconds = 10;
    const int samples = e.sampleRate * e.recordSeconds;
    for (auto &channel : e.samples) {
        channel.resize(std::size_t(samples));
        for (int i = 0; i < samples; ++i) channel[std::size_t(i)] = int(300 * std::sin(i * 0.05));
    }
    return e;
}

}  // namespace

int main(int argc, char **argv)
{
    BenchSandbox sandbox;
    QApplication app(argc, argv);
    prepareBench("VX200");
    const QString folder = Paths::join(Paths::root(), QStringLiteral("Events"));
    QDir().mkpath(folder);
    const QString file = Paths::join(folder, QStringLiteral("EVENT1.ETC"));
    vx200files::writeBytes(file, vx200files::etcRecord(tenSecondEvent()));
    common::Current_File = file;
    common::Summary_Only = QStringLiteral("No");
    if (common::Read_VX200_Event() != 0) return 1;

    std::vector<double> showToPaint;
    for (int k = 0; k < Rounds; ++k) {
        showToPaint.push_back(
            secondsToFirstPaint([] { Forms::PPPortrait().Show(ui::vbModeless); }, QStringLiteral("Picture1")));
        Forms::PPPortrait().Unload();
    }

    PPPortrait &w = Forms::PPPortrait();
    w.Show(ui::vbModeless);
    reports::ReportModule &module = report::Report_Module();
    std::vector<double> page, replay;
    draw::RecordingSurface recording(w.Picture1->WidthTwips(), w.Picture1->HeightTwips());
    {
        print::SurfaceDoc doc(recording);
        reports::Preview_Portrait_VX200(module, doc);
        doc.CloseDocument();
    }
    for (int k = 0; k < Rounds; ++k) {
        page.push_back(seconds([&] {
            w.Picture1->Cls();
            print::SurfaceDoc doc(*w.Picture1);
            reports::Preview_Portrait_VX200(module, doc);
            doc.CloseDocument();
        }));
        replay.push_back(seconds([&] {
            w.Picture1->Cls();
            recording.replay(*w.Picture1);
        }));
    }
    const double pageS = median(page), replayS = median(replay);
    std::printf("VX200 portrait preview, 10 s at 1024/s, median of %d:\n", Rounds);
    reportTime("Show until the picture's first paint", median(showToPaint), TargetShowToPaint);
    reportTime("page function on the picture", pageS, 0);
    reportTime("replay of its recording on the picture", replayS, 0);
    const double ratio = replayS > 0 ? pageS / replayS : 0;
    std::printf("  %-52s %8.2f     target < %.2f    %s\n", "page / replay", ratio, TargetPageOverReplay,
                ratio < TargetPageOverReplay ? "ok" : "SLOW");
    ui::Forms::unloadAll();
    return 0;
}
