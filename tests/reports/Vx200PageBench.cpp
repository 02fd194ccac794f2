// Speed of the VX200 report pages: fifty generated events (.VXB, .ETB and
// .ETC in turn) listed in the VX200 browser and printed with Print_All_VX200
// to "Print to File", reading included; one Print-NNN.pdf per event. Then
// the largest .ETC event (4 x 920000 samples) alone, the same way. Then for
// the portrait and the landscape page: a 3 s event at 1024/s printed to file
// against a bare QPdfWriter painter replaying the page's recorded
// primitives, and the largest event printed with the longest gap between
// two pumps of window events. Last the landscape preview window: the time
// from its Show until its picture first paints, for a 3 s event and for the
// largest (the preview never yields, so this is the time the program is
// busy). The figures are printed beside their targets. Run by hand; never a
// test.

#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/printing/PPLandscape.h"
#include "quillon/printing/PrintVX200.h"

#include "quillon/printing/ui/ReportWindows.h"
#include "reports/scaled/PreviewPages.h"
#include "reports/scaled/Vx200LandscapePage.h"
#include "reports/scaled/Vx200Pages.h"
#include "reports/scaled/Vx200PortraitPage.h"

#include "common/Vx200Reader.h"

#include "platform/app/NumericLocale.h"
#include "platform/draw/PainterSurface.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/print/PrintPreview5.h"
#include "platform/print/SurfaceDoc.h"
#include "platform/print/ui/PrinterSetup.h"
#include "platform/ui/Twips.h"

#include "tests/quillon/browse/BenchSupport.h"
#include "tests/support/Vx200Files.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>

#include <cmath>
#include <cstdio>

using namespace browsebench;

namespace {

constexpr int Events = 50;
constexpr double TargetPerPage = 0.25;                                 // seconds
constexpr double TargetLargest = 10;                                   // seconds
constexpr double TargetPreviewShort = 0.3, TargetPreviewLargest = 1.5; // seconds
constexpr double TargetPageOverWriter = 1.3;
constexpr double TargetLongestGap = 0.1; // seconds between two pumps
constexpr int Rounds = 11;

// 920000 samples on each channel: 64 Hz half cycles of 300 counts.
vx200files::EtcEvent largestEvent()
{
    vx200files::EtcEvent e;
    constexpr int Samples = 920000;
    e.sampleRate = 1000;
    e.recordSeconds = Samples / e.sampleRate;
    for (auto &channel : e.samples) {
        channel.resize(Samples);
        for (int i = 0; i < Samples; ++i)
            channel[std::size_t(i)] = (i / 8) % 2 ? 300 : -300;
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
        for (std::size_t i = 0; i < channel.size(); ++i)
            channel[i] = int(300 * std::sin(double(i) * 0.05));
    }
    return e;
}

// The event written to `file` and read into memory.
void readEvent(const QString &file, const vx200files::EtcEvent &event)
{
    vx200files::writeBytes(file, vx200files::etcRecord(event));
    common::Current_File = file;
    common::Summary_Only = QStringLiteral("No");
    if (common::Read_VX200_Event() != 0)
        std::printf("  %s could not be read\n", qPrintable(file));
}

// One of the two printed pages: its entry and its page function.
struct PrintedPage {
    const char *name;
    reports::RunResult (*print)(reports::ReportModule &);
    reports::RunResult (*draw)(print::PageDoc &, reports::ReportModule &,
                               reports::ScaledPageOptions, const QString &);
    reports::PageOrientation orientation;
};

// A recorded page written by a bare QPdfWriter painter: the sheet, its
// margins and the replay of the recording, as the PDF sink's resolution.
void writeBare(const print::Page &page, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QPdfWriter writer(&file);
    writer.setResolution(1440);
    const auto orientation =
        page.widthTwips > page.heightTwips ? QPageLayout::Landscape : QPageLayout::Portrait;
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), orientation,
                                     QMarginsF(page.marginLeft / 20, page.marginTop / 20,
                                               page.marginRight / 20, page.marginBottom / 20),
                                     QPageLayout::Point));
    draw::PainterSurface surface(&writer, page.recording->WidthTwips(),
                                 page.recording->HeightTwips());
    page.recording->replay(surface);
    surface.end();
}

