// Writing speed of the service's CSV files: the summary CSV of a location
// folder of 1000 .VXZ events from the fixture builder (two thirds waveform
// events of 2 s at 1024 samples per second, one third bar-graph events),
// read as the sweep reads events already reported, and the waveform CSV of
// one 10 s event (10240 rows). Aim: the waveform CSV under 100 ms.
#include "marrowby/BackgroundEvent.h"
#include "marrowby/CsvFiles.h"
#include "marrowby/Globals.h"
#include "platform/app/NumericLocale.h"
#include "platform/fs/Paths.h"
#include "tests/marrowby/BenchFolder.h"
#include "vxfile/fixture/Fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace marrowby;
namespace fx = vxfile::fixture;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    QTemporaryDir dir;
    if (qEnvironmentVariableIsEmpty("QUILLON_ROOT"))
        qputenv("QUILLON_ROOT", dir.path().toLocal8Bit());
    QDir().mkpath(platform::fs::Paths::workFolder());
    QDir().mkpath(dir.path() + QStringLiteral("/WWW"));
    Units = QStringLiteral("IN");

    const QStringList files = bench::writeLocationFolder(dir.path(), 1000);

    // The summary: each event read as its summary, then its row.
    Summary_Only = QStringLiteral("Yes");
    QElapsedTimer t;
    t.start();
    Summary_Csv.open(dir.path());
    int kind = 1;
    for (const QString &f : files) {
        Current_File = f;
        PDFName = f.left(f.size() - 4) + QStringLiteral(".pdf");
        Read_VX300_Event();
        Write_Summary_Line(kind);
        kind = 2;
    }
    Summary_Csv.close();
    const bool summaryWritten = Summary_Csv.commit();
    std::printf("Summary CSV of %lld events (reading included): %.1f ms%s\n",
                static_cast<long long>(files.size()), double(t.nsecsElapsed()) / 1e6,
                summaryWritten ? "" : " (not written)");

    // One waveform CSV of a 10 s event.
    fx::WaveformSpec spec;
    spec.recordSeconds = 10;
    spec.extraSamples = 0;
    Current_File = dir.path() + QStringLiteral("/LONG.VXZ");
    fx::writeFile(Current_File.toStdString(), fx::encode(fx::makeWaveform(spec), fx::Kind::Vxz));
    Summary_Only = QStringLiteral("No");
    Read_VX300_Event();
    QDir().mkpath(dir.path() + QStringLiteral("/Waveform"));
    constexpr int Runs = 10;
    t.start();
    bool waveformWritten = true;
    for (int k = 0; k < Runs; ++k)
        waveformWritten &= Write_Waveform_CSV(dir.path() + QStringLiteral("/Waveform/LONG.CSV"));
    std::printf("Waveform CSV of a 10 s event (%d rows): %.1f ms each%s\n",
                Event_Record.measuredSamples(), double(t.nsecsElapsed()) / 1e6 / Runs,
                waveformWritten ? "" : " (not written)");
    return 0;
}
