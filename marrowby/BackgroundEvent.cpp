#include "marrowby/BackgroundEvent.h"

#include "marrowby/EventDecoder.h"
#include "marrowby/Globals.h"

#include "common/Helpers.h"
#include "common/Peaks.h"
#include "common/Units.h"
#include "platform/bytes/QtHex.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/vb/Format.h"
#include "vxfile/FrameLayout.h"
#include "vxfile/vexal.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace marrowby {

BackgroundEvent Event_Record;
double Air_Factor = 1;

namespace {

namespace sm = vxfile::summary;
namespace st = vxfile::stamp;

// Every count scale and threshold below is the 12-bit instrument's own.
constexpr double PsiPerAirCount = 0.00003625;

// Summary fields by their offset from the marker; a field past the image
// reads 0.
class Summary {
public:
    Summary(const QByteArray &image, qsizetype marker)
        : image_(image), reader_(platform::bytes::byteReader(image).from(std::size_t(marker))),
          marker_(marker)
    {}
    unsigned u8(std::size_t k) const { return reader_.at(k).u8(); }
    unsigned u16(std::size_t k) const { return reader_.at(k).be16(); }
    std::uint32_t u32(std::size_t k) const { return reader_.at(k).be32(); }

    // 8-bit characters up to the first 00 byte or the end of the image.
    QString text(std::size_t k) const
    {
        QString out;
        for (qsizetype i = marker_ + qsizetype(k); i < image_.size() && image_[i] != '\0'; ++i)
            out += QChar(uchar(image_[i]));
        return out;
    }
    QString date(std::size_t k, const QString &separator) const
    {
        return two(u8(k + st::Day)) + separator + common::Month_Name(int(u8(k + st::Month))) +
               separator + two(u8(k + st::Year));
    }
    QString time(std::size_t k) const
    {
        return two(u8(k + st::Hour)) + QLatin1Char(':') + two(u8(k + st::Minute)) +
               QLatin1Char(':') + two(u8(k + st::Second));
    }

