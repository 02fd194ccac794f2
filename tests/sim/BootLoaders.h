#pragma once
// The boot loaders of the VX300 and the VX400, the programs that take a
// new firmware image over the serial line, as the simulator plays them.
//
// Use:
//   auto loader = std::make_unique<vxsim::Vx300BootLoader>();
//   loader->faults.naks.push_back({2, 2});        // line 2 refused twice
//   loader->script.report = vxsim::EndReport::Failed;
//   PortBank ports(&clock); ports.serve(3, std::move(loader));  // sim/PortBank.h
//   ... ports.with<Vx300BootLoader>(3, [](auto& b) { b.powerOn(); });
//   ... the host's upload runs ...
//   ports.with<Vx300BootLoader>(3, [](auto& b) { return b.image().accepted; });
//
// Both are off until powered on: by powerOn() (taken at the next pass of
// the server) or by the host raising DTR when script.dtrPowersOn (the
// VX400's default; the VX300's host keeps DTR off, and opening a port
// raises it for a moment). They hold DCD, CTS and DSR, as on a direct cable, and record every
// DTR change. Off, they take bytes (recorded) and answer nothing.
//
// VX300 (38400 bps in the field; the simulator takes any rate):
//   STX CR LF        the menu, ending "Enter choice: ", at any time before
//                    the upload.
//   "1" or "2"       (no line end) the prompt "Send file..." ("1" MCORE, "2"
//                    430); then lines ended by CR LF, each answered ACK (6)
//                    when it is an S-record whose byte count and checksum
//                    are right, NAK (21) otherwise. Lines "DAI00000" before
//                    the first image line are the upload command repeated
//                    and are passed over. A lone LF is no line.
//   end record       (S7, S8 or S9, acknowledged) the end report:
//                    "Program=ok" (choice 1), "430 update" (choice 2), or
//                    "Failed" when the data does not fit the code space; or
//                    the report the script names.
// VX400:
//   power-on         the banner "VX400 Fresh boot" after script.bannerSeconds
//                    (never when unset).
//   STX              the menu, ending "Enter choice: ".
//   "1"              the prompt "Waiting for file..."; then S-record lines
//                    (the first image byte is "S") up to the end record, or
//                    raw bytes up to script.rawLength or an idle gap of
//                    script.idleGapSeconds. A "1" within the first 3 s
//                    after the prompt is the choice repeated, not image.
//   then             each after its delay: "Done receiving remote file
//                    (Received n bytes)" (n: every image byte, line ends
//                    included), "Image validated" or, for an image that
//                    fails its checks (a bad record, a binary image whose
//                    last four bytes are not the CRC-32 of the rest, more
//                    data than the code space), "Image invalid" and no
//                    more; "Code space left: " with the free bytes and more
//                    than 35 characters after it. "6" starts the firmware.
//
// Code space: 128 KiB (VX300) and 256 KiB (VX400), settable; the data bytes
// of the S1/S2/S3 records count, or every byte of a binary image.
//
// The record: every byte received with the server's (virtual) time it was
// read at, every DTR change, and the image: the lines accepted in order,
// all lines received (repeats after a NAK included), each with its CR LF as
// it came, and the bytes of a binary image.

#include "sim/Device.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vxsim {

struct ReceivedByte {
    std::uint8_t byte;
    std::int64_t ms;
};

struct DtrChange {
    bool on;
    std::int64_t ms;
};

struct ReceivedImage {
    std::vector<std::string> accepted; // each with its line end
    std::vector<std::string> lines;    // every image line received
    Bytes binary;                      // a raw image (VX400)
    std::string acceptedText() const;  // the accepted lines one after the other
};

// Where a boot loader can fall silent.
enum class BootStage {
    Banner,     // VX400: no banner after power-on
    Menu,       // no menu
    FilePrompt, // no "file..."
    Ack,        // VX300: no acknowledgement of line `silentLine`
    EndReport,  // VX300: no end report; VX400: no report at all
    Validation, // VX400: "Done receiving" but no more
    CodeSpace,  // VX400: no "Code space left:"
};

struct BootFaults {
    struct Nak {
        std::size_t line = 0; // the image line (from 1); 0 every line
        int times = 1;        // -1 for ever
        bool withAck = false; // ACK and NAK together (counts as refused)
    };
    std::vector<Nak> naks;
    std::vector<BootStage> silent;
    std::size_t silentLine = 0;                // for BootStage::Ack (from 1)
    std::size_t lateAckLine = 0;               // VX300: the ACK of this image line (from 1) ...
    double lateAckSeconds = 0.1;               // ... comes this late: the host waits for it
    std::optional<std::size_t> dropAfterLines; // the line drops after n image lines
    std::optional<std::size_t> dropAfterBytes; // ... or n image bytes
    int reportPieces = 1;                      // each report in pieces ...
    double pieceSeconds = 0.5;                 // ... this far apart
};

enum class EndReport { ByChoice, ProgramOk, Failed, Update430 };

// What the loaders answer, and when (seconds from the input).
struct BootScript {
    bool dtrPowersOn = true;
    std::size_t codeSpaceBytes = 0; // 0: the model's (128 or 256 KiB)
    double menuSeconds = 0.3;
    double promptSeconds = 0.3;
    // VX300
    EndReport report = EndReport::ByChoice;
    double reportSeconds = 1;
    // VX400
    std::optional<double> bannerSeconds = 1.0;
    std::optional<std::size_t> rawLength;
    double idleGapSeconds = 2;
    double receivedSeconds = 1, validatedSeconds = 1, codeSpaceSeconds = 1;
};

