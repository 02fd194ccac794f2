/*
 * Turns the bytes of an input file into an Uncompressed event and builds the flat and compressed
 * outputs from one. decodeInput recognises the kind and sends binary and hex frames through
 * decodeFrame, compressed ones through decodeContainer; both fill header, summary and volatile
 * record through takeSummary. The event block is described by eventAt and eventSize within
 * eventStore, which holds either the whole frame or just the decompressed block. Containers must
 * pass their trailer and CRC test for either purpose, while a frame's CRC decides only for
 * downloads.
 */
#include "vxfile/Codec.h"

#include "platform/bytes/Hex.h"
#include "vxfile/Crc32.h"

#include <lzo/lzo1x.h>

#include <algorithm>
#include <cstring>

namespace vxfile {
namespace {

bool isHexDigit(std::uint8_t c)
{
    return platform::bytes::hexDigit(c) >= 0;
}

void copyPadded(Bytes &to, std::size_t size, const std::uint8_t *from, std::size_t available)
{
    // The explicit 0 matters: with this allocator, a plain resize would leave the bytes past the
    // copied part uninitialised.
    to.assign(size, 0);
    std::memcpy(to.data(), from, std::min(size, available));
}

// Header, and a summary block of `size` bytes: the summary (filled with
// zeros to 696 bytes) and the volatile record past it (zeros when none).
void takeSummary(Uncompressed &out, const std::uint8_t *header, const std::uint8_t *block,
                 std::size_t size)
{
    copyPadded(out.header, HeaderSize, header, HeaderSize);
    copyPadded(out.summary, SummarySize, block, size);
    // For example, a block of 800 bytes gives 696 of summary and 104 of volatile record, whose
    // other 104 bytes stay zero.
    if (size > SummarySize)
        copyPadded(out.volatileRecord, VolatileSize, block + SummarySize, size - SummarySize);
    else
        out.volatileRecord.assign(VolatileSize, 0);
}

// Binary frame: header, summary of 652..904 bytes (the part past 696 is the
// volatile record), event block, CRC. Sets `crcAt`; the CRC is not checked.
Code decodeFrame(const std::uint8_t *p, std::size_t n, Uncompressed &out, std::size_t &crcAt,
                 std::string &note)
{
    // Ensures that the event length field can be read before the frame's real size is known.
    if (n < HeaderSize + MinSummarySize)
        return Code::VxcLayout;
    const std::uint64_t eventLength = readBe32(p + HeaderSize + EventLengthAt);
    const long long summaryLength = frameSummaryLength(p, n, eventLength);
    // Set before the length tests, so the log shows the lengths of a rejected frame too.
    note = "summary " + std::to_string(summaryLength) + ", event " + std::to_string(eventLength);
    if (!soundSummaryLength(summaryLength))
        return Code::VxcLayout;
    // Summed in 64 bits so that a huge length field cannot wrap past the test below. A 696-byte
    // summary and 8000 event bytes end at 38 + 696 + 8000 = 8734, which is also the CRC's
    // position.
    const std::uint64_t end = HeaderSize + summaryLength + eventLength;
    if (eventLength == 0 || end > n)
        return Code::VxcLayout;
    if (eventLength > MaxEventBytes)
        return Code::EventTooLong;

    const std::size_t s = static_cast<std::size_t>(summaryLength);
    takeSummary(out, p, p + HeaderSize, s);
    // Counted from the start of the frame, so it holds only once the caller has put the whole
    // frame into eventStore.
    out.eventAt = HeaderSize + s;
    out.eventSize = static_cast<std::size_t>(eventLength);
    crcAt = static_cast<std::size_t>(end);
    return Code::Ok;
}

// The stored CRC is passed apart from the frame because a hex file may carry it as raw bytes
// outside the decoded frame. The caller makes sure that four bytes can be read there.
void checkCrc(const std::uint8_t *frame, std::size_t crcAt, const std::uint8_t *stored,
              FrameCrc &crc)
{
    crc.present = true;
    crc.frameBytes = crcAt;
    const std::uint32_t value = readBe32(stored);
    crc.zero = value == 0;
    crc.matched = value == crc32(frame, crcAt);
}

// The CRC rule of the two purposes, kept apart on purpose. A download is a
// reply frame, and a reply frame always carries its CRC: a missing slot
// (the frame came shorter than its length) or one that does not match,
// zeros included, means bytes were lost or changed on the line, so the
// reply is incomplete and asked for again. A stored file is read without
// the test: its slot may hold zeros, or a CRC that details written back
// without a new CRC no longer match.
Code frameCrcVerdict(Purpose purpose, const FrameCrc &crc)
{
    if (purpose == Purpose::Download && !(crc.present && crc.matched))
        return Code::DownloadCrc;
    return Code::Ok;
}

// Block decompression into exactly `expected` bytes.
Code decompressBlock(const std::uint8_t *in, std::size_t inSize, std::size_t expected, Bytes &out,
                     Code overrun)
{
    out.resize(expected);
    // Passes the room in and receives the bytes written; the decompressor stops with an overrun
    // error rather than write past it.
    lzo_uint outSize = expected;
    const int r = lzo1x_decompress_safe(in, inSize, out.data(), &outSize, nullptr);
    if (r == LZO_E_OUTPUT_OVERRUN)
        return overrun;
    // A block that unpacks to fewer bytes than stated fails too, as the rest of the buffer would
    // be uninitialised.
    if (r != LZO_E_OK || outSize != expected)
        return Code::Decompress;
    return Code::Ok;
}

// Compressed container, shared by the compressed download (lengths right
// after the header) and the compressed event file (after its signature).
Code decodeContainer(const std::uint8_t *p, std::size_t n, std::size_t lengthsAt, Code checkCode,
                     std::size_t minSummary, Uncompressed &out, std::string &note)
{
    if (lengthsAt + LengthsSize > n)
        return Code::Lengths;
    // Each block has two lengths: us and ue are its uncompressed size, ls and le the bytes it
    // takes in the container.
    const std::uint32_t us = readBe32(p + lengthsAt), ls = readBe32(p + lengthsAt + 4);
    const std::uint32_t ue = readBe32(p + lengthsAt + 8), le = readBe32(p + lengthsAt + 12);
    note = "summary " + std::to_string(us) + "/" + std::to_string(ls) + ", event " +
           std::to_string(ue) + "/" + std::to_string(le);
    const std::uint64_t blocksAt = lengthsAt + LengthsSize;
    const std::uint64_t trailerAt = containerTrailerAt(lengthsAt, ls, le);
    // Compared in 64 bits before anything is narrowed or read. Bytes after the container's end are
    // accepted and ignored.
    if (containerEnd(lengthsAt, ls, le) > n)
        return Code::Lengths;
    const std::size_t t = static_cast<std::size_t>(trailerAt);
    if (std::memcmp(p + t, Trailer, sizeof Trailer) != 0)
        return checkCode;
    // The CRC covers everything from the first header byte through the trailer, and is tested
    // before either block is decompressed.
    if (readBe32(p + t + sizeof Trailer) != crc32(p, t + sizeof Trailer))
        return checkCode;
    if (p[VersionFlagAt] != CompressionVersion)
        return Code::Version;
    // Bounds the buffer before it is sized from a length field.
    if (us > SummaryBlockSize)
        return Code::Decompress;

    Bytes block;
    Code code = decompressBlock(p + blocksAt, ls, us, block, Code::Decompress);
    if (code != Code::Ok)
        return code;
    // An event file must hold the full 696 bytes, a compressed download at least 652. A shorter
    // one is refused before `out` is touched.
    if (us < minSummary)
        return Code::TooShort;
    takeSummary(out, p, block.data(), us);

    // The summary's own event length may be smaller than the block: the extra bytes are unpacked
    // into eventStore but left out of eventSize. It may not be larger, or eventSize would reach
    // past the buffer.
    const std::uint32_t eventLength = readBe32(out.summary.data() + EventLengthAt);
    if (ue > MaxEventBytes || eventLength > ue)
        return Code::EventTooLong;
    code = decompressBlock(p + blocksAt + ls, le, ue, out.eventStore, Code::EventTooLong);
    if (code != Code::Ok)
        return code;
    out.eventAt = 0;
    out.eventSize = eventLength;
    return Code::Ok;
}

// Hex frame: the leading run of hex digit pairs is the binary frame; its
// CRC may follow as 8 hex digits or as 4 raw bytes.
Code decodeHex(const Bytes &file, Purpose purpose, Uncompressed &out, Decoded &info)
{
    const std::size_t n = file.size();
    std::size_t digits = 0;
    while (digits < n && isHexDigit(file[digits]))
        ++digits;
    // An odd last digit is dropped. The run ends at the first other character, such as a line
    // break.
    Bytes frame(digits / 2);
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = std::uint8_t(platform::bytes::hexDigit(file[2 * i]) << 4 |
                                platform::bytes::hexDigit(file[2 * i + 1]));
    info.note = std::to_string(frame.size()) + " bytes of hex text";
    // Makes room for the two four-byte marker comparisons behind the header.
    if (frame.size() < HeaderSize + 4)
        return Code::VxhLayout;

    // Without the summary marker behind the header, a frame that starts this way is read as a
    // compressed download, with its lengths in that place. The kind stays Vxh; hexDownload tells
    // the two apart.
    if (std::memcmp(frame.data(), "DEMx01", 6) == 0 &&
        std::memcmp(frame.data() + HeaderSize, SummaryMarker, 4) != 0) {
        info.hexDownload = true;
        return decodeContainer(frame.data(), frame.size(), DlzLengthsAt, Code::DlzCheck,
                               MinSummarySize, out, info.note);
    }
    if (std::memcmp(frame.data() + HeaderSize, SummaryMarker, 4) != 0)
        return Code::VxhLayout;

    std::size_t crcAt = 0;
    const Code code = decodeFrame(frame.data(), frame.size(), out, crcAt, info.note);
    // decodeFrame reports layout faults as those of a binary frame; here they get the hex code,
    // and other codes pass through.
    if (code != Code::Ok)
        return code == Code::VxcLayout ? Code::VxhLayout : code;
    if (crcAt + CrcSize <= frame.size()) {
        // Hex digits in the file take twice the frame's bytes: a CRC at frame byte 1000 is at file
        // byte 2000, either as 8 digits or as 4 raw bytes. The position comes from crcAt and not
        // from the end of the digit run, because a raw CRC byte can itself look like a digit (0x41
        // is "A"). If neither fits, crc.present stays false.
        checkCrc(frame.data(), crcAt, frame.data() + crcAt, info.crc);
    } else if (2 * crcAt + CrcSize <= n) {
        checkCrc(frame.data(), crcAt, file.data() + 2 * crcAt, info.crc);
        info.crc.rawInHex = true;
    }
    // The whole frame moves over, so the eventAt set by decodeFrame now points at the event block.
    out.eventStore.swap(frame);
    return frameCrcVerdict(purpose, info.crc);
}

} // namespace

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Vxh:
        return "hex-text frame (VXH)";
    case Kind::Vxc:
        return "binary frame (VXC)";
    case Kind::Dlz:
        return "compressed download (DLZ)";
    case Kind::Vxz:
        return "compressed event file (VXZ)";
    case Kind::Unknown:
        break;
    }
    return "unknown";
}

