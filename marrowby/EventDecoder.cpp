/*
 * Fills the sample arrays of Event_Record from the raw event image. The summary must have been
 * read into the record beforehand, because its type picks the decoding path and its counts, rate
 * and converter bits steer it. Waveform and pulse events go frame by frame through put, bar graphs
 * block by block. Samples are stored from index 1, which the CSV rows and the half-cycle search
 * rely on.
 */
#include "marrowby/EventDecoder.h"

#include "common/Vx300Decode.h"
#include "platform/bytes/QtHex.h"
#include "vxfile/FrameLayout.h"

#include <algorithm>

namespace marrowby {

namespace {

namespace ev = vxfile::event;
namespace vx300 = common::vx300;

void put(const vx300::FrameSamples &f, SampleArray &a, SampleArray &r, SampleArray &v,
         SampleArray &t, std::size_t index)
{
    a[index] = f.a;
    r[index] = f.r;
    v[index] = f.v;
    t[index] = f.t;
}

void decodeWaveform(BackgroundEvent &e, const vx300::FrameDecoder &frames)
{
    if (e.Sample_Rate <= 0)
        return; // no rate, no samples
    // With n = 1000, frames 0 to 1000 fill samples 1 to 1001 and frame 1001 is passed over. A
    // Cal_Pulse_Count of 100 then gives 98 points, from frames 1002 to 1099.
    const std::int64_t n = e.Sample_Count + e.Extra_Samples;
    // frames 0..N are samples 1..N+1; frame N+1 is skipped; then M-2 calibration points
    const std::int64_t samples = std::min<std::int64_t>(n + 1, MaxBackgroundSamples);
    for (std::int64_t j = 0; j < samples; ++j)
        put(frames.frame(j), e.Channel_A, e.Channel_R, e.Channel_V, e.Channel_T,
            std::size_t(j + 1));
    // A count of 2 or less makes this zero or negative, and the loop does not run.
    const std::int64_t points =
        std::min<std::int64_t>(e.Cal_Pulse_Count - 2, MaxBackgroundPulsePoints);
    for (std::int64_t i = 0; i < points; ++i)
        put(frames.frame(n + 2 + i), e.Preview_A, e.Preview_R, e.Preview_V, e.Preview_T,
            std::size_t(i + 1));
}

void decodePulse(BackgroundEvent &e, const vx300::FrameDecoder &frames)
{
    const int m = e.Cal_Pulse_Count;
    // A pulse event gets a fixed rate and time in place of its summary's, so later code can treat
    // it as a one-second waveform of 100 samples.
    e.Record_Time = 1;
    e.Sample_Rate = 100;
    e.Extra_Samples = 0;
    e.Sample_Count = m;
    for (int j = 0; j < std::min(m, MaxBackgroundSamples); ++j) {
        const std::size_t i = std::size_t(j + 1);
        put(frames.frame(j), e.Channel_A, e.Channel_R, e.Channel_V, e.Channel_T, i);
        // The pulse is the calibration signal itself, so its start is copied to the preview arrays
        // as well, up to their own smaller or larger limit.
        if (j < MaxBackgroundPulsePoints) {
            e.Preview_A[i] = e.Channel_A[i];
            e.Preview_R[i] = e.Channel_R[i];
            e.Preview_V[i] = e.Channel_V[i];
            e.Preview_T[i] = e.Channel_T[i];
        }
    }
}

// The blocks of interval records as the one walk finds them, from inside the summary,
// up to the first marker beyond the event's stated length; the records run on across
// blocks into the arrays.
void decodeBarGraph(BackgroundEvent &e, const QByteArray &image, qsizetype eventAt,
                    const Progress &progress)
{
    // Steps back from the event by the distance the two have in the flat layout, so the search
    // start fits whatever offset the event has in this image.
    const qsizetype searchFrom = eventAt - qsizetype(vxfile::FlatEventAt - ev::BarSearchFrom);
    const auto length = std::uint32_t(e.Event_Data_Length.toNumber() / 2);
    int k = 0;
    for (const vx300::BarBlock &block : vx300::barBlocks(image, searchFrom, eventAt, length)) {
        if (k >= MaxBackgroundSamples)
            break;
        for (qsizetype i = 0; i < block.records && k < MaxBackgroundSamples; ++i) {
            const vx300::BarRecord r = vx300::barRecord(
                image, block.first + qsizetype(ev::BarRecordBytes) * i, e.Converter_Bits);
            // Counted before storing, so the first record lands at index 1, and k carries on from
            // one block to the next.
            ++k;
            e.Channel_A[std::size_t(k)] = r.air;
            e.Channel_R[std::size_t(k)] = r.seismic;
            e.Channel_V[std::size_t(k)] = r.vector;
        }
        if (progress)
            progress(100.0f * float(k) / float(e.Sample_Rate * e.Record_Time));
    }
    // One less than the records stored; with none it is -1, which Write_Bar_CSV clamps to no rows.
    e.Bar_Count = double(k - 1);
}

} // namespace

QByteArray bytesOfHexText(const QString &text)
{
    const std::u16string_view digits = platform::bytes::utf16View(text);
    QByteArray out(text.size() / 2, '\0');
    // A bad pair still takes up its byte, so later offsets stay right: "4fZ1A" gives 4F 00.
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = char(platform::bytes::hexByteAt(digits, std::size_t(2 * i)).value_or(0));
    return out;
}

void Read_VXC_VXZ(const QByteArray &image, qsizetype eventAt, const Progress &progress)
{
    BackgroundEvent &e = Event_Record;
    if (e.Converter_Bits < 1)
        return; // no summary was read
    const vx300::FrameDecoder frames(image, eventAt, e.Converter_Bits);
    if (e.Event_Type == QLatin1String("0A"))
        decodeWaveform(e, frames);
    else if (e.Event_Type == QLatin1String("0D"))
        decodePulse(e, frames);
    else if (e.Event_Type == QLatin1String("0B"))
        decodeBarGraph(e, image, eventAt, progress);
}

} // namespace marrowby
