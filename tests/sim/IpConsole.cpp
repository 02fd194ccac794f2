/*
 * Plays the far side of a serial line as a small state machine fed with bytes and times. While
 * idle, bytes gather in line_ until CR LF makes them a call; once takeCall has connected, receive
 * sorts Ctrl-W bytes from typed keys and command lines. Answers leave as Reply values that carry
 * their delay, so nothing here waits. The carrier is worked out from carrierAtMs_ at the time
 * asked, while a scheduled drop and streamed text wait for the next tick. hangUp returns to idle
 * and discards the half-typed line.
 */
#include "sim/IpConsole.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace vxsim {

namespace {

constexpr std::uint8_t CtrlW = 0x17;
constexpr int MenuKeys = 3; // Ctrl-W bytes that ask for the menu
constexpr double LateMenuSeconds = 31;
constexpr double SplitGapSeconds = 0.2;
constexpr std::int64_t HangUpDelayMs = 500;
constexpr std::size_t StreamLine = 78; // characters of a streamed line before its CR LF
// Has to occur in IpConsoleMenu, since menuReplies cuts the menu right behind the place where it
// finds this text.
constexpr const char *SplitAfter = "Select Op";
constexpr const char *SelectPrompt = "\r\nSelect Option: ";

Bytes bytesOf(const std::string &text)
{
    return Bytes(text.begin(), text.end());
}

Reply replyOf(const std::string &text, double delaySeconds = 0)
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
    // Whole lines of 80 characters are added until n is reached and the surplus is cut. For n =
    // 100 two lines make 160, and the resize keeps the first line and 20 characters of the second,
    // without a closing CR LF.
    for (std::size_t line = 1; out.size() < n; ++line) {
        std::string l = std::to_string(line) + ": ";
        while (l.size() < StreamLine)
            l += filler;
        l.resize(StreamLine);
        out += l + "\r\n";
    }
    out.resize(n);
    return out;
}

} // namespace

const char *const IpConsoleMenu = "\r\n"
                                  "==== IP DEVICE CONFIGURATION ====\r\n"
                                  "  1             Network settings\r\n"
                                  "  2             Serial port settings\r\n"
                                  "  ip ADDRESS    Set the IP address\r\n"
                                  "  mask ADDRESS  Set the subnet mask\r\n"
                                  "  gw ADDRESS    Set the gateway\r\n"
                                  "  speed BAUD    Set the serial speed\r\n"
                                  "  format 8N1    Set data bits, parity and stop bits\r\n"
                                  "  ver           Firmware version\r\n"
                                  "  bye           End the session\r\n"
                                  "\r\n"
                                  "Select Option: ";

std::vector<ConsoleCommand> IpConsoleScript::defaultCommands()
{
    // Answers are sent as they stand, so "ver" carries its own prompt for the next command, while
    // "bye" has none because its last flag ends the call.
    return {
        {"ver", false, "Firmware 4.2.1 (build 117)\r\n\r\nSelect Option: ", false},
        {"bye", false, "Goodbye\r\n", true},
    };
}

std::vector<ConsoleSetting> IpConsoleScript::defaultSettings()
{
    using Kind = ConsoleSetting::Kind;
    return {
        {"ip", "IP address", "192.0.2.10", Kind::Address, '1'},
        {"mask", "Subnet mask", "255.255.255.0", Kind::Address, '1'},
        {"gw", "Gateway", "192.0.2.1", Kind::Address, '1'},
        {"speed", "Speed", "38400", Kind::Speed, '2'},
        {"format", "Format", "8N1", Kind::Format, '2'},
    };
}

namespace {

bool validAddress(const std::string &value)
{
    int parts = 0;
    std::size_t at = 0;
    // The bound includes the size so that an empty part behind a closing dot is still looked at:
    // in "1.2.3." the third dot leaves at = 6, equal to the size, and the empty part is refused.
    while (at <= value.size()) {
        const std::size_t dot = std::min(value.find('.', at), value.size());
        const std::string part = value.substr(at, dot - at);
        // The length and digit tests must come before stoi, which throws on text that is no
        // number. "256" passes them and fails the last test.
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit) ||
            std::stoi(part) > 255)
            return false;
        ++parts;
        at = dot + 1;
    }
    return parts == 4;
}

bool validSpeed(const std::string &value)
{
    static const char *const speeds[] = {"1200",  "2400",  "4800",  "9600",
                                         "19200", "38400", "57600", "115200"};
    // Compared as text, not as a number, so "09600" is refused.
    return std::find(std::begin(speeds), std::end(speeds), value) != std::end(speeds);
}

