#include "common/Vx300Reader.h"

#include "common/EventRecord.h"
#include "common/Helpers.h"
#include "common/LinkBuffers.h"
#include "common/Peaks.h"
#include "common/ReadStatus.h"
#include "common/SettingsCache.h"
#include "common/Units.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/vb/Format.h"
#include "platform/bytes/QtHex.h"
#include "vxfile/Layout.h"
#include "vxfile/vexal.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace common {

namespace {

namespace sm = vxfile::summary;
namespace st = vxfile::stamp;
namespace ev = vxfile::event;
constexpr qsizetype HeaderSize = qsizetype(vxfile::HeaderSize);
constexpr qsizetype EventStart = qsizetype(vxfile::FlatEventAt);

std::function<void(bool)> comboHook;
int libraryResult = 0;

// Big-endian fields of the flat image by offset, each through its own
// bounded reader: a field that reaches past the end reads as 0.
class Image {
public:
    explicit Image(const QByteArray& b) : b_(b), r_(platform::bytes::byteReader(b)) {}
    unsigned u8(qsizetype off) const { return off < 0 ? 0u : r_.at(std::size_t(off)).u8(); }
    unsigned u16(qsizetype off) const { return off < 0 ? 0u : r_.at(std::size_t(off)).be16(); }
    std::uint32_t u32(qsizetype off) const { return off < 0 ? 0u : r_.at(std::size_t(off)).be32(); }
    qsizetype size() const { return b_.size(); }
    const QByteArray& bytes() const { return b_; }
private:
    const QByteArray& b_;
    platform::bytes::ByteReader r_;
};

// Summary byte k of the flat image.
qsizetype S(std::size_t k) { return HeaderSize + qsizetype(k); }

QString text(const Image& im, std::size_t k, std::size_t maxLen)
{
    QString out;
    for (std::size_t i = 0; i < maxLen; ++i) {
        const unsigned c = im.u8(S(k + i));
        if (c == 0 || S(k + i) >= im.size()) break;
        out += QChar(c);
    }
    return out;
}

QString twoDigits(unsigned v) { return vb::Format(double(v), QStringLiteral("00")); }

QString stampDate(const Image& im, std::size_t k, const QString& sep)
{
    return twoDigits(im.u8(S(k + st::Day))) + sep + Month_Name(int(im.u8(S(k + st::Month)))) + sep +
           twoDigits(im.u8(S(k + st::Year)));
}

QString stampTime(const Image& im, std::size_t k)
{
    return twoDigits(im.u8(S(k + st::Hour))) + QLatin1Char(':') + twoDigits(im.u8(S(k + st::Minute))) + QLatin1Char(':') +
           twoDigits(im.u8(S(k + st::Second)));
}

bool triggerOff(std::uint32_t v) { return v == 0x1FFF || v == 0xEFFF; }

void setVx300UnitFactors()
{
    Event_Header.File_Units = QStringLiteral("IN");
    setUnitFactors(Event_Header.File_Units, Settings_Cache.Units);
    if (Velocity_Unit == QLatin1String("MG")) Unit_Factors.Vel_Factor = 1; // acceleration is never converted
}

// Magnifications of the seismic and air plots: larger for smaller peaks.
void setPlotScales(double s)
{
    EventHeader& h = Event_Header;
    const int m = h.Event_Type == QLatin1String("0D") ? 2 : 1;
    h.Seismic_Plot_Scale = seismicPlotScale(Event_Peaks.Peak_Max, s, m);
    h.Air_Plot_Scale = airPlotScale(Event_Peaks.Air_Peak, m);
}

void readSummary(const Image& im)
{
    EventHeader& h = Event_Header;
    EventPeaks& p = Event_Peaks;
    EventDetails& d = Event_Details;

    h.Serial_Text = text(im, sm::Serial, sm::SerialBytes);
    h.Event_Number = QString::number(im.u16(S(sm::EventNumber)));
    h.Event_Type = QStringLiteral("%1").arg(im.u8(S(sm::EventType)), 2, 16, QLatin1Char('0')).toUpper();
    h.Event_Date = stampDate(im, sm::EventStamp, QStringLiteral("-"));
    h.Event_Time = stampTime(im, sm::EventStamp);
    h.Cal_Date = stampDate(im, sm::CalStamp, QString());
    h.Sample_Rate = im.u16(S(sm::SampleRate));
    h.Sample_Kind = int(im.u16(S(sm::SampleKind)));
    Velocity_Unit = h.Sample_Kind == 51200 ? QStringLiteral("MG") : QString();
    h.Gain_Setting = im.u8(S(sm::Gain)) == 0 ? 4 : 2;
    const unsigned bits = im.u8(S(sm::AdcBits)) == 0 ? 12 : std::min(im.u8(S(sm::AdcBits)), 24u);
    h.ADC_Counts = std::int32_t(1) << bits;
    h.Instrument_AWeighting = im.u8(S(sm::AWeighting));
    if (im.u8(S(sm::FirmwareMajor)) || im.u8(S(sm::FirmwareMinor)))
        h.Firmware_Text = QStringLiteral("%1.%2").arg(im.u8(S(sm::FirmwareMajor))).arg(im.u8(S(sm::FirmwareMinor)));

    d.Blast_Distance = vb::Format(im.u32(S(sm::Distance)) * 0.01, QStringLiteral("####0"));
    d.Charge_Weight = vb::Format(im.u32(S(sm::Weight)) * 0.01, QStringLiteral("####0"));
    d.Company = text(im, sm::Company, sm::ShortTextBytes);
    d.Operator = text(im, sm::Operator, sm::ShortTextBytes);
    d.Location = text(im, sm::Location, sm::ShortTextBytes);
    d.Notes = text(im, sm::Notes, sm::NotesBytes);
    d.Details_Text = d.Company + QStringLiteral("\r\n") + d.Location + QStringLiteral("\r\n") +
                     d.Operator + QStringLiteral("\r\n") + d.Notes;

    setVx300UnitFactors();

    // Seismic counts: half the converter range stands for S in the file's unit.
    const double s = h.Sample_Kind / h.Gain_Setting / 100.0;
    const double half = h.ADC_Counts / 2.0;
    p.Air_Peak = im.u16(S(sm::PeakAir)) * 0.00003625;
    p.Peak_R = im.u16(S(sm::PeakR)) / half * s;
    p.Peak_V = im.u16(S(sm::PeakV)) / half * s;
    p.Peak_T = im.u16(S(sm::PeakT)) / half * s;
    if (h.Event_Type == QLatin1String("0D"))
        p.Vector_Sum = std::sqrt(p.Peak_R * p.Peak_R + p.Peak_T * p.Peak_T + p.Peak_V * p.Peak_V);
    else
        p.Vector_Sum = std::sqrt(double(im.u32(S(sm::VectorSumSquared)))) / half * s;
    p.Peak_Max = std::max({p.Peak_R, p.Peak_T, p.Peak_V});
    setPlotScales(s);
    p.Air_dB = p.Air_Peak == 0
                   ? QStringLiteral("0")
                   : vb::Format(psiToDb(p.Air_Peak), QStringLiteral("###"));
    p.Air_Freq = im.u16(S(sm::FreqAir)) / 10.0;
    p.Freq_R = im.u16(S(sm::FreqR)) / 10.0;
    p.Freq_T = im.u16(S(sm::FreqT)) / 10.0;
    p.Freq_V = im.u16(S(sm::FreqV)) / 10.0;
    h.Battery_Level = im.u32(S(sm::Battery)) * 0.01;

    if (h.Event_Type == QLatin1String("0B")) {
        h.End_Date = stampDate(im, sm::EndStamp, QStringLiteral("-"));
        h.End_Time = stampTime(im, sm::EndStamp);
        h.Event_Hex_Length = 2LL * im.u32(S(sm::EventLength));
        h.Bar_Interval = im.u16(S(sm::BarInterval));
        h.Summary_Interval = im.u16(S(sm::SummaryInterval)) / 60.0;
        // bar frequencies: the rate over the interval's half-cycle count
        auto barFreq = [&](std::size_t k) {
            const unsigned n = im.u16(S(k));
            return n == 0 ? 0.0 : std::round(h.Sample_Rate / (2.0 * n - 1) * 10) / 10;
        };
        p.Air_Freq = barFreq(sm::FreqAir);
        p.Freq_R = barFreq(sm::FreqR);
        p.Freq_T = barFreq(sm::FreqT);
        p.Freq_V = barFreq(sm::FreqV);
        p.Peak_Time_A = stampTime(im, sm::PeakTimeA);
        p.Peak_Time_R = stampTime(im, sm::PeakTimeR);
        p.Peak_Time_V = stampTime(im, sm::PeakTimeV);
        p.Peak_Time_T = stampTime(im, sm::PeakTimeT);
    } else {
        const std::uint32_t stored = im.u32(S(sm::RecordSeconds));
        h.Extra_Samples = int(im.u16(S(sm::ExtraSamples)));
        h.Record_Time = h.Sample_Rate > 0 ? stored + h.Extra_Samples / h.Sample_Rate : stored;
        const double count = h.Sample_Rate * stored;
        // Sample_Count + Extra_Samples never names an index past the arrays
        h.Sample_Count = int(std::min<double>(count, MaxSamples - h.Extra_Samples));
        h.Cal_Pulse_Count = int(im.u16(S(sm::CalPulses)));
        h.Cal_Point_Count = std::min(h.Cal_Pulse_Count, MaxPulsePoints + 2);
        const std::uint32_t st = im.u32(S(sm::SeismicTrigger));
        h.Seismic_Trigger = triggerOff(st) ? 0 : st / half * s;
        const std::uint32_t at = im.u32(S(sm::AirTrigger));
        h.Air_Trigger = triggerOff(at) ? QStringLiteral("N") : QString::number(at);
    }
}

// A waveform word: half scale minus the word's low bits.
std::int32_t sample(const Image& im, qsizetype off, unsigned mask, std::int32_t half)
{
    return half - std::int32_t(im.u16(off) & mask);
}

void readWaveform(const Image& im, qsizetype end)
{
    EventHeader& h = Event_Header;
    ChannelData& c = Channel_Data;
    const int bits = int(std::log2(double(h.ADC_Counts)) + 0.5);
    const unsigned mask = (1u << bits) - 1;
    const std::int32_t half = h.ADC_Counts / 2;
    const long long frames = (end - EventStart) / qsizetype(ev::FrameBytes);
    auto frame = [&](long long j, std::int32_t& a, std::int32_t& r, std::int32_t& v, std::int32_t& t) {
        const qsizetype o = EventStart + qsizetype(ev::FrameBytes) * j;
        a = sample(im, o + ev::A, mask, half);
        r = sample(im, o + ev::R, mask, half);
        v = sample(im, o + ev::V, mask, half);
        t = sample(im, o + ev::T, mask, half);
    };

    if (h.Event_Type == QLatin1String("0D")) {
        const int m = h.Cal_Pulse_Count;
        h.Record_Time = 1;
        h.Sample_Rate = 100;
        h.Extra_Samples = 0;
        h.Sample_Count = m;
        const int n = int(std::min<long long>({m, frames, MaxSamples}));
        for (int j = 0; j < n; ++j) {
            frame(j, c.Channel_A[j + 1], c.Channel_R[j + 1], c.Channel_V[j + 1], c.Channel_T[j + 1]);
            if (j < PulseArraySize - 1) {
                c.Preview_A[j + 1] = c.Channel_A[j + 1];
                c.Preview_R[j + 1] = c.Channel_R[j + 1];
                c.Preview_V[j + 1] = c.Channel_V[j + 1];
                c.Preview_T[j + 1] = c.Channel_T[j + 1];
            }
        }
        c.touch(n);
        return;
    }
    const long long n = static_cast<long long>(h.Sample_Count) + h.Extra_Samples; // frames 0..n
    const int last = int(std::min<long long>({n + 1, frames, MaxSamples}));
    for (int j = 0; j < last; ++j)
        frame(j, c.Channel_A[j + 1], c.Channel_R[j + 1], c.Channel_V[j + 1], c.Channel_T[j + 1]);
    c.touch(last);
    const long long m = h.Cal_Pulse_Count;
    for (long long i = 0; i < m - 2 && i < MaxPulsePoints && n + 2 + i < frames; ++i)
        frame(n + 2 + i, c.Preview_A[i + 1], c.Preview_R[i + 1], c.Preview_V[i + 1], c.Preview_T[i + 1]);
}

void readBarGraph(const Image& im, qsizetype end)
{
    EventHeader& h = Event_Header;
    ChannelData& c = Channel_Data;
    const int bits = int(std::log2(double(h.ADC_Counts)) + 0.5);
    const unsigned mask = (1u << bits) - 1;
    const QByteArray& b = im.bytes();
    // The first marker found from inside the summary opens the sequence;
    // every later one closes a block.
    constexpr qsizetype MarkerSize = sizeof ev::BarMarker;
    constexpr qsizetype Record = ev::BarRecordBytes;
    constexpr qsizetype Interval = ev::IntervalSummaryBytes;
    const std::vector<qsizetype> markers = barMarkers(b, ev::BarSearchFrom, end);
    int k = 0;
    int blocks = 0;
    for (std::size_t n = 1; n < markers.size(); ++n) {
        const qsizetype m = markers[n];
        const qsizetype blockStart = markers[n - 1] + MarkerSize;
        // a block counts while its closing marker ends inside the event's hex length
        if (2 * (m - EventStart + MarkerSize) > h.Event_Hex_Length) break;
        const qsizetype interval = m - Interval;
        const qsizetype room = std::max<qsizetype>(0, (interval - blockStart) / Record);
        const qsizetype v = std::min<qsizetype>(im.u32(interval + qsizetype(ev::IntervalRecordCount)), room);
        const qsizetype first = interval - Record * v;
        for (qsizetype i = 0; i < v && k < MaxSamples; ++i) {
            const qsizetype o = first + Record * i;
            ++k;
            c.Channel_A[k] = std::int32_t(im.u16(o + ev::BarAir) & mask);
            c.Channel_R[k] = std::int32_t(im.u16(o + ev::BarSeismic) & mask);
            c.Channel_V[k] = std::int32_t(std::lround(std::sqrt(double(im.u32(o + ev::BarVector) & 0x0FFFFFFFu))));
        }
        ++blocks;
    }
    c.touch(k);
    h.Bar_Count = k;
    h.Summary_Count = blocks;
    if (Settings_Cache.Graphs.mid(2, 1) == QLatin1String("S"))
        for (int i = 1; i <= k; ++i) c.Channel_R[i] = c.Channel_V[i];
}

// What a failed library call means for the reader.
ReadStatus libraryStatus(int code)
{
    switch (vxfile::Code(code)) {
    case vxfile::Code::InputOpen: return ReadStatus::Io;
    case vxfile::Code::DownloadCrc:
    case vxfile::Code::DlzCheck:
    case vxfile::Code::VxzCheck: return ReadStatus::BadCrc;
    case vxfile::Code::TooShort: return ReadStatus::Truncated;
    case vxfile::Code::UnknownKind: return ReadStatus::BadKind;
    default: return ReadStatus::BadValue;
    }
}

ReadStatus parseFlat(const QByteArray& image, bool summaryOnly)
{
    const Image im(image);
    if (im.size() < S(sm::Marker) + qsizetype(sizeof vxfile::SummaryMarker)) return ReadStatus::Truncated;
    if (im.u32(S(sm::Marker)) != vxfile::SummaryMarkerWord) return ReadStatus::BadKind;
    readSummary(im);
    if (summaryOnly) return ReadStatus::Ok;
    // the event block never reaches past the file or its stated length
    const qsizetype end = std::min<qsizetype>(im.size(), EventStart + qsizetype(im.u32(S(sm::EventLength))));
    const QString& type = Event_Header.Event_Type;
    if (type == QLatin1String("0A") || type == QLatin1String("0D")) readWaveform(im, end);
    else if (type == QLatin1String("0B")) readBarGraph(im, end);
    return ReadStatus::Ok;
}

QByteArray readFile(const QString& path, qint64 max)
{
    QFile f;
    if (!platform::fs::openForReading(f, path)) return {};
    return max < 0 ? f.readAll() : f.read(max);
}

ReadStatus readThroughLibrary(bool vx400)
{
    if (comboHook) comboHook(false);
    libraryResult = 0;
    const QString tmp = flatTempPath();
    const QByteArray in = platform::fs::nativeName(platform::fs::Paths::fromWindows(Current_File));
    const QByteArray out = QFile::encodeName(tmp);
    // Removing the last event's flat file first: no stale file can be taken
    // for this event, and the library's rename then replaces nothing, which
    // spares the file system a forced write-back on every read of a listing.
    QFile::remove(tmp);
    libraryResult = vexal_ReadVexalCreateTmp(in.constData(), out.constData());
    vexal_ClearStructures();
    if (libraryResult != 0) return libraryStatus(libraryResult);

    const bool summaryOnly = Summary_Only == QLatin1String("Yes");
    const QByteArray image = readFile(tmp, summaryOnly ? EventStart : -1);
    if (Current_File.right(3).toUpper() == QLatin1String("VXH")) {
        QFile f;
        if (platform::fs::openForReading(f, platform::fs::Paths::fromWindows(Current_File)))
            Receive_Buffer = QString::fromLatin1(f.readLine()).trimmed().toUpper();
    } else {
        Receive_Buffer = platform::bytes::hexQString(platform::bytes::byteSpan(image.left(EventStart)));
    }
    const ReadStatus status = parseFlat(image, summaryOnly);
    if (status != ReadStatus::Ok) return status;
    Instrument_Code = vx400 || Event_Header.ADC_Counts > 4096 ? QStringLiteral("VX4") : QStringLiteral("VX3");
    if (!summaryOnly) Event_File = Current_File;
    return ReadStatus::Ok;
}

} // namespace