// The event in memory printed to file by the page, against the bare writer
// replaying the page's own primitives; medians of `Rounds`.
void pageAgainstWriter(const PrintedPage &p, const QString &folder)
{
    reports::ReportModule &module = printing::Report_Module();
    std::vector<double> page, bare;
    print::PrintPreview5 sheet;
    p.draw(sheet, module, {p.orientation, reports::PageDevice::Preview, reports::PageVariant::Main},
           {});
    const print::Pages recorded = sheet.pages();
    std::vector<double> drawn;
    for (int k = 0; k < Rounds; ++k) {
        drawn.push_back(seconds([&] {
            print::PrintPreview5 again;
            p.draw(again, module,
                   {p.orientation, reports::PageDevice::Preview, reports::PageVariant::Main}, {});
        }));
        page.push_back(seconds([&] { p.print(module); }));
        module.inputs().progress->hide();
        bare.push_back(seconds([&] {
            writeBare(recorded.pages.front(), Paths::join(folder, QStringLiteral("bare.pdf")));
        }));
    }
    const double pageS = median(page), bareS = median(bare);
    std::printf("the %s page of a 3 s event at 1024/s to file, median of %d:\n", p.name, Rounds);
    reportTime("the page through print to file", pageS, 0);
    reportTime("  of which the page drawn on a recorded document", median(drawn), 0);
    reportTime("a bare QPdfWriter replaying its primitives", bareS, 0);
    const double ratio = bareS > 0 ? pageS / bareS : 0;
    std::printf("  %-52s %8.2f     target < %.2f    %s\n", "page / bare writer", ratio,
                TargetPageOverWriter, ratio < TargetPageOverWriter ? "ok" : "SLOW");
}

// The largest event in memory printed to file by the page: its time, the
// longest time between two pumps of window events while the page draws
// (from its start to the first, between two), and the time after the last
// pump, in which the finished job is written to file by the printer sink.
void largestPrinted(const PrintedPage &p)
{
    auto &progress =
        dynamic_cast<printing::ProgressWindow &>(*printing::Report_Module().inputs().progress);
    QElapsedTimer sincePump;
    qint64 longest = 0;
    progress.onPump = [&] {
        longest = std::max(longest, sincePump.nsecsElapsed());
        sincePump.start();
    };
    sincePump.start();
    const double s = seconds([&] { p.print(printing::Report_Module()); });
    const qint64 afterLast = sincePump.nsecsElapsed();
    progress.onPump = nullptr;
    progress.hide();
    std::printf("the %s page of the largest .ETC event (4 x 920000 samples) to file:\n", p.name);
    reportTime("page, the event in memory", s, TargetLargest);
    reportTime("longest time between two pumps while drawing", longest / 1e9, TargetLongestGap);
    reportTime("after the last pump: the job written to file", afterLast / 1e9, 0);
}

// The event read into memory, then the landscape preview's Show to its first paint.
double previewOpening(const QString &file, const vx200files::EtcEvent &event)
{
    readEvent(file, event);
    common::Settings_Cache.Print_Mode = QStringLiteral("Landscape");
    const double s = secondsToFirstPaint([] { Forms::PPLandscape().Show(ui::vbModeless); },
                                         QStringLiteral("Picture1"));
    Forms::PPLandscape().Unload();
    return s;
}

