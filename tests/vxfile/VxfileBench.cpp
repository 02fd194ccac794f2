// Converts a largest-size waveform event with the library and reads it back,
// and in the same run times the same work done raw: LZO1X-1 compression of
// the event block written as the library writes its output (a temporary
// name, the file synced, renamed, the folder synced), then LZO1X
// decompression written as the library writes its flat file (renamed, not
// synced). The library and the raw work alternate, so both see the same
// machine load; the figures are medians. Prints the ratio library / raw
// (aim: at most 1.25).
#include "platform/posix/File.h"
#include "vxfile/fixture/Fixture.h"
#include "vxfile/vexal.h"

#include <lzo/lzo1x.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace fx = vxfile::fixture;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// Puts bytes at path as the library puts its files: durable or scratch.
void putBytes(const std::string &path, const unsigned char *data, std::size_t size,
              platform::posix::Sync sync)
{
    if (!platform::posix::putFile(path, {{data, size}}, platform::posix::Existing::Replace, sync)) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vxfile-bench." + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string in = (dir / "VANTAIN.TMP").string(), vxz = (dir / "VANTAOUT.TMP").string();
    const std::string flat = (dir / "VANTAFILE.TMP").string(), raw = (dir / "raw.bin").string();

    // The longest record the arrays hold: 920000 samples per channel.
    fx::WaveformSpec spec;
    spec.sampleRate = 8192;
    spec.extraSamples = 2048;
    spec.recordSeconds = (920000 - 1 - spec.extraSamples) / spec.sampleRate;
    spec.calFrames = 402;
    spec.radial = {1500, 40, 1.0, 400};
    spec.transverse = {900, 25, 1.2, 250};
    spec.vertical = {2000, 60, 0.8, 600};
    spec.air = {700, 15, 1.0, 150};
    const fx::Event event = fx::makeWaveform(spec);
    const fx::Bytes download = fx::encode(event, fx::Kind::Vxc);
    if (!fx::writeFile(in, download))
        return 1;
    std::printf("event block %zu bytes (%zu frames), download file %zu bytes\n",
                event.eventBlock.size(), event.eventBlock.size() / 8, download.size());

    if (lzo_init() != LZO_E_OK)
        return 1;
    std::vector<unsigned char> work(LZO1X_1_MEM_COMPRESS);
    const fx::Bytes &block = event.eventBlock;
    std::vector<unsigned char> packed(block.size() + block.size() / 16 + 67),
        unpacked(block.size());

    const std::string rawPacked = (dir / "raw.vxz").string();
    std::vector<double> convert, readBack, pack, unpack, store, library, rawTime, ratio;
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = Clock::now();
        if (vexal_ProcessDownloads(in.c_str(), vxz.c_str()) != 0) {
            std::fprintf(stderr, "conversion failed\n");
            return 1;
        }
        const auto t1 = Clock::now();
        if (vexal_ReadVexalCreateTmp(vxz.c_str(), flat.c_str()) != 0) {
            std::fprintf(stderr, "read-back failed\n");
            return 1;
        }
        vexal_ClearStructures();
        const auto t2 = Clock::now();

        lzo_uint packedSize = 0, unpackedSize = unpacked.size();
        lzo1x_1_compress(block.data(), block.size(), packed.data(), &packedSize, work.data());
        const auto t3 = Clock::now();
        putBytes(rawPacked, packed.data(), packedSize, platform::posix::Sync::Durable);
        const auto t4 = Clock::now();
        lzo1x_decompress_safe(packed.data(), packedSize, unpacked.data(), &unpackedSize, nullptr);
        const auto t5 = Clock::now();
        putBytes(raw, unpacked.data(), unpackedSize, platform::posix::Sync::Scratch);
        const auto t6 = Clock::now();
        convert.push_back(seconds(t0, t1));
        readBack.push_back(seconds(t1, t2));
        pack.push_back(seconds(t2, t3));
        store.push_back(seconds(t3, t4) + seconds(t5, t6));
        unpack.push_back(seconds(t4, t5));
        library.push_back(seconds(t0, t2));
        rawTime.push_back(seconds(t2, t6));
        ratio.push_back(seconds(t0, t2) / seconds(t2, t6));
    }
    std::printf("medians of %d rounds\n", rounds);
    std::printf("library: convert %.2f ms + read back %.2f ms = %.2f ms\n", median(convert) * 1e3,
                median(readBack) * 1e3, median(library) * 1e3);
    std::printf("raw: LZO1X-1 %.2f ms + LZO1X %.2f ms + the two writes %.2f ms = %.2f ms\n",
                median(pack) * 1e3, median(unpack) * 1e3, median(store) * 1e3,
                median(rawTime) * 1e3);
    const double r = median(ratio);
    std::printf("ratio library/raw (median of the rounds' ratios): %.2f (aim <= 1.25)  %s\n", r,
                r <= 1.25 ? "ok" : "SLOW");
    if (!std::getenv("VXBENCH_KEEP"))
        std::filesystem::remove_all(dir);
    else
        std::printf("kept %s\n", dir.c_str());
    return 0;
}
