// Writes the seed corpora of the event readers' fuzz targets:
//   flat   flat temporary files of events of every model and type;
//   vx200  event text, a packed record and a binary record;
//   link   the simulator's summary, log and clock replies as hex text;
//   config the simulator's configuration records as hex text;
//   firmware  S-record images of each model and a binary image;
//   fields the configuration window's field texts, one a line, as the
//          record builders' target reads them;
//   background  event files of every kind as the background reader's
//          target takes them: a kind byte, then the file.
#include "sim/Instrument.h"
#include "support/FirmwareImages.h"
#include "tests/fuzz/SeedEvents.h"
#include "vxfile/fixture/Fixture.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fx = vxfile::fixture;

namespace {

using Bytes = std::vector<std::uint8_t>;

std::vector<fx::Event> events()
{
    return fuzzseeds::seedEvents(fuzzseeds::smallWaveform(4, 8));
}

std::vector<Bytes> flatSeeds()
{
    std::vector<Bytes> out;
    for (const fx::Event &e : events())
        out.push_back(fx::flatFile(e));
    return out;
}

Bytes text(const std::string &s)
{
    return Bytes(s.begin(), s.end());
}

std::vector<Bytes> vx200Seeds()
{
    // Event text: header fields, then samples and pulse points.
    std::string t(27660, ' ');
    const std::string head = "00042 07FEB22 08:09:10 VX200-1234/H    IN 10 01JAN22 Company";
    t.replace(0, head.size(), head);
    for (std::size_t i = 460; i < t.size(); ++i)
        t[i] = char(100 + i % 50);
    // Packed record: runs of 255, count, byte.
    Bytes packed = text("00042 07FEB22 08:09:10 VX200-1234");
    for (int k = 0; k < 60; ++k)
        packed.insert(packed.end(), {255, 40, std::uint8_t(120 + k % 8), 'a', 'b'});
    // Binary record: the 288-byte header, three samples and two pulse points.
    Bytes etc(288, 0);
    std::memcpy(etc.data(), "ETC1", 4);
    etc[5] = 42;
    std::memcpy(etc.data() + 44, "MM", 2);
    etc[46] = 4, etc[49] = 2, etc[285] = 3, etc[287] = 2;
    for (int i = 0; i < 40; ++i)
        etc.push_back(std::uint8_t(i));
    return {text(t), packed, etc};
}

std::vector<Bytes> linkSeeds()
{
    std::vector<Bytes> out;
    for (bool extended : {true, false}) {
        vxsim::Instrument in;
        in.config.extendedLog = extended;
        in.config.model = extended ? vxsim::Model::VX400 : vxsim::Model::VX300;
        const vxsim::Stamp at{22, 2, 7, 8, 9, 10};
        std::uint16_t n = 1;
        for (const fx::Event &e : events())
            in.addEvent(e, n++ == 3);
        vxsim::LogEntry entry;
        entry.id = 7, entry.state = 1, entry.mode = 0x0A, entry.eventCount = 3,
        entry.firstEvent = 1;
        entry.start = entry.end = at;
        entry.seismicTrigger = 200, entry.airTrigger = 120, entry.bits = 16, entry.range = 254;
        in.log = {entry, entry};
        for (const Bytes &frame :
             {in.summaryQuick(), in.summaryFull(), in.logFrame(), in.dcmFrame()})
            out.push_back(text(vxsim::hexText(frame)));
    }
    return out;
}

// Firmware images: S-record text of each model and a binary image.
std::vector<Bytes> firmwareSeeds()
{
    std::vector<Bytes> out;
    for (auto model : {fwfixture::Model::Mcore, fwfixture::Model::Msp430, fwfixture::Model::Vx400})
        out.push_back(text(fwfixture::sRecordImage(model, 100)));
    out.push_back(fwfixture::binaryImage(64));
    return out;
}

// The simulator's three configuration records of either model, as hex text.
std::vector<Bytes> configSeeds()
{
    std::vector<Bytes> out;
    for (vxsim::Model model : {vxsim::Model::VX300, vxsim::Model::VX400}) {
        vxsim::Instrument in;
        in.config.model = model;
        for (const Bytes &frame : {in.dcmFrame(), in.dmmFrame(), in.gfsFrame()})
            out.push_back(text(vxsim::hexText(frame)));
    }
    return out;
}

// Field texts of a VX300 and a VX400 that build, and variants with the
// texts the checks refuse or correct.
std::vector<Bytes> fieldSeeds()
{
    std::vector<Bytes> out;
    for (vxsim::Model model : {vxsim::Model::VX300, vxsim::Model::VX400}) {
        vxsim::Instrument in;
        in.config.model = model;
        const bool vx400 = model == vxsim::Model::VX400;
        std::vector<std::string> combo(55);
        combo[0] = "0.025";
        combo[1] = "120";
        combo[2] = "3";
        combo[3] = "10";
        combo[4] = "15";
        combo[5] = "Both";
        combo[6] = "OFF";
        combo[15] = "1.5";
        combo[16] = "2";
        combo[17] = "3";
        combo[18] = "OFF";
        combo[19] = "Daily";
        for (int start : {20, 28}) {
            combo[std::size_t(start)] = "MAR";
            combo[std::size_t(start) + 1] = "5";
            combo[std::size_t(start) + 2] = start == 20 ? "2006" : "2006";
        }
        combo[31] = "17";
        combo[32] = "0";
        combo[33] = "8";
        combo[34] = "0";
        combo[23] = "German";
        combo[24] = "British";
        combo[25] = ".50s";
        combo[26] = vx400 ? "2048" : "1024";
        combo[35] = "12.5";
        combo[40] = "MAR";
        combo[41] = "5";
        combo[42] = "2006";
        combo[51] = "10";
        combo[52] = "30";
        combo[53] = "3";
        combo[54] = "60";
        std::vector<std::string> lines{vx400 ? "VX4" : "VX3"};
        lines.insert(lines.end(), combo.begin(), combo.end());
        const std::vector<std::string> rest{"Waveform",
                                            "Idle",
                                            "4",
                                            vx400 ? "14" : "16",
                                            vx400 ? "14" : "16",
                                            "CHANGED",
                                            "123.45",
                                            "N",
                                            "Tremlog",
                                            "J. Operator",
                                            "North Quarry",
                                            "Bench 4\r\nface east",
                                            "60",
                                            vx400 ? "2" : "1",
                                            vx400 ? "5" : "55",
                                            vxsim::hexText(in.dcmFrame()),
                                            "4321",
                                            "",
                                            "0.025",
                                            "0.05",
                                            "N",
                                            "",
                                            "120",
                                            "130",
                                            "N",
                                            "AT&F",
                                            "ATDT",
                                            "ATZ",
                                            "1,234,567 = 7%",
                                            "15,542,649 = 93%",
                                            "321",
                                            "99",
                                            "500",
                                            "1111011011011bm",
                                            "2048",
                                            "4",
                                            "1",
                                            "0.4536",
                                            "0.3048"};
        lines.insert(lines.end(), rest.begin(), rest.end());
        std::string joined;
        for (const std::string &l : lines)
            joined += l + "\n";
        out.push_back(text(joined));
    }
    return out;
}

// The background reader's input: byte 0 picks the file kind (.VXC, .VXH,
// .VXZ), byte 1 a summary-only read, the rest is the file.
std::vector<Bytes> backgroundSeeds()
{
    std::vector<Bytes> out;
    const fx::Kind kinds[] = {fx::Kind::Vxc, fx::Kind::Vxh, fx::Kind::Vxz};
    for (const fx::Event &e : events())
        for (std::uint8_t k = 0; k < 3; ++k) {
            Bytes seed{k, 0};
            const Bytes file = fx::encode(e, kinds[k]);
            seed.insert(seed.end(), file.begin(), file.end());
            out.push_back(seed);
        }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: %s flat|vx200|link|config|firmware|fields|background corpus-folder\n",
                     argv[0]);
        return 2;
    }
    const std::string kind = argv[1];
    const std::vector<Bytes> seeds = kind == "flat"         ? flatSeeds()
                                     : kind == "vx200"      ? vx200Seeds()
                                     : kind == "link"       ? linkSeeds()
                                     : kind == "config"     ? configSeeds()
                                     : kind == "firmware"   ? firmwareSeeds()
                                     : kind == "fields"     ? fieldSeeds()
                                     : kind == "background" ? backgroundSeeds()
                                                            : std::vector<Bytes>();
    if (seeds.empty())
        return 2;
    const std::filesystem::path dir = argv[2];
    std::filesystem::create_directories(dir);
    int written = 0;
    for (const Bytes &seed : seeds)
        if (!fx::writeFile((dir / ("seed-" + std::to_string(written++))).string(), seed))
            return 1;
    std::printf("%d seeds in %s\n", written, dir.c_str());
    return 0;
}