    QDateTime stamp(std::size_t k) const
    {
        const QDate date(2000 + int(u8(k + st::Year)), int(u8(k + st::Month)),
                         int(u8(k + st::Day)));
        const QTime time(int(u8(k + st::Hour)), int(u8(k + st::Minute)),
                         int(u8(k + st::Second)));
        if (!date.isValid() || !time.isValid())
            return {};
        return QDateTime(date, time, Qt::UTC);
    }

private:
    static QString two(unsigned v) { return vb::Format(double(v), QStringLiteral("00")); }
    const QByteArray &image_;
    platform::bytes::ByteReader reader_;
    qsizetype marker_;
};

bool triggerOff(std::uint32_t v)
{
    return v == 0x1FFF || v == 0xEFFF;
}

void setUnitFactors(BackgroundEvent &e)
{
    e.File_Units = QStringLiteral("IN");
    if (Units == e.File_Units) {
        Vel_Factor = 1;
        Air_Factor = 1;
    } else if (Units == QLatin1String("MM")) {
        Vel_Factor = common::MmPerInch;
        Air_Factor = common::KpaPerPsi;
    } // any other value keeps both
    if (e.Velocity_Unit == QLatin1String("MG"))
        Vel_Factor = 1; // acceleration is never converted
}

// A bar graph's frequency: the rate over the interval's half cycles, "##0.0".
HeldValue barFrequency(double rate, unsigned n)
{
    if (n == 0)
        return QStringLiteral("0.0"); // no count: no frequency, never a negative one
    return vb::Format(rate / (2.0 * n - 1), QStringLiteral("##0.0"));
}

void readBarFields(BackgroundEvent &e, const Summary &s)
{
    e.End_Date = s.date(sm::EndStamp, QStringLiteral("-"));
    e.End_Time = s.time(sm::EndStamp);
    e.End_Stamp = s.stamp(sm::EndStamp);
    e.Event_Data_Length = 2.0 * s.u32(sm::EventLength);
    e.Bar_Summary_Value = double(s.u16(sm::BarSummaryValue));
    e.Bar_Interval = double(s.u16(sm::BarInterval));
    e.Summary_Interval = s.u16(sm::SummaryInterval) / 60.0;
    e.Air_Freq = barFrequency(e.Sample_Rate, s.u16(sm::FreqAir));
    e.Freq_R = barFrequency(e.Sample_Rate, s.u16(sm::FreqR));
    e.Freq_T = barFrequency(e.Sample_Rate, s.u16(sm::FreqT));
    e.Freq_V = barFrequency(e.Sample_Rate, s.u16(sm::FreqV));
    e.Air_Peak_Time = s.time(sm::PeakTimeA);
    e.Peak_Time_R = s.time(sm::PeakTimeR);
    e.Peak_Time_V = s.time(sm::PeakTimeV);
    e.Peak_Time_T = s.time(sm::PeakTimeT);
}

void readWaveformFields(BackgroundEvent &e, const Summary &s, double scale)
{
    const std::uint32_t stored = s.u32(sm::RecordSeconds);
    e.Extra_Samples = int(s.u16(sm::ExtraSamples));
    // whole sample counts; a rate of 0 gives none
    e.Record_Time = e.Sample_Rate > 0 ? stored + e.Extra_Samples / e.Sample_Rate : double(stored);
    e.Sample_Count = std::int64_t(e.Sample_Rate) * stored;
    e.Cal_Pulse_Count = int(s.u16(sm::CalPulses));
    const std::uint32_t seismic = s.u32(sm::SeismicTrigger);
    e.Seismic_Trigger = triggerOff(seismic) ? 0 : seismic / double(e.Half_Scale) * scale;
    const std::uint32_t air = s.u32(sm::AirTrigger);
    e.Air_Trigger = triggerOff(air) ? HeldValue("N") : HeldValue(double(air));
}

void readSummary(BackgroundEvent &e, const Summary &s)
{
    e.Serial_Text = s.text(sm::Serial);
    e.Event_Number = double(s.u16(sm::EventNumber));
    e.Event_Date = s.date(sm::EventStamp, QStringLiteral("-"));
    e.Event_Time = s.time(sm::EventStamp);
    e.Event_Stamp = s.stamp(sm::EventStamp);
    e.Cal_Date = s.date(sm::CalStamp, QString());
    e.Sample_Rate = s.u16(sm::SampleRate);
    e.Sample_Kind = int(s.u16(sm::SampleKind));
    e.Velocity_Unit = e.Sample_Kind == AccelerationKind ? QStringLiteral("MG") : QString();
    e.Gain_Setting = s.u8(sm::Gain) == 0 ? 4 : 2;
    // converter resolution: 0 is the VX300's 12 bits; the field is a 16-bit word's low bits
    const unsigned bits = s.u8(sm::AdcBits);
    e.Converter_Bits = bits == 0 ? 12 : int(std::min(bits, 16u));
    e.Half_Scale = 1 << (e.Converter_Bits - 1);
    e.Blast_Distance = vb::Format(s.u32(sm::Distance) * 0.01, QStringLiteral("####0"));
    e.Charge_Weight = vb::Format(s.u32(sm::Weight) * 0.01, QStringLiteral("####0"));
    e.Company = s.text(sm::Company);
    e.Location = s.text(sm::Location);
    e.Operator = s.text(sm::Operator);
    e.Notes = s.text(sm::Notes);
    setUnitFactors(e);

    // S, the physical value of half scale
    const double scale = e.Sample_Kind / double(e.Gain_Setting) / 100;
    const double half = e.Half_Scale;
    e.Air_Peak = s.u16(sm::PeakAir) * PsiPerAirCount;
    e.Peak_R = s.u16(sm::PeakR) / half * scale;
    e.Peak_V = s.u16(sm::PeakV) / half * scale;
    e.Peak_T = s.u16(sm::PeakT) / half * scale;
    e.Event_Type = QStringLiteral("%1").arg(s.u8(sm::EventType), 2, 16, QLatin1Char('0')).toUpper();
    const bool pulse = e.Event_Type == QLatin1String("0D");
    e.Vector_Sum = pulse
                       ? std::sqrt(e.Peak_R * e.Peak_R + e.Peak_T * e.Peak_T + e.Peak_V * e.Peak_V)
                       : std::sqrt(double(s.u32(sm::VectorSumSquared))) / half * scale;
    e.Peak_Max = std::max({e.Peak_R, e.Peak_T, e.Peak_V});
    const int m = pulse ? 2 : 1;
    e.Plot_Scale_1 = common::seismicPlotScale(e.Peak_Max, scale, m);
    e.Plot_Scale_2 = common::airPlotScale(e.Air_Peak, m);
    e.Air_dB = e.Air_Peak == 0
                   ? HeldValue(0.0)
                   : HeldValue(vb::Format(common::psiToDb(e.Air_Peak), QStringLiteral("###")));
    e.Air_Freq = s.u16(sm::FreqAir) / 10.0;
    e.Freq_R = s.u16(sm::FreqR) / 10.0;
    e.Freq_T = s.u16(sm::FreqT) / 10.0;
    e.Freq_V = s.u16(sm::FreqV) / 10.0;
    e.Battery_Level = s.u32(sm::Battery) * 0.01;
    if (e.Event_Type == QLatin1String("0B"))
        readBarFields(e, s);
    else
        readWaveformFields(e, s, scale);
}

QByteArray readHead(const QString &path)
{
    QFile f;
    QByteArray head;
    if (platform::fs::openForReading(f, path))
        head = f.read(qint64(vxfile::FlatEventAt));
    head.resize(qsizetype(vxfile::FlatEventAt), '\0'); // bytes a short file lacks count as 00
    return head;
}

QString firstLine(const QString &path)
{
    QFile f;
    if (!platform::fs::openForReading(f, path))
        return {};
    QByteArray line = f.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromLatin1(line);
}

bool libraryWroteTemp(const QString &path)
{
    platform::fs::Paths::makeWorkFolder();
    const QByteArray in = platform::fs::nativeName(path);
    const QByteArray out = platform::fs::nativeName(backgroundTempPath());
    // The last event's file goes first: the library's rename then replaces
    // nothing, which spares the file system a forced write-back per event.
    QFile::remove(backgroundTempPath());
    const unsigned char result = vexal_ReadVexalCreateTmp(in.constData(), out.constData());
    vexal_ClearStructures();
    return result == 0;
}

} // namespace