void Uncompressed::clear()
{
    // Swapping with an empty temporary gives the memory back; clear() on the vector would keep its
    // capacity.
    Bytes().swap(header);
    Bytes().swap(summary);
    Bytes().swap(volatileRecord);
    Bytes().swap(eventStore);
    eventAt = eventSize = 0;
}

Code decodeInput(Bytes &file, Purpose purpose, Uncompressed &out, Decoded &info)
{
    const std::uint8_t *p = file.data();
    const std::size_t n = file.size();
    info.kind = recognise(p, n);
    switch (info.kind) {
    case Kind::Vxz:
        return decodeContainer(p, n, VxzLengthsAt, Code::VxzCheck, SummarySize, out, info.note);
    case Kind::Dlz:
        return decodeContainer(p, n, DlzLengthsAt, Code::DlzCheck, MinSummarySize, out, info.note);
    case Kind::Vxh:
        return decodeHex(file, purpose, out, info);
    case Kind::Vxc: {
        std::size_t crcAt = 0;
        const Code code = decodeFrame(p, n, out, crcAt, info.note);
        if (code != Code::Ok)
            return code;
        if (crcAt + CrcSize <= n)
            checkCrc(p, crcAt, p + crcAt, info.crc);
        const Code verdict = frameCrcVerdict(purpose, info.crc);
        // The frame changes hands only after the CRC was read through p, and only on success. The
        // caller's `file` then holds whatever eventStore held before; on failure it keeps the
        // input.
        if (verdict == Code::Ok)
            out.eventStore.swap(file);
        return verdict;
    }
    case Kind::Unknown:
        break;
    }
    return Code::UnknownKind;
}

