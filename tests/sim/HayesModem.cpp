/*
 * Plays a Hayes modem between the host's bytes and a simulated device at the far end. receive()
 * treats host bytes by state: they build AT lines, cancel a dial in progress, or go to the
 * connected device. Whatever takes time, such as a dial result, the escape, a ring or the far
 * end's hang-up, is noted with a due time and carried out by tick(). The device's answers and its
 * own output both pass through fromDevice(), which cuts them where the far end hangs up. Numbers
 * are set up with plan() or inboundCall() before they can connect to a device.
 */
#include "sim/HayesModem.h"

#include "sim/DeviceText.h"

#include <algorithm>
#include <cctype>

namespace vxsim {

namespace {

constexpr std::uint8_t Plus = '+';
constexpr std::size_t EscapeLength = 3;
constexpr std::int64_t GuardMs = 1000; // silence before and after "+++"
constexpr std::int64_t RiPulseMs = 1000;
constexpr std::int64_t CarrierLossMs =
    50; // from the last byte of the far end to the carrier's loss
constexpr std::int64_t RingEveryMs = 6000;

// An empty text would still send two line ends, so tick() leaves DialResult::Silence out before it
// gets here.
Reply result(const std::string &text, double delaySeconds = 0)
{
    const std::string s = "\r\n" + text + "\r\n";
    Reply r;
    r.bytes.assign(s.begin(), s.end());
    r.delaySeconds = delaySeconds;
    return r;
}

Reply bytesReply(Bytes bytes)
{
    Reply r;
    r.bytes = std::move(bytes);
    return r;
}

std::string upper(std::string s)
{
    // The cast matters: toupper() is undefined for a negative char, which a byte above 127 can be.
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Cuts spaces only, so "ATDT 555 " dials "555". The early return covers a text of nothing but
// spaces, where there is no first character to cut from.
std::string trimmed(const std::string &s)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

} // namespace

// The speed is used for a connection only: "9600" gives "CONNECT 9600" and an empty speed a bare
// "CONNECT". The two dial tone results differ in spelling alone.
std::string resultText(DialResult r, const std::string &speed)
{
    switch (r) {
    case DialResult::Connect:
        return speed.empty() ? "CONNECT" : "CONNECT " + speed;
    case DialResult::NoCarrier:
        return "NO CARRIER";
    case DialResult::NoDialtone:
        return "NO DIALTONE";
    case DialResult::NoDialTone:
        return "NO DIAL TONE";
    case DialResult::Busy:
        return "BUSY";
    case DialResult::NoAnswer:
        return "NO ANSWER";
    case DialResult::Error:
        return "ERROR";
    case DialResult::Silence:
        return {};
    }
    return {};
}

void HayesModem::plan(const std::string &number, std::vector<DialOutcome> outcomes,
                      std::unique_ptr<Device> device)
{
    Number &n = numbers_[number];
    n.outcomes = std::move(outcomes);
    n.device = std::move(device);
}

// Keeps the device and starts the outcomes from the first again. The number must have been
// planned, as at() throws for an unknown one.
void HayesModem::replan(const std::string &number, std::vector<DialOutcome> outcomes)
{
    Number &n = numbers_.at(number);
    n.outcomes = std::move(outcomes);
    n.attempts = 0;
}

// Counted from the record of dials and not from the number's own counter, so a replan() does not
// reset it and unplanned numbers count too.
std::size_t HayesModem::attempts(const std::string &number) const
{
    return static_cast<std::size_t>(
        std::count_if(dials_.begin(), dials_.end(),
                      [&number](const DialRecord &d) { return d.number == number; }));
}

std::vector<Reply> HayesModem::receive(const std::uint8_t *data, std::size_t n, std::int64_t nowMs)
{
    std::vector<Reply> out;
    if (!poweredAt(nowMs))
        return out;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = data[i];
        // The state is looked at again for each byte, since a command can change it in the middle
        // of a read: after "ATO" and its CR, the remaining bytes go to the device in one piece.
        if (state_ == State::Data) {
            append(out, dataBytes(data + i, n - i, nowMs));
            break;
        }
        if (state_ == State::Dialling) {
            // In "ATDT555\r\n" the CR starts the dial and the LF comes after it. Without this,
            // that LF would cancel the call at once.
            if (skipLf_ && b == LF) {
                skipLf_ = false;
                continue;
            }
            // The list is not empty here, because dial() adds its record before the state becomes
            // Dialling.
            dials_.back().cancelled = true;
            state_ = State::OnHook;
            out.push_back(result("NO CARRIER"));
            continue; // the byte that cancels is not a command
        }
        append(out, commandByte(b, nowMs));
    }
    return out;
}

// A byte in command mode (on hook or online).
std::vector<Reply> HayesModem::commandByte(std::uint8_t b, std::int64_t nowMs)
{
    std::vector<Reply> out;
    // The echo goes out first and without the answer delay, so the host sees its command before
    // the reply. An LF is echoed too but never becomes part of the line.
    if (settings.echo)
        out.push_back(bytesReply({b}));
    if (b == LF)
        return out;
    if (b != CR) {
        line_ += char(b);
        return out;
    }
    const std::string line = line_;
    line_.clear();
    if (line.empty())
        return out;
    commands_.push_back({nowMs, line});
    // Characters before "AT" are no part of the command.
    const std::size_t at = upper(line).find("AT");
    // upper() keeps the length, so a position found in it also fits the original line. A line
    // without "AT" is run whole and ends in "ERROR".
    std::vector<Reply> answers =
        runCommand(at == std::string::npos ? line : line.substr(at), nowMs);
    for (Reply &r : answers)
        r.delaySeconds += settings.answerDelaySeconds;
    append(out, std::move(answers));
    return out;
}

std::vector<Reply> HayesModem::runCommand(const std::string &line, std::int64_t nowMs)
{
    nowMs_ = nowMs;
    const std::string command = upper(line);
    // Only on hook: a dial while online in command mode falls through to basicCommand() and gets
    // "ERROR". The number is cut from the line as typed, not from the upper-case copy.
    if (startsWith(command, DialCommand) && state_ == State::OnHook)
        return dial(trimmed(line.substr(std::string(DialCommand).size())), nowMs);
    if (command == "ATH") {
        hangUp(HangUpCause::Ath, nowMs);
        return {result("OK")};
    }
    if (command == "ATO" && state_ == State::OnlineCommand) {
        state_ = State::Data;
        // Restarts the guard time, so a "+++" right after going back online is passed on as data.
        lastDataMs_ = nowMs;
        return {result(resultText(DialResult::Connect, pending_.speed))};
    }
    if (command == "AT" || command == "ATZ" || startsWith(command, "AT&"))
        return {result("OK")};
    return basicCommand(command);
}

// ATA, ATE0/ATE1, ATS0=n and the other basic settings; "ERROR" for anything else.
std::vector<Reply> HayesModem::basicCommand(const std::string &command)
{
    if (command == "ATA") {
        // A call can be answered only once it has rung; before the first RING the host gets "NO
        // CARRIER".
        if (inbound_ && state_ == State::OnHook && ringsSent_ > 0)
            return answerInbound(nowMs_);
        return {result("NO CARRIER")};
    }
    if (command == "ATE0" || command == "ATE1") {
        settings.echo = command == "ATE1";
        return {result("OK")};
    }
    if (startsWith(command, "ATS0=")) {
        // 5 is the length of "ATS0=". A value that is no number reads as 0, which turns automatic
        // answering off.
        autoAnswer_ = std::atoi(command.c_str() + 5);
        return {result("OK")};
    }
    for (const char *basic : {"ATM", "ATL", "ATV", "ATQ", "ATS"})
        if (startsWith(command, basic))
            return {result("OK")};
    return {result("ERROR")};
}

void HayesModem::inboundCall(const InboundCall &call, std::unique_ptr<Device> device)
{
    inbound_ = call;
    ringsSent_ = 0;
    // The caller's device is kept under a reserved number, so once answered, connectedDevice()
    // finds it the same way as a dialled one.
    numbers_[InboundNumber].device = std::move(device);
}

// The modem answers: the line is the inbound caller's, its unasked record follows.
std::vector<Reply> HayesModem::answerInbound(std::int64_t nowMs)
{
    dialled_ = InboundNumber;
    pending_.speed = inbound_->speed;
    unasked_ = inbound_->unasked;
    unaskedPieces_ = inbound_->unaskedPieces;
    unaskedPauseSeconds_ = inbound_->unaskedPauseSeconds;
    if (!unasked_.empty())
        unaskedAtMs_ = nowMs + static_cast<std::int64_t>(inbound_->unaskedDelaySeconds * 1000);
    // Cleared only after its fields have been copied above; from here on inboundTick() sends no
    // more rings.
    inbound_.reset();
    return connect(nowMs);
}

std::vector<Reply> HayesModem::inboundTick(std::int64_t nowMs)
{
    std::vector<Reply> out;
    if (inbound_ && state_ == State::OnHook && nowMs >= inbound_->atMs) {
        // Rings come 6 s apart, and an automatic answer follows 2 s after the last one needed.
        // With ATS0=1 and a call at 10000, RING goes out at 10000, nextRing becomes 16000 and the
        // answer comes at 12000. With maxRings at 2 and no answer, the rings at 10000 and 16000
        // are followed by the end of the call at 22000, so giving up must be tested before ringing
        // again.
        const std::int64_t nextRing = inbound_->atMs + ringsSent_ * RingEveryMs;
        if (inbound_->connectWithoutRing) {
            append(out, answerInbound(nowMs));
        } else if (autoAnswer_ > 0 && ringsSent_ >= autoAnswer_ &&
                   nowMs >= nextRing - RingEveryMs + 2000) {
            append(out, answerInbound(nowMs));
        } else if (ringsSent_ >= inbound_->maxRings && nowMs >= nextRing) {
            inbound_.reset(); // the far end gave up
        } else if (nowMs >= nextRing) {
            ++ringsSent_;
            riUntilMs_ = nowMs + RiPulseMs;
            out.push_back(result("RING"));
        }
    }
    if (unaskedAtMs_ && nowMs >= *unaskedAtMs_ && state_ == State::Data) {
        unaskedAtMs_.reset();
        const std::size_t pieces = std::size_t(std::max(1, unaskedPieces_));
        // Rounded up, so no byte is left over: 10 bytes in 3 pieces go out as 4, 4 and 2. A short
        // record may make fewer pieces than asked, and the max() above keeps the divisor from
        // being 0.
        const std::size_t size = (unasked_.size() + pieces - 1) / pieces;
        for (std::size_t i = 0, at = 0; at < unasked_.size(); ++i, at += size) {
            Reply r;
            r.bytes.assign(unasked_.begin() + std::ptrdiff_t(at),
                           unasked_.begin() + std::ptrdiff_t(std::min(unasked_.size(), at + size)));
            r.delaySeconds = double(i) * unaskedPauseSeconds_;
            out.push_back(std::move(r));
        }
    }
    return out;
}

std::vector<Reply> HayesModem::dial(const std::string &number, std::int64_t nowMs)
{
    const auto it = numbers_.find(number);
    if (it == numbers_.end() || it->second.outcomes.empty()) {
        pending_ = settings.unknownNumber;
    } else {
        Number &n = it->second;
        // Each dial takes the next outcome and the last one repeats: with Busy, then Connect, the
        // first dial is busy and each later one connects.
        pending_ = n.outcomes[std::min(n.attempts, n.outcomes.size() - 1)];
        ++n.attempts;
    }
    dials_.push_back({nowMs, number, pending_.result, false});
    dialled_ = number;
    state_ = State::Dialling;
    skipLf_ = true;
    resultAtMs_ = nowMs + static_cast<std::int64_t>(pending_.seconds * 1000);
    return {};
}

// Data mode: bytes go to the device, except a "+++" that may be the escape.
std::vector<Reply> HayesModem::dataBytes(const std::uint8_t *data, std::size_t n,
                                         std::int64_t nowMs)
{
    Bytes pass;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = data[i];
        // The silence is required before the first plus only; the next two may follow at once.
        const bool guarded = heldPluses_.empty() ? nowMs - lastDataMs_ >= GuardMs : true;
        if (b == Plus && guarded && heldPluses_.size() < EscapeLength) {
            heldPluses_.push_back(b);
            lastPlusMs_ = nowMs;
        } else {
            // Any other byte shows that the held pluses were data, so they go out ahead of it in
            // their order. A fourth plus does the same, and "++++" reaches the device whole.
            pass.insert(pass.end(), heldPluses_.begin(), heldPluses_.end());
            heldPluses_.clear();
            pass.push_back(b);
        }
        lastDataMs_ = nowMs;
    }
    return toDevice(pass, nowMs);
}

