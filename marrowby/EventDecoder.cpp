#include "marrowby/EventDecoder.h"

#include "marrowby/Globals.h"

#include "platform/bytes/QtHex.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "vxfile/FrameLayout.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace marrowby {

namespace {

namespace ev = vxfile::event;

// Words of the image by offset; a word past the image reads 0.
class Image {
public:
    explicit Image(const QByteArray &bytes)
        : bytes_(bytes), reader_(platform::bytes::byteReader(bytes))
    {}
    unsigned u16(qsizetype at) const { return at < 0 ? 0u : reader_.at(std::size_t(at)).be16(); }
    std::uint32_t u32(qsizetype at) const
    {
        return at < 0 ? 0u : reader_.at(std::size_t(at)).be32();
    }
    // The first bar marker starting at `from` or later, -1 when none.
    qsizetype marker(qsizetype from) const
    {
        static const QByteArray m = QByteArray::fromRawData(
            reinterpret_cast<const char *>(ev::BarMarker), sizeof ev::BarMarker);
        return bytes_.indexOf(m, from);
    }

private:
    const QByteArray &bytes_;
    platform::bytes::ByteReader reader_;
};

// One frame's four samples (air, radial, vertical, transverse): half scale
// less the word's low b bits.
struct FrameReader {
    const Image &image;
    qsizetype eventAt;
    unsigned mask;
    std::int32_t half;

    std::int32_t sample(qsizetype at) const { return half - std::int32_t(image.u16(at) & mask); }
    void into(std::int64_t frame, SampleArray &a, SampleArray &r, SampleArray &v, SampleArray &t,
              std::size_t index) const
    {
        const qsizetype o = eventAt + qsizetype(ev::FrameBytes * frame);
        a[index] = sample(o + qsizetype(ev::A));
        r[index] = sample(o + qsizetype(ev::R));
        v[index] = sample(o + qsizetype(ev::V));
        t[index] = sample(o + qsizetype(ev::T));
    }
};

void decodeWaveform(BackgroundEvent &e, const FrameReader &frames)
{
    if (e.Sample_Rate <= 0)
        return; // no rate, no samples
    const std::int64_t n = e.Sample_Count + e.Extra_Samples;
    // frames 0..N are samples 1..N+1; frame N+1 is skipped; then M-2 calibration points
    const std::int64_t samples = std::min<std::int64_t>(n + 1, MaxBackgroundSamples);
    for (std::int64_t j = 0; j < samples; ++j)
        frames.into(j, e.Channel_A, e.Channel_R, e.Channel_V, e.Channel_T, std::size_t(j + 1));
    const std::int64_t points =
        std::min<std::int64_t>(e.Cal_Pulse_Count - 2, MaxBackgroundPulsePoints);
    for (std::int64_t i = 0; i < points; ++i)
        frames.into(n + 2 + i, e.Preview_A, e.Preview_R, e.Preview_V, e.Preview_T,
                    std::size_t(i + 1));
}

void decodePulse(BackgroundEvent &e, const FrameReader &frames)
{
    const int m = e.Cal_Pulse_Count;
    e.Record_Time = 1;
    e.Sample_Rate = 100;
    e.Extra_Samples = 0;
    e.Sample_Count = m;
    for (int j = 0; j < std::min(m, MaxBackgroundSamples); ++j) {
        const std::size_t i = std::size_t(j + 1);
        frames.into(j, e.Channel_A, e.Channel_R, e.Channel_V, e.Channel_T, i);
        if (j < MaxBackgroundPulsePoints) {
            e.Preview_A[i] = e.Channel_A[i];
            e.Preview_R[i] = e.Channel_R[i];
            e.Preview_V[i] = e.Channel_V[i];
            e.Preview_T[i] = e.Channel_T[i];
        }
    }
}

// The blocks of interval records, each closed by a marker whose block
// trailer holds its record count. The walk starts inside the event block
// (past its opening marker) and ends at the first marker that lies beyond
// the event's stated length.
void decodeBarGraph(BackgroundEvent &e, const Image &image, qsizetype eventAt, unsigned mask,
                    const Progress &progress)
{
    constexpr qsizetype MarkerSize = sizeof ev::BarMarker;
    constexpr qsizetype Record = qsizetype(ev::BarRecordBytes);
    constexpr qsizetype Trailer = qsizetype(ev::IntervalSummaryBytes);
    const double hexLength = e.Event_Data_Length.toNumber();
    int k = 0;
    qsizetype blockStart = eventAt;
    for (qsizetype m = image.marker(eventAt + 1);
         m >= 0 && 2.0 * double(m - eventAt + MarkerSize) <= hexLength && k < MaxBackgroundSamples;
         m = image.marker(m + 1)) {
        // a count larger than the block holds reads no record of another block
        const qsizetype room = std::max<qsizetype>(0, (m - Trailer - blockStart) / Record);
        const qsizetype v =
            std::min<qsizetype>(image.u32(m - Trailer + qsizetype(ev::IntervalRecordCount)), room);
        const qsizetype first = m - Trailer - Record * v;
        for (qsizetype i = 0; i < v && k < MaxBackgroundSamples; ++i) {
            const qsizetype o = first + Record * i;
            ++k;
            e.Channel_A[std::size_t(k)] = std::int32_t(image.u16(o + qsizetype(ev::BarAir)) & mask);
            e.Channel_R[std::size_t(k)] =
                std::int32_t(image.u16(o + qsizetype(ev::BarSeismic)) & mask);
            e.Channel_V[std::size_t(k)] = std::int32_t(std::lround(
                std::sqrt(double(image.u32(o + qsizetype(ev::BarVector)) & 0x0FFFFFFFu))));
        }
        if (progress)
            progress(100.0f * float(k) / float(e.Sample_Rate * e.Record_Time));
        blockStart = m + MarkerSize;
    }
    e.Bar_Count = double(k - 1);
}

QByteArray readWhole(const QString &path)
{
    QFile f;
    return platform::fs::openForReading(f, path) ? f.readAll() : QByteArray();
}

} // namespace

