// write-event-files <folder>: one event file of each kind the suite's file types name,
// for the install test (install-test.sh): VX300/VX400 events as a compressed event
// file (EV000001.VXZ, EV000002.VX4), a binary frame (EV000003.VXC) and hex text
// (EV000004.VXH), and VX200 events as a packed record, event text and binary record
// (EV0001.VXB, EV0002.ETB, EV0003.ETC).

#include "tests/support/Vx200Files.h"
#include "vxfile/fixture/Fixture.h"

#include <QDir>

#include <cstdio>
#include <string>

namespace fx = vxfile::fixture;

namespace {

bool writeVx300(const QDir &folder, const char *name, fx::Model model, fx::Kind kind)
{
    fx::WaveformSpec spec;
    spec.model = model;
    const std::string path = folder.filePath(QLatin1String(name)).toStdString();
    return fx::writeFile(path, fx::encode(fx::makeWaveform(spec), kind));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write-event-files <folder>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QDir folder(path);
    const bool written = QDir().mkpath(path) &&
                         writeVx300(folder, "EV000001.VXZ", fx::Model::VX300, fx::Kind::Vxz) &&
                         writeVx300(folder, "EV000002.VX4", fx::Model::VX400, fx::Kind::Vxz) &&
                         writeVx300(folder, "EV000003.VXC", fx::Model::VX300, fx::Kind::Vxc) &&
                         writeVx300(folder, "EV000004.VXH", fx::Model::VX300, fx::Kind::Vxh) &&
                         vx200files::writeMany(path, 3).size() == 3;
    if (!written)
        std::fprintf(stderr, "write-event-files: cannot write into %s\n", argv[1]);
    return written ? 0 : 1;
}
