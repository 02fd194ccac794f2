#include "quillon/printing/SummaryReport.h"

#include "chart/ChartMapping.h"

#include "quillon/printing/EventTextReport.h"
#include "quillon/printing/PageText.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Units.h"
#include "platform/app/UserDates.h"
#include "platform/draw/Surface.h"
#include "platform/fs/Paths.h"
#include "platform/print/PageDoc.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "reports/PrintColors.h"
#include "texts/Texts.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace printing {

namespace {

using texts::LoadResString;
using vb::FormatShown;

const QString Hidden = QStringLiteral("-");

QString title()
{
    return LoadResString(1566);
}

// The page's usable width and height (landscape factors on every page).
struct Geometry {
    double W, H;
    explicit Geometry(const print::PageDoc &doc)
        : W(0.9 * doc.PrintWidth()), H(0.95 * doc.PrintHeight())
    {}
};

void centred(print::PageDoc &doc, const Geometry &g, const QString &text, double yFraction)
{
    doc.AddTextAt(text, g.W / 2 - measuredWidth(doc, text) / 2, yFraction * g.H);
}

// The writing position at (x, y). Set directly: an empty text placed there
// would leave the position a line lower (the document's rule after a text).
void placeAt(print::PageDoc &doc, double x, double y)
{
    doc.setCurrentX(x);
    doc.setCurrentY(y);
}

// The table line with its cells' tops at y.
void tableAt(print::PageDoc &doc, double x, double y, const QStringList &cells,
             const QStringList &formats)
{
    placeAt(doc, x, y);
    doc.AddTable(cells, formats);
}

// The colour setting (the first answer of Get_Print_Colors).
bool colourPrinting()
{
    bool colour = false;
    long radial = 0, transverse = 0, vertical = 0;
    reports::Get_Print_Colors(colour, radial, transverse, vertical);
    return colour;
}

QString airHeading()
{
    QString heading = LoadResString(1048);
    return common::airInMillibar() ? heading.replace(QStringLiteral("dBL"), QStringLiteral("mb"))
                                   : heading;
}

// Rows in hundredths of the page height: an event's main line, with its
// info line two steps above and its frequency line two below.
constexpr int FirstRowPosition = 15, RowStep = 6, LastRowPosition = 93, NewPageRowPosition = 21;
constexpr double SeparatorAbove = 2.1; // an event's separator, steps above its main line
constexpr double FrequencyRowPoints = 9.5;

// The rule under the headings, below their "Hz" line, so it strikes
// through none of them: where the first event's separator stands.
constexpr double HeaderRuleY = (NewPageRowPosition - SeparatorAbove) / 100;

// The columns of the headings and of each event's main line: the event
// number with its type mark has room before the date, the unit number after
// it, and the vector sum stands inside the frame, clear of the air heading.
const QStringList MainFormats = {"l 900;0",    "c 1900;0",   "c 1000;300",
                                 "c 1700;300", "c 1000;500", "c 1000;500",
                                 "c 1000;500", "c 1000;250", "c 1000;500"};

// The frequency lines, the headings' "Hz" and each event's, from the page's
// left edge: R, T, V, and the air in `last`.
const char *const FrequencyLast = "c 1200;500";
QStringList FrequencyFormats(const char *last)
{
    return {"l 0;6500", "c 1000;500", "c 1000;500", "c 1000;300", last};
}

void drawFrame(print::PageDoc &doc, const Geometry &g)
{
    const double t = measuredWidth(doc, title());
    doc.DrawLine(0.01 * g.W, 0.04 * g.H, g.W / 2 - t / 2, 0.04 * g.H);
    doc.DrawLine(0.99 * g.W, 0.04 * g.H, g.W / 2 + t / 2, 0.04 * g.H);
    doc.DrawLine(0.01 * g.W, 0.04 * g.H, 0.01 * g.W, 0.99 * g.H);
    doc.DrawLine(0.01 * g.W, 0.99 * g.H, 0.99 * g.W, 0.99 * g.H);
    doc.DrawLine(0.99 * g.W, 0.04 * g.H, 0.99 * g.W, 0.99 * g.H);
    doc.DrawLine(0.01 * g.W, HeaderRuleY * g.H, 0.99 * g.W, HeaderRuleY * g.H);
}

// The four value columns R, T, V and air, their heading lines and the
// frequency lines stand 500 twips further left than the page first had
// them, so that the vector sum after them stays inside the frame.

void drawHeadings(print::PageDoc &doc, const Geometry &g)
{
    tableAt(doc, 0.02 * g.W, 0.13 * g.H,
            {QStringLiteral(" "), QStringLiteral("(W)s-trg/time(B)"),
             QStringLiteral("(W)cal/time(B)"), QStringLiteral("(W)batt./time(B)"),
             QStringLiteral("(W)a-trg/time(B)")},
            {"l 0;5800", "c 800;700", "c 800;700", "c 800;700", "c 1200;700"});
    setPageFont(doc, 10, true, false);
    const bool acceleration = chart::isAcceleration(common::Event_Header.Sample_Kind);
    const QString unit = acceleration ? QStringLiteral(" mg")
                                      : QLatin1Char(' ') + common::Settings_Cache.Units.toLower() +
                                            QStringLiteral("/s");
    tableAt(doc, 0.02 * g.W, 0.143 * g.H,
            {LoadResString(1042), LoadResString(1043) + QLatin1Char('/') + LoadResString(1044),
             LoadResString(1204), LoadResString(1041), QLatin1Char('R') + unit,
             QLatin1Char('T') + unit, QLatin1Char('V') + unit, airHeading(), LoadResString(1061)},
            MainFormats);
    setPageFont(doc, 10, false, true);
    const QString hz = QStringLiteral("Hz");
    // at 0.16 H (0.158 H): clear of the air heading's brackets
    tableAt(doc, 0, 0.16 * g.H, {QStringLiteral(" "), hz, hz, hz, hz},
            FrequencyFormats(FrequencyLast));
}

} // namespace

