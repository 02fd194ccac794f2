#include "quillon/printing/CsvSummary.h"

#include "quillon/browse/ExportNames.h"
#include "quillon/browse/FileCommands.h"
#include "quillon/printing/EventTextReport.h"

#include "common/CsvLines.h"
#include "common/EventRecord.h"
#include "common/RecordSpan.h"
#include "common/TextNumbers.h"
#include "common/Texts.h"
#include "common/Units.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ShownNumber.h"

#include <QBuffer>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace printing {

namespace {

using common::CsvLines;
using common::LoadResString;

using common::texts::TextNotWritten;

// " (in/s)", " (mm/s)" or " mg" after a velocity heading.
QString headingUnit()
{
    const QString unit = eventVelocityUnit();
    return unit == QLatin1String("mg") ? QStringLiteral(" mg")
                                       : QStringLiteral(" (") + unit + QLatin1Char(')');
}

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

// Columns 1 to 21 of a waveform or bar-graph line.
void eventFields(CsvLines &line, const QString &fileName, bool bar)
{
    const common::EventHeader &h = common::Event_Header;
    const common::EventPeaks &p = common::Event_Peaks;
    const double vf = common::Unit_Factors.Vel_Factor;
    line.text(fileName);
    eventNumber(line, h.Event_Number);
    line.text(h.Event_Date).text(h.Event_Time);
    line.number(p.Peak_R * vf).number(p.Freq_R);
    line.number(p.Peak_T * vf).number(p.Freq_T);
    line.number(p.Peak_V * vf).number(p.Freq_V);
    if (bar)
        line.number(p.Vector_Sum * vf);
    else
        line.text(vb::FormatShown(p.Vector_Sum * vf, QStringLiteral("###.#0")));
    line.text(airPeakMb()).text(p.Air_dB).number(p.Air_Freq);
    line.number(p.Air_Peak * common::Unit_Factors.Air_Factor);
    line.number(h.Seismic_Trigger * vf);
    line.text(airTriggerMb()).text(h.Air_Trigger);
    line.number(h.Battery_Level).text(h.Cal_Date).text(h.Serial_Text);
}

// Why the last file operation failed, in the system's words.
QString lastFailure()
{
    return errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : LoadResString(1285);
}

} // namespace

void writeSummaryHeading(QIODevice &out, bool vx200, const QString &units)
{
    const QString u = headingUnit();
    const QString p = units == QLatin1String("IN") ? QStringLiteral("psi") : QStringLiteral("kPa");
    const QString air = vx200 ? QStringLiteral("Acoustic") : LoadResString(1086);
    const QString airTrigger = vx200 ? QStringLiteral("Acoustic Trigger") : LoadResString(1052);
    const QString db = vx200 ? QStringLiteral(" (dB)") : QStringLiteral(" (dBL)");
    CsvLines line;
    line.text("File Name").text("Event #").text("Date").text("Time");
    line.text(QStringLiteral("Radial ") + u).text("Radial (Hz)");
    line.text(QStringLiteral("Transverse ") + u).text("Transverse (Hz)");
    line.text(QStringLiteral("Vertical ") + u).text("Vertical (Hz)");
    line.text(QStringLiteral("Vector Sum ") + u);
    line.text(air + QStringLiteral(" (mb)")).text(air + db).text(air + QStringLiteral(" (Hz)"));
    line.text(air + QStringLiteral(" (") + p + QLatin1Char(')'));
    line.text(QStringLiteral("Seismic Trigger ") + u);
    line.text(airTrigger + QStringLiteral(" (mb)")).text(airTrigger + db);
    line.text("Battery").text("Cal Date").text("Graph Serial");
    if (!vx200)
        line.text("End Date").text("End Time");
    out.write(line.end().bytes());
}

void Export_Event_Line(QIODevice &out, const QString &fileName, bool vx200)
{
    const common::EventHeader &h = common::Event_Header;
    CsvLines line;
    if (h.Event_Type == QLatin1String("0A") || vx200) {
        eventFields(line, fileName, false);
    } else if (h.Event_Type == QLatin1String("0B")) {
        eventFields(line, fileName, true);
        line.date(endDate()).text(h.End_Time);
    } else if (h.Event_Type == QLatin1String("0D")) {
        line.text(fileName);
        eventNumber(line, h.Event_Number);
        line.text(h.Event_Date).text(h.Event_Time).text("Cal Pulse");
    } else {
        return;
    }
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
