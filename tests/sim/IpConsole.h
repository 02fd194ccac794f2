#pragma once
// The console of an IP device on the far side of a serial line, as the
// terminal program talks to it. It takes a call (a line ending in CR LF),
// answers "CONNECT" and raises its carrier (DCD); once connected, three
// Ctrl-W bytes bring its configuration menu, which ends in "Select Option",
// and typed commands are echoed and answered from a small script: a
// one-key command ("1", no CR) acts on the key alone, a line ("ver") on the
// CR that ends it. The host dropping DTR hangs up, as a modem does.
//
// The script can make it misbehave: no answer to the call, "NO CARRIER",
// "CONNECT" with no carrier or the carrier only later, a menu that never
// comes, comes after more than 30 s or is split across reads; the carrier
// can be dropped at a time or at once. stream() sends text of a given length
// (at the line rate when the server paces).
//
// It records every byte the host wrote with its time, and every change of
// the host's DTR and RTS.
//
//   vxsim::PtyServer server(&clock, 0, std::make_unique<vxsim::IpConsole>());
//   server.with<vxsim::IpConsole>([](vxsim::IpConsole& c) { return c.received(); });

#include "sim/Device.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vxsim {

struct ConsoleCommand {
    std::string input;   // the key ("1") or the line without its CR ("ver")
    bool oneKey = false; // acts on the key alone, without CR
    std::string answer;
    bool hangUp = false; // drops the carrier half a second after answering
};

// One setting of the device: its command, its caption on its page and its
// value, checked by its kind before it changes.
struct ConsoleSetting {
    enum class Kind { Address, Speed, Format };
    std::string command; // "ip"
    std::string caption; // "IP address"
    std::string value;   // "192.0.2.10"
    Kind kind = Kind::Address;
    char page = '1'; // '1' network, '2' serial port
};

// True when value is one a setting of this kind takes: four dotted numbers
// 0-255, a standard line speed, or data bits, parity and stop bits ("8N1").
bool validSetting(ConsoleSetting::Kind kind, const std::string &value);

struct IpConsoleScript {
    enum class Call {
        Connect,               // "CONNECT" with the carrier
        Silent,                // no answer at all
        NoCarrier,             // "NO CARRIER"
        ConnectWithoutCarrier, // "CONNECT" and the carrier never comes
        CarrierLater,          // "CONNECT" first, the carrier carrierLaterSeconds after it
    };
    enum class Menu {
        Prompt, // the menu, menuSeconds after the third Ctrl-W
        Silent, // nothing
        Late,   // the menu 31 s after the third Ctrl-W
        Split,  // "...Select Op" and, a read later, "tion: "
    };

    std::string callString; // empty: any call connects; else others get "ERROR"
    Call call = Call::Connect;
    double answerSeconds = 2; // from the call to the answer (and the carrier)
    double carrierLaterSeconds = 1;
    std::string connectText = "CONNECT"; // "CONNECT 38400" for an answer with extra text
    Menu menu = Menu::Prompt;
    double menuSeconds = 0.5;
    std::vector<ConsoleCommand> commands = defaultCommands();
    std::vector<ConsoleSetting> settings = defaultSettings();

    static std::vector<ConsoleCommand> defaultCommands();
    static std::vector<ConsoleSetting> defaultSettings();
};

// The menu text the console sends (it ends in "Select Option: ").
extern const char *const IpConsoleMenu;

struct TimedByte {
    std::int64_t ms;
    std::uint8_t byte;
};

struct HostLineChange {
    std::int64_t ms;
    bool dtr;
    bool rts;
};

class IpConsole : public Device {
public:
    explicit IpConsole(IpConsoleScript script = {}) : script(std::move(script)) {}

    std::vector<Reply> receive(const std::uint8_t *data, std::size_t n,
                               std::int64_t nowMs) override;
    std::vector<Reply> tick(std::int64_t nowMs) override;
    std::optional<DeviceLines> lines(std::int64_t nowMs) override;
    void hostLines(bool dtr, bool rts, std::int64_t nowMs) override;

    // Drops the carrier at the server's time atMs (at once when past); the
    // call ends there.
    void dropCarrierAt(std::int64_t atMs) { dropAtMs_ = atMs; }
    void dropCarrier() { dropAtMs_ = 0; }
    // Raises the carrier again at once, without a call (a line that came
    // back).
    void raiseCarrier();
    // Sends n characters of text (lines of 78 and CR LF) on the next pass.
    void stream(std::size_t n);

    bool connected() const { return state_ == State::Connected; }
    bool carrier(std::int64_t nowMs) const;
    const std::vector<TimedByte> &received() const { return received_; }
    std::string receivedText() const; // the bytes alone
    const std::vector<HostLineChange> &hostLineChanges() const { return hostChanges_; }
    // The times the host dropped DTR.
    std::vector<std::int64_t> dtrDrops() const;
    // Call strings taken, in order.
    const std::vector<std::string> &calls() const { return calls_; }
    // The value of the setting with this command ("ip"), empty when none.
    std::string setting(const std::string &command) const;

    IpConsoleScript script;

private:
    enum class State { Idle, Connected };

    std::vector<Reply> takeCall(const std::string &call, std::int64_t nowMs);
    std::vector<Reply> menuReplies() const;
    std::vector<Reply> typed(std::uint8_t b, bool alone, std::int64_t nowMs);
    std::vector<Reply> answerLine(const std::string &line, std::int64_t nowMs);
    const ConsoleCommand *find(const std::string &input, bool oneKey) const;
    std::string pageText(char page) const;
    std::optional<std::string> changeSetting(const std::string &line);
    void hangUp();

    State state_ = State::Idle;
    std::string line_; // the call or command line being typed
    int ctrlW_ = 0;
    std::optional<std::int64_t> carrierAtMs_;
    std::optional<std::int64_t> dropAtMs_;
    bool dtr_ = false;
    std::size_t streamPending_ = 0;
    std::vector<TimedByte> received_;
    std::vector<HostLineChange> hostChanges_;
    std::vector<std::string> calls_;
};

} // namespace vxsim
