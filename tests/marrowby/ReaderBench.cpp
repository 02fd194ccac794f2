// Reading speed of the background reader: a location folder of 1000 .VXZ
// events from the fixture builder (two thirds waveform events of 2 s at
// 1024 samples per second, one third bar-graph events), read as the sweep
// reads events already reported (summary only) and new ones (in full).
#include "marrowby/BackgroundEvent.h"
#include "marrowby/Globals.h"
#include "platform/app/NumericLocale.h"
#include "platform/fs/Paths.h"
#include "tests/marrowby/BenchFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace marrowby;

namespace {

void timeReads(const QStringList &files, const char *summaryOnly)
{
    Summary_Only = QString::fromLatin1(summaryOnly);
    QElapsedTimer t;
    t.start();
    int read = 0;
    for (const QString &f : files) {
        Current_File = f;
        Read_VX300_Event();
        read += !Event_Record.Event_Type.isEmpty();
    }
    const double s = double(t.nsecsElapsed()) / 1e9;
    std::printf("  Summary_Only \"%s\": %d of %lld read in %.3f s = %.0f events per second\n",
                summaryOnly, read, static_cast<long long>(files.size()), s,
                double(files.size()) / s);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    QTemporaryDir dir;
    if (qEnvironmentVariableIsEmpty("QUILLON_ROOT"))
        qputenv("QUILLON_ROOT", dir.path().toLocal8Bit());
    QDir().mkpath(platform::fs::Paths::workFolder());
    Units = QStringLiteral("IN");

    const QStringList files = bench::writeLocationFolder(dir.path(), 1000);
    std::printf("Location folder of %lld events (.VXZ):\n", static_cast<long long>(files.size()));
    timeReads(files, "Yes");
    timeReads(files, "No");
    return 0;
}