class BootLoader : public Device {
public:
    BootScript script;
    BootFaults faults;

    void powerOn() { powerOnAsked_ = true; }
    bool poweredOn() const { return on_; }

    const std::vector<ReceivedByte> &received() const { return received_; }
    std::string receivedText() const; // the received bytes alone
    const std::vector<DtrChange> &dtrChanges() const { return dtr_; }
    const ReceivedImage &image() const { return image_; }
    std::size_t codeSpace() const;

    std::vector<Reply> receive(const std::uint8_t *data, std::size_t n,
                               std::int64_t nowMs) override;
    std::vector<Reply> tick(std::int64_t nowMs) override;
    std::optional<DeviceLines> lines(std::int64_t nowMs) override;
    void hostLines(bool dtr, bool rts, std::int64_t nowMs) override;

protected:
    virtual std::size_t modelCodeSpace() const = 0;
    virtual void onPowerOn(std::int64_t nowMs, std::vector<Reply> &out) = 0;
    virtual void onByte(std::uint8_t b, std::int64_t nowMs, std::vector<Reply> &out) = 0;
    virtual void onTick(std::int64_t nowMs, std::vector<Reply> &out) { (void)nowMs, (void)out; }

    bool silentAt(BootStage s) const;
    // Text after `seconds`, in the pieces the faults ask for.
    void say(const std::string &text, double seconds, std::vector<Reply> &out,
             bool report = false) const;
    // Counts an image byte; true when the line is to drop now.
    bool countImageByte();
    bool countImageLine();
    static void dropLine(std::vector<Reply> &out);
    // Powered without the power-on output (the running instrument hands over).
    void switchedOn() { on_ = true, powerOnAsked_ = false; }

    ReceivedImage image_;
    bool dropped_ = false;

private:
    void start(std::int64_t nowMs, std::vector<Reply> &out);

    bool on_ = false;
    bool powerOnAsked_ = false;
    bool hostDtr_ = false;
    std::size_t imageBytes_ = 0;
    std::vector<ReceivedByte> received_;
    std::vector<DtrChange> dtr_;
};

class Vx300BootLoader : public BootLoader {
public:
    Vx300BootLoader() { script.dtrPowersOn = false; }
    // As after the upload command of the running instrument: powered, the
    // choice made, "file..." sent. The reply is the prompt.
    std::vector<Reply> enterUploadMode();
    char choice() const { return choice_; } // '1', '2', or 0
    // Times line k (from 1) was refused.
    int refusals(std::size_t line) const;

protected:
    std::size_t modelCodeSpace() const override { return 128 * 1024; }
    void onPowerOn(std::int64_t, std::vector<Reply> &) override {}
    void onByte(std::uint8_t b, std::int64_t nowMs, std::vector<Reply> &out) override;

private:
    enum class State { Menu, Lines, Done };
    void takeLine(std::vector<Reply> &out);
    bool refuses(std::size_t line, bool *withAck);
    std::string endReport() const;

    State state_ = State::Menu;
    char choice_ = 0;
    std::string pending_;
    std::size_t dataBytes_ = 0;
    std::vector<int> refused_; // per line, from 0
};

class Vx400BootLoader : public BootLoader {
public:
    // As after the upload command of the running instrument: powered, the
    // menu sent. The reply is the menu.
    std::vector<Reply> enterMenu();
    bool started() const { return state_ == State::Running; } // "6" came

protected:
    std::size_t modelCodeSpace() const override { return 256 * 1024; }
    void onPowerOn(std::int64_t nowMs, std::vector<Reply> &out) override;
    void onByte(std::uint8_t b, std::int64_t nowMs, std::vector<Reply> &out) override;
    void onTick(std::int64_t nowMs, std::vector<Reply> &out) override;

private:
    enum class State { Menu, Awaiting, Text, Raw, Reports, Running };
    void imageByte(std::uint8_t b, std::int64_t nowMs, std::vector<Reply> &out);
    void takeLine(std::vector<Reply> &out);
    void endOfImage(std::vector<Reply> &out);

    State state_ = State::Menu;
    std::int64_t promptMs_ = 0;
    std::int64_t lastByteMs_ = 0;
    std::string pending_;
    std::size_t bytes_ = 0, dataBytes_ = 0;
    bool bad_ = false;
};

// A terminal that answers nothing and records what it gets.
class SilentTerminal : public Device {
public:
    std::vector<Reply> receive(const std::uint8_t *data, std::size_t n,
                               std::int64_t nowMs) override;
    const std::vector<ReceivedByte> &received() const { return received_; }
    std::string receivedText() const;

private:
    std::vector<ReceivedByte> received_;
};

// The checks both loaders make of an S-record line (without its line end):
// "S" and a digit, hex digits in pairs, the byte count equal to the bytes
// after it, the checksum right. The data bytes of an S1/S2/S3 record go to
// dataBytes.
bool validSRecord(const std::string &line, std::size_t *dataBytes = nullptr);
bool isEndRecord(const std::string &line);

} // namespace vxsim