void NewSummaryPage(print::PageDoc &doc, const SummaryHeaderTexts &texts)
{
    const bool colour = colourPrinting();
    doc.setPageSize(1);
    doc.setPaperSize(print::PaperLetter);
    doc.setOrientation(print::OrientationLandscape);
    const Geometry g(doc);
    print::PreviewProperties &p = doc.preview();
    p.WindowState = 2;
    p.Zoom = -3;
    p.Icon = texts.icon;
    p.ShowStatusBar = false;
    p.Caption = LoadResString(SummaryPreviewCaption);
    p.ShowMailButton = false;

    doc.setFontName(QStringLiteral("Times New Roman"));
    setPageFont(doc, 20, true, false);
    doc.setForeColor(colour ? TitleBlue : 0);
    centred(doc, g, title(), 0.02);
    doc.setForeColor(0);
    drawFrame(doc, g);

    setPageFont(doc, 8, false, true);
    doc.AddTextAt(texts.versionLine, 0.01 * g.W, 0.01 * g.H);
    doc.AddTextAt(texts.fileDescription, 0.01 * g.W, 0.023 * g.H);
    centred(doc, g, platform::app::longDateText(texts.today),
            0.058); // under the title's descenders
    doc.setForeColor(0);
    doc.AddTextAt(texts.makerLine, g.W - 1.1 * measuredWidth(doc, texts.makerLine), 0.01 * g.H);

    setPageFont(doc, 10, true, false);
    const QString colon = QStringLiteral(": ");
    doc.AddTextAt(LoadResString(1136) + colon + texts.company, 0.02 * g.W, 0.06 * g.H);
    doc.AddTextAt(LoadResString(1137) + colon + texts.location, 0.02 * g.W, 0.10 * g.H);
    doc.AddTextAt(LoadResString(1139) + colon + texts.notes, 0.02 * g.W, 0.12 * g.H);

    setPageFont(doc, 8, false, false);
    drawHeadings(doc, g);

    setPageFont(doc, 10, false, true);
    // ending on the frame's bottom line at the lowest
    const QString page = LoadResString(1567).arg(doc.PageNumberText());
    doc.AddTextAt(page, 0.93 * g.W, std::min(0.97 * g.H, 0.99 * g.H - doc.TextHeight(page)));
    doc.setFontItalic(false);
}

// The printer form ---------------------------------------------------------------

