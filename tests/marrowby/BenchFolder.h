#pragma once
// The location folder the service's benchmarks work on: count .VXZ events
// from the fixture builder, two thirds waveform events of 2 s at 1024
// samples per second, one third bar-graph events.
#include "vxfile/fixture/Fixture.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace marrowby::bench {

inline QStringList writeLocationFolder(const QString &folder, int count)
{
    namespace fx = vxfile::fixture;
    QStringList files;
    for (int i = 1; i <= count; ++i) {
        fx::Event ev;
        if (i % 3 == 0) {
            fx::BarSpec spec;
            spec.eventNumber = std::uint16_t(i);
            ev = fx::makeBarGraph(spec);
        } else {
            fx::WaveformSpec spec;
            spec.eventNumber = std::uint16_t(i);
            spec.extraSamples = 0;
            ev = fx::makeWaveform(spec);
        }
        const QString path = folder + QStringLiteral("/E%1.VXZ").arg(i, 7, 10, QLatin1Char('0'));
        fx::writeFile(path.toStdString(), fx::encode(ev, fx::Kind::Vxz));
        files << path;
    }
    return files;
}

} // namespace marrowby::bench
