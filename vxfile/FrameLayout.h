// Byte layout of the VX300 / VX400 frames and of the instrument's summary,
// log and configuration replies (docs/formats.md). Header-only, Qt-free:
// the file library, the event readers, the link, the fixture builder and
// the simulator all read and write these bytes through these names.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vxfile {

// Transmit header: 38 bytes opening every frame and the flat file.
constexpr std::size_t HeaderSize = 38;
constexpr std::size_t FrameLengthAt = 6; // 8 decimal digits
constexpr std::size_t FrameLengthDigits = 8;
constexpr std::size_t CrcFlagAt = 30;
constexpr std::size_t VersionFlagAt = 31;
constexpr std::size_t FormatFlagAt = 34;

// Event summary and the volatile record after it.
constexpr std::size_t SummarySize = 696;
constexpr std::size_t VolatileSize = 208;
constexpr std::size_t SummaryBlockSize = SummarySize + VolatileSize;
constexpr std::size_t MinSummarySize = 652; // shortest summary a frame may carry
constexpr std::size_t CrcSize = 4;
// The event block follows the header and summary of the flat file.
constexpr std::size_t FlatEventAt = HeaderSize + SummarySize; // 734

constexpr std::uint8_t SummaryMarker[4] = {0xAA, 0xBB, 0xBB, 0xAA};
constexpr std::uint32_t SummaryMarkerWord = 0xAABBBBAAu;

// A time stamp inside a record: year, month, day, two unused bytes, hour,
// minute, second and one more byte.
namespace stamp {
constexpr std::size_t Year = 0, Month = 1, Day = 2, Hour = 5, Minute = 6, Second = 7;
constexpr std::size_t Size = 9;
} // namespace stamp

// Summary fields, offsets from the summary's first byte.
namespace summary {
constexpr std::size_t Marker = 0;
constexpr std::size_t EventLength = 24; // 32 bits: bytes of the event block
constexpr std::size_t Serial = 40;
constexpr std::size_t SerialBytes = 68;                   // the most the readers take
constexpr std::size_t Distance = 108, Weight = 112;       // 32 bits, hundredths
constexpr std::size_t SampleRate = 116, SampleKind = 118; // 16 bits
constexpr std::size_t AdcBits = 122, AWeighting = 123;
constexpr std::size_t FirmwareMajor = 126, FirmwareMinor = 127;
constexpr std::size_t Gain = 131;
constexpr std::size_t SeismicTrigger = 160, AirTrigger = 164;   // 32 bits
constexpr std::size_t RecordSeconds = 168;                      // 32 bits
constexpr std::size_t ExtraSamples = 174, CalPulses = 176;      // 16 bits
constexpr std::size_t BarInterval = 178, SummaryInterval = 180; // 16 bits, seconds
constexpr std::size_t Company = 182, Operator = 214, Location = 246, Notes = 278;
constexpr std::size_t ShortTextBytes = 30, NotesBytes = 100;
constexpr std::size_t CalStamp = 420, Battery = 432, EventStamp = 440, EndStamp = 452;
// Peaks (16 bits) and their frequencies (16 bits, tenths of Hz or half-cycles).
constexpr std::size_t PeakAir = 484, FreqAir = 486;
constexpr std::size_t PeakR = 496, FreqR = 498;
constexpr std::size_t PeakV = 508, FreqV = 510;
constexpr std::size_t PeakT = 520, FreqT = 522;
constexpr std::size_t VectorSumSquared = 544; // 32 bits
constexpr std::size_t PeakTimeA = 548, PeakTimeR = 560, PeakTimeV = 572, PeakTimeT = 584;
constexpr std::size_t BarSummaryValue = 628; // 16 bits (bar graph)
constexpr std::size_t EventNumber = 688;     // 16 bits
constexpr std::size_t EventType = 690;
} // namespace summary