namespace {

// Text at (x, y) of the 100 x 100 scale.
void printAt(draw::Surface &s, double x, double y, const QString &text)
{
    s.setCurrentX(x);
    s.setCurrentY(y);
    s.Print(text);
}

// One line with its pieces at tab stops counted in characters of the font.
void printTabbed(draw::Surface &s, double x, double y, const QStringList &pieces,
                 const std::vector<int> &stops)
{
    const double character = s.TextWidth(QStringLiteral("0"));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const double at = i == 0 ? x : stops[size_t(i - 1)] * character;
        s.setCurrentX(at);
        s.setCurrentY(y);
        s.PrintInline(pieces[i]);
    }
}

} // namespace

void NewSummaryPage2(draw::Surface &s, const SummaryHeaderTexts &texts, int pageNumber)
{
    const bool colour = colourPrinting();
    s.Scale(0, 0, 100, 100);
    s.setFontName(QStringLiteral("Times New Roman"));
    s.setFontSize(20);
    s.setFontBold(true);
    s.setFontItalic(false);
    s.setForeColor(colour ? TitleBlue : 0);
    const QString heading = title();
    const double t = s.TextWidth(heading);
    printAt(s, 50 - t / 2, 3, heading);
    s.setForeColor(0);
    s.Line(1, 4, 50 - t / 2, 4);
    s.Line(99, 4, 50 + t / 2, 4);
    s.Line(1, 4, 1, 99);
    s.Line(1, 99, 99, 99);
    s.Line(99, 4, 99, 99);
    s.Line(1, 15, 99, 15);

    s.setFontSize(8);
    s.setFontBold(false);
    s.setFontItalic(true);
    printAt(s, 85, 3, texts.makerLine);
    const QString date = platform::app::longDateText(texts.today);
    printAt(s, 50 - s.TextWidth(date) / 2, 6.5, date);
    printAt(s, 5, 1, texts.versionLine);
    printAt(s, 5, 2, texts.fileDescription);

    s.setFontSize(11);
    s.setFontBold(true);
    s.setFontItalic(false);
    const QString colon = QStringLiteral(": ");
    printAt(s, 2, 6, LoadResString(1136) + colon + texts.company);
    printAt(s, 2, 10, LoadResString(1137) + colon + texts.location);
    printAt(s, 2, 12, LoadResString(1139) + colon + texts.notes);

    s.setFontSize(10);
    const QString unit =
        QLatin1Char(' ') + common::Settings_Cache.Units.toLower() + QStringLiteral("/s");
    printTabbed(s, 2, 17,
                {LoadResString(1042), LoadResString(1043) + QLatin1Char('/') + LoadResString(1044),
                 LoadResString(1204), LoadResString(1041), QLatin1Char('R') + unit,
                 QLatin1Char('T') + unit, QLatin1Char('V') + unit, LoadResString(1048),
                 LoadResString(1061)},
                {25, 50, 75, 100, 115, 130, 148, 162});
    s.setFontBold(false);
    s.setFontItalic(true);
    const QString hz = QStringLiteral("Hz");
    printTabbed(s, 0, 19, {QString(), hz, hz, hz, hz}, {108, 123, 139, 161});
    printAt(s, 93, 97, LoadResString(1567).arg(pageNumber));
    s.setFontItalic(false);
}

// Rows ---------------------------------------------------------------------------

namespace {

QString threeDecimals(double v)
{
    return FormatShown(v, QStringLiteral("###.##0"));
}
QString oneDecimal(double v)
{
    return FormatShown(v, QStringLiteral("###.0"));
}

QString typeMark(const QString &type)
{
    if (type == QLatin1String("0A"))
        return QStringLiteral(" (W)");
    if (type == QLatin1String("0B"))
        return QStringLiteral(" (B)");
    if (type == QLatin1String("0D"))
        return QStringLiteral(" (P)");
    return {}; // no mark, never the previous event's
}

// The leading number of a text, if it has one.
std::optional<double> leadingNumber(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    if (!re.match(text).hasMatch())
        return std::nullopt;
    return vb::Val(text);
}

// The waveform air trigger in millibar (psimb 1), else psi or kPa by Units;
// "N" for a trigger without a level.
QString airTriggerText()
{
    const std::optional<double> level = leadingNumber(common::Event_Header.Air_Trigger);
    if (!level)
        return QStringLiteral("N");
    QString value, unit;
    const bool millibar = common::airInMillibar();
    const QString &units = common::Settings_Cache.Units;
    if (millibar) {
        value = vb::CStr(*level);
        common::Convert_Air_Units(true, value, unit, millibar, units);
        return value;
    }
    const double psi = common::AirReferenceMb * std::pow(10.0, *level / 20) / common::MbarPerPsi;
    value = vb::Format(psi, QStringLiteral("0.0####"));
    common::Convert_Air_Units(false, value, unit, millibar, units);
    return value;
}

class RowWriter {
public:
    RowWriter(print::PageDoc &doc, const SummaryRowsJob &job) : doc_(doc), job_(job), g_(doc) {}