double HeldValue::toNumber() const
{
    return kind_ == Kind::Number ? number_ : text_.toDouble();
}

QString HeldValue::toText() const
{
    return kind_ == Kind::Number ? QString::number(number_, 'g', 15) : text_;
}

BackgroundEvent::BackgroundEvent()
    : Channel_R(MaxBackgroundSamples + 1), Channel_T(MaxBackgroundSamples + 1),
      Channel_V(MaxBackgroundSamples + 1), Channel_A(MaxBackgroundSamples + 1),
      Preview_R(MaxBackgroundPulsePoints + 1), Preview_T(MaxBackgroundPulsePoints + 1),
      Preview_V(MaxBackgroundPulsePoints + 1), Preview_A(MaxBackgroundPulsePoints + 1)
{}

int BackgroundEvent::measuredSamples() const
{
    const double n = Sample_Rate * Record_Time;
    if (!(n > 0))
        return 0;
    return int(std::min<double>(std::llround(n), MaxBackgroundSamples));
}

void Clear_Event_Data()
{
    BackgroundEvent &e = Event_Record;
    static_cast<BackgroundEventFields &>(e) = BackgroundEventFields{};
    for (SampleArray *a : {&e.Channel_R, &e.Channel_T, &e.Channel_V, &e.Channel_A, &e.Preview_R,
                           &e.Preview_T, &e.Preview_V, &e.Preview_A})
        std::fill(a->begin(), a->end(), 0);
}

QString backgroundTempPath()
{
    return platform::fs::Paths::join(platform::fs::Paths::workFolder(),
                                     QStringLiteral("vantaMWfile.tmp"));
}

void Read_VX300_Event(const Progress &progress)
{
    Clear_Event_Data();
    BackgroundEvent &e = Event_Record;
    const QString path = platform::fs::Paths::fromWindows(Current_File);
    if (platform::fs::fileSize(path) == 0) {
        e.Air_dB = 0.0;
        return;
    }
    const QString kind = Current_File.right(3).toUpper();
    QByteArray image; // the bytes the summary is read from
    if (kind == QLatin1String("VXZ") || kind == QLatin1String("VXC")) {
        if (kind == QLatin1String("VXZ") && !libraryWroteTemp(path))
            return;
        image = readHead(kind == QLatin1String("VXZ") ? backgroundTempPath() : path);
        e.Receive_Buffer = platform::bytes::hexQString(platform::bytes::byteSpan(image));
    } else if (kind == QLatin1String("VXH")) {
        e.Receive_Buffer = firstLine(path).toUpper(); // either case of digits is read
        image = bytesOfHexText(e.Receive_Buffer);
    }
    // the marker on a byte boundary only
    const qsizetype marker = image.indexOf(QByteArray::fromRawData(
        reinterpret_cast<const char *>(vxfile::SummaryMarker), sizeof vxfile::SummaryMarker));
    if (marker < 0)
        return;
    readSummary(e, Summary(image, marker));
    if (Summary_Only != QLatin1String("Yes"))
        Read_VXC_VXZ(2 * marker + 1 + 2 * qsizetype(vxfile::SummarySize), progress);
}

} // namespace marrowby
