#pragma once
// FirmwareImage: a firmware image picked in the updater, classified by the
// ending of its name, read once into memory and checked whole before any of
// it is sent. The transfer sends exactly the bytes (or lines) checked here.
//
// Image kinds: ".S" is S-record text, checked record by record (hex digits,
// checksum, byte count) and as a whole (an end record last, a known load
// address in the second record); ".BIN", ".AUTO" and ".BINARY" are binary
// images carrying the CRC-32 of the rest in their last four bytes
// (big-endian, the frame rule). Any other name is no image.

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace instrument {

enum class ImageKind { SRecord, Binary, None };

// By the end of the name, letter case ignored.
ImageKind classifyImage(const QString &fileName);

// Image types (the updater's RECType).
inline constexpr const char *TypeMcore = "MCORE";
inline constexpr const char *Type430 = "430";
inline constexpr const char *TypeVx400S = "VX400S";
inline constexpr const char *TypeVx400B = "VX400B";

// The type a second record's characters 5 to 12 name (upper-cased first);
// empty for any other address.
QString imageTypeOfAddress(const QByteArray &record);

// The S-record checksum rule: 255 minus the low byte of the sum of the digit
// pairs from the third character to the one before the last two, as two
// upper-case digits; a non-hex digit counts 0. True when the line (already
// upper-cased) ends in it.
QString expectedChecksum(const QByteArray &line);
bool checksumPasses(const QByteArray &line);

// The largest image file the updater reads: 16 MiB, the whole address range
// of S2 records and far more than either model's program memory. It bounds
// what a wrong pick (a disk image, a log) costs before it is refused.
inline constexpr qint64 MaxImageFileBytes = qint64(16) * 1024 * 1024;

// Why an image is refused outside the two record checks (fixed English
// texts shown after the file name).
namespace reason {
inline constexpr const char *UnknownFileType = "unknown file type";
inline constexpr const char *CannotBeRead = "cannot be read";
inline constexpr const char *NoEndRecord = "no end record";
inline constexpr const char *UnknownFirmwareType = "unknown firmware type";
inline constexpr const char *ImageCrc = "image CRC does not match";
QString byteCount(int record); // "record # n byte count does not match its length"
QString tooLarge();            // in the user's language: larger than MaxImageFileBytes
} // namespace reason

// What one S-record line gave.
struct LineVerdict {
    bool empty = false; // skipped: not counted, not tested
    int nonHexCharacters =
        0;                   // each one shows "InvalidHexFile"; a line that is no record counts one
    bool checksumOk = true;  // false shows "InvalidCRCFile" in their place
    bool byteCountOk = true; // false refuses the image with reason::byteCount
    bool refused() const { return nonHexCharacters > 0 || !checksumOk || !byteCountOk; }
};

// The record-by-record check of an S-record image, one line at a time so
// the window can show progress and take an abort between lines.
class SRecordCheck {
public:
    LineVerdict line(const QByteArray &text); // without its line end
    // After the last line: empty when the image is whole, else the reason.
    std::optional<QString> finish() const;

    int recordNumber() const { return records_; } // non-empty lines so far
    const QString &type() const { return type_; }
    const QList<QByteArray> &records() const { return lines_; } // the lines to send, as read

private:
    int records_ = 0;
    QString type_;
    QList<QByteArray> lines_;
    bool lastIsEnd_ = false;
};

// The lines of an image's text: split at CR LF, CR or LF; the progress adds
// each line's length + 2.
QList<QByteArray> imageLines(const QByteArray &text);

// Whole-image CRC test of a binary image (bytes 1..N): the CRC-32 of all but
// the last four bytes, started at FFFFFFFF, not inverted, against those four
// bytes read big-endian. False for an image of fewer than 5 bytes.
bool Compare_CRC_BIN(const QByteArray &image);
// The same result, carrying the running CRC as hexadecimal text.
bool Compare_CRC_BIN2(const QByteArray &image);
// Elements 0 to 3 as one big-endian number (element 0 most significant).
double HEX2DEC_BIN(const std::array<double, 4> &bytes);
// A signed 32-bit value as its unsigned value (a negative value plus 2^32);
// empty (the overflow error) outside -2147483648 .. 2147483647.
std::optional<double> SignedToLong(double value);

// The outcome of picking a file.
struct ImageCheck {
    enum class Outcome { Accepted, InvalidHex, InvalidCrc, Invalid, Aborted };
    Outcome outcome = Outcome::Invalid;
    ImageKind kind = ImageKind::None;
    QString type;             // RECType
    int recordNumber = 0;     // the failing record after a refusal
    int nonHexCharacters = 0; // of the failing record
    QString reason;           // for Invalid
    QByteArray bytes;         // the file as read
    QList<QByteArray> lines;  // S-record lines to send (empty ones dropped)
    bool accepted() const { return outcome == Outcome::Accepted; }
};

// The binary branch on bytes already read.
ImageCheck checkBinaryImage(const QByteArray &bytes);

// The S-record branch on text already read. `progress` (when given) is
// called before each line with the share of the text read after it (each
// line's length + 2, at most 1) and ends the check (Aborted) by returning
// false; the check stops after the first refused record.
using CheckProgress = std::function<bool(double share)>;
ImageCheck checkSRecordImage(const QByteArray &text, const CheckProgress &progress = {});

// Classifies the file by its name, reads it once (nothing for a name of no
// image kind) and checks it by its kind. Only a regular file is read, and
// never blocks (a FIFO or a device named like an image "cannot be read"); a
// file larger than MaxImageFileBytes is refused before it is read.
ImageCheck checkImageFile(const QString &path, const CheckProgress &progress = {});

} // namespace instrument
