// Helpers shared by the library's tests: a fresh folder per test and the
// fixture events in every form.
#pragma once

#include "vxfile/fixture/Fixture.h"
#include "vxfile/vexal.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vxtest {

namespace fs = std::filesystem;
using vxfile::fixture::Bytes;

// A folder of its own for one test, emptied at the start.
class Folder {
public:
    Folder();
    std::string path(const std::string &name) const { return (root_ / name).string(); }
    std::string write(const std::string &name, const Bytes &bytes) const;
    // Names of the files in the folder, sorted.
    std::vector<std::string> names() const;

private:
    fs::path root_;
};

bool exists(const std::string &path);

// Decodes one waveform frame field as the readers do.
std::int32_t sampleAt(const Bytes &flat, std::size_t frame, int word, int bits);

// A small waveform event (short record, so the tests stay quick).
vxfile::fixture::Event smallWaveform(vxfile::fixture::Model model = vxfile::fixture::Model::VX300,
                                     std::uint8_t type = 0x0A);
vxfile::fixture::Event smallBarGraph(vxfile::fixture::Model model = vxfile::fixture::Model::VX300);

} // namespace vxtest
