/*
 * Turns the raw bytes of an event into plain numbers and judges whether an event file is complete.
 * decodeSummary reads the fixed fields through Fields, works out resolution and scale, then hands
 * the partly filled Summary to decodePeaks and decodeTypeFields, which build on those values.
 * barBlocks finds where interval records lie and barRecord decodes one of them. fileWholeness
 * picks a check by content; the frame check runs decodeSummary again to compare the frames the
 * summary names with the stated length. Fields and FrameDecoder only refer to the caller's image,
 * so it must outlive them.
 */
#include "common/Vx300Decode.h"

#include "common/Crc.h"
#include "common/Peaks.h"
#include "common/Units.h"
#include "platform/bytes/Hex.h"
#include "platform/bytes/QtHex.h"
#include "vxfile/Layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace common::vx300 {

namespace {

namespace sm = vxfile::summary;
namespace st = vxfile::stamp;
namespace ev = vxfile::event;

// Air peaks are scaled by this fixed factor whatever the converter's resolution: 1000 counts give
// 0.03625 psi.
constexpr double PsiPerAirCount = 0.00003625;
constexpr int VxBits = 12;
constexpr int WordBits = 16;

// Takes the whole 32-bit field as stored, so it has to run before any scaling; decodeTypeFields
// then reports a trigger of 0 with the off flag set.
bool triggerOff(std::uint32_t v)
{
    return v == 0x1FFF || v == 0xEFFF;
}

// Big-endian fields by offset; a field that reaches past the image reads as 0.
class Fields {
public:
    Fields(const QByteArray &image, qsizetype base)
        : image_(image), reader_(platform::bytes::byteReader(image)), base_(base)
    {}
    unsigned u8(std::size_t k) const
    {
        // The base can lie before the image, as when barBlocks steps back from an early marker, so
        // a negative position is caught here before the cast to an unsigned offset.
        return at(k) < 0 ? 0u : reader_.at(std::size_t(at(k))).u8();
    }
    unsigned u16(std::size_t k) const
    {
        return at(k) < 0 ? 0u : reader_.at(std::size_t(at(k))).be16();
    }
    std::uint32_t u32(std::size_t k) const
    {
        return at(k) < 0 ? 0u : reader_.at(std::size_t(at(k))).be32();
    }
    // 8-bit characters up to the first 00 byte, the field's width or the image's end.
    QString text(std::size_t k, std::size_t width) const
    {
        QString out;
        for (std::size_t i = 0; i < width && at(k + i) < image_.size(); ++i) {
            const char c = image_[at(k + i)];
            if (c == '\0')
                break;
            // The cast through uchar keeps characters from 80 hex up as Latin-1 codes where char
            // is signed.
            out += QChar(uchar(c));
        }
        return out;
    }
    Stamp stamp(std::size_t k) const
    {
        return {u8(k + st::Year), u8(k + st::Month),  u8(k + st::Day),
                u8(k + st::Hour), u8(k + st::Minute), u8(k + st::Second)};
    }

private:
    qsizetype at(std::size_t k) const { return base_ + qsizetype(k); }
    const QByteArray &image_;
    platform::bytes::ByteReader reader_;
    qsizetype base_;
};

// A bar graph's frequency: the rate over the interval's half cycles, none without a count.
double barFrequency(unsigned rate, unsigned halfCycles)
{
    // A count of 5 at 1024 samples per second gives 1024 / 9, about 113.8 Hz; a count of 1 gives
    // the rate itself. The 2.0 makes the division a floating-point one.
    return halfCycles == 0 ? 0.0 : rate / (2.0 * halfCycles - 1);
}

// Needs eventType, sampleRate, halfScale and scale already set in the summary. A count becomes a
// level as count / halfScale * scale: with 12 bits (half scale 2048) and a scale of 128, a count
// of 1024 gives 64.
void decodePeaks(Summary &s, const Fields &f)
{
    const double half = s.halfScale;
    s.airPeak = f.u16(sm::PeakAir) * PsiPerAirCount;
    s.peakR = f.u16(sm::PeakR) / half * s.scale;
    s.peakV = f.u16(sm::PeakV) / half * s.scale;
    s.peakT = f.u16(sm::PeakT) / half * s.scale;
    // A calibration pulse gets its vector sum from the three scaled peaks. Other types store the
    // square in counts, so the root comes first and the scaling after it: 1048576 gives 1024
    // counts, or 64 at the scale above.
    s.vectorSum = s.isPulse() ? std::sqrt(s.peakR * s.peakR + s.peakT * s.peakT + s.peakV * s.peakV)
                              : std::sqrt(double(f.u32(sm::VectorSumSquared))) / half * s.scale;
    s.peakMax = std::max({s.peakR, s.peakT, s.peakV});
    const int m = s.isPulse() ? 2 : 1;
    s.seismicPlotScale = common::seismicPlotScale(s.peakMax, s.scale, m);
    s.airPlotScale = common::airPlotScale(s.airPeak, m);
    // Decibels are logarithmic and zero has no logarithm, so a missing air peak is given as 0 dB
    // without calling the conversion.
    s.airDb = s.airPeak == 0 ? 0.0 : common::psiToDb(s.airPeak);
    // The same four fields hold half-cycle counts in a bar graph and tenths of a hertz otherwise,
    // where 253 means 25.3 Hz.
    if (s.isBarGraph()) {
        s.freqA = barFrequency(s.sampleRate, f.u16(sm::FreqAir));
        s.freqR = barFrequency(s.sampleRate, f.u16(sm::FreqR));
        s.freqT = barFrequency(s.sampleRate, f.u16(sm::FreqT));
        s.freqV = barFrequency(s.sampleRate, f.u16(sm::FreqV));
    } else {
        s.freqA = f.u16(sm::FreqAir) / 10.0;
        s.freqR = f.u16(sm::FreqR) / 10.0;
        s.freqT = f.u16(sm::FreqT) / 10.0;
        s.freqV = f.u16(sm::FreqV) / 10.0;
    }
}

// Fills either the bar-graph members or the waveform members; the other group keeps the defaults
// of Summary. Both the waveform and the calibration-pulse types take the second path.
void decodeTypeFields(Summary &s, const Fields &f)
{
    if (s.isBarGraph()) {
        s.endStamp = f.stamp(sm::EndStamp);
        s.barSummaryValue = f.u16(sm::BarSummaryValue);
        s.barInterval = f.u16(sm::BarInterval);
        s.summaryInterval = f.u16(sm::SummaryInterval);
        s.peakTimeA = f.stamp(sm::PeakTimeA);
        s.peakTimeR = f.stamp(sm::PeakTimeR);
        s.peakTimeV = f.stamp(sm::PeakTimeV);
        s.peakTimeT = f.stamp(sm::PeakTimeT);
        return;
    }
    s.recordSeconds = f.u32(sm::RecordSeconds);
    s.extraSamples = f.u16(sm::ExtraSamples);
    s.calPulses = f.u16(sm::CalPulses);
    const std::uint32_t seismic = f.u32(sm::SeismicTrigger);
    s.seismicTriggerOff = triggerOff(seismic);
    // The trigger is scaled like the peaks, so the two can be compared directly: 64 counts of 2048
    // at a scale of 128 give 4. The air trigger below is taken as stored.
    s.seismicTrigger = s.seismicTriggerOff ? 0 : seismic / double(s.halfScale) * s.scale;
    const std::uint32_t air = f.u32(sm::AirTrigger);
    s.airTriggerOff = triggerOff(air);
    s.airTrigger = s.airTriggerOff ? 0 : air;
}

// The frames a waveform or calibration-pulse summary names (0 for other types).
std::uint64_t namedFrames(const Summary &s)
{
    if (s.isPulse())
        return s.calPulses;
    if (s.eventType != 0x0A)
        return 0;
    // Widened before multiplying, since a 16-bit rate times a 32-bit time can exceed 32 bits. For
    // example, 1024 per second for 2 seconds with 256 extra samples and 100 pulses names 2404
    // frames.
    return std::uint64_t(s.sampleRate) * s.recordSeconds + s.extraSamples + s.calPulses;
}

// The frame's CRC slot: zeros (stored without a CRC) or the CRC of the bytes before it.
bool crcHolds(const std::uint8_t *frame, std::size_t crcAt, std::uint32_t stored)
{
    return stored == 0 || stored == common::frameCrc(frame, crcAt);
}

// A binary frame (header, summary block, event block, CRC): whole when every byte of it
// is there, its CRC holds and its event block holds the frames its summary names. The
// frame of a hex text (`text`, `textSize`) may carry its CRC as 4 raw characters after
// the digits of the frame before it.
Wholeness frameWholeness(const std::uint8_t *p, std::size_t n, const std::uint8_t *text = nullptr,
                         std::size_t textSize = 0)
{
    // The event length is the furthest field needed to work out the frame's size, so nothing can
    // be judged until its 4 bytes are present.
    if (n < vxfile::HeaderSize + sm::EventLength + 4)
        return Wholeness::NotYetWhole;
    const std::uint32_t eventLength = vxfile::readBe32(p + vxfile::HeaderSize + sm::EventLength);
    const long long s = vxfile::frameSummaryLength(p, n, eventLength);
    // Impossible lengths are rejected before the size test; otherwise a damaged length would make
    // the file look as if more bytes were still to come.
    if (!vxfile::soundSummaryLength(s) || eventLength == 0 || eventLength > vxfile::MaxEventBytes)
        return Wholeness::NotAnEvent;
    const std::size_t crcAt = vxfile::HeaderSize + std::size_t(s) + eventLength;
    if (crcAt > n)
        return Wholeness::NotYetWhole;
    std::uint32_t stored = 0;
    // Four raw CRC characters that happen to be hex digits add only two decoded bytes on their
    // own, too few for this test, so the CRC is still taken from the text below. There the frame's
    // crcAt bytes occupy twice as many characters.
    if (crcAt + vxfile::CrcSize <= n)
        stored = vxfile::readBe32(p + crcAt);
    else if (text != nullptr && 2 * crcAt + vxfile::CrcSize <= textSize)
        stored = vxfile::readBe32(text + 2 * crcAt);
    else
        return Wholeness::NotYetWhole;
    if (!crcHolds(p, crcAt, stored))
        return Wholeness::NotYetWhole;
    // Wraps the frame without copying it; head is valid only while p is, which is enough because
    // decodeSummary returns its own values and texts.
    const QByteArray head =
        QByteArray::fromRawData(reinterpret_cast<const char *>(p), qsizetype(crcAt));
    // The CRC has already held here, so a summary naming more frames than the block can store is a
    // contradiction that waiting for more bytes cannot cure. Types for which namedFrames gives 0
    // pass.
    if (ev::FrameBytes * namedFrames(decodeSummary(head, vxfile::HeaderSize)) > eventLength)
        return Wholeness::NotAnEvent;
    return Wholeness::Whole;
}

// A compressed container whose four lengths lie at lengthsAt: whole when its blocks,
// trailer and CRC are there and hold.
Wholeness containerWholeness(const std::uint8_t *p, std::size_t n, std::size_t lengthsAt)
{
    if (n < lengthsAt + vxfile::LengthsSize)
        return Wholeness::NotYetWhole;
    // Of the four lengths, only the second and the fourth are needed to find the end of the
    // container.
    const std::uint32_t ls = vxfile::readBe32(p + lengthsAt + 4),
                        le = vxfile::readBe32(p + lengthsAt + 12);
    // Has to come before the trailer is located, as it keeps the comparisons below inside the
    // buffer.
    if (vxfile::containerEnd(lengthsAt, ls, le) > n)
        return Wholeness::NotYetWhole;
    const std::size_t t = std::size_t(vxfile::containerTrailerAt(lengthsAt, ls, le));
    // The CRC covers everything up to and including the trailer. Unlike a frame's CRC slot, a
    // stored zero gets no exemption here.
    if (std::memcmp(p + t, vxfile::Trailer, sizeof vxfile::Trailer) != 0 ||
        vxfile::readBe32(p + t + sizeof vxfile::Trailer) !=
            common::frameCrc(p, t + sizeof vxfile::Trailer))
        return Wholeness::NotYetWhole;
    return Wholeness::Whole;
}

// A hex-text frame: its leading run of digit pairs is the frame, whose CRC comes as
// digits or as 4 raw bytes after them.
Wholeness hexWholeness(const std::uint8_t *text, std::size_t n)
{
    std::size_t digits = 0;
    while (digits < n && platform::bytes::hexDigit(text[digits]) >= 0)
        ++digits;
    // An odd last digit is dropped by the division; its partner may not have been written yet.
    std::vector<std::uint8_t> frame(digits / 2);
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = std::uint8_t(platform::bytes::hexDigit(text[2 * i]) << 4 |
                                platform::bytes::hexDigit(text[2 * i + 1]));
    const std::size_t bytes = frame.size();
    // Too short to show the marker. If the text is digits to its very end it may still grow, but a
    // run broken off by another character cannot.
    if (bytes < vxfile::HeaderSize + 4)
        return digits == n ? Wholeness::NotYetWhole : Wholeness::NotAnEvent;
    // Only this branch passes the text on, because a frame may have a raw CRC after its digits; a
    // container must have its own within the digits.
    if (std::memcmp(frame.data() + vxfile::HeaderSize, vxfile::SummaryMarker, 4) == 0)
        return frameWholeness(frame.data(), bytes, text, n);
    if (std::memcmp(frame.data(), "DEMx01", 6) == 0)
        return containerWholeness(frame.data(), bytes, vxfile::DlzLengthsAt);
    return Wholeness::NotAnEvent;
}

} // namespace