// Event block.
namespace event {
constexpr std::size_t FrameBytes = 8; // A, R, V, T: 16 bits each
constexpr std::size_t A = 0, R = 2, V = 4, T = 6;
// Bar graph: records of A (16), R (16), vector sum squared (32), closed by
// a marker that an interval summary of 200 bytes precedes.
constexpr std::uint8_t BarMarker[4] = {0xEE, 0xCC, 0xCC, 0xEE};
constexpr std::size_t BarRecordBytes = 8;
constexpr std::size_t BarAir = 0, BarSeismic = 2, BarVector = 4;
constexpr std::size_t IntervalSummaryBytes = 200;
// Interval summary fields: peaks and frequencies (16 bits), the peak
// vector sum squared and the interval's record count (32 bits).
constexpr std::size_t IntervalPeakAir = 0, IntervalFreqAir = 2, IntervalPeakR = 12,
                      IntervalFreqR = 14;
constexpr std::size_t IntervalPeakV = 24, IntervalFreqV = 26, IntervalPeakT = 36,
                      IntervalFreqT = 38;
constexpr std::size_t IntervalVector = 60;
// The channels' displacement and acceleration counts (32 bits) and the
// hour, minute and second bytes of each channel's peak.
constexpr std::size_t IntervalDispR = 16, IntervalAccelR = 20, IntervalDispV = 28,
                      IntervalAccelV = 32;
constexpr std::size_t IntervalDispT = 40, IntervalAccelT = 44;
constexpr std::size_t IntervalTimeAir = 69, IntervalTimeR = 81, IntervalTimeV = 93,
                      IntervalTimeT = 105;
constexpr std::size_t IntervalRecordCount = 140;
// The reader looks for the opening marker from this flat-file offset on.
constexpr std::size_t BarSearchFrom = 649;
} // namespace event

// The summary block's length S of a binary frame whose event block is L bytes: F - 42 - L
// from the header's 8 length digits F, or 696 when they are not all digits (-1 for a
// header too short to hold them). A frame is sound with 652 <= S <= 904 and L > 0; it
// then ends with its CRC at 38 + S + L.
inline long long frameSummaryLength(const std::uint8_t *header, std::size_t size,
                                    std::uint64_t eventLength)
{
    if (size < FrameLengthAt + FrameLengthDigits)
        return -1;
    long long digits = 0;
    for (std::size_t i = 0; i < FrameLengthDigits; ++i) {
        const std::uint8_t c = header[FrameLengthAt + i];
        if (c < '0' || c > '9')
            return static_cast<long long>(SummarySize);
        digits = digits * 10 + (c - '0');
    }
    return digits - static_cast<long long>(HeaderSize + CrcSize + eventLength);
}
inline bool soundSummaryLength(long long s)
{
    return s >= static_cast<long long>(MinSummarySize) &&
           s <= static_cast<long long>(SummaryBlockSize);
}

// Compressed event file: signature at 38, four lengths, blocks, trailer, CRC.
constexpr std::uint8_t VxzSignature[4] = {'V', 'X', 'Z', 0x1A};
constexpr std::uint8_t Trailer[4] = {0xDD, 0xEE, 0xEE, 0xDD};
constexpr std::size_t VxzLengthsAt = 42; // after the signature
constexpr std::size_t DlzLengthsAt = 38; // right after the header
constexpr std::size_t LengthsSize = 16;  // Us, Ls, Ue, Le
// The container's trailer follows its two compressed blocks of Ls and Le bytes; its CRC
// covers every byte before the CRC, and the container ends after it.
constexpr std::uint64_t containerTrailerAt(std::size_t lengthsAt, std::uint32_t ls,
                                           std::uint32_t le)
{
    return lengthsAt + LengthsSize + std::uint64_t(ls) + le;
}
constexpr std::uint64_t containerEnd(std::size_t lengthsAt, std::uint32_t ls, std::uint32_t le)
{
    return containerTrailerAt(lengthsAt, ls, le) + sizeof Trailer + CrcSize;
}

// Replies of the link: a 16-byte header (mnemonic, "x", two digits, 8
// length digits, "FF"), the records, the CRC.
namespace reply {
constexpr std::size_t HeaderBytes = 16;
constexpr std::size_t LengthAt = 6; // 8 decimal digits
// Quick summary (DQS): 40-byte records opened by CC, ended by 40 CC bytes.
constexpr std::size_t QuickRecordBytes = 40;
constexpr std::uint8_t QuickRecordOpen = 0xCC;
constexpr std::size_t QuickType = 1, QuickNumber = 2, QuickModel = 4, QuickModelChars = 19;
constexpr std::size_t QuickStamp = 24;
// Full summary (DSM): one event summary per event.
// Log (VML): 32-byte entries, 48 in the extended log, ended by CC bytes.
constexpr std::size_t LogEntryBytes = 32, ExtendedLogEntryBytes = 48;
constexpr std::size_t LogId = 0, LogState = 2, LogMode = 3, LogStart = 4, LogEnd = 16;
constexpr std::size_t LogEventCount = 28, LogFirstEvent = 30;     // 16 bits
constexpr std::size_t LogSeismicTrigger = 32, LogAirTrigger = 36; // 32 bits
constexpr std::size_t LogBits = 40, LogRange = 42, LogRangeSelector = 46;
// Configuration (DCM): the clock stamp and the CRC request flag.
constexpr std::size_t ConfigRecordBytes = 424;
constexpr std::size_t ConfigClock = 4, ConfigCrcFlag = 34;
} // namespace reply

} // namespace vxfile