Bytes outputHeader(const Uncompressed &event, char crcFlag, char versionFlag, char formatFlag)
{
    Bytes header = event.header;
    header.resize(HeaderSize, 0);
    const std::uint64_t frameLength = HeaderSize + SummarySize + event.eventSize + CrcSize;
    std::uint64_t v = frameLength;
    // Fills the digits from the last to the first, with leading zeros: 8000 event bytes give 738 +
    // 8000 = 8738, so the field ends in 8738.
    for (std::size_t i = FrameLengthDigits; i-- > 0; v /= 10)
        header[FrameLengthAt + i] = std::uint8_t('0' + v % 10);
    header[CrcFlagAt] = std::uint8_t(crcFlag);
    header[VersionFlagAt] = std::uint8_t(versionFlag);
    header[FormatFlagAt] = std::uint8_t(formatFlag);
    return header;
}

FlatPieces buildFlat(const Uncompressed &event)
{
    FlatPieces flat;
    flat.head = outputHeader(event, '1', '1', '2');
    flat.head.insert(flat.head.end(), event.summary.begin(), event.summary.end());
    // Borrowed, not copied: the event must stay alive and unchanged until the pieces are written.
    flat.event = event.eventData();
    flat.eventSize = event.eventSize;
    return flat;
}

std::size_t compressBound(std::size_t size)
{
    // LZO's worst case for data that does not shrink: 904 bytes may need 904 + 56 + 67 = 1027.
    return size + size / 16 + 64 + 3;
}

