#pragma once
// A radio modem in front of several VX300/VX400 instruments, each reached
// by its call address. It sits behind a gateway number of the HayesModem,
// or directly on the pseudo-terminal (the local network), where it holds
// its carrier.
//
// Network mode passes the host's bytes to the instrument of the current
// call address (to none when no instrument has it) and the instrument's
// answers back. The three escape characters back to back (no guard time)
// answer "OK" and enter command mode; they never reach the instrument. Command lines end in CR, LF
// is ignored, nothing is echoed, and results end in CR LF:
//   "ATDT"            the current call address on a line of its own, then "OK"
//   "ATDT<address>"   "OK", and the address becomes the current one
//   "ATCN"            "OK", back to network mode (an LF right after its
//                     CR is still the command's)
//   anything else     "ERROR"
// Faults: no "OK" to the escape, no answer to the address question, refused
// addresses ("ERROR", the address kept), no "OK" after "ATCN" (the modem
// still returns to the network).
//
// Keep its escape different from a telephone modem's "+++" when it sits
// behind one: that modem takes a guarded "+++" for its own escape.
//
//   auto radio = std::make_unique<vxsim::RadioModem>();
//   radio->settings.escape = "###";
//   radio->add("0012").config.unlockCode = "1111";

#include "sim/Device.h"
#include "sim/Instrument.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vxsim {

struct RadioCommand {
    std::int64_t ms;
    std::string line; // without its line end
};

class RadioModem : public Device {
public:
    struct Settings {
        std::string escape = "+++";    // the three escape characters; empty: none
        bool holdsCarrier = true;      // DCD, CTS and DSR on when on the terminal itself
        bool answerEscape = true;      // false: no "OK" to the escape
        bool answerQuery = true;       // false: nothing to "ATDT"
        bool answerCn = true;          // false: no "OK" after "ATCN"
        std::set<std::string> refused; // addresses "ATDT<address>" does not take
    };

    Settings settings;

    // The instrument at address; the first one added is the current address.
    Instrument &add(const std::string &address);
    Instrument &instrument(const std::string &address) { return *instruments_.at(address); }

    std::vector<Reply> receive(const std::uint8_t *data, std::size_t n,
                               std::int64_t nowMs) override;
    std::vector<Reply> tick(std::int64_t nowMs) override;
    std::optional<DeviceLines> lines(std::int64_t nowMs) override;

    const std::string &currentAddress() const { return current_; }
    void setCurrentAddress(const std::string &address) { current_ = address; }
    bool inCommandMode() const { return commandMode_; }
    const std::vector<RadioCommand> &commands() const { return commands_; }
    // The times the escape was taken.
    const std::vector<std::int64_t> &escapes() const { return escapes_; }

private:
    std::vector<Reply> networkByte(std::uint8_t b, Bytes &pass, std::int64_t nowMs);
    std::vector<Reply> toInstrument(const Bytes &bytes, std::int64_t nowMs);
    std::vector<Reply> commandByte(std::uint8_t b, std::int64_t nowMs);
    std::vector<Reply> runCommand(const std::string &line);
    Instrument *selected();

    std::map<std::string, std::unique_ptr<Instrument>> instruments_;
    std::string current_;
    bool commandMode_ = false;
    Bytes held_; // escape characters that may begin the escape
    std::string line_;
    bool skipLf_ = false; // the LF after "ATCN" and its CR is no data
    std::vector<RadioCommand> commands_;
    std::vector<std::int64_t> escapes_;
};

} // namespace vxsim