std::vector<Reply> HayesModem::toDevice(const Bytes &bytes, std::int64_t nowMs)
{
    Device *d = connectedDevice();
    if (!d || bytes.empty())
        return {};
    return fromDevice(d->receive(bytes.data(), bytes.size(), nowMs), nowMs);
}

// The device's answers go out as they are, up to a hang-up of the far end.
std::vector<Reply> HayesModem::fromDevice(std::vector<Reply> replies, std::int64_t nowMs)
{
    std::vector<Reply> out;
    for (Reply &r : replies) {
        // The cut is the earlier of the device's own hang-up and the bytes left before the planned
        // one. With 5 bytes left, a reply of 3 passes and leaves 2, and the next reply of 4 is cut
        // to 2. The count is lowered after the cut is worked out, or that reply would be cut too
        // early.
        std::optional<std::size_t> cut;
        if (r.dropLine)
            cut = std::min(r.dropAfter, r.bytes.size());
        if (remoteAfterBytes_ && *remoteAfterBytes_ <= r.bytes.size())
            cut = std::min(cut.value_or(r.bytes.size()), *remoteAfterBytes_);
        if (remoteAfterBytes_)
            *remoteAfterBytes_ -= std::min(*remoteAfterBytes_, r.bytes.size());
        if (!cut) {
            out.push_back(std::move(r));
            continue;
        }
        r.bytes.resize(*cut);
        // Cleared because only the call ends, not the host's line to the modem. tick() reports the
        // loss later, counted from when the cut reply goes out, so the last bytes arrive before
        // "NO CARRIER"; replies after it are dropped.
        r.dropLine = false;
        remoteAfterBytes_.reset();
        remoteAtMs_ = nowMs + static_cast<std::int64_t>(r.delaySeconds * 1000) + CarrierLossMs;
        out.push_back(std::move(r));
        break;
    }
    return out;
}