    // The block of the marked event `name`: read, placed, drawn.
    void event(const QString &name)
    {
        const bool read = readEvent(name);
        advance();
        separator();
        if (!read)
            unreadableRow(name);
        else if (job_.model == SummaryModel::VX300)
            vx300Rows(name);
        else
            vx200Rows(name);
    }

private:
    double y(int k) const { return (position_ + k) / 100.0 * g_.H; }

    bool readEvent(const QString &name)
    {
        if (!browse::isSingleNameComponent(name))
            return false;
        common::Current_File = platform::fs::Paths::join(job_.grid.folder, name);
        common::Summary_Only = QStringLiteral("Yes");
        return job_.readEvent();
    }

    void advance()
    {
        position_ += RowStep;
        if (position_ <= LastRowPosition)
            return;
        if (job_.model == SummaryModel::VX200)
            doc_.AddNewPage(QStringLiteral("0.5 cm"), QStringLiteral("1 cm"),
                            QStringLiteral("1 cm"), QStringLiteral("1 cm"));
        else
            doc_.AddPageTemplate();
        NewSummaryPage(doc_, job_.header);
        position_ = NewPageRowPosition;
    }

    // Above the event's info line (two steps over its main line), so that
    // line reads with its own event, and under the digits of the line before.
    void separator()
    {
        const double at = (position_ - SeparatorAbove) / 100.0 * g_.H;
        doc_.DrawLine(0.01 * g_.W, at, 0.99 * g_.W, at);
    }

    void unreadableRow(const QString &name)
    {
        tableAt(doc_, 0.02 * g_.W, y(0),
                {QString(), QString(), QString(), name, LoadResString(TextFileUnreadable)},
                {MainFormats[0], MainFormats[1], MainFormats[2], MainFormats[3], "l 4000;0"});
    }

    QStringList mainCells(const QString &number, const QString &name, const QString &air,
                          bool vectorSumShown) const
    {
        const common::EventHeader &h = common::Event_Header;
        const common::EventPeaks &p = common::Event_Peaks;
        const double f = common::Unit_Factors.Vel_Factor;
        return {number,
                h.Event_Date + QLatin1Char('/') + h.Event_Time,
                h.Serial_Text,
                name,
                threeDecimals(f * p.Peak_R),
                threeDecimals(f * p.Peak_T),
                threeDecimals(f * p.Peak_V),
                air,
                vectorSumShown ? threeDecimals(f * p.Vector_Sum) : Hidden};
    }

    // In 9.5 points: in 10 the line stood on the next event's separator.
    void frequencyRow(bool airShown, const char *lastFormat)
    {
        const common::EventPeaks &p = common::Event_Peaks;
        const double size = doc_.FontSize();
        doc_.setFontSize(FrequencyRowPoints);
        doc_.setFontItalic(true);
        tableAt(doc_, 0, y(2),
                {QStringLiteral(" "), oneDecimal(p.Freq_R), oneDecimal(p.Freq_T),
                 oneDecimal(p.Freq_V), airShown ? oneDecimal(p.Air_Freq) : Hidden},
                FrequencyFormats(lastFormat));
        doc_.setFontItalic(false);
        doc_.setFontSize(size);
    }

