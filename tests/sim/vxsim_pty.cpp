// vxsim-pty: plays a VX300 or VX400 on a pseudo-terminal until interrupted.
//
//   vxsim-pty [--model vx300|vx400] [--form binary|hex] [--code 6194]
//             [--events N] [--baud N] [--fault KIND[:MNEMONIC[:TIMES[:AT[:COUNT|SECONDS]]]]]...
//             [--config vx300|vx400] [--firmware M.m] [--bits N] [--erase-seconds N]
//             [--write-status N] [--start-delay S]
//
// --config takes one of the two example configurations the tests use (it
// also sets the model); --firmware and --bits change its firmware number
// and resolution; --erase-seconds is how long the erase of the event memory
// takes before it is confirmed (default 30). --write-status answers every
// written configuration record with status N (by default the record's own
// checks decide: 01 taken, 02 wrong length, 43 bad CRC, 03 while
// monitoring); --start-delay is how long a monitoring start takes to be
// acknowledged (default 2; over 30 the start fails).
//
// --fault injects a line fault, as often as given: KIND is silence, delay,
// garble, drop, wrongcrc, cutcrc, truncate, dropline, noheader, prefix,
// exactframe or pieces (COUNT pieces, the pause in seconds as AT); MNEMONIC the command
// it hits (default DEM, "any" for every command); TIMES how often (default
// 1, -1 every time); AT the reply byte it starts at; the last field is the
// byte count, or for delay the seconds. "drop:DEM:-1:5000:6" leaves 6 bytes
// out of every event reply from byte 5000 on.
//
// It prints the device path; point the COM port setting at it.
//
//   vxsim-pty --model vx200 [--name TEXT] [--events N] [--firmware english|french]
//             [--count TEXT] [--baud N] [--fault KIND[:COMMAND[:TIMES[:AT[:COUNT|SECONDS]]]]]...
//
// plays a VX200 (sim/Vx200Instrument.h): KIND is noecho, echofirst,
// wrongecho, lateecho, silence, noprompt, shortlisting, chunks, dropline or
// drop; COMMAND the lines it hits (default OUTD, "any" for every line); AT the
// character, byte or event count; the last field the bytes drop leaves out
// (default 1), else the delay or the pause in seconds. "drop:OUTD:-1:2000:16"
// leaves 16 bytes out of every event answer from byte 2000 on.
//
//   vxsim-pty --device ip-console [--call STRING] [--answer MODE] [--menu MODE] [--baud N]
//
// plays the console of an IP device instead (tests/sim/IpConsole.h), with
// modem lines: --call the one call string it accepts (default any), --answer
// connect|silent|no-carrier|no-dcd|dcd-later, --menu prompt|silent|late|split.
//
//   vxsim-pty --device hayes [--dial NUMBER=PLAN[@vx300|vx400|vx200|radio]]...
//             [--radio ADDRESS[:CODE]]... [--escape XYZ] [--echo on|off] [--dtr obey|ignore]
//             [--inbound SECONDS[@vx300|vx400]]
//   vxsim-pty --device radio [--radio ADDRESS[:CODE]]... [--escape XYZ]
//
// plays a Hayes modem (sim/HayesModem.h) in front of a device per number,
// or a radio modem on the terminal itself (the local network). PLAN is the
// outcome of each attempt, comma-separated, the last repeating: RESULT[/SECONDS[/SPEED]]
// with RESULT connect, no-carrier, no-dialtone, no-dial-tone, busy,
// no-answer, error or silence ("busy/8,connect/20/9600"). "radio" behind a
// number is the radio network the --radio options fill (4 events each; the
// first address is the current one). --inbound makes an instrument (serial
// VX1234, 4 events) call in SECONDS after the start: the modem rings every
// 6 s, answers after the rings its "ATS0=n" set, and the instrument sends its
// identification record 2 s after CONNECT.
//
//   vxsim-pty --boot vx300|vx400 [--port-count N] [--code-space KiB]
//             [--nak LINE:TIMES]... [--baud N]
//
// plays a boot loader (sim/BootLoaders.h) for the firmware updater on the
// last of N terminals (default 1), the others silent; it prints the
// "[Ports]" lines that map COM1..COMN onto them. The VX300's is on from the
// start; the VX400's powers on when the updater raises DTR, its banner a
// second later. --code-space sets the code space (default 128 or 256);
// --nak refuses image line LINE (from 1; 0 every line) TIMES times (-1 for
// ever). --code-space and --nak also set the loader the running VX300 or
// VX400 (--model) hands over to after its upload command.
//
//   vxsim-pty --write-image mcore|430|vx400s|vx400b FILE [--kib N]
//
// writes a generated firmware image (support/FirmwareImages.h) of N KiB of
// data (default 4) and ends: S-record text for mcore, 430 and vx400s, a
// binary image with its CRC-32 trailer for vx400b.

