/*
 * Decides whether a firmware image file is acceptable. checkImageFile picks the kind from the file
 * name's ending, reads the file within a size limit and passes the bytes to the binary or the
 * S-record check. A binary image stands or falls by the CRC in its last four bytes. An S-record
 * file is split by imageLines and fed to SRecordCheck, which keeps the record count, the firmware
 * type and whether the last record was an end record; its lines must therefore come in file order,
 * with finish called after the last one.
 */
#include "quillon/instrument/FirmwareImage.h"

#include "common/Crc.h"
#include "common/HexValue.h"
#include "platform/bytes/ByteReader.h"
#include "platform/bytes/Hex.h"
#include "platform/fs/Files.h"
#include "texts/Texts.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace instrument {

namespace {

// Eight digits are a four-byte address. In a record type with a shorter address the same window
// also takes in data digits.
constexpr qsizetype AddressFrom = 4, AddressLength = 8; // characters 5 to 12
constexpr qsizetype CountAt = 2;                        // characters 3 and 4
constexpr qsizetype ChecksumLength = 2;

bool isRecordStart(const QByteArray &line)
{
    return line.size() >= 2 && line[0] == 'S' && line[1] >= '0' && line[1] <= '9';
}

bool isEndRecord(const QByteArray &line)
{
    return line.size() >= 2 && line[0] == 'S' &&
           (line[1] == '7' || line[1] == '8' || line[1] == '9');
}

// Starts at the third character because isRecordStart already judges the "S" and the type digit.
int nonHexFromThird(const QByteArray &line)
{
    int n = 0;
    for (qsizetype i = 2; i < line.size(); ++i)
        if (platform::bytes::hexDigit(static_cast<unsigned char>(line[i])) < 0)
            ++n;
    return n;
}

// The byte count field names the bytes after it: address, data and checksum.
bool byteCountMatches(const QByteArray &line)
{
    // The line must have at least two characters, or the length would wrap when cast.
    // SRecordCheck::line ensures this by calling only for lines that passed isRecordStart.
    const std::string_view digits(line.constData() + CountAt,
                                  static_cast<std::size_t>(line.size() - CountAt));
    auto r = platform::bytes::hexReader(digits);
    const std::uint8_t count = r.u8();
    // What is left after "S", the type digit and the two count digits. "S5030001FB" has 10
    // characters, so 6 digits remain, which is 3 bytes and matches the count 03.
    const qsizetype rest = line.size() - CountAt - 2;
    return r.ok() && rest % 2 == 0 && rest / 2 == count;
}

bool endsWith(const QString &name, const char *ending)
{
    return name.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

} // namespace

// Only the end of the name counts, in either case: "image.s" is an S-record file, but "image.s19"
// matches no ending and gives None.
ImageKind classifyImage(const QString &fileName)
{
    if (endsWith(fileName, ".S"))
        return ImageKind::SRecord;
    for (const char *ending : {".BIN", ".AUTO", ".BINARY"})
        if (endsWith(fileName, ending))
            return ImageKind::Binary;
    return ImageKind::None;
}

QString imageTypeOfAddress(const QByteArray &record)
{
    const QByteArray address = record.mid(AddressFrom, AddressLength).toUpper();
    if (address == "00001100")
        return QString::fromLatin1(Type430);
    if (address == "0000A000" || address == "80010000")
        return QString::fromLatin1(TypeMcore);
    if (address == "80000000")
        return QString::fromLatin1(TypeVx400S);
    return {};
}

QString expectedChecksum(const QByteArray &line)
{
    // Adds up the bytes digit by digit from the right, leaving out "S", the type digit and the
    // checksum itself. For "S5030001FB" the sum is 03 + 00 + 01 = 4, and 255 - 4 = 251 is "FB". A
    // non-hex digit counts as 0, and a line of four characters or fewer gives "FF".
    unsigned sum = 0, weight = 1;
    for (qsizetype i = line.size() - ChecksumLength - 1; i >= 2; --i) {
        const int v = platform::bytes::hexDigit(static_cast<unsigned char>(line[i]));
        sum += static_cast<unsigned>(v < 0 ? 0 : v) * weight;
        weight = weight == 1 ? 16 : 1;
    }
    const unsigned checksum = 255 - (sum % 256);
    return QStringLiteral("%1").arg(checksum, 2, 16, QLatin1Char('0')).toUpper();
}

bool checksumPasses(const QByteArray &line)
{
    // The comparison is exact and the expected digits are upper-case, so the line must be in upper
    // case already.
    return QString::fromLatin1(line.right(ChecksumLength)) == expectedChecksum(line);
}

QString reason::byteCount(int record)
{
    return QStringLiteral("record # %1 byte count does not match its length").arg(record);
}

QString reason::tooLarge()
{
    constexpr int TooLargeText = 1570; // "larger than %1 MB - no firmware image is this large"
    return texts::LoadResString(TooLargeText).arg(MaxImageFileBytes / (1024 * 1024));
}

LineVerdict SRecordCheck::line(const QByteArray &text)
{
    LineVerdict v;
    // An empty line changes neither the count, the type nor the end mark, so blank lines after the
    // end record do not hide it.
    if (text.isEmpty()) {
        v.empty = true;
        return v;
    }
    ++records_;
    const QByteArray upper = text.toUpper();
    if (isRecordStart(upper)) {
        // The type comes from the second record alone. If its address is unknown, the type stays
        // empty and finish refuses the file.
        if (records_ == 2)
            type_ = imageTypeOfAddress(upper);
        v.nonHexCharacters = nonHexFromThird(upper);
    } else {
        v.nonHexCharacters = 1; // a line that is no record
    }
    v.checksumOk = checksumPasses(upper);
    // The byte count is judged only on a line that passed the other two checks; otherwise it is
    // reported as good, so that the earlier failure is the one named.
    v.byteCountOk = v.nonHexCharacters > 0 || !v.checksumOk || byteCountMatches(upper);
    // Overwritten by each non-empty line, so an end record followed by another record does not
    // satisfy finish.
    lastIsEnd_ = isEndRecord(upper);
    lines_.append(text);
    return v;
}

std::optional<QString> SRecordCheck::finish() const
{
    if (!lastIsEnd_)
        return QString::fromLatin1(reason::NoEndRecord);
    if (type_.isEmpty())
        return QString::fromLatin1(reason::UnknownFirmwareType);
    return {};
}

// CR, LF and CR LF each end one line: "A\r\nB\n\nC" gives "A", "B", an empty line and "C". A line
// end at the very end of the text adds no empty line after it.
QList<QByteArray> imageLines(const QByteArray &text)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

namespace {

constexpr qsizetype TrailerSize = 4;

std::optional<std::uint32_t> storedCrc(const QByteArray &image)
{
    // An image of four bytes or fewer has no content before the trailer, so it yields no CRC and
    // both comparisons fail.
    if (image.size() <= TrailerSize)
        return {};
    auto r =
        platform::bytes::byteReader(image.constData() + image.size() - TrailerSize, TrailerSize);
    return r.be32();
}

} // namespace

bool Compare_CRC_BIN(const QByteArray &image)
{
    const auto stored = storedCrc(image);
    if (!stored)
        return false;
    const auto *data = reinterpret_cast<const std::uint8_t *>(image.constData());
    return common::frameCrc(data, static_cast<std::size_t>(image.size() - TrailerSize)) == *stored;
}

bool Compare_CRC_BIN2(const QByteArray &image)
{
    const auto stored = storedCrc(image);
    if (!stored)
        return false;
    common::Init_CRC_Table();
    QString crc = QStringLiteral("FFFFFFFF");
    for (qsizetype i = 0; i < image.size() - TrailerSize; ++i) {
        const auto running = static_cast<std::uint32_t>(common::Hex_To_Dec(crc));
        // The low byte of the running CRC, XORed with the image byte, picks the table entry. For a
        // first byte of 0x53 the index is 0xFF ^ 0x53 = 0xAC, and the entry is combined with
        // 0x00FFFFFF. The result is compared without a final inversion.
        const auto index = (static_cast<std::uint32_t>(common::Hex_To_Dec(crc.right(2))) ^
                            static_cast<std::uint8_t>(image[i])) &
                           0xFF;
        crc = common::crcText(common::CRC_Table[index] ^ (running >> 8));
    }
    return static_cast<std::uint32_t>(common::Hex_To_Dec(crc)) == *stored;
}

// The first element is the most significant byte: {0, 0, 1, 44} gives 1 * 256 + 2 * 16 + 12 = 300.
// A double holds every four-byte value exactly.
double HEX2DEC_BIN(const std::array<double, 4> &bytes)
{
    double result = 0;
    for (int i = 3; i >= 0; --i) {
        const auto b = static_cast<long long>(bytes[static_cast<std::size_t>(i)]);
        result += static_cast<double>(b / 16) * std::pow(16.0, 7 - 2 * i) +
                  static_cast<double>(b % 16) * std::pow(16.0, 6 - 2 * i);
    }
    return result;
}

// Gives the unsigned reading of a signed 32-bit value, so -1 becomes 4294967295; a value outside
// the signed range gives nothing.
std::optional<double> SignedToLong(double value)
{
    if (value < -2147483648.0 || value > 2147483647.0)
        return {};
    return value < 0 ? value + 4294967296.0 : value;
}

ImageCheck checkBinaryImage(const QByteArray &bytes)
{
    ImageCheck c;
    c.kind = ImageKind::Binary;
    c.type = QString::fromLatin1(TypeVx400B);
    c.bytes = bytes;
    if (Compare_CRC_BIN(bytes)) {
        c.outcome = ImageCheck::Outcome::Accepted;
    } else {
        c.outcome = ImageCheck::Outcome::Invalid;
        c.reason = QString::fromLatin1(reason::ImageCrc);
    }
    return c;
}

ImageCheck checkSRecordImage(const QByteArray &text, const CheckProgress &progress)
{
    ImageCheck c;
    c.kind = ImageKind::SRecord;
    c.bytes = text;
    SRecordCheck check;
    // At least 1, so that an empty text cannot cause a division by zero.
    const double length = std::max<qsizetype>(text.size(), 1);
    double read = 0;
    for (const QByteArray &line : imageLines(text)) {
        // Two characters are assumed for each line end, which overshoots when a line ends in LF
        // alone or in nothing. "AB\nCD" reaches 8 / 5, hence the cap at 1.0.
        read += static_cast<double>(line.size() + 2);
        if (progress && !progress(std::min(read / length, 1.0))) {
            c.outcome = ImageCheck::Outcome::Aborted;
            c.recordNumber = check.recordNumber();
            c.type = check.type();
            return c;
        }
        const LineVerdict v = check.line(line);
        if (!v.refused())
            continue;
        c.recordNumber = check.recordNumber();
        c.type = check.type();
        c.nonHexCharacters = v.nonHexCharacters;
        // A wrong digit usually spoils the checksum as well, so a line with both failures is
        // reported as InvalidCrc, with the non-hex count still filled in.
        if (!v.checksumOk)
            c.outcome = ImageCheck::Outcome::InvalidCrc;
        else if (v.nonHexCharacters > 0)
            c.outcome = ImageCheck::Outcome::InvalidHex;
        else {
            c.outcome = ImageCheck::Outcome::Invalid;
            c.reason = reason::byteCount(c.recordNumber);
        }
        return c;
    }
    c.recordNumber = check.recordNumber();
    c.type = check.type();
    if (const auto refused = check.finish()) {
        c.outcome = ImageCheck::Outcome::Invalid;
        c.reason = *refused;
        return c;
    }
    c.outcome = ImageCheck::Outcome::Accepted;
    c.lines = check.records();
    return c;
}

ImageCheck checkImageFile(const QString &path, const CheckProgress &progress)
{
    // Carries the kind and the reason of an early refusal. These returns leave the outcome at its
    // default, so that default must never mean accepted.
    ImageCheck refused;
    refused.kind = classifyImage(path);
    if (refused.kind == ImageKind::None) {
        refused.reason = QString::fromLatin1(reason::UnknownFileType);
        return refused;
    }
    QFile file;
    if (!platform::fs::openForReading(file, path)) {
        refused.reason = QString::fromLatin1(reason::CannotBeRead);
        return refused;
    }
    // Checked before reading, so that an oversized file is not loaded into memory.
    if (file.size() > MaxImageFileBytes) {
        refused.reason = reason::tooLarge();
        return refused;
    }
    // At most one byte past the limit, so a file that grows meanwhile is refused too.
    const QByteArray bytes = file.read(MaxImageFileBytes + 1);
    // Checked before the content is judged, since a read cut short would otherwise show up as a
    // CRC or record failure.
    if (file.error() != QFileDevice::NoError) {
        refused.reason = QString::fromLatin1(reason::CannotBeRead);
        return refused;
    }
    if (bytes.size() > MaxImageFileBytes) {
        refused.reason = reason::tooLarge();
        return refused;
    }
    return refused.kind == ImageKind::SRecord ? checkSRecordImage(bytes, progress)
                                              : checkBinaryImage(bytes);
}

} // namespace instrument
