/*
 * Builds the text block of one event and appends it to the caller's string. The figures come from
 * the shared Event_Header, Event_Peaks and Unit_Factors, so the event must have been read before
 * the call. appendEventTextBlock chooses a builder by model and Event_Type; the builders share the
 * event line, the channel table and the air line, so a change to one of these shows in several
 * blocks. Settings come in through TextReportOptions, except the units, which are looked up as
 * each value is formatted.
 */
#include "quillon/printing/EventTextReport.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Units.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ShownNumber.h"
#include "texts/Texts.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace printing {

namespace {

using texts::LoadResString;
using vb::FormatShown;

constexpr int SeparatorLength = 83;
// A bar-graph channel's peak time follows its frequency after 24 blanks less
// the length of the frequency's plain text.
constexpr int BarTimeColumn = 24;

const QString CrLf = QStringLiteral("\r\n");

// A count below zero gives no blanks; appendBarGraph asks for one when a frequency's text is
// longer than BarTimeColumn.
QString spaces(int count)
{
    return QString(std::max(count, 0), QLatin1Char(' '));
}

// " in/s", " mm/s" or " mg": the unit after a velocity-type value.
QString unitSuffix()
{
    return QLatin1Char(' ') + eventVelocityUnit();
}

// A frequency "##0.0", or the text the instrument recorded in its place.
QString frequencyText(double hz, const QString &recorded)
{
    return recorded.isEmpty() ? FormatShown(hz, QStringLiteral("##0.0")) : recorded;
}

// The labels' texts, each followed by " :" and padded with blanks to one
// width (two blanks after the longest), so the values stand in one column.
QStringList alignedLabels(std::initializer_list<int> numbers)
{
    QStringList labels;
    qsizetype widest = 0;
    // The first pass finds the widest label, the second pads to it. Labels of 9, 12 and 10
    // characters, " :" included, get 5, 2 and 4 blanks, so each ends at 14.
    for (int number : numbers) {
        labels << LoadResString(number) + QStringLiteral(" :");
        widest = std::max(widest, labels.back().size());
    }
    for (QString &label : labels)
        label += spaces(int(widest - label.size()) + 2);
    return labels;
}

// "<label><number> / <date><at><time> <Graph>: <serial>"
QString eventLine(const QString &label)
{
    const common::EventHeader &h = common::Event_Header;
    return label + h.Event_Number + QStringLiteral(" / ") + h.Event_Date + LoadResString(1216) +
           h.Event_Time + QLatin1Char(' ') + LoadResString(1070) + QStringLiteral(": ") +
           h.Serial_Text + CrLf;
}

// The factor is applied to mg events too; only the unit text differs for them. With a factor of
// 25.4, 0.5 becomes "12.7000 mm/s".
QString velocity(double value)
{
    return FormatShown(value * common::Unit_Factors.Vel_Factor, QStringLiteral("###0.0000")) +
           unitSuffix();
}

// The two strings are references into the shared Event_Peaks while peak and freq are copies, so a
// Channel must not be kept while another event is read.
struct Channel {
    const char *label; // "R :      "
    double peak, freq;
    const QString &recordedFreq;
    const QString &peakTime;
};

std::array<Channel, 3> channels()
{
    const common::EventPeaks &p = common::Event_Peaks;
    return {{{"R :      ", p.Peak_R, p.Freq_R, p.Freq_Text_R, p.Peak_Time_R},
             {"T :      ", p.Peak_T, p.Freq_T, p.Freq_Text_T, p.Peak_Time_T},
             {"V :      ", p.Peak_V, p.Freq_V, p.Freq_Text_V, p.Peak_Time_V}}};
}

// The nine blanks equal the length of the channel labels ("R :" and six blanks), so the first
// heading starts where the values start.
QString columnHeading()
{
    return spaces(9) + LoadResString(1203) + spaces(12) + LoadResString(1199);
}

// "Air: <v><w> / <dB> dBL @ <Hz> Hz", without its line end.
QString airLine()
{
    const common::EventPeaks &p = common::Event_Peaks;
    return LoadResString(1086) + QStringLiteral(": ") + airValueText(false, vb::CStr(p.Air_Peak)) +
           QStringLiteral(" / ") + p.Air_dB + QStringLiteral(" dBL @ ") +
           FormatShown(p.Air_Freq, QStringLiteral("#0.00")) + QStringLiteral(" Hz");
}

// The column heading and the channel lines of a waveform or calibration event.
void appendPeaks(QString &out, const TextReportOptions &o)
{
    out += columnHeading() + CrLf;
    for (const Channel &c : channels())
        out += QLatin1String(c.label) + velocity(c.peak) + spaces(15) +
               frequencyText(c.freq, c.recordedFreq) + CrLf;
    // The vector sum has no frequency, so its line ends after the blanks.
    if (o.printVectorSum)
        out += QStringLiteral("VS :     ") + velocity(common::Event_Peaks.Vector_Sum) + spaces(15) +
               CrLf;
    if (o.airLine)
        out += airLine() + CrLf + CrLf;
}

void appendWaveform(QString &out, const TextReportOptions &o)
{
    const common::EventHeader &h = common::Event_Header;
    out += eventLine(LoadResString(1042));
    // The figure after " / " is the trigger's own level in dB.
    const QString triggerDb = vb::Val(h.Air_Trigger) == 0 ? QStringLiteral("N") : h.Air_Trigger;
    // The values stand in the order of the label numbers below, and the loop pairs them by index:
    // a line added to one list needs its partner in the other. An Air_Trigger that is zero or
    // holds no number gives "NdB" after the slash.
    const QString values[] = {
        FormatShown(h.Seismic_Trigger * common::Unit_Factors.Vel_Factor, QStringLiteral("#0.000")) +
            unitSuffix(),
        airValueText(true, h.Air_Trigger) + QStringLiteral(" / ") + triggerDb +
            QStringLiteral("dB"),
        vb::CStrShown(h.Battery_Level)};
    const QStringList labels = alignedLabels({1051, 1052, 1221});
    for (int i = 0; i < labels.size(); ++i)
        out += labels[i] + values[i] + CrLf;
    out += CrLf;
    appendPeaks(out, o);
}

void appendCalibration(QString &out, const TextReportOptions &o)
{
    // eventLine sets the event number directly after the label, so the " # " between them is added
    // here.
    out += eventLine(LoadResString(1197) + QStringLiteral(" # "));
    appendPeaks(out, o);
}

void appendBarGraph(QString &out, const TextReportOptions &o)
{
    out += eventLine(LoadResString(1441));
    out += columnHeading() + spaces(18) + LoadResString(1044) + CrLf;
    // The blanks are counted from the number itself, even when recorded text is shown in its
    // place. A frequency of 12.5 has four characters and is followed by 24 - 4 = 20 blanks.
    for (const Channel &c : channels())
        out += QLatin1String(c.label) + velocity(c.peak) + spaces(15) +
               frequencyText(c.freq, c.recordedFreq) +
               spaces(BarTimeColumn - int(vb::CStr(c.freq).size())) + c.peakTime + CrLf;
    if (o.airLine)
        out += airLine() + spaces(12) + common::Event_Peaks.Peak_Time_A + CrLf + CrLf;
}

void appendSeparator(QString &out)
{
    out += QString(SeparatorLength, QLatin1Char('-')) + CrLf;
}

} // namespace

