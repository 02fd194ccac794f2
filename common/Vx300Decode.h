#pragma once
// The one decode of a VX300 / VX400 event, shared by the main program's reader
// (common/Vx300Reader.h) and the background service's (marrowby/BackgroundEvent.h): the
// summary as plain numbers and texts, the samples of a waveform frame, the records of the
// bar-graph blocks, and whether the bytes of an event file are whole. It works on an image
// in the flat layout (the 38-byte header, the 696-byte summary, the event block;
// docs/formats.md), holds no state and touches no program-wide value: each reader maps it
// into its own record, with its own kinds, bounds and reset values. A field that reaches
// past the image reads as 0.

#include "vxfile/FrameLayout.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace common::vx300 {

// The converter's resolution in bits from the summary's resolution byte: 0 is the
// VX300's 12 bits, and no converter has more than the 16 bits of a sample word.
int converterBits(unsigned stored);

// The model code of an event by its full-scale count: "VX4" for a converter of
// more than the VX300's 12 bits (4096 counts), else "VX3".
QString instrumentCodeOf(std::int64_t adcCounts);

// A time stamp as stored: the year within the century, month, day, hour, minute, second.
struct Stamp {
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

struct Summary {
    unsigned eventType =
        0; // 0x0A waveform, 0x0B bar graph, 0x0D calibration pulse, others as stored
    unsigned eventNumber = 0;
    QString serial;
    Stamp eventStamp, calStamp;
    unsigned sampleRate = 0; // samples per second per channel
    unsigned sampleKind = 0; // 51200: the channels hold acceleration (mg)
    int gain = 0;            // 4 high gain, 2 low
    int bits = 0;            // converter resolution b
    int halfScale = 0;       // 2^(b - 1): the count that stands for `scale`
    double scale = 0;        // S = sampleKind / gain / 100, in the file's unit
    unsigned aWeighting = 0, firmwareMajor = 0, firmwareMinor = 0;
    double battery = 0;            // volts
    std::uint32_t eventLength = 0; // bytes of the event block

    QString company, operatorName, location, notes;
    double distance = 0, weight = 0; // feet, pounds per delay

    // Peaks in the file's units (in/s, or mg for acceleration; air in psi).
    double peakR = 0, peakT = 0, peakV = 0, peakMax = 0, vectorSum = 0, airPeak = 0;
    double airDb = 0;                           // the air peak in dB, 0 without air
    int seismicPlotScale = 0, airPlotScale = 0; // magnifications of the plots
    // Frequencies in Hz: a waveform's stored tenths, a bar graph's rate over its
    // interval's half cycles (0 for none).
    double freqR = 0, freqT = 0, freqV = 0, freqA = 0;

    // Waveform events.
    std::uint32_t recordSeconds = 0; // stored record time, after the trigger
    unsigned extraSamples = 0;       // samples before the trigger
    unsigned calPulses = 0;          // calibration-pulse frames
    bool seismicTriggerOff = false, airTriggerOff = false;
    double seismicTrigger = 0;    // in the peaks' unit, 0 when off
    std::uint32_t airTrigger = 0; // dB, 0 when off

    // Bar graphs.
    Stamp endStamp, peakTimeA, peakTimeR, peakTimeV, peakTimeT;
    unsigned barInterval = 0;     // seconds
    unsigned summaryInterval = 0; // seconds
    unsigned barSummaryValue = 0;

    bool isBarGraph() const { return eventType == 0x0B; }
    bool isPulse() const { return eventType == 0x0D; }
    // The type as two upper-case hexadecimal digits ("0A").
    QString typeText() const;
};

// The summary that begins at byte summaryAt of the image (its marker AA BB BB AA).
Summary decodeSummary(const QByteArray &image, qsizetype summaryAt);

// The four samples of a waveform frame: half scale less each word's low b bits.
struct FrameSamples {
    std::int32_t a = 0, r = 0, v = 0, t = 0;
};

class FrameDecoder {
public:
    FrameDecoder(const QByteArray &image, qsizetype eventAt, int bits);
    // Frame j (from 0) of the event block; a word past the image reads as field 0.
    // Inline: the readers take every frame of records of up to a million.
    FrameSamples frame(long long j) const
    {
        namespace ev = vxfile::event;
        const qsizetype o = eventAt_ + qsizetype(ev::FrameBytes) * qsizetype(j);
        return {sample(o + qsizetype(ev::A)), sample(o + qsizetype(ev::R)),
                sample(o + qsizetype(ev::V)), sample(o + qsizetype(ev::T))};
    }

private:
    std::int32_t sample(qsizetype at) const
    {
        const unsigned word =
            at >= 0 && at + 2 <= size_ ? unsigned(bytes_[at]) << 8 | bytes_[at + 1] : 0u;
        return half_ - std::int32_t(word & mask_);
    }
    const unsigned char *bytes_;
    qsizetype size_;
    qsizetype eventAt_;
    unsigned mask_;
    std::int32_t half_;
};

// One bar-graph interval record: the air and seismic levels (low b bits), and the vector
// sum, the root of the low 28 bits of its square.
struct BarRecord {
    std::int32_t air = 0, seismic = 0, vector = 0;
};

// A block of interval records: `records` of them from byte `first`.
struct BarBlock {
    qsizetype first = 0;
    qsizetype records = 0;
};

// The blocks of a bar graph, in order: the first marker EE CC CC EE found from
// searchFrom opens the sequence, each later one closes a block, whose record count lies
// in the interval summary before it (never more records than the block holds). The walk
// ends at the first marker that lies beyond the event block of eventLength bytes.
std::vector<BarBlock> barBlocks(const QByteArray &image, qsizetype searchFrom, qsizetype eventAt,
                                std::uint32_t eventLength);
BarRecord barRecord(const QByteArray &image, qsizetype at, int bits);

// Whether the bytes of an event file (a hex-text or binary frame, a compressed event file
// or download, told by content) are whole.
enum class Wholeness {
    Whole,       // the length its header, lengths and frames give, and its CRC holds
    NotYetWhole, // shorter than that, too short to tell its kind yet, or its CRC fails
    NotAnEvent,  // bytes of no event-file kind, or lengths that contradict each other
};
Wholeness fileWholeness(const QByteArray &file);

} // namespace common::vx300