#include "platform/app/NumericLocale.h"
#include "platform/clock/Clock.h"
#include "sim/BootLoaders.h"
#include "sim/HayesModem.h"
#include "sim/IpConsole.h"
#include "sim/PortBank.h"
#include "sim/PtyServer.h"
#include "sim/RadioModem.h"
#include "sim/SimEvents.h"
#include "sim/Vx200Instrument.h"
#include "support/FirmwareImages.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// A decimal option ("1.5") read without the C library's locale; 0 when it is none.
double secondsOf(const std::string &text)
{
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

volatile std::sig_atomic_t stopping = 0;

void onSignal(int)
{
    stopping = 1;
}

constexpr const char *Usage =
    "usage: vxsim-pty [--model vx300|vx400] [--form binary|hex] [--code 6194]\n"
    "                 [--events N] [--baud N]\n"
    "                 [--fault KIND[:MNEMONIC[:TIMES[:AT[:COUNT|SECONDS]]]]] ...\n"
    "                 [--config vx300|vx400] [--firmware M.m] [--bits N] [--erase-seconds N]\n"
    "                 [--write-status N] [--start-delay S] [--code-space KiB] [--nak LINE:TIMES] "
    "...\n"
    "       vxsim-pty --model vx200 [--name TEXT] [--events N] [--firmware english|french]\n"
    "                 [--count TEXT] [--baud N]\n"
    "                 [--fault KIND[:COMMAND[:TIMES[:AT[:COUNT|SECONDS]]]]] ...\n"
    "       vxsim-pty --device ip-console [--call STRING] [--answer "
    "connect|silent|no-carrier|no-dcd|dcd-later]\n"
    "                 [--menu prompt|silent|late|split] [--baud N]\n"
    "       vxsim-pty --device hayes [--dial "
    "NUMBER=RESULT[/SECONDS[/SPEED]][,...][@vx300|vx400|vx200|radio]] ...\n"
    "                 [--inbound SECONDS[@vx300|vx400]]\n"
    "                 [--radio ADDRESS[:CODE]] ... [--escape XYZ] [--echo on|off] [--dtr "
    "obey|ignore]\n"
    "       vxsim-pty --device radio [--radio ADDRESS[:CODE]] ... [--escape XYZ]\n"
    "       vxsim-pty --write-image mcore|430|vx400s|vx400b FILE [--kib N]\n"
    "       vxsim-pty --boot vx300|vx400 [--port-count N] [--code-space KiB] [--nak LINE:TIMES] "
    "... [--baud N]\n"
    "Plays an instrument (or an IP device's console) on a pseudo-terminal until interrupted;\n"
    "prints the device path.\n";

// The five colon-separated fields of a --fault value, missing ones empty.
std::vector<std::string> faultFields(const std::string &spec)
{
    std::vector<std::string> field;
    std::stringstream in(spec);
    for (std::string f; std::getline(in, f, ':');)
        field.push_back(f);
    field.resize(5);
    return field;
}

std::optional<vxsim::Fault> parseFault(const std::string &spec)
{
    static const std::map<std::string, vxsim::FaultKind> kinds = {
        {"silence", vxsim::FaultKind::Silence},       {"delay", vxsim::FaultKind::Delay},
        {"garble", vxsim::FaultKind::Garble},         {"drop", vxsim::FaultKind::Drop},
        {"wrongcrc", vxsim::FaultKind::WrongCrc},     {"cutcrc", vxsim::FaultKind::CutCrc},
        {"truncate", vxsim::FaultKind::Truncate},     {"dropline", vxsim::FaultKind::DropLine},
        {"noheader", vxsim::FaultKind::NoHeader},     {"prefix", vxsim::FaultKind::Prefix},
        {"exactframe", vxsim::FaultKind::ExactFrame}, {"pieces", vxsim::FaultKind::Pieces},
    };
    const std::vector<std::string> field = faultFields(spec);
    const auto kind = kinds.find(field[0]);
    if (kind == kinds.end())
        return std::nullopt;
    vxsim::Fault f;
    f.kind = kind->second;
    f.mnemonic = field[1].empty() ? "DEM" : field[1] == "any" ? "" : field[1];
    f.times = field[2].empty() ? 1 : std::atoi(field[2].c_str());
    f.at = std::strtoul(field[3].c_str(), nullptr, 10);
    if (f.kind == vxsim::FaultKind::Pieces)
        f.seconds = secondsOf(field[3]);
    if (f.kind == vxsim::FaultKind::Delay)
        f.seconds = secondsOf(field[4]);
    else if (!field[4].empty())
        f.count = std::strtoul(field[4].c_str(), nullptr, 10);
    return f;
}

// Serves until interrupted or until the device drops the line.
int serve(vxsim::PtyServer &server)
{
    if (!server.start()) {
        std::perror("pseudo-terminal");
        return 1;
    }
    std::printf("%s\n", server.slavePath().c_str());
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!stopping && !server.lineDropped())
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}

