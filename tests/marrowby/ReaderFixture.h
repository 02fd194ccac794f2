#pragma once
// What the background reader's tests share: a work folder of their own,
// event files written from the fixture builder, and byte patches of the
// builder's summary and event block (the bytes an instrument would send).

#include "marrowby/BackgroundEvent.h"
#include "marrowby/Globals.h"
#include "vxfile/FrameLayout.h"
#include "vxfile/fixture/Fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace marrowby::testing {

namespace fx = vxfile::fixture;

inline void put16(fx::Bytes &b, std::size_t at, unsigned v)
{
    b[at] = std::uint8_t(v >> 8);
    b[at + 1] = std::uint8_t(v);
}

// One frame's samples, in the channel order of the frame (air, radial,
// vertical, transverse), written over frame j of a waveform event block.
struct Frame {
    std::int32_t a = 0, r = 0, v = 0, t = 0;
};
inline void putFrame(fx::Event &ev, std::size_t j, const Frame &f)
{
    const int half = 1 << (ev.expected.bits - 1);
    const unsigned mask = (1u << ev.expected.bits) - 1;
    const std::size_t o = vxfile::event::FrameBytes * j;
    put16(ev.eventBlock, o + vxfile::event::A, unsigned(half - f.a) & mask);
    put16(ev.eventBlock, o + vxfile::event::R, unsigned(half - f.r) & mask);
    put16(ev.eventBlock, o + vxfile::event::V, unsigned(half - f.v) & mask);
    put16(ev.eventBlock, o + vxfile::event::T, unsigned(half - f.t) & mask);
}

// A quiet waveform event of `rate` x `seconds` samples (no extra samples,
// no calibration points) whose first frames are the given ones.
inline fx::Event seriesEvent(std::uint16_t rate, std::uint32_t seconds,
                             const std::vector<Frame> &frames)
{
    fx::WaveformSpec spec;
    spec.sampleRate = rate;
    spec.recordSeconds = seconds;
    spec.extraSamples = 0;
    spec.calFrames = 2;
    spec.radial = spec.transverse = spec.vertical = spec.air = fx::Burst{0, 0, 0, 0};
    fx::Event ev = fx::makeWaveform(spec);
    for (std::size_t j = 0; j < frames.size(); ++j)
        putFrame(ev, j, frames[j]);
    return ev;
}

// A whole file's bytes, "<missing>" when it cannot be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Each test its own work folder and file folder: test processes run side by side.
class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("QUILLON_ROOT", dir.path().toLocal8Bit());
        QDir().mkpath(dir.path() + QStringLiteral("/QUILLON.TMP"));
        Units = QStringLiteral("IN");
        Vel_Factor = 1;
        Air_Factor = 1;
        Summary_Only = QStringLiteral("No");
        Settings_Cache = {};
        Settings_Cache.VXType = QStringLiteral("VX300");
    }
    QString write(const QString &name, const fx::Bytes &bytes)
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(fx::writeFile(path.toStdString(), bytes));
        return path;
    }
    // Writes the event as `name` in the form its extension names and reads it.
    void read(const QString &name, const fx::Event &ev, const fx::EncodeOptions &options = {},
              const Progress &progress = {})
    {
        const QString ext = name.right(3).toUpper();
        const fx::Kind kind = ext == QLatin1String("VXZ")   ? fx::Kind::Vxz
                              : ext == QLatin1String("VXH") ? fx::Kind::Vxh
                                                            : fx::Kind::Vxc;
        Current_File = write(name, fx::encode(ev, kind, options));
        Read_VX300_Event(progress);
    }
    QTemporaryDir dir;
};

} // namespace marrowby::testing
