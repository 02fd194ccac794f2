// Speed of the previews: the portrait preview of a VX200 event, and the
// portrait and landscape previews of a VX300 waveform event (256 samples
// before the trigger) of 10 s at 1024 samples/s: the time from Show of the
// preview window until its picture first paints, and the page function alone
// on the picture against replaying its recording there; the Show-to-paint
// time of the largest VX300 event (4 x 920000 samples) in either window;
// and both VX300 bar-graph previews of 2000 intervals. The figures are
// printed beside their targets. Run by hand; never a test.

#include "quillon/printing/PPLandscape.h"
#include "quillon/printing/PPPortrait.h"
#include "quillon/printing/ui/ReportWindows.h"

#include "reports/scaled/PreviewPages.h"
#include "reports/scaled/Vx200Pages.h"

#include "common/Vx200Reader.h"
#include "common/Vx300Reader.h"
#include "platform/app/NumericLocale.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/print/SurfaceDoc.h"

#include "tests/quillon/browse/BenchSupport.h"
#include "tests/support/Vx200Files.h"
#include "vxfile/fixture/Fixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>

using namespace browsebench;

namespace {

constexpr double TargetShowToPaint = 0.3; // seconds
constexpr double TargetPageOverReplay = 1.3;
constexpr double TargetLargestShowToPaint = 1.5; // seconds
constexpr double TargetLargestOverBare =
    1.5; // Show-to-paint over a bare polyline of the same points
constexpr double TargetBarShowToPaint = 0.1; // seconds
constexpr int Rounds = 5;

vx200files::EtcEvent tenSecondEvent()
{
    vx200files::EtcEvent e;
    e.sampleRate = 1024;
    e.recordSeconds = 10;
    const int samples = e.sampleRate * e.recordSeconds;
    for (auto &channel : e.samples) {
        channel.resize(std::size_t(samples));
        for (int i = 0; i < samples; ++i)
            channel[std::size_t(i)] = int(300 * std::sin(i * 0.05));
    }
    return e;
}

// Show until the first paint of the picture, the median of `rounds`.
template <class Window> double showToPaint(int rounds)
{
    std::vector<double> times;
    for (int k = 0; k < rounds; ++k) {
        times.push_back(secondsToFirstPaint([] { ui::form<Window>().Show(ui::vbModeless); },
                                            QStringLiteral("Picture1")));
        ui::form<Window>().Unload();
    }
    return median(times);
}

// The Show-to-paint time, and the page function on the picture against the
// replay of its recording.
template <class Window> void measure(const char *title, reports::PreviewPage pageFunction)
{
    const double show = showToPaint<Window>(Rounds);
    Window &w = ui::form<Window>();
    w.Show(ui::vbModeless);
    reports::ReportModule &module = printing::Report_Module();
    std::vector<double> page, replay;
    draw::RecordingSurface recording(w.Picture1->WidthTwips(), w.Picture1->HeightTwips());
    {
        print::SurfaceDoc doc(recording);
        pageFunction(module, doc);
        doc.CloseDocument();
    }
    for (int k = 0; k < Rounds; ++k) {
        page.push_back(seconds([&] {
            w.Picture1->Cls();
            print::SurfaceDoc doc(*w.Picture1);
            pageFunction(module, doc);
            doc.CloseDocument();
        }));
        replay.push_back(seconds([&] {
            w.Picture1->Cls();
            recording.replay(*w.Picture1);
        }));
    }
    const double pageS = median(page), replayS = median(replay);
    std::printf("%s, median of %d:\n", title, Rounds);
    reportTime("Show until the picture's first paint", show, TargetShowToPaint);
    reportTime("page function on the picture", pageS, 0);
    reportTime("replay of its recording on the picture", replayS, 0);
    const double ratio = replayS > 0 ? pageS / replayS : 0;
    std::printf("  %-52s %8.2f     target < %.2f    %s\n", "page / replay", ratio,
                TargetPageOverReplay, ratio < TargetPageOverReplay ? "ok" : "SLOW");
    w.Unload();
}

// A VX300 waveform event of the fixture builder read into memory.
bool readVx300(const QString &folder, const vxfile::fixture::WaveformSpec &spec)
{
    namespace fx = vxfile::fixture;
    const QString file = Paths::join(folder, QStringLiteral("EV000001.VXZ"));
    if (!fx::writeFile(file.toStdString(), fx::encode(fx::makeWaveform(spec), fx::Kind::Vxz)))
        return false;
    common::Current_File = file;
    common::Summary_Only = QStringLiteral("No");
    return common::Read_VX300_Event() == common::ReadOk;
}

// A VX300 bar-graph event of `intervals` intervals read into memory.
bool readVx300Bars(const QString &folder, int intervals)
{
    namespace fx = vxfile::fixture;
    fx::BarSpec spec;
    spec.blocks = {{intervals}};
    const QString file = Paths::join(folder, QStringLiteral("EV000002.VXZ"));
    if (!fx::writeFile(file.toStdString(), fx::encode(fx::makeBarGraph(spec), fx::Kind::Vxz)))
        return false;
    common::Current_File = file;
    common::Summary_Only = QStringLiteral("No");
    return common::Read_VX300_Event() == common::ReadOk;
}

// The floor of the largest preview: the four channels of the event in memory
// as bare QPainter polylines on a 1920 x 1080 image, one band each, no
// mapping rules, bookkeeping or text.
double barePolylineSeconds(int samples)
{
    const common::ChannelArray *channels[] = {
        &common::Channel_Data.Channel_R, &common::Channel_Data.Channel_T,
        &common::Channel_Data.Channel_V, &common::Channel_Data.Channel_A};
    std::vector<QPointF> points(static_cast<std::size_t>(samples));
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(Qt::white);
    QElapsedTimer timer;
    timer.start();
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 0));
    for (int c = 0; c < 4; ++c) {
        const double middle = 135 + 270 * c, scale = 135.0 / 2048;
        for (int i = 0; i < samples; ++i)
            points[std::size_t(i)] =
                QPointF(1920.0 * i / samples, middle - (*channels[c])[i + 1] * scale);
        p.drawPolyline(points.data(), samples);
    }
    p.end();
    return timer.nsecsElapsed() / 1e9;
}

