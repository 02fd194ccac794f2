// Speed of the VX200 report pages: fifty generated events (.VXB, .ETB and
// .ETC in turn) listed in the VX200 browser and printed with Print_All_VX200
// to "Print to File", reading included; one Print-NNN.pdf per event. Then
// the largest .ETC event (4 x 920000 samples) alone, the same way. Last the
// landscape preview window: the time from its Show until its picture first
// paints, for a 3 s event and for the largest (the preview never yields, so
// this is the time the program is busy). The figures are printed beside
// their targets. Run by hand; never a test.

#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/report/PPLandscape.h"
#include "quillon/report/PrintVX200.h"

#include "common/Vx200Reader.h"

#include "platform/print/ui/PrinterSetup.h"

#include "tests/quillon/browse/BenchSupport.h"
#include "tests/support/Vx200Files.h"

#include <QApplication>
#include <QDir>

#include <cmath>
#include <cstdio>

using namespace browsebench;

namespace {

constexpr int Events = 50;
constexpr double TargetPerPage = 0.25;  // seconds
constexpr double TargetLargest = 10;    // seconds
constexpr double TargetPreviewShort = 0.3, TargetPreviewLargest = 1.5;  // seconds

// 920000 samples on each channel: 64 Hz half cycles of 300 counts.
vx200files::EtcEvent largestEvent()
{
    vx200files::EtcEvent e;
    constexpr int Samples = 920000;
    e.sampleRate = 1000;
    e.recordSeconds = Samples / e.sampleRate;
    for (auto &channel : e.samples) {
        channel.resize(Samples);
        for (int i = 0; i < Samples; ++i) channel[std::size_t(i)] = (i / 8) % 2 ? 300 : -300;
    }
    return e;
}

// 3 s at 1024 samples/s: 300-count sine waves.
vx200files::EtcEvent threeSecondEvent()
{
    vx200files::EtcEvent e;
    e.sampleRate = 1024;
    e.recordSeconds = 3;
    for (auto &channel : e.samples) {
        channel.resize(std::size_t(e.sampleRate * e.recordSeconds));
        for (std::size_t i = 0; i < channel.size(); ++i) channel[i] = int(300 * std::sin(double(i) * 0.05));
    }
    return e;
}

// The event read into memory, then the landscape preview's Show to its first paint.
double previewOpening(const QString &file, const vx200files::EtcEvent &event)
{
    vx200files::writeBytes(file, vx200files::etcRecord(event));
    common::Current_File = file;
    common::Summary_Only = QStringLiteral("No");
    if (common::Read_VX200_Event() != 0) std::printf("  %s could not be read\n", qPrintable(file));
    common::Settings_Cache.Print_Mode = QStringLiteral("Landscape");
    const double s =
        secondsToFirstPaint([] { Forms::PPLandscape().Show(ui::vbModeless); }, QStringLiteral("Picture1"));
    Forms::PPLandscape().Unload();
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    BenchSandbox sandbox;
    QApplication app(argc, argv);
    prepareBench("VX200");
    const QString events = Paths::join(Paths::root(), QStringLiteral("Events"));
    const QString jobs = Paths::join(Paths::root(), QStringLiteral("Printed"));
    QDir().mkpath(jobs);
    vx200files::writeMany(events, Events);
    print::PrinterSetup::setChoice(print::PrinterChoice::file(jobs));

    KRPPresentVX200& w = Forms::KRPPresentVX200();
    w.lstfolders->setPath(events);
    w.listFolder();
    w.Show();
    paintNow();

    report::RunResult result;
    const double s = seconds([&result] { result = report::Print_All_VX200(); });
    const int files = int(QDir(jobs).entryList({QStringLiteral("Print-*.pdf")}, QDir::Files).size());
    std::printf("VX200 portrait pages, %d events through Print_All_VX200 to file: %d pages, %d files\n", Events,
                result.pages, files);
    reportTime("per page, reading included", s / std::max(1, result.pages), TargetPerPage);
    reportTime("whole run", s, 0);

    const QString largest = Paths::join(Paths::root(), QStringLiteral("Largest"));
    QDir().mkpath(largest);
    vx200files::writeBytes(Paths::join(largest, QStringLiteral("EVENT1.ETC")), vx200files::etcRecord(largestEvent()));
    w.lstfolders->setPath(largest);
    w.listFolder();
    paintNow();
    report::RunResult big;
    const double t = seconds([&big] { big = report::Print_All_VX200(); });
    std::printf("the largest .ETC event (4 x 920000 samples) to file: %d page\n", big.pages);
    reportTime("largest event, reading included", t, TargetLargest);

    std::printf("the landscape preview window, Show until its picture's first paint:\n");
    reportTime("3 s at 1024/s", previewOpening(Paths::join(largest, QStringLiteral("EVENT3.ETC")), threeSecondEvent()),
               TargetPreviewShort);
    reportTime("the largest event", previewOpening(Paths::join(largest, QStringLiteral("EVENT1.ETC")), largestEvent()),
               TargetPreviewLargest);
    ui::Forms::unloadAll();
    return result.pages == Events && big.pages == 1 ? 0 : 1;
}
