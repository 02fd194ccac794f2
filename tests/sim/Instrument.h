#pragma once
// The VX300/VX400 instrument as the simulator plays it: it reads the host's
// command lines, checks each against the exact request bytes the instrument
// accepts, records it, and answers in binary or hex form.
//
// Framed replies go out as CR LF, the frame, CR LF; a frame is the 16-byte
// header (mnemonic, "x", direction, 8 decimal digits of the whole frame's
// length, "FF"), the body and a CRC-32 of header and body (reflected table,
// register started at all ones, no final inversion, most significant byte
// first). In hex form every frame byte goes out as two upper-case hex digits.
// The unlock reply is 14 hex digits and the monitoring replies the hex text
// of their frame, in either form.

#include "sim/BootLoaders.h"
#include "sim/Device.h"
#include "sim/InstrumentConfig.h"
#include "vxfile/fixture/Fixture.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vxsim {

enum class Model { VX300, VX400 };
enum class Form { Binary, Hex };

std::string hexText(const Bytes &b);
Bytes frame(const std::string &mnemonicDir, const Bytes &body); // "DQSx01" + body

struct Stamp {
    std::uint8_t year = 21, month = 3, day = 10, hour = 14, minute = 30, second = 5;
    Bytes bytes() const; // the 9-byte form
};

// An event in the instrument's memory: its download frame is the truth; the
// summary lists read number, type and time stamp from the frame's summary.
struct StoredEvent {
    std::uint16_t number = 1;
    bool incomplete = false; // still recording: the lists show a stamp of FF bytes
    Bytes frameBytes;        // the download frame the DEM request gets
    // The event's own 696-byte summary block, from its frame.
    Bytes summaryBlock() const;
};

struct LogEntry {
    std::uint16_t id = 1;
    std::uint8_t state = 1; // 00 empty .. 03 incomplete
    std::uint8_t mode = 0x0A;
    Stamp start, end;
    std::uint16_t eventCount = 0, firstEvent = 0;
    std::uint32_t seismicTrigger = 0x1FFF, airTrigger = 0x1FFF; // extended only
    std::uint8_t bits = 16;
    std::uint16_t range = 1000; // 1/100 in/s
    std::uint16_t rangeSelector = 0;
};

enum class FaultKind {
    Silence,    // no answer at all
    Delay,      // the answer starts `seconds` late
    Garble,     // `count` bytes from `at` inverted
    Drop,       // `count` bytes from `at` left out
    WrongCrc,   // the frame's CRC is wrong
    Truncate,   // only the first `at` bytes go out
    DropLine,   // the line drops after `at` bytes
    CutCrc,     // the frame goes out without its CRC
    NoHeader,   // the frame goes out without its header
    Prefix,     // `count` stray bytes go out before the reply
    ExactFrame, // the frame alone, no line ends around it (it ends by silence)
    Pieces,     // the reply goes out in `count` pieces, `seconds` apart
};

struct Fault {
    FaultKind kind = FaultKind::Silence;
    std::string mnemonic; // "" = the next answer of any command
    int times = 1;        // -1 = every time
    double seconds = 0;
    std::size_t at = 0;
    std::size_t count = 1;
    int after = 0; // answers of its command that go out untouched first
};

// One command line as received.
struct Request {
    std::string raw;       // every byte since the previous line end, line end included
    std::string mnemonic;  // "UNL", "DQM", ... ; "" for a bare line end
    bool accepted = false; // it matched the exact request form
    std::string problem;   // why it was not accepted
    std::int64_t atMs = 0; // when its line end arrived, on the server's clock
};

// How the instrument answers a written record.
enum class WriteAnswerForm {
    Hex,     // the status frame's hex text framed by CR LF
    Raw,     // the frame's raw bytes framed by CR LF
    Hex0330, // the hex text with every "3033" sent as "000330"
    Letters, // "AB" in place of the status digits
    Short,   // only "UCMx" / "UMMx", as hex text
};

// One written record as the instrument checked it.
struct RecordCheck {
    std::string mnemonic; // "UCM" or "UMM"
    std::string text;     // the line as received, without its line ends
    bool lengthOk = false, hexOk = false, crcOk = false;
    int status = 0; // the code answered
    std::int64_t atMs = 0;
};

// How the instrument answers the erase of its event memory.
enum class EraseAnswer { Hex, Raw, Other, Nothing };

