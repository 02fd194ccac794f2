/*
 * Turns the file named by Current_File into the fields and sample arrays of Event_Record.
 * Read_VX300_Event clears the record, obtains the event's bytes in the way its extension requires,
 * finds the summary marker and has readSummary fill the fields; the block after the summary then
 * goes to the sample decoder. Reading also sets the global Vel_Factor and Air_Factor, so these
 * belong to the event read last. An early return leaves Event_Type empty, which is how callers
 * recognise an unread file.
 */
#include "marrowby/BackgroundEvent.h"

#include "marrowby/EventDecoder.h"
#include "marrowby/Globals.h"
#include "marrowby/ServiceText.h"

#include "common/Units.h"
#include "platform/bytes/QtHex.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/vb/Format.h"
#include "vxfile/FrameLayout.h"
#include "vxfile/vexal.h"

#include <QFile>

namespace marrowby {

namespace {

namespace vx300 = common::vx300;

QString two(unsigned v)
{
    // Pads to two digits, so 7 becomes "07".
    return vb::Format(double(v), QStringLiteral("00"));
}

QString dateOf(const vx300::Stamp &s, const QString &separator)
{
    // With "-" as separator the result looks like 05-Jan-24, with an empty one like 05Jan24.
    return two(s.day) + separator + serviceMonthName(int(s.month)) + separator + two(s.year);
}

QString timeOf(const vx300::Stamp &s)
{
    return two(s.hour) + QLatin1Char(':') + two(s.minute) + QLatin1Char(':') + two(s.second);
}

// The stamp as stored (UTC, no zone); invalid for a stamp that is no date.
QDateTime dateTimeOf(const vx300::Stamp &s)
{
    // Stamps store two-digit years, so 24 becomes 2024. Only this form is checked; dateOf and
    // timeOf still make a text from a stamp that is no date.
    const QDate date(2000 + int(s.year), int(s.month), int(s.day));
    const QTime time(int(s.hour), int(s.minute), int(s.second));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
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
    // Must follow the choice by Units, which it overrides for the velocity factor alone; air is
    // still converted for "MM".
    if (e.Velocity_Unit == QLatin1String("MG"))
        Vel_Factor = 1; // acceleration is never converted
}

// A bar graph's frequency as its text, "##0.0".
HeldValue barFrequency(double hz)
{
    return vb::Format(hz, QStringLiteral("##0.0"));
}

// The waveform fields keep their reset values here. Record_Time therefore stays 0, and
// measuredSamples gives 0 for a bar graph.
void readBarFields(BackgroundEvent &e, const vx300::Summary &s)
{
    e.End_Date = dateOf(s.endStamp, QStringLiteral("-"));
    e.End_Time = timeOf(s.endStamp);
    e.End_Stamp = dateTimeOf(s.endStamp);
    // Two hex digits for each byte: a block of 100 bytes gives 200.
    e.Event_Data_Length = 2.0 * s.eventLength;
    e.Bar_Summary_Value = double(s.barSummaryValue);
    e.Bar_Interval = double(s.barInterval);
    // The floating-point divisor keeps the fraction, so 90 gives 1.5.
    e.Summary_Interval = s.summaryInterval / 60.0;
    e.Air_Freq = barFrequency(s.freqA);
    e.Freq_R = barFrequency(s.freqR);
    e.Freq_T = barFrequency(s.freqT);
    e.Freq_V = barFrequency(s.freqV);
    e.Air_Peak_Time = timeOf(s.peakTimeA);
    e.Peak_Time_R = timeOf(s.peakTimeR);
    e.Peak_Time_V = timeOf(s.peakTimeV);
    e.Peak_Time_T = timeOf(s.peakTimeT);
}

// Sample_Rate must already be set, because the record time and the sample count are worked out
// from it.
void readWaveformFields(BackgroundEvent &e, const vx300::Summary &s)
{
    e.Air_Freq = s.freqA;
    e.Freq_R = s.freqR;
    e.Freq_T = s.freqT;
    e.Freq_V = s.freqV;
    e.Extra_Samples = int(s.extraSamples);
    // whole sample counts; a rate of 0 gives none
    e.Record_Time = e.Sample_Rate > 0 ? s.recordSeconds + e.Extra_Samples / e.Sample_Rate
                                      : double(s.recordSeconds);
    // Leaves out the extra samples that Record_Time includes. At a rate of 1024 with 5 seconds and
    // 512 extra samples, Record_Time is 5.5 but this is 5120. The cast comes first so that the
    // product is formed in 64 bits.
    e.Sample_Count = std::int64_t(e.Sample_Rate) * s.recordSeconds;
    e.Cal_Pulse_Count = int(s.calPulses);
    e.Seismic_Trigger = s.seismicTrigger;
    // A switched-off trigger is held as the text "N", which toNumber reads as 0.
    e.Air_Trigger = s.airTriggerOff ? HeldValue("N") : HeldValue(double(s.airTrigger));
}

void readSummary(BackgroundEvent &e, const vx300::Summary &s)
{
    e.Serial_Text = s.serial;
    e.Event_Number = double(s.eventNumber);
    e.Event_Date = dateOf(s.eventStamp, QStringLiteral("-"));
    e.Event_Time = timeOf(s.eventStamp);
    e.Event_Stamp = dateTimeOf(s.eventStamp);
    e.Cal_Date = dateOf(s.calStamp, QString());
    e.Sample_Rate = s.sampleRate;
    e.Sample_Kind = int(s.sampleKind);
    e.Velocity_Unit = e.Sample_Kind == AccelerationKind ? QStringLiteral("MG") : QString();
    e.Gain_Setting = s.gain;
    e.Converter_Bits = s.bits;
    e.Half_Scale = s.halfScale;
    e.Blast_Distance = vb::Format(s.distance, QStringLiteral("####0"));
    e.Charge_Weight = vb::Format(s.weight, QStringLiteral("####0"));
    e.Company = s.company;
    e.Location = s.location;
    e.Operator = s.operatorName;
    e.Notes = s.notes;
    // Needs Velocity_Unit from above, since an acceleration event forces Vel_Factor to 1.
    setUnitFactors(e);

    e.Air_Peak = s.airPeak;
    e.Peak_R = s.peakR;
    e.Peak_V = s.peakV;
    e.Peak_T = s.peakT;
    e.Event_Type = s.typeText();
    e.Vector_Sum = s.vectorSum;
    e.Peak_Max = s.peakMax;
    e.Plot_Scale_1 = s.seismicPlotScale;
    e.Plot_Scale_2 = s.airPlotScale;
    // Zero pressure has no decibel value, as its logarithm is undefined, so the number 0 stands
    // in. Otherwise the level is held as a whole-number text, 120.4 as "120".
    e.Air_dB =
        s.airPeak == 0 ? HeldValue(0.0) : HeldValue(vb::Format(s.airDb, QStringLiteral("###")));
    e.Battery_Level = s.battery;
    if (s.isBarGraph())
        readBarFields(e, s);
    else
        readWaveformFields(e, s);
}

QByteArray readWhole(const QString &path)
{
    QFile f;
    // A file that can't be opened gives the same empty result as an empty file, and the caller
    // treats both alike.
    return platform::fs::openForReading(f, path) ? f.readAll() : QByteArray();
}

// The header and summary of a byte image: its first 734 bytes, those a short file lacks
// counting as 00.
QByteArray headOf(const QByteArray &image)
{
    // left returns a shorter image whole and resize then pads it: 100 bytes gain 634 zeros.
    QByteArray head = image.left(qsizetype(vxfile::FlatEventAt));
    head.resize(qsizetype(vxfile::FlatEventAt), '\0');
    return head;
}

QString firstLineOf(const QByteArray &file)
{
    // Without a line feed the whole file is the line; otherwise it is cut just after the first
    // one, and the loop strips the line ending.
    QByteArray line = file.left(file.indexOf('\n') < 0 ? file.size() : file.indexOf('\n') + 1);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromLatin1(line);
}

bool libraryWroteTemp(const QString &path)
{
    platform::fs::Paths::makeWorkFolder();
    // The converted names are kept in locals so that the pointers passed to the library stay valid
    // during the call.
    const QByteArray in = platform::fs::nativeName(path);
    const QByteArray out = platform::fs::nativeName(backgroundTempPath());
    // The last event's file goes first: the library's rename then replaces
    // nothing, which spares the file system a forced write-back per event.
    QFile::remove(backgroundTempPath());
    const unsigned char result = vexal_ReadVexalCreateTmp(in.constData(), out.constData());
    // Runs before the result is looked at, so the library's structures are cleared after a failure
    // too.
    vexal_ClearStructures();
    return result == 0;
}

} // namespace

QString backgroundTempPath()
{
    return platform::fs::Paths::join(platform::fs::Paths::workFolder(),
                                     QStringLiteral("vantaMWfile.tmp"));
}

vx300::Wholeness Read_VX300_Event(const Progress &progress)
{
    // Comes first so that no early return below can leave fields of the previous event.
    Clear_Event_Data();
    BackgroundEvent &e = Event_Record;
    const QString path = platform::fs::Paths::fromWindows(Current_File);
    const QByteArray file = readWhole(path);
    // Judged on the file's own bytes before any conversion. It is returned on each path, so it
    // does not tell whether the record was filled.
    const vx300::Wholeness whole = vx300::fileWholeness(file);
    if (file.isEmpty()) {
        e.Air_dB = 0.0;
        return whole;
    }
    // Any other extension leaves summary empty, so the marker is not found and the record stays
    // unread.
    const QString kind = Current_File.right(3).toUpper();
    QByteArray image;   // the event image the decoder reads
    QByteArray summary; // the bytes the summary is read from
    if (kind == QLatin1String("VXZ") || kind == QLatin1String("VXC")) {
        if (kind == QLatin1String("VXZ") && !libraryWroteTemp(path))
            return whole;
        image = kind == QLatin1String("VXZ") ? readWhole(backgroundTempPath()) : file;
        summary = headOf(image);
        // The 734 bytes become 1468 hex digits.
        e.Receive_Buffer = platform::bytes::hexQString(platform::bytes::byteSpan(summary));
    } else if (kind == QLatin1String("VXH")) {
        e.Receive_Buffer = firstLineOf(file).toUpper(); // either case of digits is read
        image = summary = bytesOfHexText(e.Receive_Buffer);
    }
    // the marker on a byte boundary only
    const qsizetype marker = summary.indexOf(QByteArray::fromRawData(
        reinterpret_cast<const char *>(vxfile::SummaryMarker), sizeof vxfile::SummaryMarker));
    if (marker < 0)
        return whole;
    // The marker's position also holds in image, because summary is either the start of image or
    // the same bytes.
    readSummary(e, vx300::decodeSummary(summary, marker));
    // Anything but exactly "Yes" decodes the samples. Only a .VXH file passes the caller's
    // progress on; the others get an empty one.
    if (Summary_Only != QLatin1String("Yes"))
        Read_VXC_VXZ(image, marker + qsizetype(vxfile::SummarySize),
                     kind == QLatin1String("VXH") ? progress : Progress{});
    return whole;
}

} // namespace marrowby