Code buildVxz(const Uncompressed &event, void *workMemory, Bytes &out)
{
    const Bytes header = outputHeader(event, '1', CompressionVersion, '3');
    // Summary and volatile record are compressed as one block, which takeSummary splits again at
    // byte 696 when the file is read.
    Bytes summaryBlock(event.summary);
    summaryBlock.insert(summaryBlock.end(), event.volatileRecord.begin(),
                        event.volatileRecord.end());
    summaryBlock.resize(SummaryBlockSize, 0);

    const std::size_t blocksAt = VxzLengthsAt + LengthsSize;
    out.clear();
    // The compressor is not told how much room it has, so the buffer must hold the worst case of
    // both blocks from the start.
    out.resize(blocksAt + compressBound(summaryBlock.size()) + compressBound(event.eventSize) +
               sizeof Trailer + CrcSize);
    std::memcpy(out.data(), header.data(), HeaderSize);
    std::memcpy(out.data() + HeaderSize, VxzSignature, 4);

    lzo_uint ls = 0, le = 0;
    if (lzo1x_1_compress(summaryBlock.data(), summaryBlock.size(), out.data() + blocksAt, &ls,
                         workMemory) != LZO_E_OK)
        return Code::Compress;
    // Starts right where the first block ended, so it needs the ls set by the first call. A
    // failure in either call leaves `out` oversized and only partly filled.
    if (lzo1x_1_compress(event.eventData(), event.eventSize, out.data() + blocksAt + ls, &le,
                         workMemory) != LZO_E_OK)
        return Code::Compress;
    std::uint8_t *lengths = out.data() + VxzLengthsAt;
    writeBe32(lengths, std::uint32_t(summaryBlock.size()));
    writeBe32(lengths + 4, std::uint32_t(ls));
    writeBe32(lengths + 8, std::uint32_t(event.eventSize));
    writeBe32(lengths + 12, std::uint32_t(le));
    const std::size_t t = blocksAt + ls + le;
    std::memcpy(out.data() + t, Trailer, sizeof Trailer);
    // Comes last because the CRC covers the header, the lengths, both blocks and the trailer.
    writeBe32(out.data() + t + sizeof Trailer, crc32(out.data(), t + sizeof Trailer));
    // Cuts off the unused worst-case room; the size is now the exact length of the file.
    out.resize(t + sizeof Trailer + CrcSize);
    return Code::Ok;
}

// Changes the summary in place and computes no CRC, so a frame CRC stored earlier is not brought
// up to date here.
void patchSummary(std::uint8_t *summary, const DetailsPatch &patch)
{
    auto text = [summary](std::size_t at, std::size_t width, const char *value) {
        if (value == nullptr)
            return;
        const std::size_t length = std::min(std::strlen(value), width);
        // Clears the whole field first, so the end of a longer old text does not show behind a
        // shorter new one. An empty text therefore erases the field, whereas null leaves it alone.
        std::memset(summary + at, 0, width);
        std::memcpy(summary + at, value, length);
        // Two end bytes follow the text, so a field takes width + 2 bytes of the summary, even
        // when the text fills its width.
        summary[at + width] = 0x00;
        summary[at + width + 1] = 0xFF;
    };
    text(CompanyAt, ShortTextBytes, patch.company);
    text(OperatorAt, ShortTextBytes, patch.operatorName);
    text(LocationAt, ShortTextBytes, patch.location);
    text(NotesAt, NotesBytes, patch.notes);
    // Zero is a value and is written; only a negative number keeps the old one. A distance of 12.5
    // arrives as 1250.
    if (patch.distanceHundredths >= 0)
        writeBe32(summary + DistanceAt,
                  std::uint32_t(std::min<long>(patch.distanceHundredths, 0xFFFFFFFFL)));
    if (patch.weightHundredths >= 0)
        writeBe32(summary + WeightAt,
                  std::uint32_t(std::min<long>(patch.weightHundredths, 0xFFFFFFFFL)));
}

} // namespace vxfile