// The largest event's Show-to-paint time in a window against the bare floor,
// round by round (so both see the same load of a shared machine), medians.
template <class Window> void measureLargest(const char *title, int samples)
{
    std::vector<double> show, bare;
    for (int k = 0; k < Rounds; ++k) {
        show.push_back(showToPaint<Window>(1));
        bare.push_back(barePolylineSeconds(samples));
    }
    std::printf("%s, 4 x %d samples, median of %d:\n", title, samples, Rounds);
    reportTime("Show until the picture's first paint", median(show), TargetLargestShowToPaint);
    reportTime("bare QPainter polylines of the same points", median(bare), 0);
    const double ratio = median(bare) > 0 ? median(show) / median(bare) : 0;
    std::printf("  %-52s %8.2f     target < %.2f    %s\n", "Show-to-paint / bare polylines", ratio,
                TargetLargestOverBare, ratio < TargetLargestOverBare ? "ok" : "SLOW");
}

} // namespace

int main(int argc, char **argv)
{
    BenchSandbox sandbox;
    QApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    prepareBench("VX200");
    const QString folder = Paths::join(Paths::root(), QStringLiteral("Events"));
    QDir().mkpath(folder);
    const QString file = Paths::join(folder, QStringLiteral("EVENT1.ETC"));
    vx200files::writeBytes(file, vx200files::etcRecord(tenSecondEvent()));
    common::Current_File = file;
    common::Summary_Only = QStringLiteral("No");
    if (common::Read_VX200_Event() != 0)
        return 1;
    measure<PPPortrait>("VX200 portrait preview, 10 s at 1024/s", &reports::Preview_Portrait_VX200);

    prepareBench("VX300");
    vxfile::fixture::WaveformSpec spec;
    spec.recordSeconds = 10;
    spec.extraSamples = 256;
    if (!readVx300(folder, spec))
        return 1;
    measure<PPPortrait>("VX300 portrait waveform preview, 10 s at 1024/s, 256 before the trigger",
                        &reports::Preview_Portrait_VX300);
    measure<PPLandscape>("VX300 landscape waveform preview, 10 s at 1024/s, 256 before the trigger",
                         &reports::Preview_Landscape_VX300);

    spec.sampleRate = 1000; // 920 s at 1000/s: the arrays' 920000 samples
    spec.recordSeconds = 920;
    spec.extraSamples = 0;
    if (!readVx300(folder, spec))
        return 1;
    measureLargest<PPPortrait>("VX300 portrait waveform preview", 920000);
    measureLargest<PPLandscape>("VX300 landscape waveform preview", 920000);

    if (!readVx300Bars(folder, 2000))
        return 1;
    std::printf("VX300 bar-graph previews, 2000 intervals, median of %d:\n", Rounds);
    reportTime("portrait: Show until the picture's first paint", showToPaint<PPPortrait>(Rounds),
               TargetBarShowToPaint);
    reportTime("landscape: Show until the picture's first paint", showToPaint<PPLandscape>(Rounds),
               TargetBarShowToPaint);
    ui::Forms::unloadAll();
    return 0;
}