bool validFormat(const std::string &value)
{
    // The size test comes first and keeps the three indexes inside the text. Parity counts in
    // upper case alone: "7E2" passes, "8n1" does not.
    return value.size() == 3 && (value[0] == '7' || value[0] == '8') &&
           std::string("NEO").find(value[1]) != std::string::npos &&
           (value[2] == '1' || value[2] == '2');
}

} // namespace

bool validSetting(ConsoleSetting::Kind kind, const std::string &value)
{
    switch (kind) {
    case ConsoleSetting::Kind::Address:
        return validAddress(value);
    case ConsoleSetting::Kind::Speed:
        return validSpeed(value);
    case ConsoleSetting::Kind::Format:
        return validFormat(value);
    }
    return false;
}

std::vector<Reply> IpConsole::receive(const std::uint8_t *data, std::size_t n, std::int64_t nowMs)
{
    std::vector<Reply> out;
    auto add = [&out](std::vector<Reply> more) {
        for (Reply &r : more)
            out.push_back(std::move(r));
    };
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = data[i];
        // Recorded before the state is looked at, so the record also holds Ctrl-W bytes and the
        // bytes of refused calls.
        received_.push_back({nowMs, b});
        if (state_ == State::Idle) {
            line_ += char(b);
            // Both bytes are needed to end a call, and they may come in separate reads because
            // line_ outlives the read.
            if (line_.size() >= 2 && line_.compare(line_.size() - 2, 2, "\r\n") == 0) {
                const std::string call = line_.substr(0, line_.size() - 2);
                line_.clear();
                add(takeCall(call, nowMs));
            }
            continue;
        }
        // Ctrl-W stays out of the typed line, and the run must be unbroken: two of them, a letter
        // and one more leave the count at 1. The run may spread over several reads.
        if (b == CtrlW) {
            if (++ctrlW_ == MenuKeys) {
                ctrlW_ = 0;
                line_.clear();
                add(menuReplies());
            }
            continue;
        }
        ctrlW_ = 0;
        // A byte counts as a lone key when it is the whole read and no line has been begun; the
        // "1" of a read "1\r" starts a line instead.
        add(typed(b, n == 1 && line_.empty(), nowMs));
    }
    return out;
}

std::vector<Reply> IpConsole::takeCall(const std::string &call, std::int64_t nowMs)
{
    calls_.push_back(call);
    // The state stays idle here, so the host can call again at once. The refused call is already
    // in calls_.
    if (!script.callString.empty() && call != script.callString)
        return {replyOf("\r\nERROR\r\n")};
    // The answer text and the carrier share this delay: a call at 1000 ms with 2 s makes both due
    // at 3000 ms.
    const auto answerMs = nowMs + static_cast<std::int64_t>(script.answerSeconds * 1000);
    const Reply connect = replyOf("\r\n" + script.connectText + "\r\n", script.answerSeconds);
    switch (script.call) {
    case IpConsoleScript::Call::Silent:
        return {};
    case IpConsoleScript::Call::NoCarrier:
        return {replyOf("\r\nNO CARRIER\r\n", script.answerSeconds)};
    case IpConsoleScript::Call::Connect:
        carrierAtMs_ = answerMs;
        break;
    case IpConsoleScript::Call::ConnectWithoutCarrier:
        carrierAtMs_.reset();
        break;
    case IpConsoleScript::Call::CarrierLater:
        carrierAtMs_ = answerMs + static_cast<std::int64_t>(script.carrierLaterSeconds * 1000);
        break;
    }
    // Set when the call is taken, not when its answer is due, so bytes that arrive during the
    // delay already count as typed keys.
    state_ = State::Connected;
    return {connect};
}