QString airValueText(bool isDb, const QString &value)
{
    // Convert_Air_Units rewrites v and fills in unit, so it works on a copy of the caller's text.
    // The zero test comes after the conversion and so judges the value that will be shown; the
    // blank in "N " separates it from the unit.
    QString v = value, unit;
    common::Convert_Air_Units(isDb, v, unit);
    if (vb::Val(v) == 0)
        v = QStringLiteral("N ");
    return vb::shownNumberText(v) + unit;
}

QString eventVelocityUnit()
{
    // Tested first, so an mg event keeps its unit whatever Vel_Factor is.
    if (common::Event_Header.Sample_Kind == 51200)
        return QStringLiteral("mg");
    return common::Unit_Factors.Vel_Factor == 1 ? QStringLiteral("in/s") : QStringLiteral("mm/s");
}

TextReportOptions TextReportOptions::current()
{
    const common::SettingsCache &c = common::Settings_Cache;
    TextReportOptions o;
    o.vx200 = c.VXType == QLatin1String("VX200");
    o.printVectorSum = c.Print_VS == QLatin1String("Y");
    o.airLine = common::graphsFlag(2) == QLatin1String("S");
    return o;
}

void appendEventTextBlock(QString &listing, const TextReportOptions &options,
                          const QString &fileName)
{
    const QString &type = common::Event_Header.Event_Type;
    // An empty type marks an unread event for the other models only, as a VX200 event takes the
    // waveform block whatever its type says. The return comes before the separator because
    // appendUnreadableBlock writes its own.
    if (!options.vx200 && type.isEmpty()) {
        appendUnreadableBlock(listing, fileName);
        return;
    }
    appendSeparator(listing);
    if (options.vx200 || type == QLatin1String("0A"))
        appendWaveform(listing, options);
    else if (type == QLatin1String("0D"))
        appendCalibration(listing, options);
    else if (type == QLatin1String("0B"))
        appendBarGraph(listing, options);
}

void appendUnreadableBlock(QString &listing, const QString &fileName)
{
    appendSeparator(listing);
    listing += QFileInfo(fileName).fileName() + QStringLiteral(": ") +
               LoadResString(TextFileUnreadable) + CrLf;
}

} // namespace printing
