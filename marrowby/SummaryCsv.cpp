#include "marrowby/CsvFiles.h"

#include "marrowby/BackgroundEvent.h"
#include "marrowby/CsvText.h"
#include "marrowby/Globals.h"

#include "platform/fs/Paths.h"
#include "platform/vb/Format.h"

namespace marrowby {

SummaryCsv Summary_Csv;

void SummaryCsv::open(const QString &locationFolder)
{
    lines_ = {};
    Summary_File = pathFor(locationFolder);
    open_ = true;
}

QString SummaryCsv::pathFor(const QString &locationFolder)
{
    using platform::fs::Paths;
    return Paths::join(Paths::join(locationFolder, QStringLiteral("WWW")),
                       QStringLiteral("QLNSummary.CSV"));
}

void SummaryCsv::writeHeader()
{
    const QString u = csv::velocityLabel(true);
    const QString p = Units == QLatin1String("IN") ? QStringLiteral("psi") : QStringLiteral("kPa");
    lines_.text("File Name").text("Event #").text("Date").text("Time");
    lines_.text(QStringLiteral("Radial ") + u).text("Radial (Hz)");
    lines_.text(QStringLiteral("Transverse ") + u).text("Transverse (Hz)");
    lines_.text(QStringLiteral("Vertical ") + u).text("Vertical (Hz)");
    lines_.text(QStringLiteral("Vector Sum ") + u);
    lines_.text("Acoustic (dB)").text("Acoustic (Hz)");
    lines_.text(QStringLiteral("Acoustic (") + p + QLatin1Char(')'));
    lines_.text(QStringLiteral("Seismic Trigger ") + u).text("Acoustic Trigger (dB)");
    lines_.text("Battery").text("Cal Date").text("Graph Serial").text("End Date").text("End Time");
    lines_.text("PDFName").end();
}

void SummaryCsv::writeLine(int kind)
{
    if (!open_)
        return;
    if (kind == 1)
        writeHeader();
    writeRow(Stored_File);
}

void SummaryCsv::writeRow(const QString &path)
{
    const BackgroundEvent &e = Event_Record;
    const bool bar = e.Event_Type == QLatin1String("0B");
    if (!open_ ||
        !(bar || e.Event_Type == QLatin1String("0A") || e.Event_Type == QLatin1String("0D")))
        return;
    const double vf = Vel_Factor;
    lines_.text(path);
    csv::writeHeld(lines_, e.Event_Number);
    lines_.text(e.Event_Date).text(e.Event_Time);
    lines_.number(vf * e.Peak_R);
    csv::writeHeld(lines_, e.Freq_R);
    lines_.number(vf * e.Peak_T);
    csv::writeHeld(lines_, e.Freq_T);
    lines_.number(vf * e.Peak_V);
    csv::writeHeld(lines_, e.Freq_V);
    lines_.text(vb::Format(vf * e.Vector_Sum, QStringLiteral("####.#0")));
    csv::writeHeld(lines_, e.Air_dB);
    csv::writeHeld(lines_, e.Air_Freq);
    lines_.number(Air_Factor * e.Air_Peak);
    lines_.number(vf * e.Seismic_Trigger);
    csv::writeHeld(lines_, e.Air_Trigger);
    lines_.number(e.Battery_Level);
    lines_.text(e.Cal_Date).text(e.Serial_Text);
    if (bar)
        lines_.text(e.End_Date).text(e.End_Time);
    else
        lines_.empty().empty();
    lines_.text(Stored_PDFName).end();
}

void SummaryCsv::close()
{
    if (!open_)
        return;
    lines_.textLine(QStringLiteral(" "));
    lines_.textLine(serviceText(1438));
}

bool SummaryCsv::commit(platform::fs::FileBatch *batch)
{
    if (!open_)
        return false;
    const bool written = csv::writeInPlace(Summary_File, lines_, batch);
    abandon();
    return written;
}

void SummaryCsv::abandon()
{
    lines_ = {};
    Summary_File.clear();
    open_ = false;
}

void Write_Summary_Line(int kind)
{
    Summary_Csv.writeLine(kind);
}

void Write_Summary_Row(const QString &path)
{
    Summary_Csv.writeRow(path);
}

} // namespace marrowby