int parseFlatImage(const QByteArray& image, bool summaryOnly)
{
    return readResultCode(ReaderFamily::Vx300, parseFlat(image, summaryOnly));
}

int Read_VX300_Event()
{
    Clear_Event_Data();
    if (Current_File.right(3).toUpper() == QLatin1String("VX4")) return Read_VX400_Event();
    return readResultCode(ReaderFamily::Vx300, readThroughLibrary(false));
}

int Read_VX400_Event()
{
    Clear_Event_Data();
    const int result = readResultCode(ReaderFamily::Vx300, readThroughLibrary(true));
    // A combined recording would list its associated events here; the
    // summary carries no such list yet, so the count stays 0.
    if (comboHook && Event_Header.Combo_Event_Count > 0) comboHook(true);
    return result;
}

std::vector<qsizetype> barMarkers(const QByteArray& image, qsizetype from, qsizetype end)
{
    static const QByteArray marker(reinterpret_cast<const char*>(ev::BarMarker), sizeof ev::BarMarker);
    std::vector<qsizetype> found;
    for (qsizetype at = image.indexOf(marker, from); at >= 0 && at + marker.size() <= end;
         at = image.indexOf(marker, at + 1))
        found.push_back(at);
    return found;
}

int lastLibraryResult() { return libraryResult; }

QString flatTempPath()
{
    return platform::fs::Paths::join(platform::fs::Paths::workFolder(), QStringLiteral("VANTAFILE.TMP"));
}

void setComboButtonHook(std::function<void(bool)> hook) { comboHook = std::move(hook); }

} // namespace common
