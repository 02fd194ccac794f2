#pragma once
// A telephone modem driven by Hayes commands, in front of a device per
// number dialled (an Instrument, a Vx200Instrument or a RadioModem).
//
// Command mode (DCD low): lines end in CR, LF is ignored; every byte is
// echoed (unless echo is off); results stand between CR LF pairs. "AT",
// "ATZ", "ATH" and any "AT&..." answer "OK", anything else "ERROR".
// "ATDT<number>" dials: the number's dial plan gives one outcome per attempt
// (the last one repeats), each after its own delay. A byte received while
// dialling cancels the dial ("NO CARRIER"), except the LF right after the
// command's CR.
//
// Connected (data mode): DCD rises before the CONNECT line; bytes pass both
// ways to the number's device, whose replies keep their delays. "+++" with
// 1 s of silence before and after it answers "OK" in online command mode:
// "ATH" hangs up and drops DCD, "ATO" answers "CONNECT" and returns to data.
// A "+++" followed by more bytes within the second passes on as data. The
// host dropping DTR hangs up (unless ignoreDtr). A line the device drops
// (Reply::dropLine) is a remote hang-up.
//
// Injectable: a remote hang-up at a time or after n bytes of the device's
// answer (DCD drops, then "NO CARRIER"), and "RING" with an RI pulse while
// on hook.
//
// The record: every command line with its time, each dial attempt, each
// hang-up with its cause, and whether the line is up now.
//
// For the automatic caller: results come after settings.answerDelaySeconds (echo at
// once); characters before "AT" in a line are ignored ("+++ATH" is "ATH"); "ATS0=n" sets
// auto-answer after n rings (0 off), "ATA" answers a ringing line, "ATE0"/"ATE1" switch
// the echo, and the basic commands ATM, ATL, ATV, ATQ, ATS answer "OK". CTS is held
// while the modem is powered. An inbound call (inboundCall) rings at a time with an RI
// pulse and "RING" every 6 s; with auto-answer on, the modem answers after the set rings
// ("CONNECT 9600" or "CONNECT", DCD up), or a script gives "CONNECT" without any ring.
// Its device is the caller's instrument, which may send a record unasked once the line
// is up (InboundCall::unasked).
//
//   auto modem = std::make_unique<vxsim::HayesModem>();
//   modem->plan("5551234", {{vxsim::DialResult::Connect, 20, "9600"}},
//               std::make_unique<vxsim::Instrument>());
//   vxsim::PtyServer server(&clock, 0, std::move(modem));

#include "sim/Device.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vxsim {

enum class DialResult {
    Connect,
    NoCarrier,
    NoDialtone,
    NoDialTone,
    Busy,
    NoAnswer,
    Error,
    Silence
};

// The result line the modem sends ("" for Silence; "CONNECT 9600" with a speed).
std::string resultText(DialResult r, const std::string &speed = {});

struct DialOutcome {
    DialResult result = DialResult::Connect;
    double seconds = 20; // from the dial command to the result
    std::string speed;   // "9600": "CONNECT 9600"; empty: "CONNECT"
};

enum class HangUpCause { Ath, Dtr, Remote };

struct CommandRecord {
    std::int64_t ms;
    std::string line; // without its CR
};

struct DialRecord {
    std::int64_t ms;
    std::string number;
    DialResult result;
    bool cancelled = false; // a byte from the host ended the dial first
};

struct HangUpRecord {
    std::int64_t ms;
    HangUpCause cause;
    bool lineWasUp; // connected, or dialling, when it came
};

// A call the far end places.
struct InboundCall {
    std::int64_t atMs = 0; // the first ring (or the CONNECT without ring)
    int maxRings = 10;     // the far end gives up after these rings
    bool connectWithoutRing = false;
    std::string speed = "9600";     // "CONNECT 9600"; empty: "CONNECT"
    double unaskedDelaySeconds = 2; // after CONNECT, the device's unasked bytes
    Bytes unasked;                  // sent once the line is up (the identification record)
    int unaskedPieces = 1;          // the unasked bytes in so many pieces,
    double unaskedPauseSeconds = 1; // this far apart
};

class HayesModem : public Device {
public:
    struct Settings {
        bool echo = true;
        bool ignoreDtr = false;
        double answerDelaySeconds = 0.05; // from a command's CR to its result
        DialOutcome unknownNumber{DialResult::NoCarrier, 30, {}}; // a number not in the plan
    };

    // The outcomes of the attempts to dial number (the last repeats), and
    // the device that answers it (none: nothing answers the data).
    void plan(const std::string &number, std::vector<DialOutcome> outcomes,
              std::unique_ptr<Device> device = nullptr);
    // New outcomes for the next attempts to dial number (the last repeats), its device kept.
    void replan(const std::string &number, std::vector<DialOutcome> outcomes);
    // The device behind number (for its record and its faults).
    template <class D> D &device(const std::string &number)
    {
        return dynamic_cast<D &>(*numbers_.at(number).device);
    }

