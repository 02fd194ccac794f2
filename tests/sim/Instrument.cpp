/*
 * Plays the instrument at the far end of the line: the host's bytes gather in feed until a CR ends
 * a request, which handle checks against its expected form and answers from the stored events, log
 * and configuration. Answers come back as replies that carry their own delays, so nothing here
 * waits. A typical data answer is built by frame, turned into line bytes by framed, altered by the
 * scripted faults and perhaps split by inPieces. The lock flag decides whether most well-formed
 * requests are answered at all. Once an upload command is taken while unlocked, feed and tick hand
 * everything to the boot loader.
 */
#include "sim/Instrument.h"

#include "platform/bytes/Hex.h"
#include "vxfile/FrameLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vxsim {

namespace {

namespace rp = vxfile::reply;
namespace sm = vxfile::summary;

// Stores the high byte first, so 0x1234 becomes 12 34. Like put32 and putBytes it overwrites in
// place and never grows b, so the caller must have sized the buffer already.
void put16(Bytes &b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}

void put32(Bytes &b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

void putBytes(Bytes &b, std::size_t at, const Bytes &v)
{
    std::copy(v.begin(), v.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
}

Bytes ascii(const std::string &s)
{
    return Bytes(s.begin(), s.end());
}

bool allDigits(const std::string &s)
{
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The CRC the request of event `digits` (6 digits) must carry.
std::uint32_t demRequestCrc(const std::string &digits)
{
    // The template carries zeros in the 8 places where the request holds its CRC (characters 14 to
    // 21), since the CRC cannot cover itself.
    const std::string tpl = "DEMx000000004800000000SN123456132233XX";
    Bytes b(tpl.begin(), tpl.end());
    // The last 10 digits enter the CRC as 5 packed bytes, not as text: event "000123" adds 00 01
    // 23 99 99 to the 38 template characters, 43 bytes in all.
    const std::string tail = digits + "9999";
    // the digits of the request read as the bytes they spell
    for (std::size_t i = 0; i + 1 < tail.size(); i += 2)
        b.push_back(platform::bytes::hexByteAt(std::string_view(tail), i).value_or(0));
    return vxfile::fixture::crc32(b.data(), b.size());
}

} // namespace

std::string hexText(const Bytes &b)
{
    return platform::bytes::toHex(b);
}

Bytes frame(const std::string &mnemonicDir, const Bytes &body)
{
    char len[16];
    // The length field counts the whole frame in decimal: header, body and the CRC that is still
    // to be appended.
    std::snprintf(len, sizeof len, "%08zu", rp::HeaderBytes + body.size() + vxfile::CrcSize);
    Bytes f = ascii(mnemonicDir + len + "FF");
    f.insert(f.end(), body.begin(), body.end());
    // The CRC runs over header and body as raw bytes, before any hex form, and must be taken
    // before the resize adds its own 4 bytes. It is stored high byte first.
    const std::uint32_t crc = vxfile::fixture::crc32(f.data(), f.size());
    f.resize(f.size() + 4);
    put32(f, f.size() - 4, crc);
    return f;
}

Bytes Stamp::bytes() const
{
    // Nine bytes with fixed zeros at 3, 4 and 8; writtenRecord relies on this layout when it reads
    // hour and minute at 5 and 6.
    return {year, month, day, 0, 0, hour, minute, second, 0};
}

Bytes StoredEvent::summaryBlock() const
{
    // The summary is cut out of the stored event frame right after its header, so the summaries
    // and the event download cannot disagree. The frame must hold at least header and summary.
    const auto from = frameBytes.begin() + std::ptrdiff_t(vxfile::HeaderSize);
    return Bytes(from, from + std::ptrdiff_t(vxfile::SummarySize));
}

void Instrument::addEvent(const vxfile::fixture::Event &e, bool incomplete)
{
    StoredEvent s;
    s.number = e.expected.eventNumber;
    s.incomplete = incomplete;
    vxfile::fixture::EncodeOptions o;
    // Without the line end the stored bytes are the bare frame; framed adds the CR LF pairs when
    // it is sent.
    o.lineEnd = false;
    s.frameBytes = vxfile::fixture::encode(e, vxfile::fixture::Kind::Vxc, o);
    events.push_back(std::move(s));
}

const StoredEvent *Instrument::find(std::uint16_t number) const
{
    // With duplicate numbers the first one added wins. The pointer goes into events, so it is not
    // to be kept across addEvent or erase.
    for (const auto &e : events)
        if (e.number == number)
            return &e;
    return nullptr;
}

std::size_t Instrument::replySize(std::uint16_t number) const
{
    const StoredEvent *e = find(number);
    if (!e)
        return 0;
    // The 4 are the CR LF pairs that framed puts before and after the frame. Faults are not
    // counted, and an unknown number gives 0.
    return wireForm(e->frameBytes).size() + 4;
}

Bytes Instrument::summaryQuick() const
{
    Bytes body;
    bool first = true;
    for (const auto &e : events) {
        const Bytes own = e.summaryBlock();
        Bytes rec(rp::QuickRecordBytes, 0);
        rec[0] = rp::QuickRecordOpen;
        rec[rp::QuickType] = own[sm::EventType];
        rec[rp::QuickNumber] = own[sm::EventNumber];
        rec[rp::QuickNumber + 1] = own[sm::EventNumber + 1];
        // Only the first record carries the model name, cut to the field's width; in later records
        // the field stays zero.
        if (first) {
            const std::string name = config.modelName.substr(0, rp::QuickModelChars);
            std::copy(name.begin(), name.end(), rec.begin() + rp::QuickModel);
        }
        first = false;
        const auto stamp = own.begin() + std::ptrdiff_t(sm::EventStamp);
        // An incomplete event shows a stamp of all FF in place of its own, here and in
        // summaryFull.
        putBytes(rec, rp::QuickStamp,
                 e.incomplete ? Bytes(vxfile::stamp::Size, 0xFF)
                              : Bytes(stamp, stamp + std::ptrdiff_t(vxfile::stamp::Size)));
        body.insert(body.end(), rec.begin(), rec.end());
    }
    // One more record's length filled with the opening byte ends the list, so with no events the
    // body is this filler alone.
    body.insert(body.end(), rp::QuickRecordBytes, rp::QuickRecordOpen);
    return frame("DQSx01", body);
}

Bytes Instrument::summaryFull() const
{
    Bytes body;
    for (const auto &e : events) {
        Bytes blk = e.summaryBlock();
        if (e.incomplete)
            putBytes(blk, sm::EventStamp, Bytes(vxfile::stamp::Size, 0xFF));
        body.insert(body.end(), blk.begin(), blk.end());
    }
    // Unlike the quick summary there is no closing record: with no events the frame has an empty
    // body.
    return frame("DSMx01", body);
}

Bytes Instrument::logFrame() const
{
    // The entry size, the extra fields and the frame's mnemonic all hang on extendedLog and must
    // change together, as must the closing entry below.
    const std::size_t size = config.extendedLog ? rp::ExtendedLogEntryBytes : rp::LogEntryBytes;
    Bytes body;
    for (const auto &l : log) {
        Bytes e(size, 0);
        put16(e, rp::LogId, l.id);
        e[rp::LogState] = l.state;
        e[rp::LogMode] = l.mode;
        putBytes(e, rp::LogStart, l.start.bytes());
        putBytes(e, rp::LogEnd, l.end.bytes());
        put16(e, rp::LogEventCount, l.eventCount);
        put16(e, rp::LogFirstEvent, l.firstEvent);
        if (config.extendedLog) {
            put32(e, rp::LogSeismicTrigger, l.seismicTrigger);
            put32(e, rp::LogAirTrigger, l.airTrigger);
            e[rp::LogBits] = l.bits;
            put16(e, rp::LogRange, l.range);
            put16(e, rp::LogRangeSelector, l.rangeSelector);
        }
        body.insert(body.end(), e.begin(), e.end());
    }
    // A whole entry of CC bytes closes the log, even when it is empty.
    body.insert(body.end(), size, 0xCC);
    return frame(config.extendedLog ? "VMLx05" : "VMLx01", body);
}

namespace {

instrument::Model configModel(Model m)
{
    return m == Model::VX400 ? instrument::Model::Vx400 : instrument::Model::Vx300;
}

// These kinds are taken through takeFrameFault, in framed or inPieces. applyFaults skips them, so
// that they are not counted down or used up a second time for the same answer.
bool onFrame(FaultKind k)
{
    return k == FaultKind::WrongCrc || k == FaultKind::CutCrc || k == FaultKind::NoHeader ||
           k == FaultKind::Prefix || k == FaultKind::ExactFrame || k == FaultKind::Pieces;
}

const Bytes CrLfBytes{'\r', '\n'};

// Whether fault f takes this answer of `mnemonic`; an answer it lets go out
// untouched first only counts down.
bool takesAnswer(Fault &f, const std::string &mnemonic)
{
    // A fault without a mnemonic matches every answer. With after = 2 the first two matching
    // answers go out untouched and the third is taken.
    if (!(f.mnemonic.empty() || f.mnemonic == mnemonic))
        return false;
    if (f.after <= 0)
        return true;
    --f.after;
    return false;
}

void append(Bytes &to, const Bytes &what)
{
    to.insert(to.end(), what.begin(), what.end());
}

} // namespace

InstrumentConfig &Instrument::configuration()
{
    // The records are made from the model on first use and then kept, so a later change of
    // config.model does not alter them. The reference lets tests and written records change what
    // is read back.
    if (!records)
        records = exampleConfig(configModel(config.model));
    return *records;
}

InstrumentConfig Instrument::currentConfiguration() const
{
    // A const reader cannot create the records, so it gets a copy: the kept ones if they exist,
    // else a fresh example of the model.
    return records ? *records : exampleConfig(configModel(config.model));
}

Bytes Instrument::dcmFrame() const
{
    InstrumentConfig c = currentConfiguration();
    // Status and clock come from the live settings at the moment of the request and overwrite what
    // the kept record holds. The changes stay in this copy.
    c.set(instrument::Field::Status, config.monitoring ? 0x01 : 0x00);
    Bytes rec = c.main;
    putBytes(rec, rp::ConfigClock, config.clock.bytes());
    if (config.dcmSkipsCrc)
        rec[rp::ConfigCrcFlag] = 0x00;
    return frame("DCMx01", rec);
}

Bytes Instrument::dmmFrame() const
{
    return frame("DMMx01", currentConfiguration().modem);
}

Bytes Instrument::gfsFrame() const
{
    return frame("GFSx01", currentConfiguration().flash);
}

bool Instrument::takeFrameFault(FaultKind kind, const std::string &mnemonic, Fault *taken)
{
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        // The kind is tested first because takesAnswer counts down: a fault of another kind must
        // not lose a count here.
        if (it->kind != kind || !takesAnswer(*it, mnemonic))
            continue;
        // The copy has to be made before the erase below, which destroys the fault the iterator
        // points to.
        if (taken)
            *taken = *it;
        // times = 1 serves one answer and is then removed; 0 or less never runs out.
        if (it->times > 0 && --it->times == 0)
            faults_.erase(it);
        return true;
    }
    return false;
}

Reply Instrument::framed(const Bytes &frameBytes, const std::string &mnemonic)
{
    Reply r;
    Bytes f = frameBytes;
    // The damage is done on the raw frame, before wireForm, so it means the same in binary and
    // hex. When WrongCrc takes the answer, CutCrc is not even asked and keeps its count.
    if (takeFrameFault(FaultKind::WrongCrc, mnemonic))
        f.back() ^= 0x5A;
    else if (takeFrameFault(FaultKind::CutCrc, mnemonic))
        f.resize(f.size() - vxfile::CrcSize);
    if (takeFrameFault(FaultKind::NoHeader, mnemonic))
        f.erase(f.begin(), f.begin() + std::ptrdiff_t(rp::HeaderBytes));
    Fault stray;
    // The stray characters stand before the leading CR LF, at the very start of the answer.
    if (takeFrameFault(FaultKind::Prefix, mnemonic, &stray))
        r.bytes.assign(stray.count, 'Z');
    // An exact frame goes out without either CR LF pair, so the flag is taken once and used on
    // both sides.
    const bool exact = takeFrameFault(FaultKind::ExactFrame, mnemonic);
    if (!exact)
        append(r.bytes, CrLfBytes);
    append(r.bytes, wireForm(f));
    if (!exact)
        append(r.bytes, CrLfBytes);
    // Runs last, so the offsets of these faults count bytes as they go on the line: prefix, CR LF
    // and hex digits included.
    applyFaults(r, mnemonic);
    return r;
}

std::vector<Reply> Instrument::inPieces(Reply r, const std::string &mnemonic)
{
    Fault split;
    int pieces = 1;
    double pause = 1;
    if (takeFrameFault(FaultKind::Pieces, mnemonic, &split)) {
        // A Pieces fault gives both the number of parts and the pause. Without one only the erase
        // answer is split, by its own setting and 1 second apart.
        pieces = int(split.count);
        pause = split.seconds;
    } else if (mnemonic == "EEM") {
        pieces = config.erasePieces;
    }
    // A reply that drops the line, or has fewer bytes than pieces, goes out whole; this also keeps
    // each piece from being empty.
    if (pieces <= 1 || r.dropLine || r.bytes.size() < std::size_t(pieces))
        return {std::move(r)};
    std::vector<Reply> out;
    // The last piece takes the remainder: 1000 bytes in 3 pieces give 333, 333 and 334, sent at
    // the reply's delay plus 0, 1 and 2 pauses.
    const std::size_t each = r.bytes.size() / std::size_t(pieces);
    for (int k = 0; k < pieces; ++k) {
        Reply piece;
        const auto from = r.bytes.begin() + std::ptrdiff_t(std::size_t(k) * each);
        const auto to = k + 1 == pieces ? r.bytes.end() : from + std::ptrdiff_t(each);
        piece.bytes.assign(from, to);
        piece.delaySeconds = r.delaySeconds + k * pause;
        out.push_back(std::move(piece));
    }
    return out;
}

// A frame as it goes on the line: raw, all hex, or hex with the CRC's 4 bytes raw.
Bytes Instrument::wireForm(const Bytes &f) const
{
    if (config.form == Form::Binary)
        return f;
    const bool rawCrc = config.hexRawCrc && f.size() >= vxfile::CrcSize;
    // A 20-byte frame becomes 40 hex digits, or with hexRawCrc 32 digits and 4 raw bytes, 36 in
    // all.
    const std::size_t hexPart = rawCrc ? f.size() - vxfile::CrcSize : f.size();
    const std::string h = hexText(Bytes(f.begin(), f.begin() + std::ptrdiff_t(hexPart)));
    Bytes out(h.begin(), h.end());
    out.insert(out.end(), f.begin() + std::ptrdiff_t(hexPart), f.end());
    return out;
}

std::uint16_t Instrument::lastStored() const
{
    // The highest number, not the last added; 0 when nothing is stored.
    std::uint16_t n = 0;
    for (const auto &e : events)
        n = std::max(n, e.number);
    return n;
}

Bytes Instrument::gadFrame() const
{
    constexpr std::size_t SerialAt = 0, SerialBytes = 10, StoredAt = 20, DownloadedAt = 22,
                          Minimum = 24;
    // gadLength is the length of the whole frame, so header and CRC come off it. At least 24 bytes
    // remain, enough for the two numbers at 20 and 22.
    Bytes body(std::max(Minimum, config.gadLength - rp::HeaderBytes - vxfile::CrcSize), 0);
    // A serial longer than 10 characters is cut so that it stays inside its field; a shorter one
    // is followed by zeros.
    const std::string serial = config.serial.substr(0, SerialBytes);
    std::copy(serial.begin(), serial.end(), body.begin() + SerialAt);
    put16(body, StoredAt, lastStored());
    put16(body, DownloadedAt, config.lastDownloaded);
    return frame("GADx01", body);
}

Bytes Instrument::unaskedIdentification() const
{
    // Built without framed, so scripted faults are neither applied nor counted, and the lock plays
    // no part.
    Bytes out = CrLfBytes;
    append(out, wireForm(gadFrame()));
    append(out, CrLfBytes);
    return out;
}

std::vector<Reply> Instrument::chatter() const
{
    std::vector<Reply> out;
    // All lines are handed over at once and spaced by their delays: 0.5 seconds of chatter gives
    // three, at 0, 0.2 and 0.4.
    for (double t = 0; t < config.chatterSeconds; t += 0.2) {
        Reply r;
        r.bytes = ascii("READY\r\n");
        r.delaySeconds = t;
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<Reply> Instrument::erase()
{
    // The erase takes effect before the answer is chosen, so the events are gone even when the
    // answer is an error or nothing at all.
    config.monitoring = false;
    events.clear();
    configuration().eraseEvents();
    Reply r;
    r.delaySeconds = config.eraseSeconds;
    const Bytes ack = frame("EEMx01", {});
    // Raw or hex is set by eraseAnswer here, whatever reply form the instrument is in.
    switch (config.eraseAnswer) {
    case EraseAnswer::Hex:
        r.bytes = ascii("\r\n" + hexText(ack) + "\r\n");
        break;
    case EraseAnswer::Raw:
        r.bytes = CrLfBytes;
        append(r.bytes, ack);
        append(r.bytes, CrLfBytes);
        break;
    case EraseAnswer::Other:
        r.bytes = ascii("\r\nERR\r\n");
        break;
    case EraseAnswer::Nothing:
        // Leaves before applyFaults, so a silent erase uses up no fault.
        return {};
    }
    applyFaults(r, "EEM");
    return inPieces(std::move(r), "EEM");
}

std::optional<Reply> Instrument::restart()
{
    // A restart locks the instrument again whether or not it drops the line. With no drop the host
    // gets no answer.
    unlocked = false;
    if (!config.restartDropsLine)
        return std::nullopt;
    Reply r;
    r.dropLine = true;
    r.delaySeconds = 0.5;
    return r;
}

std::optional<Reply> Instrument::eventReply(const std::string &line, Request &req, bool callerForm)
{
    if (!callerForm) {
        char want[16];
        // Eight upper-case hex digits, compared as text with characters 14 to 21 of the request;
        // lower-case digits would not match.
        std::snprintf(want, sizeof want, "%08X", demRequestCrc(line.substr(38, 6)));
        if (line.compare(14, 8, want) != 0) {
            req.problem = "event request CRC wrong";
            return std::nullopt;
        }
    }
    // accepted means the request was well formed, not that it was answered: a locked instrument or
    // an unknown event number stays silent after it.
    req.accepted = true;
    if (!unlocked)
        return std::nullopt;
    const auto number = static_cast<std::uint16_t>(std::stoi(line.substr(38, 6)));
    const StoredEvent *e = find(number);
    if (!e)
        return std::nullopt;
    if (config.advanceLastDownloaded)
        config.lastDownloaded = std::max(config.lastDownloaded, number);
    return framed(e->frameBytes, "DEM");
}

Reply Instrument::plain(const std::string &text, const std::string &mnemonic)
{
    // The text goes out as it stands, with no CR LF and no wire form.
    Reply r;
    r.bytes = ascii(text);
    applyFaults(r, mnemonic);
    return r;
}

void Instrument::applyFaults(Reply &r, const std::string &mnemonic)
{
    // Several faults can hit one reply, in list order, each working on what the last one left:
    // after a Drop, later offsets refer to the shortened bytes.
    for (auto it = faults_.begin(); it != faults_.end();) {
        Fault &f = *it;
        if (onFrame(f.kind) || !takesAnswer(f, mnemonic)) {
            ++it;
            continue;
        }
        switch (f.kind) {
        case FaultKind::Silence:
            // The reply remains, without bytes; a later DropLine fault can still end the line
            // through it.
            r.bytes.clear();
            break;
        case FaultKind::Delay:
            r.delaySeconds += f.seconds;
            break;
        case FaultKind::Garble:
            // Flips every bit of the bytes in range and stops at the end of the reply: at = 5 and
            // count = 3 change bytes 5, 6 and 7.
            for (std::size_t i = f.at; i < f.at + f.count && i < r.bytes.size(); ++i)
                r.bytes[i] ^= 0xFF;
            break;
        case FaultKind::Drop:
            if (f.at < r.bytes.size())
                r.bytes.erase(r.bytes.begin() + static_cast<std::ptrdiff_t>(f.at),
                              r.bytes.begin() + static_cast<std::ptrdiff_t>(
                                                    std::min(r.bytes.size(), f.at + f.count)));
            break;
        case FaultKind::Truncate:
            if (f.at < r.bytes.size())
                r.bytes.resize(f.at);
            break;
        case FaultKind::DropLine:
            r.dropLine = true;
            // Limited to the reply's length, so the drop point never lies beyond the bytes there
            // are to send.
            r.dropAfter = std::min(f.at, r.bytes.size());
            break;
        default:
            break;
        }
        // erase returns the next element, so the loop advances either here or by ++it, never by
        // both.
        if (f.times > 0 && --f.times == 0)
            it = faults_.erase(it);
        else
            ++it;
    }
}

std::vector<Reply> Instrument::feed(const std::uint8_t *data, std::size_t n, std::int64_t nowMs)
{
    // In upload mode the bytes bypass the records of this class and its CR splitting.
    if (uploading_)
        return loader_->receive(data, n, nowMs);
    std::vector<Reply> out;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = static_cast<char>(data[i]);
        // Arrival times are kept even for input that is ignored, which leaves no other trace.
        timedInput_.emplace_back(c, nowMs);
        if (config.ignoreInput)
            continue;
        raw_.push_back(c);
        pending_.push_back(c);
        if (config.dropLineAfterRecordChars > 0) {
            // The LF of an earlier CR LF still sits at the front of the pending text and must not
            // count toward the record's length.
            const std::size_t from = pending_.find_first_not_of('\n');
            const bool record =
                from != std::string::npos &&
                (pending_.compare(from, 4, "UCMx") == 0 || pending_.compare(from, 4, "UMMx") == 0);
            if (record && pending_.size() - from >= config.dropLineAfterRecordChars) {
                // Zero makes the drop happen once. The half-received record is thrown away without
                // an entry in the requests, and the rest of this chunk is not read.
                config.dropLineAfterRecordChars = 0;
                pending_.clear();
                Reply drop;
                drop.dropLine = true;
                out.push_back(std::move(drop));
                return out;
            }
        }
        if (c != '\r')
            continue;
        Request req;
        req.atMs = nowMs;
        req.raw = pending_;
        pending_.clear();
        // raw keeps the CR and any leading LF for the record; the line that gets parsed has
        // neither, so hosts ending lines in CR or in CR LF are treated alike.
        std::string line = req.raw.substr(0, req.raw.size() - 1);
        while (!line.empty() && line.front() == '\n')
            line.erase(line.begin());
        // Erase and chatter are handled here because they can yield several replies, while handle
        // returns at most one. An erase while locked goes on to handle, which rejects it.
        if (line == "EEMx0000000016FF" && unlocked) {
            req.mnemonic = "EEM";
            req.accepted = true;
            for (Reply &r : erase())
                out.push_back(std::move(r));
        } else if (line.empty() && config.chatterSeconds > 0) {
            req.accepted = true;
            for (Reply &r : chatter())
                out.push_back(std::move(r));
        } else if (auto r = handle(line, req)) {
            for (Reply &piece : inPieces(std::move(*r), req.mnemonic))
                out.push_back(std::move(piece));
        }
        requests_.push_back(std::move(req));
        // handle may just have switched to upload mode. The bytes after this CR belong to the
        // loader even when they came in the same chunk.
        if (uploading_) { // the rest is the boot loader's
            for (Reply &r : loader_->receive(data + i + 1, n - i - 1, nowMs))
                out.push_back(std::move(r));
            break;
        }
    }
    return out;
}

std::optional<Reply> Instrument::handle(const std::string &line, Request &req)
{
    if (line.empty()) {
        req.accepted = true;
        return std::nullopt;
    }
    req.mnemonic = line.substr(0, 3);
    const std::string &m = req.mnemonic;
    // An empty result alone does not say why: a rejected request has problem set, a valid one that
    // stays unanswered has accepted set.
    auto reject = [&req](const char *why) -> std::optional<Reply> {
        req.problem = why;
        return std::nullopt;
    };

    if (m == "UNL") {
        // "UNL6194" asks for the hex form, "UNL6194B" for the binary one. Eight characters ending
        // in anything but B fall to the length check.
        const bool binary = line.size() == 8 && line[7] == 'B';
        if (!binary && line.size() != 7)
            return reject("unlock request of wrong length");
        req.accepted = true;
        if (line.substr(3, 4) != config.unlockCode.substr(0, 4))
            return std::nullopt;
        // A wrong code or the wrong form for this instrument gets silence and leaves the lock as
        // it was, so a host has to try the other form.
        if (binary != (config.form == Form::Binary))
            return std::nullopt;
        // The request is a toggle: sent to an unlocked instrument it locks it again, and the
        // answer's last digits tell which state came out.
        unlocked = !unlocked;
        const char *text = !unlocked                      ? "UNLx011"
                           : config.model == Model::VX400 ? "UNLx810"
                                                          : "UNLx010";
        // This answer is hex text in both forms, 14 digits with no CR LF around them.
        return plain(hexText(ascii(text)), m);
    }
    if (m == "DAI")
        return uploadCommand(line, req);
    if (m == "MRS") {
        if (line != "MRS0000")
            return reject("hang-up notice of wrong form");
        req.accepted = true; // back to the main menu; the lock state stays
        return std::nullopt;
    }

    if (m == "DQM") {
        if (line != "DQMx0000000016FF")
            return reject("quick summary request differs");
        req.accepted = true;
        if (!unlocked || !config.answerDqm)
            return std::nullopt;
        return framed(summaryQuick(), m);
    }
    if (m == "DSM") {
        if (line != "DSMx0000000042MODEL123SN123456112233XX9999")
            return reject("summary request differs");
        req.accepted = true;
        if (!unlocked)
            return std::nullopt;
        return framed(summaryFull(), m);
    }
    if (m == "DEM") {
        // The 48 characters are a 14-character head, 8 for the CRC, 16 of fixed text, 6 digits of
        // event number and "9999". The length is tested first, so the fixed offsets after it are
        // in range.
        if (line.size() != 48 || line.compare(0, 14, "DEMx0000000048") != 0 ||
            line.compare(44, 4, "9999") != 0 || !allDigits(line.substr(38, 6)))
            return reject("event request differs");
        // The automatic caller's form carries no request CRC.
        const bool callerForm = line.compare(14, 24, "MODEL123SN123456112233XX") == 0;
        if (!callerForm && line.compare(22, 16, "SN123456132233XX") != 0)
            return reject("event request differs");
        return eventReply(line, req, callerForm);
    }
    if (m == "GAD") {
        if (line != "GADx00")
            return reject("identification request differs");
        req.accepted = true;
        if (!unlocked)
            return std::nullopt;
        return framed(gadFrame(), m);
    }
    if (m == "VML") {
        // The request ends in two NUL bytes, so the length 18 has to be given; a plain literal
        // would stop at the first one.
        if (line != std::string("VMLx0000000012FF\0\0", 18))
            return reject("log request differs");
        req.accepted = true;
        if (!unlocked)
            return std::nullopt;
        return framed(logFrame(), m);
    }
    if (m == "DCM" || m == "DMM" || m == "GFS") {
        if (line != m + "x0000000042FF")
            return reject("configuration request differs");
        req.accepted = true;
        if (!unlocked)
            return std::nullopt;
        return framed(m == "DCM" ? dcmFrame() : m == "DMM" ? dmmFrame() : gfsFrame(), m);
    }
    // The exact request on an unlocked instrument was already served in feed, so what arrives here
    // is a rejection.
    if (m == "EEM")
        return reject(unlocked ? "erase request differs" : "erase while locked");
    if (m == "RST") {
        if (line != "RSTx00")
            return reject("restart request differs");
        req.accepted = true;
        return restart();
    }
    if (m == "GMN" || m == "HLT")
        return monitoring(line, req);
    if (m == "UCM" || m == "UMM")
        return writtenRecord(line, req);
    return reject("unknown command");
}

// --- monitoring and written records ------------------------------------------

std::optional<Reply> Instrument::monitoring(const std::string &line, Request &req)
{
    const bool start = req.mnemonic == "GMN";
    const std::string startHead = "GMNx0000000018FF";
    // "GMNx0000000018FF0B" passes and sets mode 0x0B. The size test comes first and makes
    // substr(16) and line[17] valid.
    const bool modeOk =
        line.size() == startHead.size() + 2 && line.compare(0, startHead.size(), startHead) == 0 &&
        (line.substr(16) == "0A" || line.substr(16) == "0B" || line.substr(16) == "0C");
    if (start ? !modeOk : line != "HLTx0000000016FF") {
        req.problem = "monitoring request differs";
        return std::nullopt;
    }
    req.accepted = true;
    if (!unlocked)
        return std::nullopt;
    if (start) {
        configuration().set(instrument::Field::Mode, line[17] == 'A'   ? 0x0A
                                                     : line[17] == 'B' ? 0x0B
                                                                       : 0x0C);
    } else {
        // With haltAnswerFromCycle = 3 two halts get no answer and the third does; then the count
        // restarts. Unanswered halts leave monitoring as it was, and 0 or less never answers.
        ++haltsUnanswered_;
        if (config.haltAnswerFromCycle <= 0 || haltsUnanswered_ < config.haltAnswerFromCycle)
            return std::nullopt;
        haltsUnanswered_ = 0;
    }
    config.monitoring = start;
    Reply r;
    const std::string h = hexText(frame(start ? "GMNx01" : "HLTx01", {}));
    // Always hex, and built without framed, so the CRC, header and prefix faults do not touch it.
    r.bytes = ascii("\r\n" + h + "\r\n");
    if (start)
        r.delaySeconds = config.monitorStartDelaySeconds;
    applyFaults(r, req.mnemonic);
    return r;
}

Reply Instrument::writeAnswer(const std::string &mnemonic, int status)
{
    char code[8];
    // Folds any status into two digits so the header keeps its length: 43 gives "43", 102 gives
    // "02", -1 gives "99".
    std::snprintf(code, sizeof code, "%02d", (status % 100 + 100) % 100);
    const Bytes f = frame(mnemonic + "x" + code, {});
    std::string hex = hexText(f);
    Reply r;
    switch (config.writeAnswer) {
    case WriteAnswerForm::Raw:
        r.bytes = CrLfBytes;
        append(r.bytes, f);
        append(r.bytes, CrLfBytes);
        break;
    case WriteAnswerForm::Hex0330:
        // Hex "3033" is the text "03". Status 3 in "UCMx03" thus reads 000330 in place of 3033,
        // and the search resumes after the 6 digits just put in.
        for (std::size_t at = hex.find("3033"); at != std::string::npos;
             at = hex.find("3033", at + 6))
            hex.replace(at, 4, "000330");
        r.bytes = ascii("\r\n" + hex + "\r\n");
        break;
    case WriteAnswerForm::Letters:
        // Hex digits 8 to 11 are the two status characters, here turned into the letters "AB".
        r.bytes = ascii("\r\n" + hex.replace(8, 4, "4142") + "\r\n");
        break;
    case WriteAnswerForm::Short:
        // Eight digits cover the mnemonic and its "x", so the answer stops right before the
        // status.
        r.bytes = ascii("\r\n" + hex.substr(0, 8) + "\r\n");
        break;
    case WriteAnswerForm::Hex:
        r.bytes = ascii("\r\n" + hex + "\r\n");
        break;
    }
    applyFaults(r, mnemonic);
    return r;
}

std::optional<Reply> Instrument::writtenRecord(const std::string &line, Request &req)
{
    const bool main = req.mnemonic == "UCM";
    const std::string header = main ? "UCMx000000044400" : "UMMx000000014000";
    // A wrong header is noted as a request problem and gets no answer, and no record check is kept
    // for it.
    if (line.compare(0, header.size(), header) != 0) {
        req.problem = "record header differs";
        return std::nullopt;
    }
    req.accepted = true;
    InstrumentConfig &c = configuration();
    // A reference into the kept configuration: assigning to body below changes what later reads
    // return.
    Bytes &body = main ? c.main : c.modem;
    RecordCheck check;
    check.mnemonic = req.mnemonic;
    check.text = line;
    check.atMs = req.atMs;
    // The record arrives as hex text, two digits per byte of body and CRC. Its length must equal
    // that of the record now held.
    const std::size_t digits = 2 * (body.size() + vxfile::CrcSize);
    const std::string rest = line.substr(header.size());
    check.lengthOk = rest.size() == digits;
    check.hexOk = std::all_of(rest.begin(), rest.end(), [](char ch) {
        return platform::bytes::hexDigit(char32_t(static_cast<unsigned char>(ch))) >= 0;
    });
    Bytes written;
    if (check.lengthOk && check.hexOk) {
        Bytes f(header.begin(), header.end());
        for (std::size_t i = 0; i + 1 < rest.size(); i += 2)
            f.push_back(platform::bytes::hexByteAt(std::string_view(rest), i).value_or(0));
        const std::size_t crcAt = f.size() - vxfile::CrcSize;
        std::uint32_t stored = 0;
        for (std::size_t i = crcAt; i < f.size(); ++i)
            stored = stored << 8 | f[i];
        // The CRC covers the header as text and the body as decoded bytes, the same bytes that
        // frame uses.
        check.crcOk = stored == vxfile::fixture::crc32(f.data(), crcAt);
        written.assign(f.begin() + std::ptrdiff_t(header.size()),
                       f.begin() + std::ptrdiff_t(crcAt));
    }
    // The first failure decides: length or digits give 2, the CRC 43, a good record during
    // monitoring 3, otherwise 1.
    int status = !check.lengthOk || !check.hexOk ? 2
                 : !check.crcOk                  ? 43
                 : config.monitoring             ? 3
                                                 : 1;
    // A scripted status is used up one per write and goes before writeStatus, which stands for
    // every write while it is not negative. Each mnemonic has its own script.
    std::deque<int> &script = config.writeScript[req.mnemonic];
    if (!script.empty()) {
        status = script.front();
        script.pop_front();
    } else if (config.writeStatus >= 0) {
        status = config.writeStatus;
    }
    check.status = status;
    // A forced status 1 does not store a record with a wrong CRC, and a forced failure keeps a
    // good one out. A forced 1 during monitoring does store it.
    const bool take = status == 1 && check.crcOk;
    if (take && main) {
        // The instrument keeps its own identity.
        const Bytes own = body;
        body = written;
        using instrument::Field;
        for (Field f :
             {Field::SensorCode, Field::Channels, Field::FirmwareMajor, Field::FirmwareMinor,
              Field::ChannelTable, Field::BuildLetter, Field::Status}) {
            const auto *place = instrument::fieldSpec(f, c.model);
            if (!place)
                continue;
            // Field offsets count from the start of the frame, while body begins after the header.
            const std::size_t at = place->offset - instrument::HeaderBytes;
            std::copy_n(own.begin() + std::ptrdiff_t(at), place->width,
                        body.begin() + std::ptrdiff_t(at));
        }
        if (c.model == instrument::Model::Vx300) {
            const auto *bits = instrument::fieldSpec(Field::Bits, c.model);
            body[bits->offset - instrument::HeaderBytes] =
                own[bits->offset - instrument::HeaderBytes];
        }
        const auto *clock = instrument::fieldSpec(Field::Clock, c.model);
        const std::size_t at = clock->offset - instrument::HeaderBytes;
        // An all-zero clock leaves the instrument's time alone. Otherwise date, hour and minute
        // are taken and the seconds start at 0; dcmFrame then reports config.clock, not the clock
        // bytes in body.
        if (std::any_of(body.begin() + std::ptrdiff_t(at),
                        body.begin() + std::ptrdiff_t(at + clock->width),
                        [](std::uint8_t b) { return b != 0; }))
            config.clock =
                Stamp{body[at], body[at + 1], body[at + 2], body[at + 5], body[at + 6], 0};
    } else if (take) {
        body = written;
    }
    recordChecks_.push_back(std::move(check));
    return writeAnswer(req.mnemonic, status);
}

// --- upload mode -------------------------------------------------------------

BootLoader &Instrument::uploadLoader()
{
    // The loader is made once, for the model set at that moment, and stays the same object.
    // uploadCommand casts it to the type of the current model, so the model must not change after
    // this.
    if (!loader_) {
        if (config.model == Model::VX400)
            loader_ = std::make_unique<Vx400BootLoader>();
        else
            loader_ = std::make_unique<Vx300BootLoader>();
    }
    return *loader_;
}

std::optional<Reply> Instrument::uploadCommand(const std::string &line, Request &req)
{
    const bool vx400 = config.model == Model::VX400;
    if (line != (vx400 ? "DAI0000" : "DAI00000")) {
        req.problem = "upload command differs";
        return std::nullopt;
    }
    req.accepted = true;
    if (!unlocked)
        return std::nullopt;
    BootLoader &loader = uploadLoader();
    // Set only after uploadLoader has run, because feed and tick use loader_ without a null check
    // whenever this flag is true.
    uploading_ = true;
    std::vector<Reply> r = vx400 ? dynamic_cast<Vx400BootLoader &>(loader).enterMenu()
                                 : dynamic_cast<Vx300BootLoader &>(loader).enterUploadMode();
    if (r.empty())
        return std::nullopt;
    return std::move(r.front());
}

std::vector<Reply> Instrument::tick(std::int64_t nowMs)
{
    // Outside upload mode nothing falls due by the clock, since each reply already carries its
    // delay.
    return uploading_ ? loader_->tick(nowMs) : std::vector<Reply>{};
}

} // namespace vxsim
