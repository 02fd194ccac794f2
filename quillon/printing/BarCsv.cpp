/*
 * Writes an event's bar record as CSV: a header block, then summary lines, detail lines or
 * neither, as the choice says. The header and detail lines take their values from the shared event
 * structures, which must already hold the event. The summary lines are read from a flat image of
 * the current event file, found by walking its bar markers. Lines are collected in a CsvLines and
 * go to the device in one write at the end.
 */
#include "quillon/printing/BarCsv.h"

#include "quillon/analysis/FrequencyDomain.h"

#include "common/CsvLines.h"
#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/RecordSpan.h"
#include "common/Units.h"
#include "common/Vx300Reader.h"
#include "platform/app/UserDates.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/settings/Settings.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"
#include "vxfile/FrameLayout.h"
#include "vxfile/vexal.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <optional>

namespace printing {

namespace {

using common::CsvLines;
using texts::LoadResString;
using vb::FormatShown;
namespace ev = vxfile::event;

constexpr qsizetype EventStart = qsizetype(vxfile::FlatEventAt);
constexpr qsizetype MarkerSize = sizeof ev::BarMarker;
constexpr qsizetype IntervalBytes = qsizetype(ev::IntervalSummaryBytes);
constexpr int SecondsPerDay = 86400;
// The flat image of a compressed event, this writer's own file.
constexpr char ImageFileName[] = "VANTABAR.TMP";

const QString LabelEnd = QStringLiteral(": ");
const QString At = QStringLiteral(" @ ");

// The value is compared as a number, so "1.0" counts as set too; a missing key reads as "0" and
// gives false.
bool settingIsOne(const char *key)
{
    return vb::Val(
               platform::settings::GetSetting(QStringLiteral("Quillon"), QStringLiteral("Startup"),
                                              QString::fromLatin1(key), QStringLiteral("0"))) == 1;
}

// The event's scales: H half the converter's full scale, S the velocity of
// a count ratio, F the display factor.
struct Scales {
    double half, seismic, vf, rate;
    // A count as a velocity (or displacement, acceleration) in the display unit.
    double velocity(double count) const { return count / half * seismic * vf; }
};

// The braces fill the fields by position: half, seismic, vf, rate. With ADC_Counts at 4096 half is
// 2048, so a count of 1024 becomes 0.5 * seismic * vf.
Scales scalesOfEvent()
{
    const common::EventHeader &h = common::Event_Header;
    return {h.ADC_Counts / 2.0, h.Sample_Kind / h.Gain_Setting / 100,
            common::Unit_Factors.Vel_Factor, h.Sample_Rate};
}

// Seconds of the day of an "hh:mm:ss" time (0 for a part that is no number).
int secondsOfDay(const QString &time)
{
    // "08:30" becomes 8, then 8 * 60 + 30 = 510, then 510 * 60 + 0 = 30600. Parts are held to 0 to
    // 99, so a damaged text cannot overflow the sum, though it can exceed one day; wrappedDay
    // folds that back.
    const QStringList parts = time.split(QLatin1Char(':'));
    int s = 0;
    for (int i = 0; i < 3; ++i)
        s = s * 60 + (i < parts.size() ? vb::CInt(std::clamp(vb::Val(parts[i]), 0.0, 99.0)) : 0);
    return s;
}

int wrappedDay(long long seconds)
{
    // The second remainder is for negative input, where % keeps the sign: -10 gives 86390, and
    // 90000 gives 3600.
    return int(((seconds % SecondsPerDay) + SecondsPerDay) % SecondsPerDay);
}

// The end date in the start date's form ("17-May-06"); the text as held
// when it is no date.
QString endDateText(const QString &endDate)
{
    const auto day = common::dayNumber(endDate);
    return day ? platform::app::dayMonthYearText(QDate::fromJulianDay(*day)) : endDate;
}

// The lines have a fixed order; the two lines for interval and count appear for "Summary" and
// "Detail" and are left out for another choice.
void headerBlock(CsvLines &out, const QString &choice, const QString &u)
{
    const common::EventHeader &h = common::Event_Header;
    const common::EventPeaks &p = common::Event_Peaks;
    const common::EventDetails &d = common::Event_Details;
    const double vf = common::Unit_Factors.Vel_Factor;
    out.textLine(d.Company).textLine(d.Location).textLine(d.Operator).textLine(QStringLiteral(" "));
    out.textLine(LoadResString(1070) + LabelEnd + h.Serial_Text);
    out.textLine(LoadResString(1441) + QLatin1Char(' ') + h.Event_Number);
    out.textLine(LoadResString(1106) + LabelEnd + h.Event_Date + At + h.Event_Time);
    out.textLine(LoadResString(1222) + LabelEnd + endDateText(h.End_Date) + At + h.End_Time);
    if (choice == QLatin1String("Summary")) {
        out.textLine(LoadResString(1131) + LabelEnd + vb::CStrShown(h.Summary_Interval));
        out.textLine(LoadResString(1569) + LabelEnd + vb::CStrShown(h.Summary_Count));
    } else if (choice == QLatin1String("Detail")) {
        out.textLine(LoadResString(1130) + LabelEnd + vb::CStrShown(h.Bar_Interval));
        out.textLine(LoadResString(1569) + LabelEnd + vb::CStrShown(h.Bar_Count));
    }
    // The conversion works on a local copy, so the peak held in Event_Peaks stays as it was read.
    QString air = p.Air_dB, airUnit;
    common::Convert_Air_Units(true, air, airUnit);
    out.textLine(LoadResString(1086) + LabelEnd + vb::shownNumberText(air) + airUnit + At +
                 vb::CStrShown(p.Air_Freq) + QStringLiteral(" Hz"));
    // Peaks are multiplied by the display factor here, so the unit text u must belong to the same
    // factor; writeBarCsv derives it from Vel_Factor.
    const auto peakLine = [&](int label, double peak, double freq, const QString &time) {
        out.textLine(LoadResString(label) + LabelEnd + vb::CStrShown(peak * vf) + u + At +
                     vb::CStrShown(freq) + QStringLiteral(" Hz") + At + time);
    };
    peakLine(1192, p.Peak_R, p.Freq_R, p.Peak_Time_R);
    peakLine(1193, p.Peak_T, p.Freq_T, p.Peak_Time_T);
    peakLine(1194, p.Peak_V, p.Freq_V, p.Peak_Time_V);
    out.textLine(LoadResString(1061) + LabelEnd +
                 FormatShown(p.Vector_Sum * vf, QStringLiteral("####.#0")) + u);
    out.textLine(LoadResString(1050) + QLatin1Char(':') + vb::CStrShown(h.Sample_Rate) +
                 QStringLiteral("/sec"));
    // When the dates and times give no duration, 0 hours are written and the line stays in place.
    const double hours =
        common::recordHours(h.Event_Date, h.Event_Time, h.End_Date, h.End_Time).value_or(0);
    out.textLine(LoadResString(1059) + LabelEnd + FormatShown(hours, QStringLiteral("00.00")) +
                 QStringLiteral(" hr"));
    out.textLine(LoadResString(1221) + LabelEnd + vb::CStrShown(h.Battery_Level));
    out.textLine(QStringLiteral(" ")).textLine(QStringLiteral(" "));
}

enum class SummaryLayout { Plain, AWeighted, DisplacementAcceleration };

// ReportDA takes precedence: when it is set, aWeighting is not read and the shared
// AWeighting_Setting keeps its former value. Otherwise that shared value is refreshed here as a
// side effect.
SummaryLayout summaryLayout()
{
    if (settingIsOne("ReportDA"))
        return SummaryLayout::DisplacementAcceleration;
    const QString aWeighting =
        platform::settings::GetSetting(QStringLiteral("Quillon"), QStringLiteral("Startup"),
                                       QStringLiteral("aWeighting"), QStringLiteral("0"));
    common::AWeighting_Setting = vb::CSng(vb::Val(aWeighting));
    return common::AWeighting_Setting == 1 ? SummaryLayout::AWeighted : SummaryLayout::Plain;
}

// The summary headings and the " " value (on the second heading line of the
// displacement layout, a line of its own otherwise).
void summaryHeadings(CsvLines &out, SummaryLayout layout, const QString &u)
{
    const QString air = LoadResString(1086), time = LoadResString(1044);
    // The headings must keep step with the cells of summaryLine: six for interval and air, three
    // for each of R, T and V, then the layout's own. That makes 16 columns for Plain, 17 for
    // AWeighted and 18 for DisplacementAcceleration.
    out.text(LoadResString(1442)).text(LoadResString(1106)).text(air).text(air).text(air).text(air);
    for (const char *channel : {"R", "T", "V"})
        out.text(channel).text(channel).text(channel);
    if (layout == SummaryLayout::DisplacementAcceleration)
        out.text("Disp.").text("Accel.").text("Vector Sum");
    else
        out.text("Vector Sum");
    if (layout == SummaryLayout::AWeighted)
        out.text(air);
    out.end();
    out.text(LoadResString(1443)).text(time).text("dBL").text("mb").text("Hz").text(time);
    for (int k = 0; k < 3; ++k)
        out.text(u).text("Hz").text(time);
    if (layout == SummaryLayout::DisplacementAcceleration) {
        // Removing "/s" turns " (mm/s)" into " (mm)" for the displacement column. A copy is
        // changed because the full unit is still needed for the vector sum.
        QString du = u;
        out.text(du.remove(QStringLiteral("/s"))).text("(g's)").text(u).text(" ").end();
        return;
    }
    out.text(u);
    if (layout == SummaryLayout::AWeighted)
        out.text("(dBA)");
    out.end().textLine(QStringLiteral(" "));
}

// Six columns on both heading lines, matching the six cells detailLines writes for each bar.
void detailHeadings(CsvLines &out, const QString &u)
{
    out.text("Bar").text("Bar").text(LoadResString(1086)).text(LoadResString(1086));
    out.text(LoadResString(1085)).text(LoadResString(1049)).end();
    out.text(LoadResString(1443)).text(LoadResString(1044)).text("dBL").text("mb");
    out.text(LoadResString(1306) + u).text(u).end();
    out.textLine(QStringLiteral(" "));
}

// A file that cannot be opened gives an empty array, just as an empty file does; callers treat
// both as no image.
QByteArray readWhole(const QString &path)
{
    QFile f;
    return platform::fs::openForReading(f, path) ? f.readAll() : QByteArray();
}

// The flat image of a compressed event file through the library, in this
// writer's own temporary file, removed afterwards. Empty when the library
// refuses the file.
QByteArray imageThroughLibrary(const QString &eventFile)
{
    const QString tmp = platform::fs::Paths::join(platform::fs::Paths::workFolder(),
                                                  QString::fromLatin1(ImageFileName));
    // An image left by an earlier run must not be taken for this event's, so it goes before the
    // library is called.
    QFile::remove(tmp);
    // The name is held in a local so that the pointer given to the library stays valid during the
    // call.
    const QByteArray in = platform::fs::nativeName(platform::fs::Paths::fromWindows(eventFile));
    const int result = vexal_ReadVexalCreateTmp(in.constData(), QFile::encodeName(tmp).constData());
    // The library's structures are cleared whatever the result, before the image is read back.
    vexal_ClearStructures();
    const QByteArray image = result == 0 ? readWhole(tmp) : QByteArray();
    QFile::remove(tmp);
    return image;
}

// The flat image of the event file, by its kind; empty when none can be made.
QByteArray flatImageOf(const QString &eventFile)
{
    const QString kind = eventFile.right(3).toUpper();
    if (kind == QLatin1String("VXC"))
        return readWhole(platform::fs::Paths::fromWindows(eventFile));
    if (kind == QLatin1String("VXZ") || kind == QLatin1String("VX4"))
        return imageThroughLibrary(eventFile);
    // For this kind the bytes come from Receive_Buffer and not from the file, so the buffer must
    // still hold this event's hex text. Two digits make one byte.
    if (kind == QLatin1String("VXH"))
        return QByteArray::fromHex(common::Receive_Buffer.toLatin1());
    return {};
}

// One interval summary of the image, the 200 bytes before a closing marker.
class IntervalSummary {
public:
    // Keeps a reference to the image, which must outlive this object. The marker must lie at least
    // IntervalBytes into the image, or the offset turns negative; summaryLines checks the distance
    // to the marker before.
    IntervalSummary(const QByteArray &image, qsizetype marker)
        : b_(image), at_(marker - IntervalBytes)
    {}
    // The high byte comes first: bytes 01 2C give 256 + 44 = 300.
    double u16(std::size_t o) const { return double((byte(o) << 8) | byte(o + 1)); }
    // The high word comes first as well: 00 01 00 02 gives 65536 + 2 = 65538.
    double u32(std::size_t o) const { return u16(o) * 65536 + u16(o + 2); }
    // "hh:mm:ss" of the three time bytes.
    QString time(std::size_t o) const
    {
        const QString pattern = QStringLiteral("00");
        return vb::Format(byte(o), pattern) + QLatin1Char(':') + vb::Format(byte(o + 1), pattern) +
               QLatin1Char(':') + vb::Format(byte(o + 2), pattern);
    }

private:
    // char may be signed, so the cast keeps a byte such as FF at 255 instead of a huge unsigned
    // value.
    unsigned byte(std::size_t o) const { return std::uint8_t(b_[at_ + qsizetype(o)]); }
    const QByteArray &b_;
    qsizetype at_;
};

// A frequency of the count n: R / (2n - 1) "##0.0##", or the number 0.
void intervalFrequencyCell(CsvLines &out, double rate, double n)
{
    // A count of 0 is kept apart because the formula would give minus the rate. At rate 1024 a
    // count of 8 gives 1024 / 15, about 68.267.
    if (n == 0)
        out.number(0);
    else
        out.text(FormatShown(rate / (2 * n - 1), QStringLiteral("##0.0##")));
}

// Writes one interval's cells in the order set by summaryHeadings. A cell without a value is still
// written as empty text, as a skipped one would shift the rest of the line to the left.
void summaryLine(CsvLines &out, const IntervalSummary &s, int k, int startSeconds, const Scales &sc,
                 SummaryLayout layout)
{
    out.number(k);
    out.text(vb::Format(QTime(0, 0).addSecs(startSeconds), QStringLiteral("hh:nn")));
    const double airCount = s.u16(ev::IntervalPeakAir);
    // The level as written (a whole number), and the millibar from it.
    std::optional<double> level;
    // A count of 0 has no logarithm, so level stays unset; the dBL and mb cells, and later the dBA
    // cell, are then empty.
    if (airCount > 0) {
        const double millibar = common::airCountMillibars(airCount, sc.half);
        // The level is rounded first and the pressure computed back from it, so both cells agree:
        // 87.6 becomes 88, and the pressure is 10^(88 / 20), about 25119, times the reference.
        level = vb::Val(
            vb::Format(20 * std::log10(millibar / common::AirReferenceMb), QStringLiteral("###")));
        out.text(FormatShown(*level, QStringLiteral("###")));
        out.text(FormatShown(std::pow(10.0, *level / 20) * common::AirReferenceMb,
                             QStringLiteral("0.0000000")));
    } else {
        out.text(QString()).text(QString());
    }
    intervalFrequencyCell(out, sc.rate, s.u16(ev::IntervalFreqAir));
    out.text(s.time(ev::IntervalTimeAir));
    const std::size_t peak[] = {ev::IntervalPeakR, ev::IntervalPeakT, ev::IntervalPeakV};
    const std::size_t freq[] = {ev::IntervalFreqR, ev::IntervalFreqT, ev::IntervalFreqV};
    const std::size_t time[] = {ev::IntervalTimeR, ev::IntervalTimeT, ev::IntervalTimeV};
    for (int c = 0; c < 3; ++c) {
        out.number(sc.velocity(s.u16(peak[c])));
        intervalFrequencyCell(out, sc.rate, s.u16(freq[c]));
        out.text(s.time(time[c]));
    }
    // The stored value is a square, so its root is taken before scaling: 250000 stands for 500
    // counts.
    const QString vectorSum =
        FormatShown(sc.velocity(std::sqrt(s.u32(ev::IntervalVector))), QStringLiteral("##0.0##"));
    if (layout == SummaryLayout::DisplacementAcceleration) {
        // The largest of the three channels is taken, for displacement here and for acceleration
        // below.
        const double disp = std::max(
            {s.u32(ev::IntervalDispR), s.u32(ev::IntervalDispT), s.u32(ev::IntervalDispV)});
        const double accel = std::max(
            {s.u32(ev::IntervalAccelR), s.u32(ev::IntervalAccelT), s.u32(ev::IntervalAccelV)});
        // The stored displacement is in millionths of a count: 2500000 is scaled as 2.5 counts.
        out.text(FormatShown(sc.velocity(disp / 1000000), QStringLiteral("0.0000")));
        // The stored acceleration is in thousandths of a count. velocity() multiplies by vf and
        // the divisor contains vf too, so the g value is the same in either display unit.
        out.text(FormatShown(sc.velocity(accel / 1000) / (common::GravityInPerS2 * sc.vf),
                             QStringLiteral("0.0000")));
        out.text(vectorSum);
    } else {
        out.text(vectorSum);
        if (layout == SummaryLayout::AWeighted) {
            const double n = s.u16(ev::IntervalFreqAir);
            // A count of 0 passes frequency 0, for which Format_Bar_Value applies no weighting.
            out.text(level ? Format_Bar_Value(*level, n == 0 ? 0 : sc.rate / (2 * n - 1))
                           : QString());
        }
    }
    out.end();
}

// The marker walk over the event block of the image: one line per closing
// marker whose interval summary lies after the marker before it.
void summaryLines(CsvLines &out, const QByteArray &image, SummaryLayout layout)
{
    const common::EventHeader &h = common::Event_Header;
    // Event_Hex_Length counts hex digits, two to a byte, hence the half. The image size caps it,
    // so a shorter image is not read past its end.
    const qsizetype blockEnd =
        std::min<qsizetype>(image.size(), EventStart + qsizetype(h.Event_Hex_Length / 2));
    // From where the reader starts its search (no marker lies between there
    // and the event block).
    const std::vector<qsizetype> markers =
        common::barMarkers(image, qsizetype(ev::BarSearchFrom), blockEnd);
    const Scales sc = scalesOfEvent();
    const int start = secondsOfDay(h.Event_Time);
    // The interval is turned from minutes into whole seconds: 5 gives 300 and 0.25 gives 15.
    const long long step = std::llround(h.Summary_Interval * 60);
    for (std::size_t k = 1; k < markers.size(); ++k) {
        // Markers too close together leave no room for a summary between them. The walk ends
        // there, and the lines already written remain.
        if (markers[k] - IntervalBytes < markers[k - 1] + MarkerSize)
            return;
        summaryLine(out, IntervalSummary(image, markers[k]), int(k),
                    wrappedDay(start + (long long)(k - 1) * step), sc, layout);
    }
}

// Parts are written without leading zeros: 30605 seconds gives "8:30:5".
QString clockWithoutZeros(int seconds)
{
    return QString::number(seconds / 3600) + QLatin1Char(':') + QString::number(seconds / 60 % 60) +
           QLatin1Char(':') + QString::number(seconds % 60);
}

void detailLines(CsvLines &out)
{
    const common::EventHeader &h = common::Event_Header;
    const common::ChannelData &c = common::Channel_Data;
    const Scales sc = scalesOfEvent();
    // The count is held to MaxSamples because the loop uses it as an index into the channel
    // arrays, from 1 up to and including count.
    const int count = std::clamp(h.Bar_Count, 0, common::MaxSamples);
    const int start = secondsOfDay(h.Event_Time);
    // Bar_Interval is used as seconds, unlike Summary_Interval, which is multiplied by 60.
    const long long step = std::llround(h.Bar_Interval);
    const QString value = QStringLiteral("#0.0####");
    for (int i = 1; i <= count; ++i) {
        out.number(i).text(clockWithoutZeros(wrappedDay(start + (i - 1) * step)));
        const float p = float(common::airCountMillibars(c.Channel_A[i], sc.half));
        // The logarithm needs a positive pressure; otherwise the level cell is empty while the mb
        // cell is still written.
        out.text(p > 0 ? FormatShown(20 * std::log10(p / float(common::AirReferenceMb)),
                                     QStringLiteral("###"))
                       : QString());
        out.text(FormatShown(p, QStringLiteral(".0####")));
        out.text(FormatShown(sc.velocity(c.Channel_R[i]), value));
        out.text(FormatShown(sc.velocity(c.Channel_V[i]), value)).end();
    }
}

} // namespace

// Returns false when a summary was asked for and no usable image could be made; the header and
// headings are written even then. For a choice other than "Summary" or "Detail" the output is the
// header block alone and the result is true.
bool writeBarCsv(QIODevice &out, const QString &choice)
{
    // A factor of exactly 1 means inches per second; other factors are labelled as millimetres per
    // second.
    const QString u = common::Unit_Factors.Vel_Factor == 1 ? QStringLiteral(" (in/s)")
                                                           : QStringLiteral(" (mm/s)");
    CsvLines lines;
    headerBlock(lines, choice, u);
    bool exported = true;
    if (choice == QLatin1String("Summary")) {
        const SummaryLayout layout = summaryLayout();
        summaryHeadings(lines, layout, u);
        const QByteArray image = flatImageOf(common::Current_File);
        if (image.size() > EventStart)
            summaryLines(lines, image, layout);
        else
            exported = false;
    } else if (choice == QLatin1String("Detail")) {
        // Room is set aside at 48 bytes a bar plus 4096 for the headings, so 1000 bars reserve
        // 52096 bytes and long records seldom make the buffer grow.
        lines.reserve(qsizetype(common::Event_Header.Bar_Count) * 48 + 4096);
        detailHeadings(lines, u);
        detailLines(lines);
    }
    out.write(lines.bytes());
    return exported;
}

QString Format_Bar_Value(double level, double frequency)
{
    // A frequency of 0 or less has no weighting, and a result that is not finite is dropped below,
    // so the level then stands unchanged.
    const double gain = frequency > 0 ? analysis::aWeightingDb(frequency) : 0;
    double r = level + (std::isfinite(gain) ? gain : 0);
    const auto sign = [](double x) { return (x > 0) - (x < 0); };
    // Weighting may not carry the level through zero: level 10 with a gain of -30 gives -20, whose
    // sign differs, so 0 is written. Level 88 with a gain of -26 stays at 62.
    r = sign(r) != sign(level) ? 0 : vb::CSng(r);
    return FormatShown(r, QStringLiteral("###.0"));
}

} // namespace printing