std::vector<Reply> HayesModem::tick(std::int64_t nowMs)
{
    std::vector<Reply> out;
    if (!poweredAt(nowMs))
        return out;
    // With Silence the modem stays in Dialling for as long as the host neither sends a byte nor
    // drops DTR.
    if (state_ == State::Dialling && pending_.result != DialResult::Silence &&
        nowMs >= resultAtMs_) {
        if (pending_.result == DialResult::Connect)
            return connect(nowMs);
        state_ = State::OnHook;
        out.push_back(result(resultText(pending_.result)));
    }
    // The pluses are dropped and not passed on, as a full second of silence after the third makes
    // them the escape.
    if (state_ == State::Data && heldPluses_.size() == EscapeLength &&
        nowMs - lastPlusMs_ >= GuardMs) {
        heldPluses_.clear();
        state_ = State::OnlineCommand;
        out.push_back(result("OK"));
    }
    if (remoteAtMs_ && nowMs >= *remoteAtMs_) {
        remoteAtMs_.reset();
        // The host may have hung up since the loss was planned; then there is nothing left to
        // report.
        if (lineUp()) {
            hangUp(HangUpCause::Remote, nowMs);
            out.push_back(result("NO CARRIER"));
        }
    }
    if (ringAtMs_ && nowMs >= *ringAtMs_) {
        ringAtMs_.reset();
        if (onHook()) {
            riUntilMs_ = nowMs + RiPulseMs;
            out.push_back(result("RING"));
        }
    }
    append(out, inboundTick(nowMs));
    // Checked last, after the hang-ups above, and for data mode only: in online command mode the
    // device is not asked for output.
    if (state_ == State::Data)
        if (Device *d = connectedDevice())
            append(out, fromDevice(d->tick(nowMs), nowMs));
    return out;
}

