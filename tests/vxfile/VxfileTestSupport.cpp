/*
 * Gives a test its own folder on disk and builds small events from the fixture specs. Folder turns
 * fixture bytes into files and lists what is there, while sampleAt reads single samples out of a
 * flat file's bytes. The folder is emptied when a Folder is made, not when it goes, so the files
 * outlast the test.
 */
#include "VxfileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace vxtest {

Folder::Folder()
{
    const char *sandbox = std::getenv("QUILLON_TEST_SANDBOX");
    fs::path base = sandbox != nullptr ? fs::path(sandbox) : fs::temp_directory_path();
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name()
                                       : std::string("vxfile");
    // Names of parameterised tests contain slashes, which would otherwise add folder levels.
    std::replace(name.begin(), name.end(), '/', '_');
    // The process id keeps test processes running at once apart. Two Folder objects in one test
    // share this path, so the second empties the first.
    root_ = base / "vxfile" / (name + "." + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
}

std::string Folder::write(const std::string &name, const Bytes &bytes) const
{
    const std::string p = path(name);
    EXPECT_TRUE(vxfile::fixture::writeFile(p, bytes)) << p;
    return p;
}

std::vector<std::string> Folder::names() const
{
    std::vector<std::string> out;
    for (const auto &entry : fs::directory_iterator(root_))
        out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool exists(const std::string &path)
{
    return fs::exists(path);
}

std::int32_t sampleAt(const Bytes &flat, std::size_t frame, int word, int bits)
{
    // Frames follow 38 header and 696 summary bytes, four words each: frame 2, word 1 is at 734 +
    // 16 + 2 = 752.
    const std::uint16_t w = vxfile::fixture::be16(flat, 734 + 8 * frame + 2 * word);
    const std::int32_t field = w & ((1 << bits) - 1);
    // Larger fields mean lower samples: with 12 bits, 2048 gives 0, 0 gives 2048 and 4095 gives
    // -2047.
    return (1 << (bits - 1)) - field;
}

vxfile::fixture::Event smallWaveform(vxfile::fixture::Model model, std::uint8_t type)
{
    vxfile::fixture::WaveformSpec spec;
    spec.model = model;
    spec.eventType = type;
    spec.sampleRate = 512;
    spec.recordSeconds = 1;
    spec.extraSamples = 128;
    spec.eventNumber = type == 0x0D ? 77 : 12;
    if (model == vxfile::fixture::Model::VX400) {
        spec.serial = "VX4-20077";
        spec.radial.amplitude = 12000; // beyond 12 bits
    }
    return vxfile::fixture::makeWaveform(spec);
}

vxfile::fixture::Event smallBarGraph(vxfile::fixture::Model model)
{
    vxfile::fixture::BarSpec spec;
    spec.model = model;
    return vxfile::fixture::makeBarGraph(spec);
}

} // namespace vxtest
