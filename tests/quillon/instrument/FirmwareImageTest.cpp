// The firmware image check: classification, the record checksum, the
// S-record image as a whole, the binary image's CRC trailer and the
// arithmetic helpers; every truncation and byte flip of a generated image.

#include "quillon/instrument/FirmwareImage.h"

#include "tests/support/FifoWatch.h"
#include "tests/support/FirmwareImages.h"

#include "tests/support/TestBytes.h"
#include "texts/Texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace instrument;
using Outcome = ImageCheck::Outcome;

using testbytes::bytesOf;
// The fixture puts up to 32 data bytes in a record, which fixes the line counts the tests expect:
// 64 bytes make 2 data records, 200 make 7 and 320 make 10, plus a header and an end record.
QByteArray image(fwfixture::Model m, std::size_t data = 200)
{
    return bytesOf(fwfixture::sRecordImage(m, data));
}

// The ending needs its dot, so a bare "S" is no image, and it must match whole: "fw.s19" is
// refused although it begins like ".s".
TEST(FirmwareImage, ClassifiesByTheEndOfTheNameInAnyCase)
{
    const struct {
        const char *name;
        ImageKind kind;
    } cases[] = {
        {"FIRMWARE.s", ImageKind::SRecord}, {"fw.S", ImageKind::SRecord},
        {"fw.bin", ImageKind::Binary},      {"fw.AUTO", ImageKind::Binary},
        {"fw.Binary", ImageKind::Binary},   {"fw.s19", ImageKind::None},
        {"fw.txt", ImageKind::None},        {"S", ImageKind::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(classifyImage(QString::fromLatin1(c.name)), c.kind) << c.name;
}

// The checksum is the ones' complement of the low byte of the sum over count, address and data.
// For S9030000 the sum is 03, and FF - 03 gives FC. expectedChecksum leaves out the line's last
// pair, so "S9FF" passes as the checksum of nothing, while "S9" has no pair to compare and fails.
TEST(FirmwareImage, RecordChecksum)
{
    const struct {
        const char *line;
        bool passes;
        const char *expected;
    } cases[] = {
        {"S9030000FC", true, "FC"},  {"S503000AF2", true, "F2"},
        {"S9030000FD", false, "FC"}, {"S9", false, "FF"},
        {"S9FF", true, "FF"},        {"S1130000285F245F2212226A000424290008237C2A", true, "2A"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(checksumPasses(c.line), c.passes) << c.line;
        EXPECT_EQ(expectedChecksum(c.line), QLatin1String(c.expected)) << c.line;
    }
}

TEST(FirmwareImage, TypeFromTheSecondRecordsAddress)
{
    const struct {
        fwfixture::Model model;
        const char *type;
    } cases[] = {{fwfixture::Model::Mcore, TypeMcore},
                 {fwfixture::Model::Msp430, Type430},
                 {fwfixture::Model::Vx400, TypeVx400S}};
    for (const auto &c : cases) {
        const ImageCheck check = checkSRecordImage(image(c.model));
        EXPECT_TRUE(check.accepted()) << c.type;
        EXPECT_EQ(check.type, QLatin1String(c.type));
        EXPECT_EQ(check.recordNumber, 1 + 7 + 1); // header, 200 bytes in 7 records, end
        EXPECT_EQ(check.lines.size(), check.recordNumber);
    }
    // These lines end after the address, without a checksum pair: the type is looked up from the
    // address alone, apart from the record checks.
    EXPECT_EQ(imageTypeOfAddress("S30580010000"), QLatin1String(TypeMcore));
    EXPECT_EQ(imageTypeOfAddress("s3058000aaaa"), QString());
}

TEST(FirmwareImage, SRecordImageRefusals)
{
    const QByteArray good = image(fwfixture::Model::Mcore, 64); // S0, two S3, S7
    QList<QByteArray> lines = imageLines(good);
    ASSERT_EQ(lines.size(), 4);
    auto join = [](const QList<QByteArray> &l) { return l.join("\r\n") + "\r\n"; };

    // lower-case digits and blank lines: accepted, blank lines not counted
    QList<QByteArray> relaxed = lines;
    // Lowers the leading S as well, so the record letter is accepted in either case too.
    relaxed[1] = relaxed[1].toLower();
    relaxed.insert(2, QByteArray());
    const ImageCheck lower = checkSRecordImage(join(relaxed));
    EXPECT_TRUE(lower.accepted());
    EXPECT_EQ(lower.recordNumber, 4);
    EXPECT_EQ(lower.lines[1], relaxed[1]); // sent as read

    struct Case {
        const char *what;
        QList<QByteArray> lines;
        Outcome outcome;
        // Counted from 1: the record at which the check stopped, or 0 when the file held none.
        int record;
        QString reason;
    };
    QList<QByteArray> nonHex = lines, badSum = lines, notRecord = lines, count = lines,
                      unknown = lines, noEnd = lines;
    // The search starts at 12, past the type (2 characters), count (2) and address (8), so the
    // change falls in the data. The two asserts keep it there, ahead of the closing checksum pair.
    const qsizetype zero = nonHex[2].indexOf('0', 12);
    ASSERT_GT(zero, 0);
    ASSERT_LT(zero, nonHex[2].size() - 2);
    nonHex[2][zero] = 'G'; // counts 0 in the sum as the digit did: the checksum still passes
    // Changes the first data digit to one that is sure to differ and leaves the checksum as it
    // was.
    badSum[2][12] = badSum[2][12] == '0' ? '1' : '0';
    notRecord.insert(1, "FFFF"); // no record, though its checksum passes
    // Keeps the address and drops the data. The checksum is computed afresh, with "00" standing in
    // for the pair that expectedChecksum leaves out, so the count is the one thing wrong with the
    // line.
    const QByteArray shortRecord = "S306" + lines[2].mid(4, 8); // 5 bytes follow a count of 6
    count[2] = shortRecord + expectedChecksum(shortRecord + "00").toLatin1();
    // A well-formed record whose address belongs to no known model. The refusal is expected at
    // record 4, not 2, because the type is judged after the lines have been read.
    unknown[1] = fwfixture::sRecord('3', 0x12345678, 4, {1, 2, 3}).c_str();
    noEnd.removeLast();
    const Case cases[] = {
        {"non-hex digit", nonHex, Outcome::InvalidHex, 3, {}},
        {"bad checksum", badSum, Outcome::InvalidCrc, 3, {}},
        {"no record", notRecord, Outcome::InvalidHex, 2, {}},
        {"byte count", count, Outcome::Invalid, 3, reason::byteCount(3)},
        {"unknown type", unknown, Outcome::Invalid, 4,
         QString::fromLatin1(reason::UnknownFirmwareType)},
        {"no end record", noEnd, Outcome::Invalid, 3, QString::fromLatin1(reason::NoEndRecord)},
        {"empty file", {}, Outcome::Invalid, 0, QString::fromLatin1(reason::NoEndRecord)},
    };
    for (const Case &c : cases) {
        // Joining an empty list would still add a line end, giving a file with one blank line
        // instead of an empty one.
        const ImageCheck check =
            checkSRecordImage(c.lines.isEmpty() ? QByteArray() : join(c.lines));
        EXPECT_EQ(check.outcome, c.outcome) << c.what;
        EXPECT_EQ(check.recordNumber, c.record) << c.what;
        EXPECT_EQ(check.reason, c.reason) << c.what;
        EXPECT_TRUE(check.lines.isEmpty()) << c.what; // nothing to send
    }
    // a non-hex digit whose checksum fails too shows the checksum failure in its place
    QList<QByteArray> both = lines;
    // A non-hex character counts as 0 in the sum. If the digit was already '0' the checksum would
    // still pass, so the next digit is changed as well.
    both[2][12] = 'Z';
    if (lines[2][12] == '0')
        both[2][13] = both[2][13] == '0' ? '1' : '0';
    const ImageCheck hexAndSum = checkSRecordImage(join(both));
    EXPECT_EQ(hexAndSum.outcome, Outcome::InvalidCrc);
    EXPECT_EQ(hexAndSum.nonHexCharacters, 1);
}

TEST(FirmwareImage, ProgressAndAbortBetweenLines)
{
    const QByteArray text = image(fwfixture::Model::Vx400, 320); // 12 lines
    std::vector<double> shares;
    // The callback gets the share of the text done so far, once per line, and returns true to go
    // on.
    EXPECT_TRUE(checkSRecordImage(text, [&](double s) {
                    shares.push_back(s);
                    return true;
                }).accepted());
    ASSERT_EQ(shares.size(), 12u);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_DOUBLE_EQ(shares.back(), 1.0);
    int calls = 0;
    // The third call returns false, so two records count as checked and the lines gathered until
    // then are dropped.
    const ImageCheck aborted = checkSRecordImage(text, [&](double) { return ++calls < 3; });
    EXPECT_EQ(aborted.outcome, Outcome::Aborted);
    EXPECT_EQ(aborted.recordNumber, 2);
    EXPECT_TRUE(aborted.lines.isEmpty());
}

TEST(FirmwareImage, BinaryImagesCarryTheirCrc)
{
    const QByteArray good = bytesOf(fwfixture::binaryImage(1000));
    EXPECT_TRUE(checkBinaryImage(good).accepted());
    EXPECT_EQ(checkBinaryImage(good).type, QLatin1String(TypeVx400B));
    // a known vector: "123456789" under the frame rule is 340BC6D9
    EXPECT_TRUE(Compare_CRC_BIN(QByteArray("123456789\x34\x0B\xC6\xD9", 13)));
    // The first byte, one in the middle and the last, which lies in the trailer: damage to the
    // data and to the stored CRC are refused alike.
    for (qsizetype at : {qsizetype(0), qsizetype(500), good.size() - 1}) {
        QByteArray flipped = good;
        flipped[at] = char(flipped[at] ^ 0x01);
        EXPECT_FALSE(checkBinaryImage(flipped).accepted()) << at;
        EXPECT_EQ(checkBinaryImage(flipped).reason, QLatin1String(reason::ImageCrc));
    }
    EXPECT_FALSE(Compare_CRC_BIN(QByteArray("\xFF\xFF\xFF\xFF", 4))); // nothing before the trailer
    EXPECT_FALSE(Compare_CRC_BIN(QByteArray()));
    // Five bytes, one of data and four of trailer, is the shortest image here; 6 and 37 are not
    // multiples of four. Both compare functions must agree on the same bytes.
    for (std::size_t size : {5u, 6u, 37u, 4096u}) {
        const QByteArray img = bytesOf(fwfixture::binaryImage(size, std::uint32_t(size)));
        EXPECT_TRUE(Compare_CRC_BIN(img));
        EXPECT_TRUE(Compare_CRC_BIN2(img));
        QByteArray bad = img;
        bad[0] = char(bad[0] ^ 0x80);
        EXPECT_FALSE(Compare_CRC_BIN2(bad));
    }
}

TEST(FirmwareImage, ArithmeticHelpers)
{
    // The first byte is the highest: 0x12345678 is 305419896. With all bits set the result stays
    // positive.
    EXPECT_DOUBLE_EQ(HEX2DEC_BIN({0x12, 0x34, 0x56, 0x78}), 305419896.0);
    EXPECT_DOUBLE_EQ(HEX2DEC_BIN({0xFF, 0xFF, 0xFF, 0xFF}), 4294967295.0);
    // Negative values within the signed 32-bit range gain 2^32, so -1 becomes 4294967295. Anything
    // outside that range gives no value, even 2147483648, which would fit an unsigned 32-bit
    // number.
    const struct {
        double in;
        std::optional<double> out;
    } cases[] = {
        {-1, 4294967295.0},
        {0, 0.0},
        {5, 5.0},
        {-2147483648.0, 2147483648.0},
        {2147483647.0, 2147483647.0},
        {2147483648.0, std::nullopt},
        {-2147483649.0, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SignedToLong(c.in), c.out) << c.in;
}

TEST(FirmwareImage, FileIsReadOnceAndByItsName)
{
    QTemporaryDir dir;
    // The QFile is closed when the lambda returns, so the bytes are on disk before checkImageFile
    // opens the returned path.
    auto put = [&](const char *name, const QByteArray &bytes) {
        QFile f(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QByteArray text = image(fwfixture::Model::Msp430);
    const ImageCheck s = checkImageFile(put("fw.s", text));
    EXPECT_TRUE(s.accepted());
    EXPECT_EQ(s.bytes, text);
    EXPECT_EQ(s.type, QLatin1String(Type430));
    const QString bin = put("fw.Binary", bytesOf(fwfixture::binaryImage(64)));
    const ImageCheck b = checkImageFile(bin);
    EXPECT_TRUE(b.accepted());
    QFile::remove(bin); // what was checked stays in memory
    EXPECT_EQ(b.bytes.size(), 64);
    // The same text that passed as "fw.s" is refused by its name, and no bytes are kept.
    const ImageCheck other = checkImageFile(put("fw.s19", text));
    EXPECT_EQ(other.reason, QLatin1String(reason::UnknownFileType));
    EXPECT_TRUE(other.bytes.isEmpty());
    // The missing file has an accepted ending, so the refusal comes from reading it and not from
    // its name.
    EXPECT_EQ(checkImageFile(dir.filePath(QStringLiteral("gone.bin"))).reason,
              QLatin1String(reason::CannotBeRead));
}

// Only a regular file of at most MaxImageFileBytes is read: a FIFO named like
// an image is refused without blocking, a link to a device without reading
// it, and a larger file before it is read, in the user's language; an image
// of exactly the limit is still read.
TEST(FirmwareImage, OnlyARegularFileWithinTheLimitIsRead)
{
    QTemporaryDir dir;
    // The names carry accepted endings, in capitals, so it is the kind of file and not its name
    // that gets it refused.
    const QString fifo = dir.filePath(QStringLiteral("FIFO.S"));
    fifotest::FifoWatch watch(fifo.toStdString());
    ASSERT_TRUE(watch.made());
    const QString zero = dir.filePath(QStringLiteral("ZERO.BIN"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    auto sized = [&](const char *name, qint64 size) {
        QFile f(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(size)); // sparse: no disk space used
        return f.fileName();
    };
    const QString atLimit = sized("LIMIT.BIN", MaxImageFileBytes);
    const QString overLimit = sized("LARGE.S", MaxImageFileBytes + 1);

    const struct {
        const char *what;
        QString path;
        QString reason;
    } cases[] = {
        {"FIFO", fifo, QString::fromLatin1(reason::CannotBeRead)},
        {"link to /dev/zero", zero, QString::fromLatin1(reason::CannotBeRead)},
        {"one byte over the limit", overLimit, reason::tooLarge()},
        {"at the limit", atLimit,
         QString::fromLatin1(reason::ImageCrc)}, // read whole, then checked
    };
    for (const auto &c : cases) {
        const ImageCheck check = checkImageFile(c.path);
        EXPECT_EQ(check.outcome, Outcome::Invalid) << c.what;
        EXPECT_EQ(check.reason, c.reason) << c.what;
    }
    EXPECT_FALSE(watch.blocked());
    EXPECT_TRUE(reason::tooLarge().startsWith(QLatin1String("larger than 16 MB")));
    // The language is shared state: it is set back to English below so that later tests in the
    // process find the texts they expect. The check in between is an EXPECT, which does not return
    // early, so the reset is reached.
    texts::setTableLanguage(texts::Language::German);
    EXPECT_EQ(checkImageFile(overLimit).reason,
              QStringLiteral("größer als 16 MB - so groß ist kein Firmware-Abbild"));
    texts::setTableLanguage(texts::Language::English);
}

// Every truncation and every single-byte flip of a small image is either
// accepted whole or refused with its reason; none reads past its text.
TEST(FirmwareImage, TruncationsAndFlipsNeverPassHalfAnImage)
{
    const QByteArray text = image(fwfixture::Model::Mcore, 70);
    for (qsizetype n = 0; n < text.size(); ++n) {
        const ImageCheck c = checkSRecordImage(text.left(n));
        // The line end is two characters long, so the lengths size - 2 and size - 1 still hold the
        // complete end record.
        const bool endsAfterEndRecord = n >= text.size() - 2; // only the last line end missing
        EXPECT_EQ(c.accepted(), endsAfterEndRecord) << n;
    }
    for (qsizetype at = 0; at < text.size(); ++at) {
        QByteArray flipped = text;
        // Turns '0' into '4' and 'A' into 'E', so a flipped digit can still be a hex digit,
        // leaving the checksum to catch it.
        flipped[at] = char(flipped[at] ^ 0x04);
        const ImageCheck c = checkSRecordImage(flipped);
        // A flip need not lead to refusal, for instance in a line end; an accepted image must then
        // carry exactly the lines of the flipped text.
        if (c.accepted()) {
            EXPECT_EQ(c.lines.join(), imageLines(flipped).join()) << at;
        }
    }
    const QByteArray bin = bytesOf(fwfixture::binaryImage(40));
    // In a shortened image the last four bytes left are taken as the trailer and do not match the
    // data before them; lengths up to 4 leave no data at all.
    for (qsizetype n = 0; n < bin.size(); ++n)
        EXPECT_FALSE(checkBinaryImage(bin.left(n)).accepted()) << n;
}

} // namespace