// The carrier is up from here on: lines() shows DCD before the CONNECT line
// goes out.
std::vector<Reply> HayesModem::connect(std::int64_t nowMs)
{
    state_ = State::Data;
    lastDataMs_ = nowMs;
    heldPluses_.clear();
    return {result(resultText(DialResult::Connect, pending_.speed))};
}

void HayesModem::hangUp(HangUpCause cause, std::int64_t nowMs)
{
    // The record notes whether the line was in use, so it must be made before the state changes.
    // No text is sent from here; callers add "OK" or "NO CARRIER" themselves.
    hangUps_.push_back({nowMs, cause, state_ != State::OnHook});
    state_ = State::OnHook;
    heldPluses_.clear();
    line_.clear();
}

Device *HayesModem::connectedDevice() const
{
    if (!lineUp())
        return nullptr;
    const auto it = numbers_.find(dialled_);
    return it == numbers_.end() ? nullptr : it->second.device.get();
}

std::optional<DeviceLines> HayesModem::lines(std::int64_t nowMs)
{
    if (!poweredAt(nowMs))
        return DeviceLines{false, false, false, false};
    const bool ri = riUntilMs_ && nowMs < *riUntilMs_;
    return DeviceLines{lineUp(), true, true, ri};
}

void HayesModem::hostLines(bool dtr, bool rts, std::int64_t nowMs)
{
    (void)rts;
    // Acts on the fall of DTR, not on its being low, so a host that never raised it hangs nothing
    // up. Closing the port also turns DTR off and so ends a call, or a dial in progress, unless
    // the settings ignore DTR.
    if (dtr_ && !dtr && !settings.ignoreDtr && state_ != State::OnHook)
        hangUp(HangUpCause::Dtr, nowMs);
    dtr_ = dtr;
}

} // namespace vxsim
