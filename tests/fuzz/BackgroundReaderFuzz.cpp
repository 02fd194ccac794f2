// Fuzz target of the background service's event reader: any bytes as an
// event file of each kind it reads (.VXC, .VXH, and .VXZ through the file
// library), read in full or as a summary, then measured for half cycles.
// The record's arrays keep their size and a bar count stays within them.
#include "marrowby/BackgroundEvent.h"
#include "marrowby/Globals.h"
#include "marrowby/HalfCycles.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

const QString &folder()
{
    static const QString dir = [] {
        const QString base =
            access("/dev/shm", W_OK) == 0 ? QStringLiteral("/dev/shm") : QStringLiteral("/tmp");
        const QString d = base + QStringLiteral("/background-fuzz.") + QString::number(getpid());
        QDir().mkpath(d + QStringLiteral("/QUILLON.TMP"));
        qputenv("QUILLON_ROOT", d.toLocal8Bit());
        std::atexit([] { QDir(folder()).removeRecursively(); });
        return d;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace marrowby;
    if (size < 2)
        return 0;
    const char *const names[] = {"/E.VXC", "/E.VXH", "/E.VXZ"};
    Current_File = folder() + QLatin1String(names[data[0] % 3]);
    {
        QFile f(Current_File);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data + 2), qint64(size - 2));
    }
    Summary_Only = data[1] & 1 ? QStringLiteral("Yes") : QStringLiteral("No");
    Units = data[1] & 2 ? QStringLiteral("MM") : QStringLiteral("IN");
    Settings_Cache.VXType = data[1] & 4 ? QStringLiteral("VX200") : QStringLiteral("VX300");
    Read_VX300_Event([](float) {});

    const BackgroundEvent &e = Event_Record;
    if (e.Channel_R.size() != std::size_t(MaxBackgroundSamples) + 1 ||
        e.Preview_A.size() != std::size_t(MaxBackgroundPulsePoints) + 1)
        std::abort();
    if (e.Event_Type.isEmpty() && !(e.Sample_Rate == 0 && e.Event_Number.isEmpty()))
        std::abort();
    if (e.Bar_Count.isNumber() &&
        (e.Bar_Count.toNumber() < -1 || e.Bar_Count.toNumber() >= MaxBackgroundSamples))
        std::abort();
    int r, t, v, a, vs;
    marrowby::Peak_And_Frequency(r, t, v, a, vs, true, true, true, true, true);
    common::PointList points(1);
    int count = 0;
    marrowby::Half_Cycle_Points(false, false, true, false, points, count);
    if (count < 0 || std::size_t(count) + 1 > points.size())
        std::abort();
    return 0;
}