// The result lies between 1 and 16 (0 gives 12, 20 gives 16), which keeps the shifts by bits and
// by bits - 1 in this code within range.
int converterBits(unsigned stored)
{
    return stored == 0 ? VxBits : int(std::min<unsigned>(stored, WordBits));
}

QString instrumentCodeOf(std::int64_t adcCounts)
{
    return adcCounts > (std::int64_t(1) << VxBits) ? QStringLiteral("VX4") : QStringLiteral("VX3");
}

// Type 10 becomes "0A". The reader compares this text with "0A", "0B" and "0D", so both the
// padding and the upper case matter.
QString Summary::typeText() const
{
    return QStringLiteral("%1").arg(eventType, 2, 16, QLatin1Char('0')).toUpper();
}

Summary decodeSummary(const QByteArray &image, qsizetype summaryAt)
{
    const Fields f(image, summaryAt);
    Summary s;
    s.eventType = f.u8(sm::EventType);
    s.eventNumber = f.u16(sm::EventNumber);
    s.serial = f.text(sm::Serial, sm::SerialBytes);
    s.eventStamp = f.stamp(sm::EventStamp);
    s.calStamp = f.stamp(sm::CalStamp);
    s.sampleRate = f.u16(sm::SampleRate);
    s.sampleKind = f.u16(sm::SampleKind);
    s.gain = f.u8(sm::Gain) == 0 ? 4 : 2;
    // From here the order counts: bits gives halfScale, gain and sampleKind give scale, and the
    // two helpers at the end use them all. A sampleKind of 51200 at gain 4 gives a scale of 128.
    s.bits = converterBits(f.u8(sm::AdcBits));
    s.halfScale = 1 << (s.bits - 1);
    s.scale = s.sampleKind / double(s.gain) / 100;
    s.aWeighting = f.u8(sm::AWeighting);
    s.firmwareMajor = f.u8(sm::FirmwareMajor);
    s.firmwareMinor = f.u8(sm::FirmwareMinor);
    s.battery = f.u32(sm::Battery) * 0.01;
    s.eventLength = f.u32(sm::EventLength);
    s.company = f.text(sm::Company, sm::ShortTextBytes);
    s.operatorName = f.text(sm::Operator, sm::ShortTextBytes);
    s.location = f.text(sm::Location, sm::ShortTextBytes);
    s.notes = f.text(sm::Notes, sm::NotesBytes);
    s.distance = f.u32(sm::Distance) * 0.01;
    s.weight = f.u32(sm::Weight) * 0.01;
    decodePeaks(s, f);
    decodeTypeFields(s, f);
    return s;
}

