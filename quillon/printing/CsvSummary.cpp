#include "quillon/printing/CsvSummary.h"

#include "quillon/browse/ExportNames.h"
#include "quillon/browse/FileCommands.h"
#include "quillon/printing/EventTextReport.h"

#include "common/CsvLines.h"
#include "common/EventRecord.h"
#include "common/RecordSpan.h"
#include "common/Units.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ShownNumber.h"
#include "texts/TextNumbers.h"
#include "texts/Texts.h"

#include <QBuffer>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <span>

namespace printing {

namespace {

using common::CsvLines;
using texts::LoadResString;

using texts::TextNotWritten;

// The air peak in millibar: "N" when there is none.
QString airPeakMb()
{
    const common::EventPeaks &p = common::Event_Peaks;
    if (p.Air_Peak == 0 || vb::Val(p.Air_dB) == 0)
        return QStringLiteral("N");
    return vb::FormatShown(p.Air_Peak * common::MbarPerPsi, QStringLiteral("#.00##"));
}

// The air trigger level turned into millibar (re 20 uPa): "N" when off.
QString airTriggerMb()
{
    const double level = vb::Val(common::Event_Header.Air_Trigger);
    if (level == 0)
        return QStringLiteral("N");
    return vb::FormatShown(std::pow(10.0, level / 20) * common::AirReferenceMb,
                           QStringLiteral("0.0000000"));
}

// The event number as held: a number, or a text when it is none ("123-A").
void eventNumber(CsvLines &line, const QString &number)
{
    if (vb::IsNumeric(number))
        line.number(vb::Val(number));
    else
        line.text(number);
}

// The end date of a bar-graph record as a date value.
QDate endDate()
{
    const auto day = common::dayNumber(common::Event_Header.End_Date);
    return day ? QDate::fromJulianDay(*day) : QDate();
}

// What a line's values are read from: the event in memory and its file name.
struct EventLine {
    const QString &fileName;
    bool bar; // a bar-graph line
    const common::EventHeader &h = common::Event_Header;
    const common::EventPeaks &p = common::Event_Peaks;
    double vf = common::Unit_Factors.Vel_Factor;
};

// The vector sum: a bare number on a bar-graph line, "###.#0" on the others.
void vectorSum(CsvLines &line, const EventLine &e)
{
    if (e.bar)
        line.number(e.p.Vector_Sum * e.vf);
    else
        line.text(vb::FormatShown(e.p.Vector_Sum * e.vf, QStringLiteral("###.#0")));
}

// The words a heading puts before or after its own text.
enum class HeadingWord { None, Velocity, Air, AirTrigger, Decibel, Pressure };

// The heading words of a column set: the velocity unit of the event in
// memory, the air words of the set, the pressure by the Units setting.
struct HeadingWords {
    QString velocity, air, airTrigger, decibel, pressure;

