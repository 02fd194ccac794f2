// Speed of the VX200 report pages: fifty generated events (.VXB, .ETB and
// .ETC in turn) listed in the VX200 browser and printed with Print_All_VX200
// to "Print to File", reading included; one Print-NNN.pdf per event. The
// figure per page is printed beside its target. Run by hand; never a test.

#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/report/PrintVX200.h"

#include "platform/print/ui/PrinterSetup.h"

#include "tests/quillon/browse/BenchSupport.h"
#include "tests/support/Vx200Files.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

using namespace browsebench;

namespace {

constexpr int Events = 50;
constexpr double TargetPerPage = 0.25;  // seconds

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
    ui::Forms::unloadAll();
    return result.pages == Events ? 0 : 1;
}