// Keeps a bare pointer into the image, so the image must neither be changed nor freed while frames
// are read. With 12 bits the mask is 0x0FFF and half is 2048, so a word of 0x0900 (2304) decodes
// to -256.
FrameDecoder::FrameDecoder(const QByteArray &image, qsizetype eventAt, int bits)
    : bytes_(reinterpret_cast<const unsigned char *>(image.constData())), size_(image.size()),
      eventAt_(eventAt), mask_((1u << bits) - 1), half_(std::int32_t(1) << (bits - 1))
{}

std::vector<BarBlock> barBlocks(const QByteArray &image, qsizetype searchFrom, qsizetype eventAt,
                                std::uint32_t eventLength)
{
    static const QByteArray marker = QByteArray::fromRawData(
        reinterpret_cast<const char *>(ev::BarMarker), sizeof ev::BarMarker);
    constexpr qsizetype MarkerSize = sizeof ev::BarMarker;
    constexpr qsizetype Record = qsizetype(ev::BarRecordBytes);
    constexpr qsizetype Interval = qsizetype(ev::IntervalSummaryBytes);
    std::vector<BarBlock> blocks;
    qsizetype open = image.indexOf(marker, searchFrom);
    if (open < 0)
        return blocks;
    for (qsizetype m = image.indexOf(marker, open + 1); m >= 0; m = image.indexOf(marker, m + 1)) {
        // a block counts while its closing marker ends inside the event block
        if (m - eventAt + MarkerSize > qsizetype(eventLength))
            break;
        const qsizetype interval = m - Interval;
        // The space between the opening marker and the interval summary, in whole records. It is
        // held at 0 when two markers stand too close together for a summary to fit.
        const qsizetype room = std::max<qsizetype>(0, (interval - (open + MarkerSize)) / Record);
        const Fields f(image, interval);
        const qsizetype records = std::min<qsizetype>(f.u32(ev::IntervalRecordCount), room);
        // Records are counted back from the interval summary, so any surplus bytes after the
        // opening marker are skipped. If the summary claims 500 but 60 fit, 60 are taken; a block
        // with none is still listed.
        blocks.push_back({interval - Record * records, records});
        // The marker that closes this block also opens the next one.
        open = m;
    }
    return blocks;
}

