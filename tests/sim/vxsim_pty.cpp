// vxsim-pty: plays a VX300 or VX400 on a pseudo-terminal until interrupted.
//
//   vxsim-pty [--model vx300|vx400] [--form binary|hex] [--code 6194]
//             [--events N] [--baud N]
//
// It prints the device path; point the COM port setting at it.

#include "sim/PtyServer.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t stopping = 0;

void onSignal(int) { stopping = 1; }

constexpr const char* Usage =
    "usage: vxsim-pty [--model vx300|vx400] [--form binary|hex] [--code 6194]\n"
    "                 [--events N] [--baud N]\n"
    "Plays an instrument on a pseudo-terminal until interrupted; prints the device path.\n";

} // namespace

int main(int argc, char** argv)
{
    std::string model = "vx300", form = "binary", code = "6194";
    int events = 4, baud = 0;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--model") model = v;
        else if (k == "--form") form = v;
        else if (k == "--code") code = v;
        else if (k == "--events") events = std::stoi(v);
        else if (k == "--baud") baud = std::stoi(v);
        else {
            std::fprintf(stderr, "unknown option %s\n", k.c_str());
            return 2;
        }
    }
    vxsim::PtyServer server(nullptr, baud);
    server.with([&](vxsim::Instrument& in) {
        in.config.model = model == "vx400" ? vxsim::Model::VX400 : vxsim::Model::VX300;
        in.config.modelName = model == "vx400" ? "VX400" : "VX300";
        in.config.form = form == "hex" ? vxsim::Form::Hex : vxsim::Form::Binary;
        in.config.unlockCode = code;
        for (int n = 1; n <= events; ++n) {
            vxsim::Stamp st;
            st.day = static_cast<std::uint8_t>(1 + n % 28);
            st.hour = static_cast<std::uint8_t>(8 + n % 10);
            const auto fxModel = model == "vx400" ? vxfile::fixture::Model::VX400 : vxfile::fixture::Model::VX300;
            if (n % 3 == 0) {
                vxfile::fixture::BarSpec b;
                b.model = fxModel;
                b.eventNumber = static_cast<std::uint16_t>(n);
                in.addEvent(vxfile::fixture::makeBarGraph(b), st);
            } else {
                vxfile::fixture::WaveformSpec w;
                w.model = fxModel;
                w.eventNumber = static_cast<std::uint16_t>(n);
                in.addEvent(vxfile::fixture::makeWaveform(w), st);
            }
        }
        vxsim::LogEntry l;
        l.eventCount = static_cast<std::uint16_t>(events);
        l.firstEvent = events > 0 ? 1 : 0;
        in.log.push_back(l);
        return 0;
    });
    if (!server.start()) {
        std::perror("pseudo-terminal");
        return 1;
    }
    std::printf("%s\n", server.slavePath().c_str());
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!stopping && !server.lineDropped()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}
