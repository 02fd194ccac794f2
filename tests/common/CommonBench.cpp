// Reading speed of the event reader: a folder of 1000 waveform events read
// for the grid (summary only), and one largest-size waveform event read in
// full, each against reading the same bytes raw from disk.
#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Vx300Reader.h"
#include "platform/app/NumericLocale.h"
#include "platform/fs/Paths.h"
#include "vxfile/fixture/Fixture.h"
#include "vxfile/vexal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace common;
namespace fx = vxfile::fixture;

namespace {

// Measures the event reader against plain file reads on generated events in a temporary folder.
// For the folder of events and again for the single large one, rawRead gives the baseline first,
// then Read_VX300_Event reads the same files, taking its input from the globals Current_File and
// Summary_Only. A separate pass times the library's flat conversion alone. The exit code reports
// whether the reads succeeded, not how fast they were.
double rawRead(const QStringList &files)
{
    QElapsedTimer t;
    t.start();
    qint64 total = 0;
    for (const QString &f : files) {
        QFile file(f);
        if (file.open(QIODevice::ReadOnly))
            total += file.readAll().size();
    }
    const double s = t.nsecsElapsed() / 1e9;
    std::printf("  raw read: %lld bytes in %.4f s\n", static_cast<long long>(total), s);
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Comes after the application object, because on Unix constructing it adopts the user's
    // locale, which may use a decimal comma.
    platform::app::keepCNumericLocale();
    QTemporaryDir dir;
    // Set before the first use of workFolder(); a root chosen by the caller is respected.
    if (qEnvironmentVariableIsEmpty("QUILLON_ROOT"))
        qputenv("QUILLON_ROOT", dir.path().toLocal8Bit());
    QDir().mkpath(platform::fs::Paths::workFolder());
    Settings_Cache.Units = QStringLiteral("IN");

    const int count = 1000;
    QStringList files;
    for (int i = 1; i <= count; ++i) {
        fx::WaveformSpec spec;
        spec.eventNumber = std::uint16_t(i);
        // Zero-padded to five digits: event 7 becomes 00007.VXZ.
        const QString path = dir.path() + QStringLiteral("/%1.VXZ").arg(i, 5, 10, QLatin1Char('0'));
        fx::writeFile(path.toStdString(), fx::encode(fx::makeWaveform(spec), fx::Kind::Vxz));
        files << path;
    }
    std::printf("Folder of %d waveform events, summary only:\n", count);
    rawRead(files);
    Summary_Only = QStringLiteral("Yes");
    QElapsedTimer t;
    t.start();
    int ok = 0;
    for (const QString &f : files) {
        Current_File = f;
        // The comparison adds 1 for each event read successfully, so ok equals count only if none
        // failed.
        ok += Read_VX300_Event() == ReadOk;
    }
    const double s = t.nsecsElapsed() / 1e9;
    std::printf("  reader:   %d of %d read in %.4f s = %.0f events per second\n", ok, count, s,
                count / s);
    // the part of that time spent in the library's conversion to the flat image
    t.restart();
    // This repeats the conversion on its own, so its time is an estimate of the share and not a
    // part measured inside the reader. The bytes in head are not used.
    for (const QString &f : files) {
        unsigned char head[734];
        vexal_ReadVexalFlat(QFile::encodeName(f).constData(), head, sizeof head, nullptr);
        vexal_ClearStructures();
    }
    std::printf("  of which the library's flat-image conversion: %.4f s\n", t.nsecsElapsed() / 1e9);

    fx::WaveformSpec big;
    big.sampleRate = 8192;
    big.recordSeconds = 112; // 917504 samples per channel
    big.extraSamples = 0;
    big.calFrames = 402;
    const QString bigPath = dir.path() + QStringLiteral("/big.VXZ");
    fx::writeFile(bigPath.toStdString(), fx::encode(fx::makeWaveform(big), fx::Kind::Vxz));
    std::printf("Largest waveform event (%d samples per channel), full read:\n", 8192 * 112);
    rawRead({bigPath});
    Summary_Only = QStringLiteral("No");
    Current_File = bigPath;
    t.restart();
    const int r = Read_VX300_Event();
    std::printf("  reader:   result %d, %d samples in %.4f s\n", r, Event_Header.Sample_Count,
                t.nsecsElapsed() / 1e9);
    // Zero needs the large event and all 1000 small ones to be read.
    return r == ReadOk && ok == count ? 0 : 1;
}