std::optional<vxsim::Vx200Instrument::Fault> parseVx200Fault(const std::string &spec)
{
    using K = vxsim::Vx200Instrument::FaultKind;
    static const std::map<std::string, K> kinds = {
        {"noecho", K::NoEcho},     {"echofirst", K::EchoFirst},       {"wrongecho", K::WrongEcho},
        {"lateecho", K::LateEcho}, {"silence", K::Silence},           {"noprompt", K::NoPrompt},
        {"chunks", K::Chunks},     {"shortlisting", K::ShortListing}, {"dropline", K::DropLine},
        {"drop", K::Drop},
    };
    const std::vector<std::string> field = faultFields(spec);
    const auto kind = kinds.find(field[0]);
    if (kind == kinds.end())
        return std::nullopt;
    vxsim::Vx200Instrument::Fault f;
    f.kind = kind->second;
    f.command = field[1].empty() ? "OUTD" : field[1] == "any" ? "" : field[1];
    f.times = field[2].empty() ? 1 : std::atoi(field[2].c_str());
    f.at = std::strtoul(field[3].c_str(), nullptr, 10);
    if (f.kind == K::Drop)
        f.count = field[4].empty() ? 1 : std::strtoul(field[4].c_str(), nullptr, 10);
    else
        f.seconds = secondsOf(field[4]);
    return f;
}

int serveVx200(int argc, char **argv)
{
    auto device = std::make_unique<vxsim::Vx200Instrument>();
    int events = 4, baud = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--model")
            continue;
        else if (k == "--name")
            device->name = v;
        else if (k == "--events")
            events = std::stoi(v);
        else if (k == "--firmware" && (v == "english" || v == "french"))
            device->firmware = v == "french" ? vxsim::Vx200Instrument::Firmware::French
                                             : vxsim::Vx200Instrument::Firmware::English;
        else if (k == "--count")
            device->countText = v;
        else if (k == "--baud")
            baud = std::stoi(v);
        else if (k == "--fault" && parseVx200Fault(v))
            device->addFault(*parseVx200Fault(v));
        else {
            std::fprintf(stderr, "unknown option %s %s\n", k.c_str(), v.c_str());
            return 2;
        }
    }
    device->addNumberedEvents(events);
    vxsim::PtyServer server(nullptr, baud, std::move(device));
    return serve(server);
}

// Serves the IP device console until interrupted.
int serveIpConsole(int argc, char **argv)
{
    using Script = vxsim::IpConsoleScript;
    static const std::map<std::string, Script::Call> answers = {
        {"connect", Script::Call::Connect},        {"silent", Script::Call::Silent},
        {"no-carrier", Script::Call::NoCarrier},   {"no-dcd", Script::Call::ConnectWithoutCarrier},
        {"dcd-later", Script::Call::CarrierLater},
    };
    static const std::map<std::string, Script::Menu> menus = {
        {"prompt", Script::Menu::Prompt},
        {"silent", Script::Menu::Silent},
        {"late", Script::Menu::Late},
        {"split", Script::Menu::Split},
    };
    Script script;
    int baud = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--device")
            continue;
        if (k == "--call")
            script.callString = v;
        else if (k == "--answer" && answers.count(v))
            script.call = answers.at(v);
        else if (k == "--menu" && menus.count(v))
            script.menu = menus.at(v);
        else if (k == "--baud")
            baud = std::stoi(v);
        else {
            std::fprintf(stderr, "unknown option %s %s\n", k.c_str(), v.c_str());
            return 2;
        }
    }
    vxsim::PtyServer server(nullptr, baud, std::make_unique<vxsim::IpConsole>(script));
    return serve(server);
}