    std::vector<Reply> receive(const std::uint8_t *data, std::size_t n,
                               std::int64_t nowMs) override;
    std::vector<Reply> tick(std::int64_t nowMs) override;
    std::optional<DeviceLines> lines(std::int64_t nowMs) override;
    void hostLines(bool dtr, bool rts, std::int64_t nowMs) override;

    // The far end hangs up at atMs (on the next pass when past).
    void hangUpRemoteAt(std::int64_t atMs) { remoteAtMs_ = atMs; }
    // The far end hangs up once n more bytes of the device's answers went out.
    void hangUpRemoteAfter(std::size_t n) { remoteAfterBytes_ = n; }
    // The modem is switched off at atMs: its lines go down and it answers nothing.
    void powerOffAt(std::int64_t atMs) { offAtMs_ = atMs; }
    bool poweredAt(std::int64_t nowMs) const { return !offAtMs_ || nowMs < *offAtMs_; }
    // "RING" and an RI pulse at atMs, if on hook then.
    void ringAt(std::int64_t atMs) { ringAtMs_ = atMs; }
    // An inbound call served by device (the instrument that calls).
    void inboundCall(const InboundCall &call, std::unique_ptr<Device> device);
    // The device of the inbound call.
    template <class D> D &inboundDevice() { return device<D>(InboundNumber); }
    int autoAnswerRings() const { return autoAnswer_; }
    int ringsSent() const { return ringsSent_; }
    static constexpr const char *InboundNumber = "<inbound>";

    bool lineUp() const { return state_ == State::Data || state_ == State::OnlineCommand; }
    bool onHook() const { return state_ == State::OnHook; }
    bool inDataMode() const { return state_ == State::Data; }
    const std::vector<CommandRecord> &commands() const { return commands_; }
    const std::vector<DialRecord> &dials() const { return dials_; }
    const std::vector<HangUpRecord> &hangUps() const { return hangUps_; }
    // Dial attempts of number.
    std::size_t attempts(const std::string &number) const;

    Settings settings;

private:
    enum class State { OnHook, Dialling, Data, OnlineCommand };

    struct Number {
        std::vector<DialOutcome> outcomes;
        std::unique_ptr<Device> device;
        std::size_t attempts = 0;
    };

    std::vector<Reply> commandByte(std::uint8_t b, std::int64_t nowMs);
    std::vector<Reply> runCommand(const std::string &line, std::int64_t nowMs);
    std::vector<Reply> dial(const std::string &number, std::int64_t nowMs);
    std::vector<Reply> dataBytes(const std::uint8_t *data, std::size_t n, std::int64_t nowMs);
    std::vector<Reply> toDevice(const Bytes &bytes, std::int64_t nowMs);
    std::vector<Reply> fromDevice(std::vector<Reply> replies, std::int64_t nowMs);
    std::vector<Reply> connect(std::int64_t nowMs);
    std::vector<Reply> inboundTick(std::int64_t nowMs);
    std::vector<Reply> answerInbound(std::int64_t nowMs);
    std::vector<Reply> basicCommand(const std::string &command);
    void hangUp(HangUpCause cause, std::int64_t nowMs);
    Device *connectedDevice() const;

    State state_ = State::OnHook;
    std::string line_;
    bool skipLf_ = false; // the LF after a dial command's CR is no cancel
    std::string dialled_; // the number of the dial or call in progress
    DialOutcome pending_;
    std::int64_t resultAtMs_ = 0;
    std::map<std::string, Number> numbers_;

    // Escape: "+" bytes held while they may be one.
    std::int64_t lastDataMs_ = 0;
    Bytes heldPluses_;
    std::int64_t lastPlusMs_ = 0;

    std::optional<std::int64_t> remoteAtMs_;
    std::optional<std::size_t> remoteAfterBytes_;
    std::optional<std::int64_t> ringAtMs_;
    std::optional<std::int64_t> riUntilMs_;
    std::optional<std::int64_t> offAtMs_;
    bool dtr_ = false;
    int autoAnswer_ = 0;
    std::optional<InboundCall> inbound_;
    int ringsSent_ = 0;
    std::optional<std::int64_t> unaskedAtMs_;
    Bytes unasked_;
    int unaskedPieces_ = 1;
    double unaskedPauseSeconds_ = 1;
    std::int64_t nowMs_ = 0; // of the command being run

    std::vector<CommandRecord> commands_;
    std::vector<DialRecord> dials_;
    std::vector<HangUpRecord> hangUps_;
};

} // namespace vxsim