    QString operator()(HeadingWord word) const
    {
        switch (word) {
        case HeadingWord::Velocity:
            return velocity;
        case HeadingWord::Air:
            return air;
        case HeadingWord::AirTrigger:
            return airTrigger;
        case HeadingWord::Decibel:
            return decibel;
        case HeadingWord::Pressure:
            return pressure;
        case HeadingWord::None:
            break;
        }
        return {};
    }
};

// " (in/s)", " (mm/s)" or " mg" after a velocity heading.
QString headingUnit()
{
    const QString unit = eventVelocityUnit();
    return unit == QLatin1String("mg") ? QStringLiteral(" mg")
                                       : QStringLiteral(" (") + unit + QLatin1Char(')');
}

HeadingWords headingWords(bool vx200, const QString &units)
{
    return {headingUnit(), vx200 ? QStringLiteral("Acoustic") : LoadResString(1086),
            vx200 ? QStringLiteral("Acoustic Trigger") : LoadResString(1052),
            vx200 ? QStringLiteral(" (dB)") : QStringLiteral(" (dBL)"),
            units == QLatin1String("IN") ? QStringLiteral("(psi)") : QStringLiteral("(kPa)")};
}

// One column of the summary: its heading (a word, its own text, a word), the
// first line in SummaryLine's order that holds it (a line holds the columns
// of its own and of every line before it), and its value on a line.
struct SummaryColumn {
    HeadingWord before;
    const char *text;
    HeadingWord after;
    SummaryLine from;
    void (*value)(CsvLines &line, const EventLine &e);
};

// The columns in their order.
std::span<const SummaryColumn> summaryColumns()
{
    using enum HeadingWord;
    using Line = SummaryLine;
    using Event = EventLine;
    static const SummaryColumn columns[] = {
        {None, "File Name", None, Line::CalPulse,
         [](CsvLines &row, const Event &e) { row.text(e.fileName); }},
        {None, "Event #", None, Line::CalPulse,
         [](CsvLines &row, const Event &e) { eventNumber(row, e.h.Event_Number); }},
        {None, "Date", None, Line::CalPulse,
         [](CsvLines &row, const Event &e) { row.text(e.h.Event_Date); }},
        {None, "Time", None, Line::CalPulse,
         [](CsvLines &row, const Event &e) { row.text(e.h.Event_Time); }},
        {None, "Radial ", Velocity, Line::Waveform,
         [](CsvLines &row, const Event &e) { row.number(e.p.Peak_R * e.vf); }},
        {None, "Radial (Hz)", None, Line::Waveform,
         [](CsvLines &row, const Event &e) { row.number(e.p.Freq_R); }},
        {None, "Transverse ", Velocity, Line::Waveform,
         [](CsvLines &row, const Event &e) { row.number(e.p.Peak_T * e.vf); }},
        {None, "Transverse (Hz)", None, Line::Waveform,
         [](CsvLines &row, const Event &e) { row.number(e.p.Freq_T); }},
        {None, "Vertical ", Velocity, Line::Waveform,
         [](CsvLines &row, const Event &e) { row.number(e.p.Peak_V * e.vf); }},
        {None, "Vertical (Hz)", None, Line::Waveform,
         [](CsvLines &row, const Event &e) { row.number(e.p.Freq_V); }},
        {None, "Vector Sum ", Velocity, Line::Waveform, vectorSum},
        {Air, " (mb)", None, Line::Waveform,
         [](CsvLines &row, const Event &) { row.text(airPeakMb()); }},
        {Air, "", Decibel, Line::Waveform,
         [](CsvLines &row, const Event &e) { row.text(e.p.Air_dB); }},
        {Air, " (Hz)", None, Line::Waveform,
         [](CsvLines &row, const Event &e) { row.number(e.p.Air_Freq); }},
        {Air, " ", Pressure, Line::Waveform,
         [](CsvLines &row, const Event &e) {
             row.number(e.p.Air_Peak * common::Unit_Factors.Air_Factor);
         }},
        {None, "Seismic Trigger ", Velocity, Line::Waveform,
         [](CsvLines &row, const Event &e) { row.number(e.h.Seismic_Trigger * e.vf); }},
        {AirTrigger, " (mb)", None, Line::Waveform,
         [](CsvLines &row, const Event &) { row.text(airTriggerMb()); }},
        {AirTrigger, "", Decibel, Line::Waveform,
         [](CsvLines &row, const Event &e) { row.text(e.h.Air_Trigger); }},
        {None, "Battery", None, Line::Waveform,
         [](CsvLines &row, const Event &e) { row.number(e.h.Battery_Level); }},
        {None, "Cal Date", None, Line::Waveform,
         [](CsvLines &row, const Event &e) { row.text(e.h.Cal_Date); }},
        {None, "Graph Serial", None, Line::Waveform,
         [](CsvLines &row, const Event &e) { row.text(e.h.Serial_Text); }},
        {None, "End Date", None, Line::BarGraph,
         [](CsvLines &row, const Event &) { row.date(endDate()); }},
        {None, "End Time", None, Line::BarGraph,
         [](CsvLines &row, const Event &e) { row.text(e.h.End_Time); }},
    };
    return columns;
}

bool holds(SummaryLine line, const SummaryColumn &column)
{
    return column.from <= line;
}

// The calibration pulse's line ends in this text after its columns.
constexpr char CalPulseText[] = "Cal Pulse";

// Why the last file operation failed, in the system's words.
QString lastFailure()
{
    return errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : LoadResString(1285);
}

} // namespace

int summaryFieldCount(SummaryLine line)
{
    const auto columns = summaryColumns();
    const auto held = std::count_if(columns.begin(), columns.end(),
                                    [line](const SummaryColumn &c) { return holds(line, c); });
    return int(held) + (line == SummaryLine::CalPulse ? 1 : 0);
}

void writeSummaryHeading(QIODevice &out, bool vx200, const QString &units)
{
    const HeadingWords words = headingWords(vx200, units);
    const SummaryLine line = vx200 ? SummaryLine::Waveform : SummaryLine::BarGraph;
    CsvLines heading;
    for (const SummaryColumn &c : summaryColumns())
        if (holds(line, c))
            heading.text(words(c.before) + QLatin1String(c.text) + words(c.after));
    out.write(heading.end().bytes());
}

void Export_Event_Line(QIODevice &out, const QString &fileName, bool vx200)
{
    const QString &type = common::Event_Header.Event_Type;
    SummaryLine kind;
    if (type == QLatin1String("0A") || vx200)
        kind = SummaryLine::Waveform;
    else if (type == QLatin1String("0B"))
        kind = SummaryLine::BarGraph;
    else if (type == QLatin1String("0D"))
        kind = SummaryLine::CalPulse;
    else
        return;
    const EventLine e{fileName, kind == SummaryLine::BarGraph};
    CsvLines line;
    for (const SummaryColumn &c : summaryColumns())
        if (holds(kind, c))
            c.value(line, e);
    if (kind == SummaryLine::CalPulse)
        line.text(CalPulseText);
    out.write(line.end().bytes());
}

SummaryCsvOutcome writeSummaryCsv(const SummaryCsvJob &job)
{
    SummaryCsvOutcome outcome;
    outcome.path = platform::fs::Paths::join(job.folder, QString::fromLatin1(SummaryCsvName));
    QBuffer heading, body;
    heading.open(QIODevice::WriteOnly);
    body.open(QIODevice::WriteOnly);
    for (const QString &name : job.fileNames) {
        if (!browse::isSingleNameComponent(name)) {
            outcome.unreadable << name;
            continue;
        }
        common::Current_File = platform::fs::Paths::join(job.folder, name);
        common::Summary_Only = QStringLiteral("No");
        if (!job.readEvent()) {
            outcome.unreadable << name;
            continue;
        }
        if (heading.size() == 0)
            writeSummaryHeading(heading, job.vx200, job.units);
        Export_Event_Line(body, name, job.vx200);
    }
    if (heading.size() == 0) // no event read: the one in memory names the units
        writeSummaryHeading(heading, job.vx200, job.units);
    errno = 0;
    if (!platform::fs::writeFileAtomic(outcome.path,
                                       heading.data() + body.data() + browse::csvClosingLines()))
        outcome.failure = LoadResString(TextNotWritten).arg(outcome.path, lastFailure());
    return outcome;
}

} // namespace printing