std::string optionValue(int argc, char **argv, const char *name)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return {};
}

std::string deviceOption(int argc, char **argv)
{
    return optionValue(argc, argv, "--device");
}

// "2:3": image line 2 refused three times.
std::optional<vxsim::BootFaults::Nak> parseNak(const std::string &spec)
{
    const auto colon = spec.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    vxsim::BootFaults::Nak n;
    n.line = std::strtoul(spec.substr(0, colon).c_str(), nullptr, 10);
    n.times = std::atoi(spec.substr(colon + 1).c_str());
    return n;
}

// The upload options a boot loader takes: --code-space and --nak.
bool bootOption(vxsim::BootLoader &loader, const std::string &k, const std::string &v)
{
    if (k == "--code-space" && std::atoi(v.c_str()) > 0)
        loader.script.codeSpaceBytes = std::size_t(std::atoi(v.c_str())) * 1024;
    else if (k == "--nak" && parseNak(v))
        loader.faults.naks.push_back(*parseNak(v));
    else
        return false;
    return true;
}

// Writes a generated firmware image and ends.
int writeImage(int argc, char **argv, const std::string &kind)
{
    static const std::map<std::string, fwfixture::Model> models = {
        {"mcore", fwfixture::Model::Mcore},
        {"430", fwfixture::Model::Msp430},
        {"vx400s", fwfixture::Model::Vx400}};
    std::string file;
    std::size_t kib = 4;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string k = argv[i];
        if (k == "--write-image" && i + 2 < argc)
            file = argv[i + 2];
        else if (k == "--kib")
            kib = std::strtoul(argv[i + 1], nullptr, 10);
    }
    if (file.empty() || kib == 0 || (kind != "vx400b" && !models.count(kind))) {
        std::fputs(Usage, stderr);
        return 2;
    }
    std::string bytes;
    if (kind == "vx400b") {
        const auto image = fwfixture::binaryImage(kib * 1024);
        bytes.assign(image.begin(), image.end());
    } else {
        bytes = fwfixture::sRecordImage(models.at(kind), kib * 1024);
    }
    std::FILE *f = std::fopen(file.c_str(), "wb");
    const bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f)
        std::fclose(f);
    if (!ok)
        std::perror(file.c_str());
    return ok ? 0 : 1;
}

// Serves a boot loader on the last of --port-count terminals until interrupted.
int serveBoot(int argc, char **argv, const std::string &model)
{
    std::unique_ptr<vxsim::BootLoader> loader;
    if (model == "vx300")
        loader = std::make_unique<vxsim::Vx300BootLoader>();
    else if (model == "vx400")
        loader = std::make_unique<vxsim::Vx400BootLoader>();
    else {
        std::fprintf(stderr, "unknown boot loader %s\n", model.c_str());
        return 2;
    }
    int count = 1, baud = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--boot" || bootOption(*loader, k, v))
            continue;
        if (k == "--port-count" && std::atoi(v.c_str()) >= 1 &&
            std::atoi(v.c_str()) <= vxsim::PortBank::MaxPort)
            count = std::atoi(v.c_str());
        else if (k == "--baud")
            baud = std::stoi(v);
        else {
            std::fprintf(stderr, "unknown option %s %s\n", k.c_str(), v.c_str());
            return 2;
        }
    }
    if (model == "vx300")
        loader->powerOn();
    vxsim::PortBank ports(nullptr, baud);
    for (int n = 1; n < count; ++n)
        ports.silent(n);
    ports.serve(count, std::move(loader));
    if (!ports.start()) {
        std::perror("pseudo-terminal");
        return 1;
    }
    std::printf("[Ports]\n");
    for (int n = 1; n <= count; ++n)
        std::printf("COM%d=%s\n", n, ports.devicePath(n).toLocal8Bit().constData());
    std::printf("; the %s boot loader is on COM%d\n", model.c_str(), count);
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!stopping && !ports.server(count).lineDropped())
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ports.stop();
    return 0;
}

