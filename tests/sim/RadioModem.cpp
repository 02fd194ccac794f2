/*
 * Sorts the host's bytes one at a time between an instrument and a command interpreter, with
 * commandMode_ as the switch. In network mode networkByte gathers data that receive hands to the
 * instrument in one call; a complete escape flushes that data first and turns the switch, and the
 * network command turns it back. current_ picks the instrument for bytes and for tick, and may
 * name an address no instrument has.
 */
#include "sim/RadioModem.h"

#include "sim/DeviceText.h"

namespace vxsim {

namespace {

constexpr const char *NetworkCommand = "ATCN";

Reply line(const std::string &text)
{
    const std::string s = text + "\r\n";
    Reply r;
    r.bytes.assign(s.begin(), s.end());
    return r;
}

} // namespace

Instrument &RadioModem::add(const std::string &address)
{
    if (instruments_.empty())
        current_ = address;
    // Adding an address again replaces its instrument, so a reference from the earlier call
    // dangles; instruments at other addresses stay put, since the map holds pointers.
    auto &slot = instruments_[address];
    slot = std::make_unique<Instrument>();
    return *slot;
}

Instrument *RadioModem::selected()
{
    const auto it = instruments_.find(current_);
    return it == instruments_.end() ? nullptr : it->second.get();
}

std::vector<Reply> RadioModem::receive(const std::uint8_t *data, std::size_t n, std::int64_t nowMs)
{
    std::vector<Reply> out;
    Bytes pass;
    for (std::size_t i = 0; i < n; ++i) {
        // Asked anew for each byte: one buffer may hold data, the escape, commands and data again.
        if (commandMode_) {
            append(out, commandByte(data[i], nowMs));
            continue;
        }
        append(out, networkByte(data[i], pass, nowMs));
    }
    append(out, toInstrument(pass, nowMs));
    return out;
}

// Escape characters are held while they may be the escape; the rest, and
// held ones that turn out to be data, go to the instrument.
std::vector<Reply> RadioModem::networkByte(std::uint8_t b, Bytes &pass, std::int64_t nowMs)
{
    const bool lfOfCommand = skipLf_ && b == LF;
    skipLf_ = false;
    if (lfOfCommand)
        return {};
    // held_.size() is the index of the escape character awaited next, and it survives between
    // calls. With escape "###", "##a" holds two characters and then passes all three on as data.
    if (held_.size() < settings.escape.size() && b == std::uint8_t(settings.escape[held_.size()])) {
        held_.push_back(b);
        if (held_.size() < settings.escape.size())
            return {};
        held_.clear();
        commandMode_ = true;
        escapes_.push_back(nowMs);
        // Data ahead of the escape goes out before a command can change current_, and its answers
        // precede the "OK".
        std::vector<Reply> out = toInstrument(pass, nowMs);
        pass.clear();
        if (settings.answerEscape)
            out.push_back(line("OK"));
        return out;
    }
    pass.insert(pass.end(), held_.begin(), held_.end());
    held_.clear();
    if (!settings.escape.empty() && b == std::uint8_t(settings.escape[0]))
        held_.push_back(b);
    else
        pass.push_back(b);
    return {};
}

std::vector<Reply> RadioModem::toInstrument(const Bytes &bytes, std::int64_t nowMs)
{
    Instrument *in = selected();
    if (!in || bytes.empty())
        return {};
    return in->receive(bytes.data(), bytes.size(), nowMs);
}

std::vector<Reply> RadioModem::commandByte(std::uint8_t b, std::int64_t nowMs)
{
    if (b == LF)
        return {};
    if (b != CR) {
        line_ += char(b);
        return {};
    }
    const std::string l = line_;
    line_.clear();
    if (l.empty())
        return {};
    commands_.push_back({nowMs, l});
    return runCommand(l);
}

std::vector<Reply> RadioModem::runCommand(const std::string &l)
{
    const std::string dial = DialCommand;
    // Tested before the prefix below, which the bare command would also match, with an empty
    // address.
    if (l == dial) {
        if (!settings.answerQuery)
            return {};
        return {line(current_), line("OK")};
    }
    if (l.compare(0, dial.size(), dial) == 0) {
        const std::string address = l.substr(dial.size());
        if (settings.refused.count(address))
            return {line("ERROR")};
        current_ = address;
        return {line("OK")};
    }
    if (l == NetworkCommand) {
        commandMode_ = false;
        skipLf_ = true;
        if (!settings.answerCn)
            return {};
        return {line("OK")};
    }
    return {line("ERROR")};
}

std::vector<Reply> RadioModem::tick(std::int64_t nowMs)
{
    // The instrument is not ticked in command mode, so what it sends by time cannot mix with
    // command results.
    if (commandMode_)
        return {};
    Instrument *in = selected();
    return in ? in->tick(nowMs) : std::vector<Reply>{};
}

std::optional<DeviceLines> RadioModem::lines(std::int64_t nowMs)
{
    (void)nowMs;
    if (!settings.holdsCarrier)
        return std::nullopt;
    return DeviceLines{true, true, true, false};
}

} // namespace vxsim
