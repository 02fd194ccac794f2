/*
 * Loads a VX300 or VX400 event file into the program-wide event record. The public readers clear
 * the old event and call readThroughLibrary, which has the library expand Current_File into a flat
 * image and passes that to parseFlat. There the decoded summary goes into Event_Header,
 * Event_Peaks and Event_Details before readWaveform or readBarGraph fills Channel_Data, because
 * those two take their counts and limits from the header. Inputs and results are all shared
 * variables, so one read must finish before the next begins.
 */
#include "common/Vx300Reader.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/Peaks.h"
#include "common/ReadStatus.h"
#include "common/SettingsCache.h"
#include "common/Units.h"
#include "common/Vx300Decode.h"
#include "platform/app/UserDates.h"
#include "platform/bytes/QtHex.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/vb/Format.h"
#include "vxfile/Layout.h"
#include "vxfile/vexal.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace common {

namespace {

namespace ev = vxfile::event;
// Offsets into the flat image as signed qsizetype, so that they mix with QByteArray sizes without
// unsigned wrap-around.
constexpr qsizetype HeaderSize = qsizetype(vxfile::HeaderSize);
constexpr qsizetype EventStart = qsizetype(vxfile::FlatEventAt);

// Empty until setComboButtonHook is called, so each use tests it first. It gets false as a library
// read starts, and true only after a VX400 read that leaves a combo count above 0.
std::function<void(bool)> comboHook;
// The code of the latest library read, kept for lastLibraryResult. parseFlatImage does not go
// through the library and leaves it alone.
int libraryResult = 0;

// Format(v, "00") of a stamp byte: at least two digits. Written out, since
// a listing formats a dozen of these per event and the pattern would be
// read afresh for each.
QString twoDigits(unsigned v)
{
    // Larger values pass unpadded (7 gives "07", 12 gives "12"), and the digit arithmetic below is
    // right only for values under 10.
    if (v >= 10)
        return QString::number(v);
    QString text(2, QLatin1Char('0'));
    text[1] = QLatin1Char(char('0' + v));
    return text;
}

// Day, month name and two-digit year, with the separator between them. The calibration date passes
// an empty separator and so comes out as one run.
QString stampDate(const vx300::Stamp &t, const QString &sep)
{
    return twoDigits(t.day) + sep + platform::app::Month_Name(int(t.month)) + sep +
           twoDigits(t.year);
}

QString stampTime(const vx300::Stamp &t)
{
    return twoDigits(t.hour) + QLatin1Char(':') + twoDigits(t.minute) + QLatin1Char(':') +
           twoDigits(t.second);
}

// Reads Velocity_Unit, so readSummary has to set that first. The override for MG has to follow
// setUnitFactors, which would otherwise have the last word on the factor.
void setVx300UnitFactors()
{
    Event_Header.File_Units = QStringLiteral("IN");
    setUnitFactors(Event_Header.File_Units, Settings_Cache.Units);
    if (Velocity_Unit == QLatin1String("MG"))
        Unit_Factors.Vel_Factor = 1; // acceleration is never converted
}

// Copies the decoded summary into the shared record, values staying in the file's own units.
// Members that do not belong to the event's type are not written, which is why the record must be
// cleared beforehand.
void readSummary(const vx300::Summary &s)
{
    EventHeader &h = Event_Header;
    EventPeaks &p = Event_Peaks;
    EventDetails &d = Event_Details;

    h.Serial_Text = s.serial;
    h.Event_Number = QString::number(s.eventNumber);
    h.Event_Type = s.typeText();
    h.Event_Date = stampDate(s.eventStamp, QStringLiteral("-"));
    h.Event_Time = stampTime(s.eventStamp);
    h.Cal_Date = stampDate(s.calStamp, QString());
    h.Sample_Rate = s.sampleRate;
    h.Sample_Kind = int(s.sampleKind);
    // Set on every read, to empty for velocity events, so that the unit of an earlier acceleration
    // event cannot linger.
    Velocity_Unit = h.Sample_Kind == 51200 ? QStringLiteral("MG") : QString();
    h.Gain_Setting = s.gain;
    // The full scale, 4096 for 12 bits and 65536 for 16; readThroughLibrary later derives the
    // instrument code from it.
    h.ADC_Counts = std::int32_t(1) << s.bits;
    h.Instrument_AWeighting = s.aWeighting;
    // With both numbers 0 the firmware text is left as it was after clearing, not shown as "0.0".
    if (s.firmwareMajor || s.firmwareMinor)
        h.Firmware_Text = QStringLiteral("%1.%2").arg(s.firmwareMajor).arg(s.firmwareMinor);

    d.Blast_Distance = vb::Format(s.distance, QStringLiteral("####0"));
    d.Charge_Weight = vb::Format(s.weight, QStringLiteral("####0"));
    d.Company = s.company;
    d.Operator = s.operatorName;
    d.Location = s.location;
    d.Notes = s.notes;
    // Four lines in the order company, location, operator, notes. An empty text still keeps its
    // line, so the position of each stays fixed.
    d.Details_Text = d.Company + QStringLiteral("\r\n") + d.Location + QStringLiteral("\r\n") +
                     d.Operator + QStringLiteral("\r\n") + d.Notes;

    setVx300UnitFactors();

    p.Air_Peak = s.airPeak;
    p.Peak_R = s.peakR;
    p.Peak_V = s.peakV;
    p.Peak_T = s.peakT;
    p.Vector_Sum = s.vectorSum;
    p.Peak_Max = s.peakMax;
    h.Seismic_Plot_Scale = s.seismicPlotScale;
    h.Air_Plot_Scale = s.airPlotScale;
    p.Air_dB = s.airPeak == 0 ? QStringLiteral("0") : vb::Format(s.airDb, QStringLiteral("###"));
    h.Battery_Level = s.battery;

    if (s.isBarGraph()) {
        h.End_Date = stampDate(s.endStamp, QStringLiteral("-"));
        h.End_Time = stampTime(s.endStamp);
        // Two hex digits per byte. The LL constant widens the product, as doubling a 32-bit length
        // could overflow.
        h.Event_Hex_Length = 2LL * s.eventLength;
        h.Bar_Interval = s.barInterval;
        // Stored in seconds, kept in minutes: 90 becomes 1.5.
        h.Summary_Interval = s.summaryInterval / 60.0;
        // bar frequencies to one decimal
        auto tenths = [](double hz) { return std::round(hz * 10) / 10; };
        p.Air_Freq = tenths(s.freqA);
        p.Freq_R = tenths(s.freqR);
        p.Freq_T = tenths(s.freqT);
        p.Freq_V = tenths(s.freqV);
        p.Peak_Time_A = stampTime(s.peakTimeA);
        p.Peak_Time_R = stampTime(s.peakTimeR);
        p.Peak_Time_V = stampTime(s.peakTimeV);
        p.Peak_Time_T = stampTime(s.peakTimeT);
    } else {
        p.Air_Freq = s.freqA;
        p.Freq_R = s.freqR;
        p.Freq_T = s.freqT;
        p.Freq_V = s.freqV;
        h.Extra_Samples = int(s.extraSamples);
        // Adds the time before the trigger to the stored time after it; a rate of 0 skips the
        // division.
        h.Record_Time =
            h.Sample_Rate > 0 ? s.recordSeconds + h.Extra_Samples / h.Sample_Rate : s.recordSeconds;
        const double count = h.Sample_Rate * s.recordSeconds;
        // Sample_Count + Extra_Samples never names an index past the arrays
        h.Sample_Count = int(std::min<double>(count, MaxSamples - h.Extra_Samples));
        h.Cal_Pulse_Count = int(s.calPulses);
        // Two more than the pulse points readWaveform can store in the Preview arrays, since it
        // leaves out the first two pulse frames.
        h.Cal_Point_Count = std::min(h.Cal_Pulse_Count, MaxPulsePoints + 2);
        h.Seismic_Trigger = s.seismicTrigger;
        h.Air_Trigger = s.airTriggerOff ? QStringLiteral("N") : QString::number(s.airTrigger);
    }
}

// Frames count from 0 but the channel arrays are filled from index 1. The number of frames
// available in the image caps every loop, so a cut-off file yields fewer samples and no reads of
// absent frames.
void readWaveform(const vx300::FrameDecoder &frames, long long available)
{
    EventHeader &h = Event_Header;
    ChannelData &c = Channel_Data;
    auto frame = [&](long long j, std::int32_t &a, std::int32_t &r, std::int32_t &v,
                     std::int32_t &t) {
        const vx300::FrameSamples f = frames.frame(j);
        a = f.a;
        r = f.r;
        v = f.v;
        t = f.t;
    };

    // A calibration-pulse event consists of pulse frames alone. The rate, time and counts that
    // readSummary stored are replaced here, so anything using them must run after this point.
    if (h.Event_Type == QLatin1String("0D")) {
        const int m = h.Cal_Pulse_Count;
        h.Record_Time = 1;
        h.Sample_Rate = 100;
        h.Extra_Samples = 0;
        h.Sample_Count = m;
        const int n = int(std::min<long long>({m, available, MaxSamples}));
        for (int j = 0; j < n; ++j) {
            frame(j, c.Channel_A[j + 1], c.Channel_R[j + 1], c.Channel_V[j + 1],
                  c.Channel_T[j + 1]);
            // Keeps the highest Preview index at PulseArraySize - 1; later pulses go to the
            // channel arrays only.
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
    // With 2048 samples and 256 extra, n is 2304: frames 0 to 2304 go to indexes 1 to 2305, which
    // is one frame more than n.
    const long long n = static_cast<long long>(h.Sample_Count) + h.Extra_Samples; // frames 0..n
    const int last = int(std::min<long long>({n + 1, available, MaxSamples}));
    for (int j = 0; j < last; ++j)
        frame(j, c.Channel_A[j + 1], c.Channel_R[j + 1], c.Channel_V[j + 1], c.Channel_T[j + 1]);
    c.touch(last);
    const long long m = h.Cal_Pulse_Count;
    // Continues the example: with 100 pulses, frames 2306 to 2403 fill Preview indexes 1 to 98.
    // The limit m - 2 makes the last one the final frame the summary names.
    for (long long i = 0; i < m - 2 && i < MaxPulsePoints && n + 2 + i < available; ++i)
        frame(n + 2 + i, c.Preview_A[i + 1], c.Preview_R[i + 1], c.Preview_V[i + 1],
              c.Preview_T[i + 1]);
}

// Joins the records of all blocks into one series; k runs on across blocks and is both the last
// index written and the bar count.
void readBarGraph(const QByteArray &image, const vx300::Summary &s)
{
    EventHeader &h = Event_Header;
    ChannelData &c = Channel_Data;
    int k = 0;
    const std::vector<vx300::BarBlock> blocks =
        vx300::barBlocks(image, ev::BarSearchFrom, EventStart, s.eventLength);
    for (const vx300::BarBlock &block : blocks) {
        // Once the arrays are full, further blocks add no bars, though Summary_Count below still
        // includes them.
        for (qsizetype i = 0; i < block.records && k < MaxSamples; ++i) {
            const vx300::BarRecord r =
                vx300::barRecord(image, block.first + qsizetype(ev::BarRecordBytes) * i, s.bits);
            ++k;
            c.Channel_A[k] = r.air;
            c.Channel_R[k] = r.seismic;
            c.Channel_V[k] = r.vector;
        }
    }
    c.touch(k);
    h.Bar_Count = k;
    h.Summary_Count = int(blocks.size());
    // The third character of the Graphs setting being "S" puts the vector sum in place of the
    // seismic level. The levels read from the file are then gone from Channel_R until the event is
    // read again.
    if (Settings_Cache.Graphs.mid(2, 1) == QLatin1String("S"))
        for (int i = 1; i <= k; ++i)
            c.Channel_R[i] = c.Channel_V[i];
}

// What a failed library call means for the reader.
ReadStatus libraryStatus(int code)
{
    // Meant for codes other than 0, which the caller tests first. The three check failures share
    // one status, and a code not listed becomes BadValue.
    switch (vxfile::Code(code)) {
    case vxfile::Code::InputOpen:
        return ReadStatus::Io;
    case vxfile::Code::DownloadCrc:
    case vxfile::Code::DlzCheck:
    case vxfile::Code::VxzCheck:
        return ReadStatus::BadCrc;
    case vxfile::Code::TooShort:
        return ReadStatus::Truncated;
    case vxfile::Code::UnknownKind:
        return ReadStatus::BadKind;
    default:
        return ReadStatus::BadValue;
    }
}

// Fills the shared record from a flat image but does not clear it. A failed check returns before
// anything is written.
ReadStatus parseFlat(const QByteArray &image, bool summaryOnly)
{
    // Only the marker has to be present; fields of a shorter summary read as 0.
    if (image.size() < HeaderSize + qsizetype(sizeof vxfile::SummaryMarker))
        return ReadStatus::Truncated;
    if (platform::bytes::byteReader(image).at(std::size_t(HeaderSize)).be32() !=
        vxfile::SummaryMarkerWord)
        return ReadStatus::BadKind;
    const vx300::Summary s = vx300::decodeSummary(image, HeaderSize);
    readSummary(s);
    // The stop for listings: header and peaks are set by now, and the channel arrays stay
    // untouched.
    if (summaryOnly)
        return ReadStatus::Ok;
    // the event block never reaches past the file or its stated length
    const qsizetype end = std::min<qsizetype>(image.size(), EventStart + qsizetype(s.eventLength));
    // An event of another type still returns Ok, with its summary but no samples. For waveforms
    // the division below drops an incomplete last frame.
    const QString &type = Event_Header.Event_Type;
    if (type == QLatin1String("0A") || type == QLatin1String("0D"))
        readWaveform(vx300::FrameDecoder(image, EventStart, s.bits),
                     (end - EventStart) / qsizetype(ev::FrameBytes));
    else if (type == QLatin1String("0B"))
        readBarGraph(image, s);
    return ReadStatus::Ok;
}

// The first line of a hex-text file, trimmed and in upper case. The file is
// read whole and cut: a line read through QIODevice::readLine goes byte by
// byte, which for the one long line of a .VXH file costs more than the read.
QString firstLineOf(const QString &path)
{
    QFile f;
    if (!platform::fs::openForReading(f, path))
        return {};
    const QByteArray bytes = f.readAll();
    const qsizetype end = bytes.indexOf('\n');
    QByteArray line = end < 0 ? bytes : bytes.left(end + 1);
    // Bytes beyond ASCII need the full Latin-1 upper-casing of QString, so such a line takes the
    // slower route.
    if (!std::all_of(line.begin(), line.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(line).trimmed().toUpper();
    // ASCII, as hex text is: the same trim and upper case, in one pass each.
    for (char &c : line)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return QString::fromLatin1(line.trimmed());
}

// The flat image of the event file through the library, held in memory: the
// header and summary alone for a summary read, else the whole image. Empty
// when the library refuses the file (its code in libraryResult).
QByteArray flatImage(const QByteArray &eventFile, bool summaryOnly)
{
    // Sized for the header and summary, so a summary read needs just one library call. The
    // contents are undefined until the library fills them.
    QByteArray image(EventStart, Qt::Uninitialized);
    // Fetches the pointer afresh on each call, because the resize below may move the data.
    auto bytes = [&image] { return reinterpret_cast<unsigned char *>(image.data()); };
    unsigned long length = 0;
    libraryResult = vexal_ReadVexalFlat(eventFile.constData(), bytes(),
                                        static_cast<unsigned long>(image.size()), &length);
    if (libraryResult != 0) {
        image.clear();
    } else if (length <= static_cast<unsigned long>(image.size())) {
        // The whole event fitted, so the unfilled tail is cut off. A longer event in a summary
        // read matches no branch and keeps the full buffer.
        image.truncate(qsizetype(length));
    } else if (!summaryOnly) {
        image.resize(qsizetype(length));
        // Takes no file name: it copies what the library still holds from the read, so it has to
        // come before vexal_ClearStructures.
        vexal_CopyFlat(bytes(), length);
    }
    vexal_ClearStructures();
    return image;
}

ReadStatus readThroughLibrary(bool vx400)
{
    // Turns the combo state off before the file is tried, so it stays off if the read fails.
    if (comboHook)
        comboHook(false);
    libraryResult = 0;
    const bool summaryOnly = Summary_Only == QLatin1String("Yes");
    const QByteArray image = flatImage(
        platform::fs::nativeName(platform::fs::Paths::fromWindows(Current_File)), summaryOnly);
    if (libraryResult != 0)
        return libraryStatus(libraryResult);

    // A .VXH file is hex text already, so its own first line is kept; for other files the header
    // and summary are turned into hex. Either way the buffer is filled before parsing and remains
    // so if parsing fails.
    if (Current_File.right(3).toUpper() == QLatin1String("VXH")) {
        Receive_Buffer = firstLineOf(platform::fs::Paths::fromWindows(Current_File));
    } else {
        Receive_Buffer =
            platform::bytes::hexQString(platform::bytes::byteSpan(image.left(EventStart)));
    }
    const ReadStatus status = parseFlat(image, summaryOnly);
    if (status != ReadStatus::Ok)
        return status;
    // Has to follow parseFlat, which sets ADC_Counts. A file opened as VX300 is judged by its
    // resolution, so 65536 counts still give "VX4".
    Instrument_Code =
        vx400 ? QStringLiteral("VX4") : vx300::instrumentCodeOf(Event_Header.ADC_Counts);
    // A summary read leaves the name of the loaded event as it was, since no samples were taken
    // from this file.
    if (!summaryOnly)
        Event_File = Current_File;
    return ReadStatus::Ok;
}

} // namespace

// For an image already in memory. The caller clears the event first, and Receive_Buffer,
// Instrument_Code and Event_File are not set here.
int parseFlatImage(const QByteArray &image, bool summaryOnly)
{
    return readResultCode(ReaderFamily::Vx300, parseFlat(image, summaryOnly));
}

int Read_VX300_Event()
{
    Clear_Event_Data();
    // The name's last three characters decide, in either case of letters. The VX400 reader clears
    // the event again, as it can also be called directly.
    if (Current_File.right(3).toUpper() == QLatin1String("VX4"))
        return Read_VX400_Event();
    return readResultCode(ReaderFamily::Vx300, readThroughLibrary(false));
}

int Read_VX400_Event()
{
    Clear_Event_Data();
    const int result = readResultCode(ReaderFamily::Vx300, readThroughLibrary(true));
    // A combined recording would list its associated events here; the
    // summary carries no such list yet, so the count stays 0.
    if (comboHook && Event_Header.Combo_Event_Count > 0)
        comboHook(true);
    return result;
}

// Lists each marker that ends at or before end, including the one that opens the first block. The
// search moves on by one byte, so markers sharing an EE are both found: EE CC CC EE CC CC EE gives
// offsets 0 and 3.
std::vector<qsizetype> barMarkers(const QByteArray &image, qsizetype from, qsizetype end)
{
    static const QByteArray marker(reinterpret_cast<const char *>(ev::BarMarker),
                                   sizeof ev::BarMarker);
    std::vector<qsizetype> found;
    for (qsizetype at = image.indexOf(marker, from); at >= 0 && at + marker.size() <= end;
         at = image.indexOf(marker, at + 1))
        found.push_back(at);
    return found;
}

int lastLibraryResult()
{
    return libraryResult;
}

// Only builds the path in the work folder; no file is created or checked here.
QString flatTempPath()
{
    return platform::fs::Paths::join(platform::fs::Paths::workFolder(),
                                     QStringLiteral("VANTAFILE.TMP"));
}

// Replaces any earlier hook; an empty function switches the notifications off.
void setComboButtonHook(std::function<void(bool)> hook)
{
    comboHook = std::move(hook);
}

} // namespace common