std::vector<std::string> split(const std::string &text, char sep)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string p; std::getline(in, p, sep);)
        parts.push_back(p);
    return parts;
}

// "busy/8,connect/20/9600": the outcome of each attempt.
std::optional<std::vector<vxsim::DialOutcome>> parsePlan(const std::string &plan)
{
    static const std::map<std::string, vxsim::DialResult> results = {
        {"connect", vxsim::DialResult::Connect},
        {"no-carrier", vxsim::DialResult::NoCarrier},
        {"no-dialtone", vxsim::DialResult::NoDialtone},
        {"no-dial-tone", vxsim::DialResult::NoDialTone},
        {"busy", vxsim::DialResult::Busy},
        {"no-answer", vxsim::DialResult::NoAnswer},
        {"error", vxsim::DialResult::Error},
        {"silence", vxsim::DialResult::Silence},
    };
    std::vector<vxsim::DialOutcome> outcomes;
    for (const std::string &attempt : split(plan, ',')) {
        std::vector<std::string> field = split(attempt, '/');
        field.resize(3);
        const auto result = results.find(field[0]);
        if (result == results.end())
            return std::nullopt;
        vxsim::DialOutcome o;
        o.result = result->second;
        if (!field[1].empty())
            o.seconds = secondsOf(field[1]);
        o.speed = field[2];
        outcomes.push_back(o);
    }
    if (outcomes.empty())
        return std::nullopt;
    return outcomes;
}

struct RadioOptions {
    std::vector<std::pair<std::string, std::string>> stations; // address, unlock code
    std::string escape = "+++";
};

std::unique_ptr<vxsim::RadioModem> makeRadio(const RadioOptions &o)
{
    auto radio = std::make_unique<vxsim::RadioModem>();
    radio->settings.escape = o.escape;
    for (const auto &[address, code] : o.stations) {
        vxsim::Instrument &in = radio->add(address);
        if (!code.empty())
            in.config.unlockCode = code;
        vxsim::addEvents(in, 4);
    }
    return radio;
}

std::unique_ptr<vxsim::Device> makeTarget(const std::string &target, const RadioOptions &radio)
{
    if (target == "vx200") {
        auto d = std::make_unique<vxsim::Vx200Instrument>();
        d->addNumberedEvents(4);
        return d;
    }
    if (target == "radio")
        return makeRadio(radio);
    auto in = std::make_unique<vxsim::Instrument>();
    if (target == "vx400") {
        in->config.model = vxsim::Model::VX400;
        in->config.modelName = "VX400";
    }
    vxsim::addEvents(*in, 4);
    return in;
}

// Serves a Hayes modem with its dial plan, or a radio modem alone.
int serveModem(int argc, char **argv, bool hayes)
{
    vxsim::HayesModem::Settings settings;
    RadioOptions radio;
    std::vector<std::pair<std::string, std::string>> dials; // NUMBER=PLAN@TARGET, split at '='
    std::optional<std::string> inbound;                     // SECONDS@TARGET
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--device")
            continue;
        if (k == "--dial" && hayes && v.find('=') != std::string::npos)
            dials.emplace_back(v.substr(0, v.find('=')), v.substr(v.find('=') + 1));
        else if (k == "--radio") {
            const auto colon = v.find(':');
            radio.stations.emplace_back(v.substr(0, colon),
                                        colon == std::string::npos ? "" : v.substr(colon + 1));
        } else if (k == "--escape" && v.size() == 3)
            radio.escape = v;
        else if (k == "--echo" && hayes && (v == "on" || v == "off"))
            settings.echo = v == "on";
        else if (k == "--dtr" && hayes && (v == "obey" || v == "ignore"))
            settings.ignoreDtr = v == "ignore";
        else if (k == "--inbound" && hayes && secondsOf(v) > 0)
            inbound = v;
        else {
            std::fprintf(stderr, "unknown option %s %s\n", k.c_str(), v.c_str());
            return 2;
        }
    }
    if (!hayes) {
        vxsim::PtyServer server(nullptr, 0, makeRadio(radio));
        return serve(server);
    }
    auto modem = std::make_unique<vxsim::HayesModem>();
    modem->settings = settings;
    for (const auto &[number, rest] : dials) {
        const auto at = rest.find('@');
        const auto plan = parsePlan(rest.substr(0, at));
        if (!plan) {
            std::fprintf(stderr, "bad dial plan %s\n", rest.c_str());
            return 2;
        }
        modem->plan(number, *plan,
                    makeTarget(at == std::string::npos ? "vx300" : rest.substr(at + 1), radio));
    }
    vxsim::PtyServer server(nullptr, 0, std::move(modem));
    if (inbound) {
        const auto at = inbound->find('@');
        auto caller =
            makeTarget(at == std::string::npos ? "vx300" : inbound->substr(at + 1), radio);
        vxsim::InboundCall call;
        call.atMs =
            platform::clock::SystemClock().steadyMs() + std::int64_t(secondsOf(*inbound) * 1000);
        if (auto *in = dynamic_cast<vxsim::Instrument *>(caller.get()))
            call.unasked = in->unaskedIdentification();
        server.with<vxsim::HayesModem>(
            [&](vxsim::HayesModem &m) { m.inboundCall(call, std::move(caller)); });
    }
    return serve(server);
}

} // namespace

