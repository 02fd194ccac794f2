#include "common/Vx300Reader.h"

#include "common/EventRecord.h"
#include "common/Helpers.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "common/Units.h"
#include "platform/fs/Paths.h"
#include "platform/vb/Format.h"
#include "vxfile/vexal.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace common {

namespace {

constexpr int HeaderSize = 38;
constexpr int SummarySize = 696;
constexpr int EventStart = HeaderSize + SummarySize; // 734

std::function<void(bool)> comboHook;
int libraryResult = 0;

// Bounded big-endian access to a byte image: bytes past the end read as 0.
class Image {
public:
    explicit Image(const QByteArray& b) : b_(b) {}
    unsigned u8(qsizetype off) const
    {
        return off >= 0 && off < b_.size() ? static_cast<unsigned char>(b_[off]) : 0u;
    }
    unsigned u16(qsizetype off) const { return (u8(off) << 8) | u8(off + 1); }
    std::uint32_t u32(qsizetype off) const
    {
        return (std::uint32_t(u16(off)) << 16) | u16(off + 2);
    }
    qsizetype size() const { return b_.size(); }
    const QByteArray& bytes() const { return b_; }
private:
    const QByteArray& b_;
};

// Summary byte k of the flat image.
qsizetype S(int k) { return HeaderSize + k; }

QString text(const Image& im, int k, int maxLen)
{
    QString out;
    for (int i = 0; i < maxLen; ++i) {
        const unsigned c = im.u8(S(k + i));
        if (c == 0 || S(k + i) >= im.size()) break;
        out += QChar(c);
    }
    return out;
}

QString two(unsigned v) { return vb::Format(double(v), QStringLiteral("00")); }

QString stampDate(const Image& im, int k, const QString& sep)
{
    return two(im.u8(S(k + 2))) + sep + Month_Name(int(im.u8(S(k + 1)))) + sep + two(im.u8(S(k)));
}

QString stampTime(const Image& im, int k)
{
    return two(im.u8(S(k + 5))) + QLatin1Char(':') + two(im.u8(S(k + 6))) + QLatin1Char(':') +
           two(im.u8(S(k + 7)));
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
    const double m = h.Event_Type == QLatin1String("0D") ? 2 : 1;
    h.Seismic_Plot_Scale = 1;
    for (int k = 1; k <= 6; ++k)
        if (Event_Peaks.Peak_Max / m < s / std::ldexp(1.0, k)) h.Seismic_Plot_Scale = std::ldexp(1.0, k);
    h.Air_Plot_Scale = 1;
    for (int k = 1; k <= 6; ++k)
        if (Event_Peaks.Air_Peak <= 0.03712 / std::ldexp(1.0, k - 1)) h.Air_Plot_Scale = m * std::ldexp(1.0, k);
}

void readSummary(const Image& im)
{
    EventHeader& h = Event_Header;
    EventPeaks& p = Event_Peaks;
    EventDetails& d = Event_Details;

    h.Serial_Text = text(im, 40, 68);
    h.Event_Number = QString::number(im.u16(S(688)));
    h.Event_Type = QStringLiteral("%1").arg(im.u8(S(690)), 2, 16, QLatin1Char('0')).toUpper();
    h.Event_Date = stampDate(im, 440, QStringLiteral("-"));
    h.Event_Time = stampTime(im, 440);
    h.Cal_Date = stampDate(im, 420, QString());
    h.Sample_Rate = im.u16(S(116));
    h.Sample_Kind = int(im.u16(S(118)));
    Velocity_Unit = h.Sample_Kind == 51200 ? QStringLiteral("MG") : QString();
    h.Gain_Setting = im.u8(S(131)) == 0 ? 4 : 2;
    const unsigned bits = im.u8(S(122)) == 0 ? 12 : std::min(im.u8(S(122)), 24u);
    h.ADC_Counts = std::int32_t(1) << bits;
    h.Instrument_AWeighting = im.u8(S(123));
    if (im.u8(S(126)) || im.u8(S(127)))
        h.Firmware_Text = QStringLiteral("%1.%2").arg(im.u8(S(126))).arg(im.u8(S(127)));

    d.Blast_Distance = vb::Format(im.u32(S(108)) * 0.01, QStringLiteral("####0"));
    d.Charge_Weight = vb::Format(im.u32(S(112)) * 0.01, QStringLiteral("####0"));
    d.Company = text(im, 182, 30);
    d.Operator = text(im, 214, 30);
    d.Location = text(im, 246, 30);
    d.Notes = text(im, 278, 100);
    d.Details_Text = d.Company + QStringLiteral("\r\n") + d.Location + QStringLiteral("\r\n") +
                     d.Operator + QStringLiteral("\r\n") + d.Notes;

    setVx300UnitFactors();

    // Seismic counts: half the converter range stands for S in the file's unit.
    const double s = h.Sample_Kind / h.Gain_Setting / 100.0;
    const double half = h.ADC_Counts / 2.0;
    p.Air_Peak = im.u16(S(484)) * 0.00003625;
    p.Peak_R = im.u16(S(496)) / half * s;
    p.Peak_V = im.u16(S(508)) / half * s;
    p.Peak_T = im.u16(S(520)) / half * s;
    if (h.Event_Type == QLatin1String("0D"))
        p.Vector_Sum = std::sqrt(p.Peak_R * p.Peak_R + p.Peak_T * p.Peak_T + p.Peak_V * p.Peak_V);
    else
        p.Vector_Sum = std::sqrt(double(im.u32(S(544)))) / half * s;
    p.Peak_Max = std::max({p.Peak_R, p.Peak_T, p.Peak_V});
    setPlotScales(s);
    p.Air_dB = p.Air_Peak == 0
                   ? QStringLiteral("0")
                   : vb::Format(psiToDb(p.Air_Peak), QStringLiteral("###"));
    p.Air_Freq = im.u16(S(486)) / 10.0;
    p.Freq_R = im.u16(S(498)) / 10.0;
    p.Freq_T = im.u16(S(522)) / 10.0;
    p.Freq_V = im.u16(S(510)) / 10.0;
    h.Battery_Level = im.u32(S(432)) * 0.01;

    if (h.Event_Type == QLatin1String("0B")) {
        h.End_Date = stampDate(im, 452, QStringLiteral("-"));
        h.End_Time = stampTime(im, 452);
        h.Event_Hex_Length = 2LL * im.u32(S(24));
        h.Bar_Interval = im.u16(S(178));
        h.Summary_Interval = im.u16(S(180)) / 60.0;
        // bar frequencies: the rate over the interval's half-cycle count
        auto barFreq = [&](int k) {
            const unsigned n = im.u16(S(k));
            return n == 0 ? 0.0 : std::round(h.Sample_Rate / (2.0 * n - 1) * 10) / 10;
        };
        p.Air_Freq = barFreq(486);
        p.Freq_R = barFreq(498);
        p.Freq_T = barFreq(522);
        p.Freq_V = barFreq(510);
        p.Peak_Time_A = stampTime(im, 548);
        p.Peak_Time_R = stampTime(im, 560);
        p.Peak_Time_V = stampTime(im, 572);
        p.Peak_Time_T = stampTime(im, 584);
    } else {
        const std::uint32_t stored = im.u32(S(168));
        h.Extra_Samples = int(im.u16(S(174)));
        h.Record_Time = h.Sample_Rate > 0 ? stored + h.Extra_Samples / h.Sample_Rate : stored;
        const double count = h.Sample_Rate * stored;
        // Sample_Count + Extra_Samples never names an index past the arrays
        h.Sample_Count = int(std::min<double>(count, MaxSamples - h.Extra_Samples));
        h.Cal_Pulse_Count = int(im.u16(S(176)));
        h.Cal_Point_Count = std::min(h.Cal_Pulse_Count, MaxPulsePoints + 2);
        const std::uint32_t st = im.u32(S(160));
        h.Seismic_Trigger = triggerOff(st) ? 0 : st / half * s;
        const std::uint32_t at = im.u32(S(164));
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
    const long long frames = (end - EventStart) / 8;
    auto frame = [&](long long j, std::int32_t& a, std::int32_t& r, std::int32_t& v, std::int32_t& t) {
        const qsizetype o = EventStart + 8 * j;
        a = sample(im, o, mask, half);
        r = sample(im, o + 2, mask, half);
        v = sample(im, o + 4, mask, half);
        t = sample(im, o + 6, mask, half);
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

qsizetype findMarker(const QByteArray& b, qsizetype from, qsizetype end)
{
    static const QByteArray marker("\xEE\xCC\xCC\xEE", 4);
    const qsizetype at = b.indexOf(marker, from);
    return at >= 0 && at + 4 <= end ? at : -1;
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
    const qsizetype open = findMarker(b, 649, end);
    qsizetype m = open < 0 ? -1 : findMarker(b, open + 1, end);
    qsizetype blockStart = open + 4;
    int k = 0;
    int blocks = 0;
    while (m >= 0 && (2 * (m + 1) - 1 + 8 - 1469) <= h.Event_Hex_Length) {
        const qsizetype room = std::max<qsizetype>(0, (m - 200 - blockStart) / 8);
        const qsizetype v = std::min<qsizetype>(im.u32(m - 60), room);
        const qsizetype first = m - 200 - 8 * v;
        for (qsizetype i = 0; i < v && k < MaxSamples; ++i) {
            const qsizetype o = first + 8 * i;
            ++k;
            c.Channel_A[k] = std::int32_t(im.u16(o) & mask);
            c.Channel_R[k] = std::int32_t(im.u16(o + 2) & mask);
            c.Channel_V[k] = std::int32_t(std::lround(std::sqrt(double(im.u32(o + 4) & 0x0FFFFFFFu))));
        }
        ++blocks;
        blockStart = m + 4;
        m = findMarker(b, m + 1, end);
    }
    c.touch(k);
    h.Bar_Count = k;
    h.Summary_Count = blocks;
    if (Settings_Cache.Graphs.mid(2, 1) == QLatin1String("S"))
        for (int i = 1; i <= k; ++i) c.Channel_R[i] = c.Channel_V[i];
}

QByteArray readFile(const QString& path, qint64 max)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return max < 0 ? f.readAll() : f.read(max);
}

int readThroughLibrary(bool vx400)
{
    if (comboHook) comboHook(false);
    libraryResult = 0;
    const QString tmp = flatTempPath();
    const QByteArray in = QFile::encodeName(platform::fs::Paths::fromWindows(Current_File));
    const QByteArray out = QFile::encodeName(tmp);
    // Removing the last event's flat file first: no stale file can be taken
    // for this event, and the library's rename then replaces nothing, which
    // spares the file system a forced write-back on every read of a listing.
    QFile::remove(tmp);
    libraryResult = vexal_ReadVexalCreateTmp(in.constData(), out.constData());
    vexal_ClearStructures();
    if (libraryResult != 0) return ReadNoSummary;

    const bool summaryOnly = Summary_Only == QLatin1String("Yes");
    const QByteArray image = readFile(tmp, summaryOnly ? EventStart : -1);
    if (Current_File.right(3).toUpper() == QLatin1String("VXH")) {
        QFile f(platform::fs::Paths::fromWindows(Current_File));
        if (f.open(QIODevice::ReadOnly))
            Receive_Buffer = QString::fromLatin1(f.readLine()).trimmed().toUpper();
    } else {
        Receive_Buffer = hexText(image.constData(), std::min<qsizetype>(image.size(), EventStart));
    }
    const int result = parseFlatImage(image, summaryOnly);
    if (result != ReadOk) return result;
    Instrument_Code = vx400 || Event_Header.ADC_Counts > 4096 ? QStringLiteral("VX4") : QStringLiteral("VX3");
    return ReadOk;
}

} // namespace

int parseFlatImage(const QByteArray& image, bool summaryOnly)
{
    const Image im(image);
    if (im.u32(S(0)) != 0xAABBBBAAu) return ReadNoSummary;
    readSummary(im);
    if (summaryOnly) return ReadOk;
    // the event block never reaches past the file or its stated length
    const qsizetype end = std::min<qsizetype>(im.size(), EventStart + qsizetype(im.u32(S(24))));
    const QString& type = Event_Header.Event_Type;
    if (type == QLatin1String("0A") || type == QLatin1String("0D")) readWaveform(im, end);
    else if (type == QLatin1String("0B")) readBarGraph(im, end);
    return ReadOk;
}

int Read_VX300_Event()
{
    Clear_Event_Data();
    if (Current_File.right(3).toUpper() == QLatin1String("VX4")) return Read_VX400_Event();
    return readThroughLibrary(false);
}

int Read_VX400_Event()
{
    Clear_Event_Data();
    const int result = readThroughLibrary(true);
    // A combined recording would list its associated events here; the
    // summary carries no such list yet, so the count stays 0.
    if (comboHook && Event_Header.Combo_Event_Count > 0) comboHook(true);
    return result;
}

int lastLibraryResult() { return libraryResult; }

QString flatTempPath()
{
    return platform::fs::Paths::join(platform::fs::Paths::workFolder(), QStringLiteral("VANTAFILE.TMP"));
}

void setComboButtonHook(std::function<void(bool)> hook) { comboHook = std::move(hook); }

} // namespace common