struct Config {
    Model model = Model::VX300;
    Form form = Form::Binary;
    std::string unlockCode = "6194";
    std::string modelName = "VX300";
    Stamp clock;              // the instrument's clock, read by DCM
    bool dcmSkipsCrc = false; // record byte 34 = 00
    bool extendedLog = true;  // VMLx05 (48-byte entries) or VMLx01 (32)
    bool monitoring = true;
    double monitorStartDelaySeconds = 2;
    bool answerDqm = true;    // false: only the full summary answers
    double eraseSeconds = 30; // until the erase is confirmed
    EraseAnswer eraseAnswer = EraseAnswer::Hex;
    int erasePieces = 1;           // the confirmation in pieces, 1 s apart
    bool restartDropsLine = false; // the line drops after a restart
    // The automatic caller's side.
    std::string serial = "VX1234";     // the identification frame's serial (10 bytes, NUL-padded)
    std::size_t gadLength = 64;        // the identification frame's length in bytes
    std::uint16_t lastDownloaded = 0;  // the counter of the identification frame
    bool advanceLastDownloaded = true; // a sent event moves the counter on
    bool hexRawCrc = false;            // hex form: the CRC's 4 bytes go raw after the hex text
    double chatterSeconds = 0;         // a lone line end is answered with chatter this long
    // Writing records and monitoring.
    int writeStatus = -1; // >= 0: the code every record is answered with
    // Codes by mnemonic ("UCM", "UMM"), one per attempt in order; then the checks decide.
    std::map<std::string, std::deque<int>> writeScript;
    WriteAnswerForm writeAnswer = WriteAnswerForm::Hex;
    int haltAnswerFromCycle = 1; // the n-th halt since the last answered one is answered; 0: never
    std::size_t dropLineAfterRecordChars =
        0;                    // > 0: the line drops after so many characters of a record
    bool ignoreInput = false; // the carrier held, every character ignored
};

class Instrument : public Device {
public:
    Config config;
    // The configuration records; the example configuration of config.model
    // until a test sets one (configuration() makes it so).
    std::optional<InstrumentConfig> records;
    InstrumentConfig &configuration();
    InstrumentConfig currentConfiguration() const;
    std::vector<StoredEvent> events;
    std::vector<LogEntry> log;
    bool unlocked = false;

    void addFault(const Fault &f) { faults_.push_back(f); }
    void clearFaults() { faults_.clear(); } // every fault not yet spent
    // Feeds host bytes; returns the answers to every line completed.
    std::vector<Reply> feed(const std::uint8_t *data, std::size_t n, std::int64_t nowMs = 0);
    std::vector<Reply> receive(const std::uint8_t *data, std::size_t n, std::int64_t nowMs) override
    {
        return feed(data, n, nowMs);
    }

    const std::vector<Request> &requests() const { return requests_; }
    const std::string &rawInput() const { return raw_; }
    // Every character the host wrote, with its time on the server's clock.
    const std::vector<std::pair<char, std::int64_t>> &timedInput() const { return timedInput_; }
    const std::vector<RecordCheck> &recordChecks() const { return recordChecks_; }
    void clearRecord()
    {
        requests_.clear();
        raw_.clear();
        timedInput_.clear();
        recordChecks_.clear();
    }

    // Adds an event built by the fixture builder; the lists show its own
    // number, type and time stamp.
    void addEvent(const vxfile::fixture::Event &e, bool incomplete = false);
    // The payload bytes one DEM answer of event n carries on the wire.
    std::size_t replySize(std::uint16_t number) const;

    Bytes summaryQuick() const;
    Bytes summaryFull() const;
    Bytes logFrame() const;
    Bytes dcmFrame() const;
    Bytes dmmFrame() const;
    Bytes gfsFrame() const;
    // "GADx01": serial at bytes 16-25, last stored event at 36-37, last downloaded at 38-39.
    Bytes gadFrame() const;
    // The identification record as the instrument sends it unasked on an inbound call, in
    // its reply form.
    Bytes unaskedIdentification() const;
    std::uint16_t lastStored() const;

    // Upload mode. Once unlocked, "DAI00000" CR LF makes a VX300 answer
    // "file..." and go on as its boot loader (sim/BootLoaders.h), passing
    // over the repeated commands that come before the image; "DAI0000" CR LF
    // makes a VX400 print its boot loader's menu, and the loader takes over.
    // The loader of config.model: set its script and faults before, read its
    // record and image after.
    BootLoader &uploadLoader();
    bool inUploadMode() const { return uploading_; }
    std::vector<Reply> tick(std::int64_t nowMs) override;

private:
    std::optional<Reply> handle(const std::string &line, Request &req);
    Reply framed(const Bytes &frameBytes, const std::string &mnemonic);
    Reply plain(const std::string &text, const std::string &mnemonic);
    void applyFaults(Reply &r, const std::string &mnemonic);
    bool takeFrameFault(FaultKind kind, const std::string &mnemonic, Fault *taken = nullptr);
    std::vector<Reply> inPieces(Reply r, const std::string &mnemonic);
    std::vector<Reply> erase();
    std::optional<Reply> writtenRecord(const std::string &line, Request &req);
    Reply writeAnswer(const std::string &mnemonic, int status);
    std::optional<Reply> monitoring(const std::string &line, Request &req);
    std::vector<Reply> chatter() const;
    Bytes wireForm(const Bytes &f) const;
    std::optional<Reply> eventReply(const std::string &line, Request &req, bool callerForm);
    std::optional<Reply> restart();
    const StoredEvent *find(std::uint16_t number) const;

    std::vector<Fault> faults_;
    std::vector<Request> requests_;
    std::string raw_;
    std::string pending_;
    std::vector<std::pair<char, std::int64_t>> timedInput_;
    std::vector<RecordCheck> recordChecks_;
    int haltsUnanswered_ = 0;

    std::optional<Reply> uploadCommand(const std::string &line, Request &req);
    std::unique_ptr<BootLoader> loader_;
    bool uploading_ = false;
};

} // namespace vxsim