std::vector<Reply> IpConsole::menuReplies() const
{
    const std::string menu = IpConsoleMenu;
    switch (script.menu) {
    case IpConsoleScript::Menu::Prompt:
        return {replyOf(menu, script.menuSeconds)};
    case IpConsoleScript::Menu::Silent:
        return {};
    case IpConsoleScript::Menu::Late:
        return {replyOf(menu, LateMenuSeconds)};
    case IpConsoleScript::Menu::Split: {
        // Both pieces are delayed from the same moment, which is why the second adds the gap: 0.5
        // s and 0.7 s with the default script.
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
        // Pages are tried before the script's one-key commands, so a command for "1" or "2" in the
        // script has no effect.
        const std::string page = pageText(char(b));
        if (!page.empty())
            return {replyOf(key + page)};
        const ConsoleCommand *c = find(key, true);
        return {replyOf(key + (c ? c->answer : std::string("\r\nInvalid option\r\n")))};
    }
    if (b == '\n')
        return {};
    if (b != '\r') {
        line_ += char(b);
        return {};
    }
    const std::string line = line_;
    line_.clear();
    return answerLine(line, nowMs);
}

std::vector<Reply> IpConsole::answerLine(const std::string &line, std::int64_t nowMs)
{
    const ConsoleCommand *c = find(line, false);
    std::string answer = line + "\r\n";
    // A setting takes precedence over a script command of the same text, and an empty line gets
    // nothing but its CR LF back.
    if (const auto changed = changeSetting(line))
        answer += *changed;
    else if (c)
        answer += c->answer;
    else if (!line.empty())
        answer += "Unknown command: " + line + "\r\n";
    // The drop is merely scheduled; the first tick at or after that time hangs up.
    if (c && c->hangUp)
        dropAtMs_ = nowMs + HangUpDelayMs;
    return {replyOf(answer)};
}

const ConsoleCommand *IpConsole::find(const std::string &input, bool oneKey) const
{
    for (const ConsoleCommand &c : script.commands)
        if (c.oneKey == oneKey && c.input == input)
            return &c;
    return nullptr;
}

std::vector<Reply> IpConsole::tick(std::int64_t nowMs)
{
    // Cleared before hanging up, so one request ends one call. The 0 that dropCarrier stores is
    // due at the next tick.
    if (dropAtMs_ && nowMs >= *dropAtMs_) {
        dropAtMs_.reset();
        hangUp();
    }
    if (!streamPending_)
        return {};
    const std::size_t n = streamPending_;
    streamPending_ = 0;
    return {replyOf(streamText(n))};
}

// A page of settings: its title, then each setting's caption and value.
std::string IpConsole::pageText(char page) const
{
    const char *title = page == '1'   ? "NETWORK SETTINGS"
                        : page == '2' ? "SERIAL PORT SETTINGS"
                                      : nullptr;
    if (!title)
        return {};
    std::string text = std::string("\r\n\r\n") + title + "\r\n";
    for (const ConsoleSetting &s : script.settings) {
        if (s.page != page)
            continue;
        std::string caption = s.caption;
        // Captions fill 14 columns with at least one blank after them: "IP address" gets four, and
        // a caption of 20 characters grows to 21.
        caption.resize(std::max<std::size_t>(caption.size() + 1, 14), ' ');
        text += "  " + caption + s.value + "\r\n";
    }
    return text + SelectPrompt;
}

// The answer to a line of a setting's command and a value ("ip 192.0.2.20"),
// none when the line names no setting.
std::optional<std::string> IpConsole::changeSetting(const std::string &line)
{
    const std::size_t space = line.find(' ');
    const std::string command = line.substr(0, space);
    const auto s = std::find_if(script.settings.begin(), script.settings.end(),
                                [&](const ConsoleSetting &c) { return c.command == command; });
    // Without a blank the whole line is taken as the command, so a bare "ip" finds its setting but
    // is turned away here and ends as an unknown command.
    if (s == script.settings.end() || space == std::string::npos)
        return std::nullopt;
    const std::string value = line.substr(space + 1);
    if (!validSetting(s->kind, value))
        return "Invalid " + s->caption + ": " + value + "\r\n" + SelectPrompt;
    s->value = value;
    return s->caption + " set to " + value + "\r\n" + SelectPrompt;
}

std::string IpConsole::setting(const std::string &command) const
{
    for (const ConsoleSetting &s : script.settings)
        if (s.command == command)
            return s.value;
    return {};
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
    // dtr_ starts low, so a first report of DTR low is no drop and leaves the state alone.
    if (dtr_ && !dtr)
        hangUp(); // a modem hangs up when the host drops DTR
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
    // The smallest time puts the carrier up for whatever time is asked. A drop still scheduled is
    // withdrawn, or the next tick could end the line just raised.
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
    for (const TimedByte &b : received_)
        out += char(b.byte);
    return out;
}

std::vector<std::int64_t> IpConsole::dtrDrops() const
{
    std::vector<std::int64_t> out;
    // Starts low as dtr_ does: the changes low, high, low, low give one drop, at the third.
    bool dtr = false;
    for (const HostLineChange &c : hostChanges_) {
        if (dtr && !c.dtr)
            out.push_back(c.ms);
        dtr = c.dtr;
    }
    return out;
}

} // namespace vxsim
