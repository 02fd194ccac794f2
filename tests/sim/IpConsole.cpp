#include "sim/IpConsole.h"

#include <limits>

namespace vxsim {

namespace {

constexpr std::uint8_t CtrlW = 0x17;
constexpr int MenuKeys = 3;          // Ctrl-W bytes that ask for the menu
constexpr double LateMenuSeconds = 31;
constexpr double SplitGapSeconds = 0.2;
constexpr std::int64_t HangUpDelayMs = 500;
constexpr std::size_t StreamLine = 78;  // characters of a streamed line before its CR LF
constexpr const char* SplitAfter = "Select Op";

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Reply replyOf(const std::string& text, double delaySeconds = 0)
{
    Reply r;
    r.bytes = bytesOf(text);
    r.delaySeconds = delaySeconds;
    return r;
}

// n characters of text: numbered lines of StreamLine characters, each
// ended by CR LF.
std::string streamText(std::size_t n)
{
    static const std::string filler = "The quick brown fox jumps over the lazy dog. 0123456789 ";
    std::string out;
    out.reserve(n);
    for (std::size_t line = 1; out.size() < n; ++line) {
        std::string l = std::to_string(line) + ": ";
        while (l.size() < StreamLine) l += filler;
        l.resize(StreamLine);
        out += l + "\r\n";
    }
    out.resize(n);
    return out;
}

} // namespace

const char* const IpConsoleMenu =
    "\r\n"
    "==== IP DEVICE CONFIGURATION ====\r\n"
    "  1    Network settings\r\n"
    "  2    Serial port settings\r\n"
    "  ver  Firmware version\r\n"
    "  bye  End the session\r\n"
    "\r\n"
    "Select Option: ";

std::vector<ConsoleCommand> IpConsoleScript::defaultCommands()
{
    return {
        {"1", true,
         "\r\n\r\nNETWORK SETTINGS\r\n  IP address    192.0.2.10\r\n  Subnet mask   255.255.255.0\r\n"
         "  Gateway       192.0.2.1\r\n\r\nSelect Option: ", false},
        {"2", true, "\r\n\r\nSERIAL PORT SETTINGS\r\n  Speed         38400\r\n  Format        8N1\r\n\r\nSelect Option: ",
         false},
        {"ver", false, "Firmware 4.2.1 (build 117)\r\n\r\nSelect Option: ", false},
        {"bye", false, "Goodbye\r\n", true},
    };
}

std::vector<Reply> IpConsole::receive(const std::uint8_t* data, std::size_t n, std::int64_t nowMs)
{
    std::vector<Reply> out;
    auto add = [&out](std::vector<Reply> more) {
        for (Reply& r : more) out.push_back(std::move(r));
    };
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = data[i];
        received_.push_back({nowMs, b});
        if (state_ == State::Idle) {
            line_ += char(b);
            if (line_.size() >= 2 && line_.compare(line_.size() - 2, 2, "\r\n") == 0) {
                const std::string call = line_.substr(0, line_.size() - 2);
                line_.clear();
                add(takeCall(call, nowMs));
            }
            continue;
        }
        if (b == CtrlW) {
            if (++ctrlW_ == MenuKeys) {
                ctrlW_ = 0;
                line_.clear();
                add(menuReplies());
            }
            continue;
        }
        ctrlW_ = 0;
        add(typed(b, n == 1 && line_.empty(), nowMs));
    }
    return out;
}

std::vector<Reply> IpConsole::takeCall(const std::string& call, std::int64_t nowMs)
{
    calls_.push_back(call);
    if (!script.callString.empty() && call != script.callString) return {replyOf("\r\nERROR\r\n")};
    const auto answerMs = nowMs + static_cast<std::int64_t>(script.answerSeconds * 1000);
    const Reply connect = replyOf("\r\n" + script.connectText + "\r\n", script.answerSeconds);
    switch (script.call) {
    case IpConsoleScript::Call::Silent: return {};
    case IpConsoleScript::Call::NoCarrier: return {replyOf("\r\nNO CARRIER\r\n", script.answerSeconds)};
    case IpConsoleScript::Call::Connect: carrierAtMs_ = answerMs; break;
    case IpConsoleScript::Call::ConnectWithoutCarrier: carrierAtMs_.reset(); break;
    case IpConsoleScript::Call::CarrierLater:
        carrierAtMs_ = answerMs + static_cast<std::int64_t>(script.carrierLaterSeconds * 1000);
        break;
    }
    state_ = State::Connected;
    return {connect};
}