    void vx300Rows(const QString &name)
    {
        const common::EventHeader &h = common::Event_Header;
        const common::EventPeaks &p = common::Event_Peaks;
        const bool vectorSumShown = common::Settings_Cache.Print_VS == QLatin1String("Y");
        const bool airShown =
            common::graphsFlag(2) == QLatin1String("S") || h.Event_Type != QLatin1String("0B");
        if (h.Event_Type == QLatin1String("0B")) {
            tableAt(
                doc_, 0.02 * g_.W, y(-2),
                {QStringLiteral(" "), p.Peak_Time_R, p.Peak_Time_T, p.Peak_Time_V, p.Peak_Time_A},
                {"l 0;6000", "c 1000;600", "c 1000;600", "c 1000;600", "c 1000;600"});
        } else if (h.Event_Type == QLatin1String("0A")) {
            const QString airTrigger = airTriggerText();
            setPageFont(doc_, 8, false, false);
            tableAt(doc_, 0.02 * g_.W, y(-2),
                    {QStringLiteral(" "), vb::CStr(h.Seismic_Trigger), h.Cal_Date,
                     vb::CStr(h.Battery_Level), airTrigger},
                    {"l 0;6300", "c 800;700", "c 800;700", "c 800;700", "c 1200;700"});
        }
        doc_.setFontSize(10);
        doc_.setFontItalic(false);
        QString air = airShown ? p.Air_dB : Hidden;
        if (airShown && common::airInMillibar()) {
            QString unit;
            common::Convert_Air_Units(true, air, unit, true, common::Settings_Cache.Units);
        }
        tableAt(doc_, 0.02 * g_.W, y(0),
                mainCells(h.Event_Number + typeMark(h.Event_Type), name, air, vectorSumShown),
                MainFormats);
        frequencyRow(airShown, FrequencyLast);
    }

    void vx200Rows(const QString &name)
    {
        const bool airShown = common::graphsFlag(2) == QLatin1String("S");
        const QString air = airShown ? common::Event_Peaks.Air_dB : Hidden;
        tableAt(doc_, 0.02 * g_.W, y(0),
                mainCells(common::Event_Header.Event_Number, name, air, false), MainFormats);
        frequencyRow(airShown, "c 1000;500");
    }

    print::PageDoc &doc_;
    const SummaryRowsJob &job_;
    const Geometry g_;
    int position_ = FirstRowPosition;
};

bool isMarked(const browse::GridFiles &grid, int row)
{
    return grid.mark(row) == QLatin1String("X");
}

} // namespace

void BuildSummaryReport(print::PageDoc &doc, const SummaryRowsJob &job)
{
    const bool walked = job.model != SummaryModel::None; // another model reads no row
    int marked = 0, done = 0;
    if (walked)
        for (int row = 1; row <= job.grid.rows; ++row)
            marked += isMarked(job.grid, row) ? 1 : 0;
    RowWriter writer(doc, job);
    for (int row = 1; row <= job.grid.rows; ++row) {
        if (walked && isMarked(job.grid, row)) {
            ++done;
            writer.event(job.grid.name(row));
        }
        if (job.progress)
            job.progress(marked == 0 ? 100 : int(100.0f * float(done) / float(marked)));
    }
}

// Log listing --------------------------------------------------------------------

QStringList logEntries(const QString &listing)
{
    static const QRegularExpression entryStart(
        QStringLiteral("(?:^|(?<=\\r\\n|\\r|\\n))(?=ID = )"));
    QStringList pieces = listing.split(entryStart);
    if (!listing.startsWith(QLatin1String("ID = ")))
        pieces.removeFirst(); // the heading before the first entry
    else if (!pieces.isEmpty() && pieces.first().isEmpty())
        pieces.removeFirst();
    return pieces;
}

namespace {

constexpr int EntriesPerPage = 7;

void logCaption(print::PageDoc &doc, const QDateTime &now)
{
    doc.AddTextAt(QStringLiteral("** ") + LoadResString(1458) + QStringLiteral(" ** ") +
                      LoadResString(1567).arg(doc.PageNumberText()) + QStringLiteral(" @ ") +
                      platform::app::shortDateText(now.date()) + QLatin1Char(' ') +
                      platform::app::longTimeText(now.time()),
                  0, 0);
}

} // namespace

void printLogListing(print::PageDoc &doc, const QString &listing,
                     const std::function<QDateTime()> &now)
{
    const QStringList entries = logEntries(listing);
    int onPage = EntriesPerPage + 1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (onPage > EntriesPerPage) {
            if (i > 0) {
                logCaption(doc, now());
                doc.AddPageTemplate();
            } else {
                doc.setPageSize(1);
                doc.setPaperSize(print::PaperLetter);
                doc.setOrientation(print::OrientationPortrait);
                doc.preview().WindowState = 2;
                doc.preview().Zoom = -3;
            }
            onPage = 1;
            placeAt(doc, 0, 0.05 * doc.PrintHeight());
        }
        doc.AddTextAt(entries[i] + QStringLiteral("\r\n"));
        ++onPage;
    }
    logCaption(doc, now());
}

} // namespace printing
