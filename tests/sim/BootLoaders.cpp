/*
 * Plays the receiving end of a firmware upload for two instrument models and records what the host
 * sends. Bytes pass from receive() through the model's onByte() into a small state machine that
 * gathers S-record lines or raw bytes; tick() lets time alone end a raw image. Answers are not
 * sent here but queued as Reply entries, each with its own delay. The base class keeps the power
 * and drop state: until power-on has been carried out, and after a simulated line drop, no byte or
 * tick reaches the model's code.
 */
#include "sim/BootLoaders.h"

#include "sim/DeviceText.h"

#include "platform/bytes/Hex.h"
#include "vxfile/fixture/Fixture.h"

#include <algorithm>

namespace vxsim {

namespace {

constexpr std::uint8_t Stx = 2, Ack = 6, Nak = 21;
constexpr std::int64_t RepeatedChoiceMs = 3000;
const std::string Vx300Menu =
    "\r\nTremlog VX300 boot loader\r\n1  MCORE firmware\r\n2  430 firmware\r\nEnter choice: ";
const std::string Vx400Menu =
    "\r\nTremlog VX400 boot loader\r\n1  Load firmware\r\n6  Start firmware\r\nEnter choice: ";

// The size test comes first because the unsigned subtraction would wrap for a string shorter than
// the tail.
bool endsWith(const std::string &s, const std::string &tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string textOf(const std::vector<ReceivedByte> &bytes)
{
    std::string s;
    for (const ReceivedByte &b : bytes)
        s.push_back(static_cast<char>(b.byte));
    return s;
}

// All bytes of one call get the same time, so the record shows when a chunk was read, not the
// spacing of its bytes.
void record(std::vector<ReceivedByte> &to, const std::uint8_t *data, std::size_t n, std::int64_t ms)
{
    for (std::size_t i = 0; i < n; ++i)
        to.push_back({data[i], ms});
}

// The last four bytes are read most significant first: 12 34 56 78 gives 0x12345678. Fewer than
// five bytes leave no body to check and fail.
bool binaryTrailerMatches(const Bytes &image)
{
    if (image.size() < 5)
        return false;
    const std::size_t body = image.size() - 4;
    std::uint32_t stored = 0;
    for (std::size_t i = body; i < image.size(); ++i)
        stored = stored << 8 | image[i];
    return vxfile::fixture::crc32(image.data(), body) == stored;
}

} // namespace

// Example: S1051000AABB85 decodes to six bytes, the count 5 matches the five after it, and the sum
// 05+10+00+AA+BB+85 is 0x1FF, ending in FF. The data are 6 - 2 address bytes - 2 = 2 bytes.
// dataBytes is written only when the line is valid.
bool validSRecord(const std::string &line, std::size_t *dataBytes)
{
    if (line.size() < 4 || line[0] != 'S' || line[1] < '0' || line[1] > '9')
        return false;
    const auto bytes = platform::bytes::decodeHex(std::string_view(line).substr(2));
    if (!bytes || bytes->empty() || (*bytes)[0] + 1u != bytes->size())
        return false;
    unsigned sum = 0;
    for (std::uint8_t b : *bytes)
        sum += b;
    // The checksum is the ones' complement of the other bytes' sum, so adding it in as well must
    // give FF in the low byte.
    if ((sum & 0xFF) != 0xFF)
        return false;
    const int type = line[1] - '0';
    // S1, S2 and S3 carry addresses of 2, 3 and 4 bytes; other types get 0 here and so count no
    // data. The further 2 taken off below are the count byte and the checksum.
    const std::size_t address = type >= 1 && type <= 3 ? std::size_t(type + 1) : 0;
    if (dataBytes)
        *dataBytes = address && bytes->size() > address + 2 ? bytes->size() - address - 2 : 0;
    return true;
}

// Looks at the type alone, so a damaged S7, S8 or S9 line also passes; a caller that needs a sound
// record must check it with validSRecord() first.
bool isEndRecord(const std::string &line)
{
    return line.size() >= 2 && line[0] == 'S' &&
           (line[1] == '7' || line[1] == '8' || line[1] == '9');
}

std::string ReceivedImage::acceptedText() const
{
    std::string s;
    for (const std::string &l : accepted)
        s += l;
    return s;
}

// --- the common part -------------------------------------------------------

std::string BootLoader::receivedText() const
{
    return textOf(received_);
}

std::size_t BootLoader::codeSpace() const
{
    return script.codeSpaceBytes ? script.codeSpaceBytes : modelCodeSpace();
}

// The request is cleared even when the loader is already on, so asking twice does not repeat the
// power-on output.
void BootLoader::start(std::int64_t nowMs, std::vector<Reply> &out)
{
    powerOnAsked_ = false;
    if (on_)
        return;
    on_ = true;
    onPowerOn(nowMs, out);
}

// Bytes are recorded before the power check, so those sent to a loader that is off are kept too. A
// pending power-on is carried out before the loop, which lets this same chunk reach onByte(). The
// loop tests dropped_ at each byte, so a drop in mid-chunk discards the rest.
std::vector<Reply> BootLoader::receive(const std::uint8_t *data, std::size_t n, std::int64_t nowMs)
{
    record(received_, data, n, nowMs);
    std::vector<Reply> out;
    if (powerOnAsked_)
        start(nowMs, out);
    for (std::size_t i = 0; i < n && on_ && !dropped_; ++i)
        onByte(data[i], nowMs, out);
    return out;
}

std::vector<Reply> BootLoader::tick(std::int64_t nowMs)
{
    std::vector<Reply> out;
    if (powerOnAsked_)
        start(nowMs, out);
    if (on_ && !dropped_)
        onTick(nowMs, out);
    return out;
}

std::optional<DeviceLines> BootLoader::lines(std::int64_t)
{
    return DeviceLines{true, true, true, false};
}

// Only a change of level is recorded, starting from DTR off. There is no reply list here, so a
// rise merely asks for power and the next receive() or tick() carries it out. A fall does not
// switch the loader off.
void BootLoader::hostLines(bool dtr, bool, std::int64_t nowMs)
{
    if (dtr == hostDtr_)
        return;
    hostDtr_ = dtr;
    dtr_.push_back({dtr, nowMs});
    if (dtr && script.dtrPowersOn && !on_)
        powerOnAsked_ = true;
}

bool BootLoader::silentAt(BootStage s) const
{
    return std::find(faults.silent.begin(), faults.silent.end(), s) != faults.silent.end();
}

// Only reports are split, and the last piece takes the remainder: 10 characters in 3 pieces go out
// as 3, 3 and 4, at seconds, then one and two pieceSeconds later. A text shorter than the number
// of pieces goes out one character at a time.
void BootLoader::say(const std::string &text, double seconds, std::vector<Reply> &out,
                     bool report) const
{
    const std::size_t pieces = report ? std::size_t(std::max(1, faults.reportPieces)) : 1;
    const std::size_t each = std::max<std::size_t>(1, text.size() / pieces);
    for (std::size_t k = 0, at = 0; at < text.size(); ++k) {
        const std::size_t n = k + 1 >= pieces ? text.size() - at : std::min(each, text.size() - at);
        Reply r;
        r.bytes.assign(text.begin() + std::ptrdiff_t(at), text.begin() + std::ptrdiff_t(at + n));
        r.delaySeconds = seconds + double(k) * faults.pieceSeconds;
        out.push_back(std::move(r));
        at += n;
    }
}

// The byte is counted before the comparison, so with dropAfterBytes at 5 the fifth byte triggers
// the drop and is not added to the image.
bool BootLoader::countImageByte()
{
    ++imageBytes_;
    return faults.dropAfterBytes && imageBytes_ >= *faults.dropAfterBytes;
}

// Relies on the caller having already stored the line in image_.lines. The line that reaches the
// limit therefore stays there but is neither accepted nor answered.
bool BootLoader::countImageLine()
{
    return faults.dropAfterLines && image_.lines.size() >= *faults.dropAfterLines;
}

void BootLoader::dropLine(std::vector<Reply> &out)
{
    Reply r;
    r.dropLine = true;
    out.push_back(std::move(r));
}

// --- VX300 ------------------------------------------------------------------

std::vector<Reply> Vx300BootLoader::enterUploadMode()
{
    // No choice is recorded here, so on a fresh loader choice_ stays 0 and the report by choice is
    // that of "1".
    switchedOn();
    std::vector<Reply> out;
    state_ = State::Lines;
    if (!silentAt(BootStage::FilePrompt))
        say("\r\nSend file...\r\n", script.promptSeconds, out);
    return out;
}

int Vx300BootLoader::refusals(std::size_t line) const
{
    return line >= 1 && line <= refused_.size() ? refused_[line - 1] : 0;
}

void Vx300BootLoader::onByte(std::uint8_t b, std::int64_t, std::vector<Reply> &out)
{
    switch (state_) {
    case State::Menu:
        if (b == '1' || b == '2') {
            choice_ = char(b);
            state_ = State::Lines;
            pending_.clear();
            if (!silentAt(BootStage::FilePrompt))
                say("\r\nSend file...\r\n", script.promptSeconds, out);
            return;
        }
        // Only the last three bytes are kept, enough for STX and the line end, so stray bytes
        // before the request do no harm.
        pending_.push_back(char(b));
        if (pending_.size() > 3)
            pending_.erase(pending_.begin());
        if (endsWith(pending_, std::string{char(Stx)} + LineEnd)) {
            pending_.clear();
            if (!silentAt(BootStage::Menu))
                say(Vx300Menu, script.menuSeconds, out);
        }
        return;
    case State::Lines:
        if (countImageByte()) {
            dropped_ = true;
            dropLine(out);
            return;
        }
        if (b == '\n' && pending_.empty())
            return;
        pending_.push_back(char(b));
        if (endsWith(pending_, LineEnd))
            takeLine(out);
        return;
    case State::Done:
        return;
    }
}

bool Vx300BootLoader::refuses(std::size_t line, bool *withAck)
{
    for (BootFaults::Nak &n : faults.naks) {
        if ((n.line != 0 && n.line != line) || n.times == 0)
            continue;
        if (n.times > 0)
            --n.times;
        *withAck = n.withAck;
        return true;
    }
    return false;
}

void Vx300BootLoader::takeLine(std::vector<Reply> &out)
{
    const std::string raw = std::move(pending_);
    pending_.clear();
    const std::string line = raw.substr(0, raw.size() - LineEnd.size());
    // Tested before the line is stored, so image_.lines stays empty and further repeats are passed
    // over as well.
    if (image_.lines.empty() && line == "DAI00000")
        return; // the upload command again
    image_.lines.push_back(raw);
    if (countImageLine()) {
        dropped_ = true;
        dropLine(out);
        return;
    }
    // Numbered by accepted lines, so a line sent again after a refusal or a silence keeps its
    // number, and the faults and refusal counts still apply to it.
    const std::size_t number = image_.accepted.size() + 1;
    if (silentAt(BootStage::Ack) && faults.silentLine == number)
        return;
    std::size_t data = 0;
    const bool good = line.empty() || validSRecord(line, &data);
    bool withAck = false;
    // A line that fails its own check does not reach refuses(), so it uses up none of the scripted
    // refusals.
    if (!good || refuses(number, &withAck)) {
        if (refused_.size() < number)
            refused_.resize(number);
        ++refused_[number - 1];
        Reply r;
        r.bytes = withAck ? Bytes{Ack, Nak} : Bytes{Nak};
        out.push_back(std::move(r));
        return;
    }
    image_.accepted.push_back(raw);
    dataBytes_ += data;
    Reply r;
    r.bytes = {Ack};
    if (faults.lateAckLine == number)
        r.delaySeconds = faults.lateAckSeconds;
    out.push_back(std::move(r));
    if (!isEndRecord(line))
        return;
    state_ = State::Done;
    if (!silentAt(BootStage::EndReport))
        say("\r\n" + endReport() + "\r\n", script.reportSeconds, out, true);
}

std::string Vx300BootLoader::endReport() const
{
    switch (script.report) {
    case EndReport::ProgramOk:
        return "Program=ok";
    case EndReport::Failed:
        return "Failed";
    case EndReport::Update430:
        return "430 update";
    case EndReport::ByChoice:
        break;
    }
    // An image that fills the space exactly still fits: 131072 bytes pass at 128 KiB, 131073 fail.
    // A report named by the script has returned above, whatever the size.
    if (dataBytes_ > codeSpace())
        return "Failed";
    return choice_ == '2' ? "430 update" : "Program=ok";
}

// --- VX400 ------------------------------------------------------------------

std::vector<Reply> Vx400BootLoader::enterMenu()
{
    switchedOn();
    std::vector<Reply> out;
    state_ = State::Menu;
    if (!silentAt(BootStage::Menu))
        say(Vx400Menu, script.menuSeconds, out);
    return out;
}

void Vx400BootLoader::onPowerOn(std::int64_t, std::vector<Reply> &out)
{
    if (script.bannerSeconds && !silentAt(BootStage::Banner))
        say("\r\nVX400 Fresh boot\r\n", *script.bannerSeconds, out);
}

void Vx400BootLoader::onByte(std::uint8_t b, std::int64_t nowMs, std::vector<Reply> &out)
{
    switch (state_) {
    case State::Menu:
        if (b == Stx && !silentAt(BootStage::Menu))
            say(Vx400Menu, script.menuSeconds, out);
        if (b != '1')
            return;
        state_ = State::Awaiting;
        // The time the choice came in, not the time the delayed prompt goes out; the repeat window
        // is measured from it.
        promptMs_ = nowMs;
        if (!silentAt(BootStage::FilePrompt))
            say("\r\nWaiting for file...\r\n", script.promptSeconds, out);
        return;
    case State::Awaiting:
        if (b == '1' && nowMs - promptMs_ < RepeatedChoiceMs)
            return; // the choice again
        // The first byte settles the format: "S" means text unless a raw length is set. It belongs
        // to the image, so it is passed on to imageByte() as well.
        state_ = b == 'S' && !script.rawLength ? State::Text : State::Raw;
        imageByte(b, nowMs, out);
        return;
    case State::Text:
    case State::Raw:
        imageByte(b, nowMs, out);
        return;
    case State::Reports:
        if (b != '6')
            return;
        state_ = State::Running;
        say("\r\nStarting firmware\r\n", 0.2, out);
        return;
    case State::Running:
        return;
    }
}

void Vx400BootLoader::imageByte(std::uint8_t b, std::int64_t nowMs, std::vector<Reply> &out)
{
    // Each image byte restarts the idle gap that onTick() measures.
    lastByteMs_ = nowMs;
    ++bytes_;
    if (countImageByte()) {
        dropped_ = true;
        dropLine(out);
        return;
    }
    if (state_ == State::Raw) {
        image_.binary.push_back(b);
        if (script.rawLength && image_.binary.size() >= *script.rawLength)
            endOfImage(out);
        return;
    }
    if (b == '\n' && pending_.empty())
        return;
    pending_.push_back(char(b));
    if (endsWith(pending_, LineEnd))
        takeLine(out);
}

void Vx400BootLoader::takeLine(std::vector<Reply> &out)
{
    const std::string raw = std::move(pending_);
    pending_.clear();
    const std::string line = raw.substr(0, raw.size() - LineEnd.size());
    image_.lines.push_back(raw);
    if (countImageLine()) {
        dropped_ = true;
        dropLine(out);
        return;
    }
    if (line.empty())
        return;
    std::size_t data = 0;
    if (validSRecord(line, &data)) {
        image_.accepted.push_back(raw);
        dataBytes_ += data;
    } else {
        // No line is answered on this model, so a bad record only sets a flag that endOfImage()
        // turns into the verdict.
        bad_ = true;
    }
    // Checked for bad records too, because a text image has no other end: the idle gap applies to
    // raw images only.
    if (isEndRecord(line))
        endOfImage(out);
}

void Vx400BootLoader::onTick(std::int64_t nowMs, std::vector<Reply> &out)
{
    // With the default gap of 2 s and the last byte at 5000 ms, the first tick at or after 7000 ms
    // ends the image.
    const auto gapMs = static_cast<std::int64_t>(script.idleGapSeconds * 1000);
    if (state_ == State::Raw && !script.rawLength && nowMs - lastByteMs_ >= gapMs)
        endOfImage(out);
}

void Vx400BootLoader::endOfImage(std::vector<Reply> &out)
{
    // Must be read before state_ is overwritten, since it selects both the size and the check.
    const bool raw = state_ == State::Raw;
    state_ = State::Reports;
    const std::size_t used = raw ? image_.binary.size() : dataBytes_;
    // The size limit is part of the verdict, which also keeps codeSpace() - used below from
    // wrapping.
    const bool valid = (raw ? binaryTrailerMatches(image_.binary) : !bad_) && used <= codeSpace();
    if (silentAt(BootStage::EndReport))
        return;
    double t = script.receivedSeconds;
    say("\r\nDone receiving remote file (Received " + std::to_string(bytes_) + " bytes)\r\n", t,
        out, true);
    if (silentAt(BootStage::Validation))
        return;
    // The delays add up, so with the defaults the three reports start 1, 2 and 3 s after the end
    // of the image.
    t += script.validatedSeconds;
    say(valid ? "Image validated\r\n" : "Image invalid\r\n", t, out, true);
    if (!valid || silentAt(BootStage::CodeSpace))
        return;
    t += script.codeSpaceSeconds;
    say("Code space left: " + std::to_string(codeSpace() - used) +
            " bytes\r\nPress 6 to start the new firmware\r\n",
        t, out, true);
}

// --- a silent terminal --------------------------------------------------------

std::vector<Reply> SilentTerminal::receive(const std::uint8_t *data, std::size_t n,
                                           std::int64_t nowMs)
{
    record(received_, data, n, nowMs);
    return {};
}

std::string SilentTerminal::receivedText() const
{
    return textOf(received_);
}

} // namespace vxsim