std::vector<Reply> IpConsole::menuReplies() const
{
    const std::string menu = IpConsoleMenu;
    switch (script.menu) {
    case IpConsoleScript::Menu::Prompt: return {replyOf(menu, script.menuSeconds)};
    case IpConsoleScript::Menu::Silent: return {};
    case IpConsoleScript::Menu::Late: return {replyOf(menu, LateMenuSeconds)};
    case IpConsoleScript::Menu::Split: {
        const std::size_t cut = menu.find(SplitAfter) + std::string(SplitAfter).size();
        return {replyOf(menu.substr(0, cut), script.menuSeconds),
                replyOf(menu.substr(cut), script.menuSeconds + SplitGapSeconds)};
    }
    }
    return {};
}

// A key typed alone is a one-key command; other bytes build a line that its
// CR ends.
std::vector<Reply> IpConsole::typed(std::uint8_t b, bool alone, std::int64_t nowMs)
{
    const std::string key(1, char(b));
    if (alone && b != '\r') {
        const ConsoleCommand* c = find(key, true);
        return {replyOf(key + (c ? c->answer : std::string("\r\nInvalid option\r\n")))};
    }
    if (b == '\n') return {};
    if (b != '\r') {
        line_ += char(b);
        return {};
    }
    const std::string line = line_;
    line_.clear();
    return answerLine(line, nowMs);
}

std::vector<Reply> IpConsole::answerLine(const std::string& line, std::int64_t nowMs)
{
    const ConsoleCommand* c = find(line, false);
    std::string answer = line + "\r\n";
    if (c) answer += c->answer;
    else if (!line.empty()) answer += "Unknown command: " + line + "\r\n";
    if (c && c->hangUp) dropAtMs_ = nowMs + HangUpDelayMs;
    return {replyOf(answer)};
}

const ConsoleCommand* IpConsole::find(const std::string& input, bool oneKey) const
{
    for (const ConsoleCommand& c : script.commands)
        if (c.oneKey == oneKey && c.input == input) return &c;
    return nullptr;
}

std::vector<Reply> IpConsole::tick(std::int64_t nowMs)
{
    if (dropAtMs_ && nowMs >= *dropAtMs_) {
        dropAtMs_.reset();
        hangUp();
    }
    if (!streamPending_) return {};
    const std::size_t n = streamPending_;
    streamPending_ = 0;
    return {replyOf(streamText(n))};
}

bool IpConsole::carrier(std::int64_t nowMs) const
{
    return state_ == State::Connected && carrierAtMs_ && nowMs >= *carrierAtMs_;
}

std::optional<DeviceLines> IpConsole::lines(std::int64_t nowMs)
{
    return DeviceLines{carrier(nowMs), true, true, false};
}

void IpConsole::hostLines(bool dtr, bool rts, std::int64_t nowMs)
{
    hostChanges_.push_back({nowMs, dtr, rts});
    if (dtr_ && !dtr) hangUp();  // a modem hangs up when the host drops DTR
    dtr_ = dtr;
}

void IpConsole::hangUp()
{
    state_ = State::Idle;
    carrierAtMs_.reset();
    line_.clear();
    ctrlW_ = 0;
}

void IpConsole::raiseCarrier()
{
    state_ = State::Connected;
    carrierAtMs_ = std::numeric_limits<std::int64_t>::min();
    dropAtMs_.reset();
}

void IpConsole::stream(std::size_t n)
{
    streamPending_ += n;
}

std::string IpConsole::receivedText() const
{
    std::string out;
    out.reserve(received_.size());
    for (const TimedByte& b : received_) out += char(b.byte);
    return out;
}

std::vector<std::int64_t> IpConsole::dtrDrops() const
{
    std::vector<std::int64_t> out;
    bool dtr = false;
    for (const HostLineChange& c : hostChanges_) {
        if (dtr && !c.dtr) out.push_back(c.ms);
        dtr = c.dtr;
    }
    return out;
}

} // namespace vxsim
