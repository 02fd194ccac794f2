/*
 * Reads the event file named by Current_File into the shared event header, peaks, details and
 * channel data. Read_VX200_Event clears that data, then readVx200 chooses by the file's last three
 * letters: ETC is decoded as a binary record, VXB is unpacked to the event text, and anything else
 * is taken as that text already. The text is checked before parseVx200Text cuts it up by position.
 * Both decoders call finishPeaks and then setDivisors, and a summary read stops there, before any
 * samples. Text positions and channel entries count from 1.
 */
#include "common/Vx200Reader.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/ReadStatus.h"
#include "common/SettingsCache.h"
#include "common/Units.h"
#include "platform/bytes/QtHex.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/vb/Convert.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <cmath>

namespace common {

namespace {

constexpr int TextMaxSize = 28000;
// The parts of the text follow on: 460 header characters, four sample blocks of 6400 up to 26060,
// then four pulse blocks of 400 up to 27660.
constexpr int HeaderChars = 460;
constexpr int SampleBlockChars = 6400;
constexpr int PulseStart = 26060; // point i of R at 26060 + i (1-based)
constexpr int TextEnd = 27660;

// Field of the event text, positions counted from 1.
QString field(const QByteArray &t, int from, int to)
{
    // A field wholly past the end is a null text; one that straddles the end is cut short. Both
    // ends are inclusive, so 1 to 5 is five characters.
    if (from > t.size())
        return QString();
    return QString::fromLatin1(t.mid(from - 1, std::min<qsizetype>(to, t.size()) - from + 1));
}

// Cuts at whichever comes first, a carriage return or a zero character; without either, the whole
// text is kept.
QString upToEnd(const QString &s)
{
    qsizetype cut = s.size();
    for (QChar stop : {QChar(13), QChar(0)}) {
        const qsizetype at = s.indexOf(stop);
        if (at >= 0 && at < cut)
            cut = at;
    }
    return s.left(cut);
}

double num(const QString &s)
{
    return vb::Val(s);
}

// A figure the instrument may leave blank: not held (NaN) when it did.
double heldNum(const QString &s)
{
    return s.trimmed().isEmpty() ? NotHeld : vb::Val(s);
}

// The mark stands at characters 8 and 9 of the serial text, so "1234567/H" gives 2. With
// Gain_Changed at "Yes" the gain already in the header is left alone.
void setGain(const QString &serial)
{
    if (Gain_Changed == QLatin1String("Yes"))
        return;
    const QString flag = serial.mid(7, 2);
    Event_Header.Gain_Setting = flag == QLatin1String("/H")   ? 2
                                : flag == QLatin1String("/L") ? 0.5
                                                              : 1;
}

// The text parser takes the rate from the record time alone: 10 s gives 512 and 5120 samples, 15 s
// gives 256 and 3840. Other times use 1024, where 7 s would need 7168 samples and is held to the
// 6400 of a block. The exact comparisons work because parseVx200Text rounds the time down to a
// whole number first.
void setRateFromTime()
{
    EventHeader &h = Event_Header;
    h.Sample_Rate = h.Record_Time == 10 ? 512 : h.Record_Time == 15 ? 256 : 1024;
    h.Sample_Count = int(std::clamp(h.Sample_Rate * h.Record_Time, 0.0, double(SampleBlockChars)));
    h.Extra_Samples = 0;
}

// Enlargements of the traces from the peaks, in the file's units.
void setDivisors(bool withGain)
{
    EventHeader &h = Event_Header;
    const double g = withGain ? h.Gain_Setting : 1;
    // Needs Peak_Max and Unit_Factors, both set by finishPeaks, which therefore has to run first.
    const double v = Unit_Factors.Vel_Factor * Event_Peaks.Peak_Max;
    const double in[] = {4, 2, 1, 0.5, 0.25};
    const double mm[] = {101.6, 50.8, 25.4, 12.7, 6.35};
    const double *lim = Settings_Cache.Units == QLatin1String("IN")   ? in
                        : Settings_Cache.Units == QLatin1String("MM") ? mm
                                                                      : nullptr;
    h.Seismic_Plot_Scale = 0; // stays 0 above the top limit
    // The limits fall, so the last one that still holds decides. In inches at gain 1, a peak of
    // 0.3 passes 4, 2, 1 and 0.5 but not 0.25, giving 8. A gain of 2 doubles each limit.
    for (int k = 0; lim && k < 5; ++k)
        if (v <= lim[k] * g)
            h.Seismic_Plot_Scale = double(1 << k);
    const double air[] = {0.018432, 0.009216, 0.004608, 0.002304, 0.001152};
    h.Air_Plot_Scale = 1;
    // Same search, but starting from 1: a peak of 0.01 passes just the first limit and gives 2,
    // one of 0 passes all five and gives 32.
    for (int k = 0; k < 5; ++k)
        if (Event_Peaks.Air_Peak <= air[k])
            h.Air_Plot_Scale = double(2 << k);
}

// File_Units and the three channel peaks must be filled in before this, as the factors and the
// maximum are taken from them.
void finishPeaks()
{
    EventPeaks &p = Event_Peaks;
    p.Peak_Max = std::max({p.Peak_R, p.Peak_T, p.Peak_V});
    setUnitFactors(Event_Header.File_Units, Settings_Cache.Units);
    Event_Header.ADC_Counts = 1024;
    Event_Header.Sample_Kind = 2048;
}

// ok reports whether the file opened, not whether the read was complete; callers find a short or
// failed read by the size of the result.
QByteArray readAll(const QString &path, qint64 max, bool &ok)
{
    QFile f;
    ok = platform::fs::openForReading(f, platform::fs::Paths::fromWindows(path));
    return ok ? f.read(max) : QByteArray();
}

// .ETC: big-endian binary record, see docs/formats.md.
constexpr int EtcHeaderSize = 288;
constexpr std::size_t EtcFirstFloat = 50; // peaks, frequencies, air, triggers, distance, weight
constexpr std::size_t EtcFloatsEnd = 102;
// Far beyond any reading or distance, and well inside an int once rounded.
constexpr double EtcFloatLimit = 1e9;

// The finite test keeps out NaN and infinity, and the limit keeps the rounding of the dB value to
// an int in range.
bool usableFloat(double v)
{
    return std::isfinite(v) && std::fabs(v) <= EtcFloatLimit;
}

// Each failure returns before the first event field is written, so a refused record leaves no
// half-filled event. Numbers are big-endian at fixed offsets counted from 0, unlike the positions
// of the event text.
ReadStatus readEtc(bool summaryOnly)
{
    bool ok = false;
    // a summary read needs the header only
    const QByteArray b =
        readAll(Current_File, summaryOnly ? EtcHeaderSize : 64LL * 1024 * 1024, ok);
    if (!ok)
        return ReadStatus::Io;
    if (b.size() < EtcHeaderSize)
        return ReadStatus::Truncated;
    if (!b.startsWith("ETC1"))
        return ReadStatus::BadKind;
    const platform::bytes::ByteReader r = platform::bytes::byteReader(b);
    auto txt = [&](int off, int len) { return upToEnd(QString::fromLatin1(b.mid(off, len))); };
    auto u16 = [&r](std::size_t off) { return r.at(off).be16(); };
    auto f32 = [&r](std::size_t off) { return double(std::bit_cast<float>(r.at(off).be32())); };
    // Every float is checked before any is used: a damaged record is refused
    // whole rather than shown with a made-up value.
    for (std::size_t off = EtcFirstFloat; off < EtcFloatsEnd; off += 4)
        if (!usableFloat(f32(off)))
            return ReadStatus::BadValue;
    EventHeader &h = Event_Header;
    EventPeaks &p = Event_Peaks;
    EventDetails &d = Event_Details;
    h.Event_Number = QStringLiteral("%1").arg(u16(4), 4, 10, QLatin1Char('0'));
    h.Event_Date = txt(6, 7);
    h.Event_Time = txt(13, 8);
    h.Serial_Text = txt(21, 16);
    h.Cal_Date = txt(37, 7);
    h.File_Units = txt(44, 2);
    h.Sample_Rate = u16(46);
    h.Record_Time = u16(48);
    p.Peak_R = f32(50);
    p.Peak_T = f32(54);
    p.Peak_V = f32(58);
    p.Freq_R = f32(62);
    p.Freq_T = f32(66);
    p.Freq_V = f32(70);
    p.Air_Peak = f32(74);
    p.Air_Freq = f32(78);
    p.Air_dB = QString::number(qRound(f32(82)));
    h.Seismic_Trigger = f32(86);
    const double at = f32(90);
    // Air_Trigger is a text, so a negative stored level can be turned into "N" instead of a
    // number.
    h.Air_Trigger = at < 0 ? QStringLiteral("N") : QString::number(at);
    d.Blast_Distance = QString::number(f32(94));
    d.Charge_Weight = QString::number(f32(98));
    d.Company = txt(102, 30);
    d.Location = txt(132, 30);
    d.Operator = txt(162, 30);
    d.Notes = txt(192, 30);
    if (Gain_Changed != QLatin1String("Yes"))
        h.Gain_Setting = 1;
    finishPeaks();
    setDivisors(false);
    if (summaryOnly)
        return ReadStatus::Ok;
    d.Details_Text = d.Company + QChar(13) + d.Location + QChar(13) + d.Operator + QChar(13) +
                     d.Notes + QChar(13) + txt(222, 60);
    const quint32 n = r.at(282).be32();
    // A sample is four 16-bit values, one per channel, hence 8 bytes. The declared count n is not
    // relied on: a file with room for 500 samples yields 500 even if n says 1000.
    const quint16 pc = u16(286);
    // counts bounded by the arrays and by what the file holds
    const qsizetype room = (b.size() - EtcHeaderSize) / 8;
    const int samples = int(std::min<qsizetype>({qsizetype(n), qsizetype(MaxSamples), room}));
    h.Sample_Count = samples;
    ChannelData &c = Channel_Data;
    auto s16 = [&r](qsizetype off) { return std::int32_t(r.at(std::size_t(off)).sbe16()); };
    for (int i = 0; i < samples; ++i) {
        const qsizetype o = EtcHeaderSize + 8LL * i;
        c.Channel_R[i + 1] = s16(o);
        c.Channel_T[i + 1] = s16(o + 2);
        c.Channel_V[i + 1] = s16(o + 4);
        c.Channel_A[i + 1] = s16(o + 6);
    }
    c.touch(samples);
    // The pulse points lie behind the declared n samples, not behind the clamped count. When the
    // file ends before that place the remainder is negative, and std::max turns it into 0 points.
    const qsizetype pulseAt = EtcHeaderSize + 8LL * qsizetype(n);
    const int points = int(std::min<qsizetype>({qsizetype(pc), qsizetype(MaxPulsePoints),
                                                std::max<qsizetype>(0, (b.size() - pulseAt) / 8)}));
    for (int i = 0; i < points && n == quint32(samples); ++i) {
        const qsizetype o = pulseAt + 8LL * i;
        c.Preview_R[i + 1] = s16(o);
        c.Preview_T[i + 1] = s16(o + 2);
        c.Preview_V[i + 1] = s16(o + 4);
        c.Preview_A[i + 1] = s16(o + 6);
    }
    h.Cal_Point_Count = points;
    return ReadStatus::Ok;
}

} // namespace

// Expands the record's run coding: byte 255, a count, then the value to repeat, so 255 5 65 stands
// for "AAAAA"; other bytes stand for themselves. The last five bytes of the record are not
// unpacked. With maxChars above 0 the work stops early and the result has no closing bytes.
QByteArray unpackVxbRecord(const QByteArray &input, int maxChars)
{
    const QByteArray rec = input.left(VxbRecordSize);
    // A record shorter than 15000 bytes is unpacked as far as it goes: no zeros
    // that are not in the file are appended.
    const int L = int(rec.size());
    const platform::bytes::ByteReader r = platform::bytes::byteReader(rec);
    // byte p of the record, counted from 1; 0 outside it
    auto at = [&r](int p) -> uchar { return p >= 1 ? r.at(std::size_t(p - 1)).u8() : 0; };
    QByteArray t;
    int p = 0, k = 0, d = 8;
    auto full = [&] { return maxChars > 0 && t.size() >= maxChars; };
    // Adds one header character, with k as the position reached in the text. After character 38 it
    // inserts six characters that the record does not carry, so the units land at 45. At 220 it
    // drops the next eight characters, so the next one kept is character 221, where parseVx200Text
    // expects the dB text.
    auto put = [&](uchar x) {
        if (k == 220 && d > 0) {
            --d;
            return;
        }
        t.append(char(x));
        ++k;
        if (k == 38) {
            t.append("Y     ");
            k = 44;
        }
    };
    while (p < L - 5 && k <= 220 && !full()) {
        const uchar b = at(++p);
        if (b == 255) {
            const int n = at(++p);
            uchar r = at(++p);
            // A run of carriage returns becomes blanks, since upToEnd would otherwise end a text
            // field there.
            if (r == 13)
                r = ' ';
            for (int i = 0; i < n; ++i)
                put(r);
        } else {
            put(b);
        }
    }
    // Reached with work left once k has passed 220, so the insertion and the drop are behind it
    // and bytes can be copied in whole stretches. From p, "A", "B", 255, 3, 32 gives "AB" and
    // three blanks; k grows by 5 and p moves to the run's last byte.
    while (p < L - 5 && k <= TextEnd && !full()) {
        ++p;
        const int e = int(rec.indexOf(char(255), p - 1)) + 1; // 1-based, 0 when none
        // No further run starts before the last five bytes, so the rest is copied as it stands and
        // p is set to end the loop.
        if (e == 0 || e > L - 5) {
            const int n = std::max(0, L - 5 - p + 1);
            for (int i = 0; i < n; ++i)
                t.append(char(at(p + i)));
            k += n;
            p = L - 5;
        } else {
            for (int i = p; i < e; ++i)
                t.append(char(at(i)));
            k += e - p;
            const int n = at(e + 1);
            uchar r = at(e + 2);
            if (r == 13)
                r = ' ';
            t.append(QByteArray(n, char(r)));
            k += n;
            p = e + 2;
        }
    }
    // full() is asked between runs, not within them, so the text can be longer than maxChars by
    // now and is cut here.
    if (maxChars > 0)
        return t.left(maxChars);
    t.append("\xFF\xAA\x1A", 3);
    return t;
}

namespace {

// A frequency field: its number, or, for a text that is none (">100"), 0 and
// the text as recorded.
void readFrequency(const QString &recorded, double &hz, QString &text)
{
    const QString shown = recorded.trimmed();
    // An empty text tells callers that hz holds the recorded figure; a blank field also leaves it
    // empty.
    text = shown.isEmpty() || vb::IsNumeric(shown) ? QString() : shown;
    hz = text.isEmpty() ? num(recorded) : 0;
}

} // namespace

// Expects a text that has passed isVx200EventText. The steps after the fields depend on them: the
// gain on the serial text, the rate on the record time, the unit factors on File_Units. The last
// header field ends at 336, so the 460 characters of a summary read are enough.
void parseVx200Text(const QByteArray &t, bool summaryOnly)
{
    EventHeader &h = Event_Header;
    EventPeaks &p = Event_Peaks;
    EventDetails &d = Event_Details;
    h.Event_Number = field(t, 1, 5);
    h.Event_Date = field(t, 7, 13);
    h.Event_Time = field(t, 15, 22);
    h.Serial_Text = field(t, 24, 37).trimmed();
    h.File_Units = field(t, 45, 46);
    h.Record_Time = std::floor(num(field(t, 47, 49)));
    h.Cal_Date = field(t, 50, 56).trimmed();
    d.Company = upToEnd(field(t, 58, 87)).trimmed();
    d.Operator = upToEnd(field(t, 88, 117)).trimmed();
    d.Location = upToEnd(field(t, 118, 143)).trimmed();
    d.Notes = upToEnd(field(t, 148, 177)).trimmed();
    p.Peak_R = num(field(t, 178, 185));
    p.Peak_T = num(field(t, 186, 193));
    p.Peak_V = num(field(t, 194, 201));
    const QString air = field(t, 210, 219).trimmed();
    // A text that is not a number counts as a peak of 0, while the dB text is kept as recorded.
    p.Air_Peak = vb::IsNumeric(air) ? num(air) : 0;
    p.Air_dB = field(t, 221, 226).trimmed();
    readFrequency(field(t, 227, 233), p.Freq_R, p.Freq_Text_R);
    readFrequency(field(t, 234, 240), p.Freq_T, p.Freq_Text_T);
    readFrequency(field(t, 241, 247), p.Freq_V, p.Freq_Text_V);
    readFrequency(field(t, 248, 254), p.Air_Freq, p.Air_Freq_Text);
    p.Disp_R = heldNum(field(t, 255, 262));
    p.Disp_T = heldNum(field(t, 263, 270));
    p.Disp_V = heldNum(field(t, 271, 278));
    p.Accel_R = heldNum(field(t, 279, 286));
    p.Accel_T = heldNum(field(t, 287, 294));
    p.Accel_V = heldNum(field(t, 295, 302));
    h.Seismic_Trigger = num(field(t, 303, 310));
    h.Air_Trigger = field(t, 311, 316).trimmed();
    d.Blast_Distance = QString::number(num(field(t, 317, 326)));
    d.Charge_Weight = QString::number(num(field(t, 327, 336)));
    setGain(h.Serial_Text);
    setRateFromTime();
    finishPeaks();
    setDivisors(true);
    if (summaryOnly)
        return;

    // The fields are cut again from the text because the stored ones were trimmed; here their
    // blanks stay. Location comes before operator, although it stands after it in the event text.
    d.Details_Text = upToEnd(field(t, 58, 87)) + QChar(13) + upToEnd(field(t, 118, 143)) +
                     QChar(13) + upToEnd(field(t, 88, 117)) + QChar(13) +
                     upToEnd(field(t, 148, 177)) + QChar(13);
    ChannelData &c = Channel_Data;
    ChannelArray *arrays[] = {&c.Channel_R, &c.Channel_T, &c.Channel_V, &c.Channel_A};
    const int n = h.Sample_Count;
    for (int ch = 0; ch < 4; ++ch) {
        const int base = HeaderChars + ch * SampleBlockChars; // sample i at base + i (1-based)
        // Samples are bytes centred on 128 with the sign turned: 128 gives 0, 0 gives 128 and 255
        // gives -127. The second test stops at the end of a short text, while Sample_Count keeps
        // the count worked out from the record time.
        for (int i = 1; i <= n && base + i <= t.size(); ++i)
            (*arrays[ch])[i] = 128 - std::int32_t(uchar(t[base + i - 1]));
    }
    c.touch(n);
    std::int32_t *pulses[] = {c.Preview_R, c.Preview_T, c.Preview_V, c.Preview_A};
    // The pulses are used when the text reaches the end of the last block. Otherwise each point is
    // set to 255, which no byte can produce, as real points lie between -127 and 128.
    const bool whole = t.size() >= TextEnd;
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 1; i <= MaxPulsePoints; ++i)
            pulses[ch][i] =
                whole ? 128 - std::int32_t(uchar(t[PulseStart + ch * 400 + i - 1])) : 255;
    h.Cal_Point_Count = MaxPulsePoints;
}