int main(int argc, char **argv)
{
    platform::app::keepCNumericLocale();
    std::string model = "vx300", form = "binary", code = "6194", firmware;
    int events = 4, baud = 0, bits = 0;
    double eraseSeconds = 30, startDelay = 2;
    int writeStatus = -1;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
    const std::string device = deviceOption(argc, argv);
    if (device == "ip-console")
        return serveIpConsole(argc, argv);
    if (device == "hayes" || device == "radio")
        return serveModem(argc, argv, device == "hayes");
    if (const std::string boot = optionValue(argc, argv, "--boot"); !boot.empty())
        return serveBoot(argc, argv, boot);
    if (const std::string kind = optionValue(argc, argv, "--write-image"); !kind.empty())
        return writeImage(argc, argv, kind);
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--model") == 0 && std::strcmp(argv[i + 1], "vx200") == 0)
            return serveVx200(argc, argv);
    std::vector<vxsim::Fault> faults;
    std::vector<std::pair<std::string, std::string>>
        uploadOptions; // for the boot loader it hands over to
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--code-space" || k == "--nak")
            uploadOptions.emplace_back(k, v);
        else if (k == "--model")
            model = v;
        else if (k == "--form")
            form = v;
        else if (k == "--code")
            code = v;
        else if (k == "--events")
            events = std::stoi(v);
        else if (k == "--baud")
            baud = std::stoi(v);
        else if (k == "--fault" && parseFault(v))
            faults.push_back(*parseFault(v));
        else if (k == "--config" && (v == "vx300" || v == "vx400"))
            model = v;
        else if (k == "--firmware" && v.find('.') != std::string::npos)
            firmware = v;
        else if (k == "--bits")
            bits = std::stoi(v);
        else if (k == "--erase-seconds")
            eraseSeconds = secondsOf(v);
        else if (k == "--write-status")
            writeStatus = std::stoi(v);
        else if (k == "--start-delay")
            startDelay = secondsOf(v);
        else {
            std::fprintf(stderr, "unknown option %s %s\n", k.c_str(), v.c_str());
            return 2;
        }
    }
    vxsim::PtyServer server(nullptr, baud);
    server.with([&](vxsim::Instrument &in) {
        in.config.model = model == "vx400" ? vxsim::Model::VX400 : vxsim::Model::VX300;
        in.config.modelName = model == "vx400" ? "VX400" : "VX300";
        in.config.form = form == "hex" ? vxsim::Form::Hex : vxsim::Form::Binary;
        in.config.unlockCode = code;
        in.config.eraseSeconds = eraseSeconds;
        in.config.writeStatus = writeStatus;
        in.config.monitorStartDelaySeconds = startDelay;
        vxsim::InstrumentConfig &c = in.configuration();
        if (!firmware.empty())
            c.setFirmware(std::stoi(firmware.substr(0, firmware.find('.'))),
                          std::stoi(firmware.substr(firmware.find('.') + 1)));
        if (bits > 0)
            c.set(instrument::Field::Bits, std::uint64_t(bits));
        for (const vxsim::Fault &f : faults)
            in.addFault(f);
        for (const auto &[k, v] : uploadOptions)
            bootOption(in.uploadLoader(), k, v);
        vxsim::addEvents(in, events);
        return 0;
    });
    return serve(server);
}