BarRecord barRecord(const QByteArray &image, qsizetype at, int bits)
{
    const Fields f(image, at);
    const unsigned mask = (1u << bits) - 1;
    // The vector field holds a square: 250000 gives 500. After the mask the root is at most 16384,
    // so it fits the result easily.
    return {std::int32_t(f.u16(ev::BarAir) & mask), std::int32_t(f.u16(ev::BarSeismic) & mask),
            std::int32_t(std::lround(std::sqrt(double(f.u32(ev::BarVector) & 0x0FFFFFFFu))))};
}

Wholeness fileWholeness(const QByteArray &file)
{
    const auto *p = reinterpret_cast<const std::uint8_t *>(file.constData());
    const std::size_t n = std::size_t(file.size());
    // The kind is told from the bytes alone, so a file's name has no influence on the answer.
    switch (vxfile::recognise(p, n)) {
    case vxfile::Kind::Vxc:
        return frameWholeness(p, n);
    case vxfile::Kind::Vxz:
        return containerWholeness(p, n, vxfile::VxzLengthsAt);
    case vxfile::Kind::Dlz:
        return containerWholeness(p, n, vxfile::DlzLengthsAt);
    case vxfile::Kind::Vxh:
        return hexWholeness(p, n);
    case vxfile::Kind::Unknown:
        break;
    }
    // Too few bytes to tell a kind: the first part of a file still being written.
    return n < vxfile::HexProbeChars ? Wholeness::NotYetWhole : Wholeness::NotAnEvent;
}

} // namespace common::vx300