namespace {

// An event text of the instrument starts with its printable header (number,
// date, time "hh:mm:ss", serial, units, record time, calibration date);
// any other file, such as a scratch file of a VX300 download, is refused.
bool isVx200EventText(const QByteArray &text)
{
    constexpr int HeaderEnd = 56;
    if (text.size() < HeaderEnd)
        return false;
    // The test stops at 56 because the free texts from 58 on may hold carriage returns or zeros,
    // which upToEnd deals with.
    for (int i = 0; i < HeaderEnd; ++i)
        if (uchar(text[i]) < 0x20 || uchar(text[i]) > 0x7E)
            return false;
    const QString time = field(text, 15, 22);
    // The size test above makes the time field a full eight characters, so indexes 2 and 5 exist.
    return time[2] == QLatin1Char(':') && time[5] == QLatin1Char(':');
}

ReadStatus readVx200(bool summaryOnly)
{
    const QString kind = Current_File.right(3).toUpper();
    if (kind == QLatin1String("ETC"))
        return readEtc(summaryOnly);
    bool ok = false;
    QByteArray text;
    if (kind == QLatin1String("VXB")) {
        const QByteArray rec = readAll(Current_File, VxbRecordSize, ok);
        if (!ok)
            return ReadStatus::Io;
        // Stricter than unpackVxbRecord, which would unpack a short record as far as it goes.
        if (rec.size() < VxbRecordSize)
            return ReadStatus::Truncated; // bytes lost on the line
        // A summary needs just the header, so unpacking stops after 460 characters.
        text = unpackVxbRecord(rec, summaryOnly ? HeaderChars : 0);
    } else {
        text = readAll(Current_File, TextMaxSize, ok);
        if (!ok)
            return ReadStatus::Io;
        if (text.isEmpty())
            return ReadStatus::Truncated;
    }
    if (!isVx200EventText(text))
        return ReadStatus::BadKind;
    // Set after the check, so a refused file does not reach Receive_Buffer; an ETC record returns
    // earlier and does not set it either.
    Receive_Buffer = QString::fromLatin1(text);
    parseVx200Text(text, summaryOnly);
    return ReadStatus::Ok;
}

} // namespace

// The clearing has to come first: readEtc sets no displacements or accelerations, and a refused
// file sets nothing, so those fields keep what Clear_Event_Data left. A file that cannot be opened
// returns 7, every other failure 9.
int Read_VX200_Event()
{
    Clear_Event_Data();
    const ReadStatus status = readVx200(Summary_Only == QLatin1String("Yes"));
    Event_Loaded = status == ReadStatus::Ok;
    return readResultCode(ReaderFamily::Vx200, status);
}

} // namespace common
