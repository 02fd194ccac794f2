// Writes the seed corpus of the VX300 file library's fuzz target: small
// events of every model, type and input form.
#include "tests/fuzz/SeedEvents.h"
#include "vxfile/fixture/Fixture.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace fx = vxfile::fixture;

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    int written = 0;
    fx::WaveformSpec wave = fuzzseeds::smallWaveform(16, 12);
    wave.radial = {300, 8, 0.2, 2};
    for (const fx::Event &event : fuzzseeds::seedEvents(wave))
        for (fx::Kind kind : {fx::Kind::Vxh, fx::Kind::Vxc, fx::Kind::Dlz, fx::Kind::Vxz}) {
            const std::string name = "seed-" + std::to_string(written++);
            if (!fx::writeFile((dir / name).string(), fx::encode(event, kind)))
                return 1;
        }
    std::printf("%d seeds in %s\n", written, dir.c_str());
    return 0;
}