QByteArray bytesOfHexText(const QString &text)
{
    const std::u16string_view digits = platform::bytes::utf16View(text);
    QByteArray out(text.size() / 2, '\0');
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = char(platform::bytes::hexByteAt(digits, std::size_t(2 * i)).value_or(0));
    return out;
}

void decodeEventImage(const QByteArray &image, qsizetype eventAt, const Progress &progress)
{
    BackgroundEvent &e = Event_Record;
    if (e.Converter_Bits < 1)
        return; // no summary was read
    const Image im(image);
    const unsigned mask = (1u << e.Converter_Bits) - 1;
    const FrameReader frames{im, eventAt, mask, e.Half_Scale};
    if (e.Event_Type == QLatin1String("0A"))
        decodeWaveform(e, frames);
    else if (e.Event_Type == QLatin1String("0D"))
        decodePulse(e, frames);
    else if (e.Event_Type == QLatin1String("0B"))
        decodeBarGraph(e, im, eventAt, mask, progress);
}

void Read_VXC_VXZ(qsizetype Event_Start, const Progress &progress)
{
    const QString kind = Current_File.right(3).toUpper();
    const qsizetype eventAt = (Event_Start - 1) / 2; // hex position from 1 to byte offset from 0
    if (kind == QLatin1String("VXC"))
        decodeEventImage(readWhole(platform::fs::Paths::fromWindows(Current_File)), eventAt);
    else if (kind == QLatin1String("VXZ"))
        decodeEventImage(readWhole(backgroundTempPath()), eventAt);
    else
        decodeEventImage(bytesOfHexText(Event_Record.Receive_Buffer), eventAt, progress);
}

} // namespace marrowby