// The event in memory: the landscape preview page drawn on the open
// window's picture, against replaying its recording there (what the
// picture itself costs).
void previewAgainstReplay()
{
    PPLandscape &w = Forms::PPLandscape();
    w.Show(ui::vbModeless);
    reports::ReportModule &module = printing::Report_Module();
    draw::RecordingSurface recording(w.Picture1->WidthTwips(), w.Picture1->HeightTwips());
    {
        print::SurfaceDoc doc(recording);
        doc.setSheetSize(w.Picture1->WidthTwips(), w.Picture1->HeightTwips());
        doc.setTwipsPerPen(ui::TwipsPerPixelX());
        reports::Preview_Landscape_VX200(module, doc);
        doc.CloseDocument();
    }
    const double page = seconds([&] {
        w.Picture1->Cls();
        print::SurfaceDoc doc(*w.Picture1);
        doc.setSheetSize(w.Picture1->WidthTwips(), w.Picture1->HeightTwips());
        doc.setTwipsPerPen(ui::TwipsPerPixelX());
        reports::Preview_Landscape_VX200(module, doc);
        doc.CloseDocument();
    });
    const double replay = seconds([&] {
        w.Picture1->Cls();
        recording.replay(*w.Picture1);
    });
    reportTime("  of which the page drawn on the picture", page, 0);
    reportTime("  a replay of its recording on the picture", replay, 0);
    Forms::PPLandscape().Unload();
}

} // namespace

int main(int argc, char **argv)
{
    BenchSandbox sandbox;
    QApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    prepareBench("VX200");
    const QString events = Paths::join(Paths::root(), QStringLiteral("Events"));
    const QString jobs = Paths::join(Paths::root(), QStringLiteral("Printed"));
    QDir().mkpath(jobs);
    vx200files::writeMany(events, Events);
    print::PrinterSetup::setChoice(print::PrinterChoice::file(jobs));

    KRPPresentVX200 &w = Forms::KRPPresentVX200();
    w.lstfolders->setPath(events);
    w.listFolder();
    w.Show();
    paintNow();

    printing::RunResult result;
    const double s = seconds([&result] { result = printing::Print_All_VX200(); });
    const int files =
        int(QDir(jobs).entryList({QStringLiteral("Print-*.pdf")}, QDir::Files).size());
    std::printf(
        "VX200 portrait pages, %d events through Print_All_VX200 to file: %d pages, %d files\n",
        Events, result.pages, files);
    reportTime("per page, reading included", s / std::max(1, result.pages), TargetPerPage);
    reportTime("whole run", s, 0);

    const QString largest = Paths::join(Paths::root(), QStringLiteral("Largest"));
    QDir().mkpath(largest);
    vx200files::writeBytes(Paths::join(largest, QStringLiteral("EVENT1.ETC")),
                           vx200files::etcRecord(largestEvent()));
    w.lstfolders->setPath(largest);
    w.listFolder();
    paintNow();
    printing::RunResult big;
    const double t = seconds([&big] { big = printing::Print_All_VX200(); });
    std::printf("the largest .ETC event (4 x 920000 samples) to file: %d page\n", big.pages);
    reportTime("largest event, reading included", t, TargetLargest);

    const PrintedPage pages[] = {{"portrait", reports::Print_Portrait_VX200,
                                  reports::drawVx200Portrait, reports::PageOrientation::Portrait},
                                 {"landscape", reports::Print_Landscape_VX200,
                                  reports::drawVx200Landscape,
                                  reports::PageOrientation::Landscape}};
    for (const PrintedPage &p : pages) {
        readEvent(Paths::join(largest, QStringLiteral("EVENT3.ETC")), threeSecondEvent());
        pageAgainstWriter(p, largest);
        readEvent(Paths::join(largest, QStringLiteral("EVENT1.ETC")), largestEvent());
        largestPrinted(p);
    }

    std::printf("the landscape preview window, Show until its picture's first paint:\n");
    reportTime(
        "3 s at 1024/s",
        previewOpening(Paths::join(largest, QStringLiteral("EVENT3.ETC")), threeSecondEvent()),
        TargetPreviewShort);
    reportTime("the largest event",
               previewOpening(Paths::join(largest, QStringLiteral("EVENT1.ETC")), largestEvent()),
               TargetPreviewLargest);
    previewAgainstReplay();
    ui::Forms::unloadAll();
    return result.pages == Events && big.pages == 1 ? 0 : 1;
}
