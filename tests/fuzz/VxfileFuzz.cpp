// Fuzz target of the VX300 file library: any bytes as an input file of the
// two reading exports and of the details write-back. Each call returns a
// code; a failed conversion leaves no output; a failed write-back leaves
// the file unchanged.
#include "vxfile/vexal.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string &folder()
{
    // Never destroyed: the exit handler below still needs it.
    static const std::string &dir = *new std::string([] {
        std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string d = base + "/vxfile-fuzz." + std::to_string(getpid());
        std::filesystem::create_directories(d);
        std::atexit([] { std::filesystem::remove_all(folder()); });
        return d;
    }());
    return dir;
}

void writeAll(const std::string &path, const std::uint8_t *data, std::size_t size)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0)
        std::abort();
}

std::vector<char> readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool exists(const std::string &path)
{
    return access(path.c_str(), F_OK) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string in = folder() + "/in", out = folder() + "/out", tmp = folder() + "/tmp";
    writeAll(in, data, size);
    std::remove(out.c_str());
    std::remove(tmp.c_str());

    const unsigned char converted = vexal_ProcessDownloads(in.c_str(), out.c_str());
    if ((converted == 0) != exists(out))
        std::abort();
    const unsigned char read = vexal_ReadVexalCreateTmp(in.c_str(), tmp.c_str());
    vexal_ClearStructures();
    if ((read == 0) != exists(tmp))
        std::abort();

    const std::vector<char> before = readAll(in);
    if (vexal_UpdateDetails(in.c_str(), "Fuzz Co", nullptr, "Pit", nullptr, 100, -1) != 0 &&
        readAll(in) != before)
        std::abort();
    return 0;
}
