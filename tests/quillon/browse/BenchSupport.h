#pragma once
// What the browser's benchmarks share: timing and printing a figure beside
// its target, and the folder of 1000 generated events.

#include "quillon/browse/KRPPresentVX300.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Vx300Reader.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "vxfile/fixture/Fixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace browsebench {

namespace fx = vxfile::fixture;
using platform::fs::Paths;

inline double seconds(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e9;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline void reportTime(const char *what, double s, double target)
{
    if (target > 0)
        std::printf("  %-52s %8.3f s   target < %.2f s  %s\n", what, s, target,
                    s < target ? "ok" : "SLOW");
    else
        std::printf("  %-52s %8.3f s\n", what, s);
}

// Lets the window paint what the handlers drew.
inline void paintNow()
{
    QApplication::processEvents();
}

// Seconds from `show` until the first paint of a widget named `widget` has
// run (at most 5 s; a note when it never came).
inline double secondsToFirstPaint(const std::function<void()> &show, const QString &widget)
{
    struct FirstPaint : QObject {
        QString name;
        bool painted = false;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && o->objectName() == name)
                painted = true;
            return false;
        }
    } paint;
    paint.name = widget;
    qApp->installEventFilter(&paint);
    const double s = seconds([&] {
        show();
        QElapsedTimer limit;
        limit.start();
        while (!paint.painted && limit.elapsed() < 5000)
            QApplication::processEvents();
    });
    qApp->removeEventFilter(&paint);
    if (!paint.painted)
        std::printf("  %s did not paint within 5 s\n", qPrintable(widget));
    return s;
}

inline void write(const QString &folder, const QString &name, const fx::Event &e, fx::Kind kind)
{
    fx::writeFile(Paths::join(folder, name).toStdString(), fx::encode(e, kind));
}

// The two largest waveform events of the benchmarks, each written as
// 00001.VXZ in a folder of its name below the root, with the longest pulse.
struct LargeEvent {
    const char *folder;
    const char *title;
    std::uint16_t rate;
    std::uint32_t recordSeconds;
    std::uint16_t extraSamples;
};
inline constexpr LargeEvent LargestEvents[] = {
    {"Largest", "Largest waveform event", 8192, 112, 0},
    {"Pretrigger", "With 1024 samples before the trigger", 4096, 224, 1024},
};

inline QString largeEventFolder(const LargeEvent &e)
{
    return Paths::join(Paths::root(), QString::fromLatin1(e.folder));
}

// Writes `e` into its folder; the event file's path.
inline QString writeLargeEvent(const LargeEvent &e)
{
    const QString folder = largeEventFolder(e);
    QDir().mkpath(folder);
    fx::WaveformSpec s;
    s.sampleRate = e.rate;
    s.recordSeconds = e.recordSeconds;
    s.extraSamples = e.extraSamples;
    s.calFrames = 402;
    write(folder, QStringLiteral("00001.VXZ"), fx::makeWaveform(s), fx::Kind::Vxz);
    return Paths::join(folder, QStringLiteral("00001.VXZ"));
}

inline QString numbered(int n, const char *extension)
{
    return QStringLiteral("%1.%2").arg(n, 5, 10, QLatin1Char('0')).arg(QLatin1String(extension));
}

// A folder of `count` events in the same mix as the 1000 of the grid
// benchmarks: 70 % VX300 waveforms of 2 s, 10 % VX400 waveforms, 10 % bar
// graphs, 5 % .VXC and the rest .VXH files.
inline QStringList makeGridFolder(const QString &folder, int count = 1000)
{
    QDir().mkpath(folder);
    int n = 0;
    auto wave = [&n](fx::Model model) {
        fx::WaveformSpec s;
        s.model = model;
        s.eventNumber = std::uint16_t(++n);
        s.eventTime.day = std::uint8_t(1 + n % 28);
        return fx::makeWaveform(s);
    };
    const int waves = count * 70 / 100, vx4 = count / 10, bars = count / 10, vxc = count * 5 / 100;
    const int vxh = count - waves - vx4 - bars - vxc;
    for (int i = 0; i < waves; ++i)
        write(folder, numbered(n + 1, "VXZ"), wave(fx::Model::VX300), fx::Kind::Vxz);
    for (int i = 0; i < vx4; ++i)
        write(folder, numbered(n + 1, "VX4"), wave(fx::Model::VX400), fx::Kind::Vxz);
    for (int i = 0; i < bars; ++i) {
        fx::BarSpec b;
        b.eventNumber = std::uint16_t(++n);
        write(folder, numbered(n, "VXZ"), fx::makeBarGraph(b), fx::Kind::Vxz);
    }
    for (int i = 0; i < vxc; ++i)
        write(folder, numbered(n + 1, "VXC"), wave(fx::Model::VX300), fx::Kind::Vxc);
    for (int i = 0; i < vxh; ++i)
        write(folder, numbered(n + 1, "VXH"), wave(fx::Model::VX300), fx::Kind::Vxh);
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

inline double summaryReads(const QString &folder, const QStringList &names)
{
    return seconds([&] {
        common::Summary_Only = QStringLiteral("Yes");
        for (const QString &name : names) {
            common::Current_File = Paths::join(folder, name);
            common::Read_VX300_Event();
        }
        common::Summary_Only = QStringLiteral("No");
    });
}

// A benchmark's own root, program folder and settings under a temporary
// folder, on the offscreen platform at 96 dpi; set before the application.
class BenchSandbox {
public:
    BenchSandbox()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_FONT_DPI", "96");
        qputenv("QUILLON_ROOT", QFile::encodeName(dir_.path() + QStringLiteral("/root")));
        qputenv("QUILLON_HOME", QFile::encodeName(dir_.path() + QStringLiteral("/root/Quillon")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path() + QStringLiteral("/config")));
    }

private:
    QTemporaryDir dir_;
};

// Once the application stands: scripted dialogs (any message answered by
// default), the work folder, and the configuration of the model `vxType`
// in inches, printing portrait, starting in the work folder.
inline platform::dialogs::ScriptedDialogs *prepareBench(const char *vxType)
{
    auto scripted = std::make_unique<platform::dialogs::ScriptedDialogs>();
    platform::dialogs::ScriptedDialogs *dialogs = scripted.get();
    platform::dialogs::setDialogs(std::move(scripted));
    QDir().mkpath(Paths::workFolder());
    auto &c = common::Settings_Cache;
    c.VXType = QLatin1String(vxType);
    c.Units = QStringLiteral("IN");
    c.Print_Mode = QStringLiteral("Portrait");
    c.Folder = Paths::workFolder();
    return dialogs;
}

// The bench's set-up for a VX300, and the browser shown at 1920 x 1080.
inline KRPPresentVX300 &showBenchBrowser(platform::dialogs::ScriptedDialogs *&dialogs)
{
    dialogs = prepareBench("VX300");
    auto &c = common::Settings_Cache;
    c.Graphs = QStringLiteral("NNN");
    c.Print_VS = QStringLiteral("Y");
    KRPPresentVX300 &w = Forms::KRPPresentVX300();
    w.Show();
    w.resize(1920, 1080);
    paintNow();
    return w;
}

} // namespace browsebench
