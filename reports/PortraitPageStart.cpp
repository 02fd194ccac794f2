// The portrait page start and the steps every page start shares.
#include "reports/PageGeometry.h"
#include "reports/PageStart.h"
#include "reports/PageStyle.h"

#include "common/EventRecord.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "reports/PrintColors.h"
#include "texts/TextNumbers.h"

#include <QRegularExpression>

namespace reports {

namespace {

// Opens a report page on the module's document and prints the header block above the data.
// New_Portrait_Page drives the order: beginReportPage creates or extends the document and measures
// it, the header texts are gathered into HeaderLines, turned into PlacedText records and drawn,
// and a filter rule may then rewrite the event's peak and plot scale. Font and text colour are
// state on the document, so each drawing step sets what it needs and measures text only after its
// font is in force. The blocks drawn after the page start inherit the font it leaves and read the
// event values it has updated.
const QString TimesNewRoman = QStringLiteral("Times New Roman");
const QString OneCm = QStringLiteral("1 cm");
using namespace texts; // the text numbers (texts/TextNumbers.h)

// A number as a single-precision value in the general format.
QString singleText(double value)
{
    // The round trip through float leaves about seven significant digits before the text is made.
    return vb::FormatShown(static_cast<double>(static_cast<float>(value)));
}

void setPreviewProperties(print::PageDoc &doc, const PageInputs &in, bool wholeWindow)
{
    auto &p = doc.preview();
    p.WindowState = 2;
    p.Zoom = -3;
    // Window state and zoom are set for every page; the icon, caption and button settings below
    // only when the caller asks for the whole window.
    if (!wholeWindow)
        return;
    p.Icon = in.windowIcon;
    p.ShowStatusBar = false;
    p.Caption = in.caption(TextPreviewingEvents);
    p.ShowMailButton = false;
}

// The largest of the three on ties taking the later one, as single values.
double largestOfThree(float L, float T, float V)
{
    double peak = 0;
    // The three tests are not exclusive: with L = 2, T = 2, V = 1 the first two both hold and the
    // second assignment stands.
    if (L >= T && L >= V)
        peak = L;
    if (T >= L && T >= V)
        peak = T;
    if (V >= L && V >= T)
        peak = V;
    return peak;
}

// The seismic plot scale for a peak: 0.5, or the last step k whose full
// division still exceeds the peak.
double plotScaleFor(const PageEvent &event, double peak)
{
    const auto &h = event.header();
    const double gain = h.Gain_Setting;
    // Stays at 0.5 when the peak reaches or passes the limit for k = 1.
    double scale = 0.5;
    // The stored scale goes back to applyFilterRule, which then writes the same value again. The
    // negated test also catches a gain that is not a number.
    if (!(gain > 0))
        return h.Seismic_Plot_Scale; // no scale without a gain
    // The limit halves with each k, so the last k that passes is the largest. If Sample_Kind /
    // gain * Vel_Factor is 1000, the limits are 10, 5, 2.5 and so on; a peak of 3 passes for k = 1
    // and 2 and fails from 4 on, which gives a scale of 2.
    for (int k = 1; k <= 512; k *= 2)
        if (peak < h.Sample_Kind / (100.0 * k) / gain * event.units().Vel_Factor)
            scale = k;
    return scale;
}

} // namespace

// Shared steps ---------------------------------------------------------------

void setReportFont(print::PageDoc &doc, const TextFont &font)
{
    // The font stays in force after the call; a caller that needs its former font must save it
    // first.
    doc.setFontName(TimesNewRoman);
    doc.setFontSize(font.size);
    doc.setFontBold(font.bold);
    doc.setFontItalic(font.italic);
}

bool printColourFlag(const ReportModule &module)
{
    bool flag = false;
    long c1 = 0, c2 = 0, c3 = 0;
    reports::Get_Print_Colors(*module.inputs().settings, flag, c1, c2, c3);
    return flag;
}

QString progressFileName(const ReportModule &module, const QString &folder)
{
    QString name = *module.inputs().currentFile;
    if (!folder.isEmpty())
        name.replace(folder, QString());
    // Separators are removed rather than cut at, so a subfolder runs into the name: with folder
    // C:\data, the file C:\data\sub\a.evt becomes suba.evt.
    name.remove(QLatin1Char('\\'));
    name.remove(QLatin1Char('/'));
    return name;
}

QString progressLabel(const ReportModule &module, bool Preview, const QString &folder)
{
    const auto &in = module.inputs();
    const QString name = progressFileName(module, folder);
    // A PDF name takes precedence over the Preview flag.
    if (!in.pdfName.isEmpty())
        return QStringLiteral("PDF ---> ") + name;
    return in.caption(Preview ? 1480 : 1074) + QStringLiteral(" ---> ") + name;
}

UsableSize beginReportPage(ReportModule &module, bool Preview, bool First_Page, int orientation,
                           UsableSize (*usable)(const print::PageDoc &), const QString &folder)
{
    auto &in = module.inputs();
    print::PageDoc *doc = module.Report_Doc();
    // A missing document counts as a first page, so a call with First_Page false still gets one to
    // draw on. Paper and orientation are set only in this branch.
    if (First_Page || !doc) {
        doc = &module.newDocument();
        doc->AddFirstPage(OneCm, OneCm, OneCm, OneCm);
        doc->setPageSize(1);
        doc->setPaperSize(print::PaperLetter);
        doc->setOrientation(orientation);
    } else {
        doc->AddPageTemplate();
    }
    // Every page starts with the pen the first page gets, whatever the page
    // before left (a chart's mark colour, a dashed strip).
    doc->setLineColor(0);
    doc->setDrawStyle(0);
    // Measured after the page is set up, because the usable size is read from the document itself.
    const UsableSize size = usable(*doc);
    const bool landscape = orientation == print::OrientationLandscape;
    setPreviewProperties(*doc, in, landscape || in.pageStart.portraitPreviewWindow);

    in.progress->pumpEvents();
    // Without a progress window a landscape page still resets the bar, while a portrait page
    // leaves it alone.
    if (!in.pageStart.progressWindow) {
        if (landscape)
            in.progress->setBar(0);
        return size;
    }
    in.progress->setBar(0);
    in.progress->show();
    in.progress->setLabel(progressLabel(module, Preview, folder));
    return size;
}

std::optional<double> leadingNumber(const QString &text)
{
    // Only a number at the start counts, after optional blanks: "12 mm" gives 12 and ".5" gives
    // 0.5. A text without one gives nullopt, which keeps it apart from a real zero.
    static const QRegularExpression number(
        QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
    const auto match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return vb::Val(match.captured(0));
}

void applyFilterRule(ReportModule &module)
{
    const AnalysisView &view = *module.inputs().analysis;
    // Without a filter in force the event keeps the peak and scale it was read with.
    if (!view.filterModeShown())
        return;
    PageEvent &event = module.event();
    const QString unit = event.velocityUnitText();
    // The unit text is taken out of the box first, so that what remains can start with the number.
    auto boxValue = [&unit](const QString &box) {
        return leadingNumber(QString(box).remove(unit));
    };
    const auto L = boxValue(view.LFText()), T = boxValue(view.TFText()),
               V = boxValue(view.VFText());
    if (!L || !T || !V)
        return; // a box without a number: the reader's values stand
    const double peak =
        largestOfThree(static_cast<float>(*L), static_cast<float>(*T), static_cast<float>(*V));
    event.setPeakMax(peak);
    event.setSeismicPlotScale(plotScaleFor(event, peak));
}

// Header -------------------------------------------------------------------

std::pair<QString, QString> notesLines(const QString &notes)
{
    const int n = notes.size();
    // Up to 70 characters stay on one line, and the second line is then empty.
    if (n <= 70)
        return {notes, QString()};
    // the last blank at or before character 71
    const int blank = notes.lastIndexOf(QLatin1Char(' '), 70);
    // Index 70 is character 71. A last blank at index 65 puts 66 characters on the first line,
    // blank included, and the rest on the second, which is not wrapped again. With no blank that
    // early the whole text stays on the first line.
    if (blank < 0)
        return {notes, QString()};
    return {notes.left(blank + 1), notes.mid(blank + 1)};
}

void drawPlacedText(print::PageDoc &doc, double W, double H, const PlacedText &t)
{
    // The font must be set before the switch, since the centred and right-hand places depend on
    // the text's width in it.
    setReportFont(doc, t.font);
    doc.setForeColor(t.colour);
    double x = W * t.x;
    switch (t.place) {
    case TextPlace::TopLeft:
        break;
    case TextPlace::CentredOnWidth:
        x = absoluteCentredX(doc, W, t.text);
        break;
    case TextPlace::RightOfWidth:
        // Keeps a tenth of the bracketed width as a margin: with W = 1000 and a width of 100 the
        // text starts at 890. The record's own x is not used here.
        x = W - 1.1 * doc.TextWidth(bracketed(t.text));
        break;
    case TextPlace::CentredOnX:
        x = cellCentredX(doc, W, t.x, t.xOffset, t.text);
        break;
    }
    doc.AddTextAt(t.text, x, t.centredOnY ? centredY(doc, H, t.y, t.text) : H * t.y);
    // Back to colour 0, so that the next text does not inherit this one's colour.
    doc.setForeColor(0);
}

std::vector<PlacedText> programTexts(const HeaderLines &l)
{
    const PlacedText maker{l.makerLine, ProgramFont, TextPlace::RightOfWidth, 0, l.makerLineY};
    if (!l.createdByLine.isEmpty())
        return {{l.createdByLine, ProgramFont, TextPlace::TopLeft, 0.01, 0.023}, maker};
    return {
        {l.versionLine, ProgramFont, TextPlace::TopLeft, 0.01, 0.01},
        {l.descriptionLine, ProgramFont, TextPlace::TopLeft, 0.01, 0.023},
        maker,
    };
}

std::vector<PlacedText> portraitHeaderTexts(const HeaderLines &l)
{
    const TextFont programFont = ProgramFont;
    const TextFont detailFont{11, true, false};
    const TextFont notesFont{9, true, false};
    const auto [notes1, notes2] = notesLines(l.notes);
    std::vector<PlacedText> texts = programTexts(l);
    if (!l.telephoneLine.isEmpty())
        texts.push_back({l.telephoneLine, programFont, TextPlace::CentredOnWidth, 0, 0.05});
    if (!l.fileLine.isEmpty())
        texts.push_back({l.fileLine, FileLineFont, TextPlace::CentredOnWidth, 0, 0.01});
    // The five detail lines step by 0.015 H from 0.06 to 0.12 and so stay above the header rule at
    // 0.14 H.
    texts.push_back({l.companyLine, detailFont, TextPlace::TopLeft, 0.03, 0.06});
    texts.push_back({l.locationLine, detailFont, TextPlace::TopLeft, 0.03, 0.075});
    texts.push_back({l.operatorLine, detailFont, TextPlace::TopLeft, 0.03, 0.09});
    texts.push_back({l.notesLabel + notes1, notesFont, TextPlace::TopLeft, 0.03, 0.105});
    texts.push_back({notes2, notesFont, TextPlace::TopLeft, 0.03, 0.12});
    texts.push_back({l.eventLine, EventLineFont, TextPlace::TopLeft, 0.6, EventLineY,
                     l.colour ? EventLineRed : 0});
    return texts;
}

double belowPortraitEventLine(print::PageDoc &doc, double H)
{
    // The measurement needs the event line's font, so size, bold and italic are kept here and put
    // back before returning.
    const double size = doc.FontSize();
    const bool bold = doc.FontBold(), italic = doc.FontItalic();
    setReportFont(doc, EventLineFont);
    const double below = (EventLineY + LineClearance) * H + doc.TextHeight(QStringLiteral("X"));
    doc.setFontSize(size);
    doc.setFontBold(bold);
    doc.setFontItalic(italic);
    return below;
}

void drawTitleAndFrame(print::PageDoc &doc, double W, double H, const QString &title, bool colour,
                       const std::vector<double> &rules)
{
    drawPlacedText(
        doc, W, H,
        {title, {20, true, false}, TextPlace::CentredOnWidth, 0, 0.02, colour ? TitleBlue : 0});
    // Relies on the title's font still being in force from drawPlacedText. The top frame line is
    // left open around the title: with W = 10000 and a bracketed width of 3000, the strokes end at
    // 3500 and 6500.
    const double halfTitle = doc.TextWidth(bracketed(title)) / 2.0;
    doc.DrawLine(0.01 * W, 0.04 * H, W / 2 - halfTitle, 0.04 * H);
    doc.DrawLine(0.99 * W, 0.04 * H, W / 2 + halfTitle, 0.04 * H);
    const double bottom = PageFrameBottom * H;
    doc.DrawLine(0.01 * W, 0.04 * H, 0.01 * W, bottom);
    doc.DrawLine(0.01 * W, bottom, 0.99 * W, bottom);
    doc.DrawLine(0.99 * W, 0.04 * H, 0.99 * W, bottom);
    for (double y : rules)
        doc.DrawLine(0.01 * W, y * H, 0.99 * W, y * H);
}

void drawPortraitHeader(print::PageDoc &doc, double W, double H, const HeaderLines &lines)
{
    drawTitleAndFrame(doc, W, H, lines.title, lines.colour, {0.14, 0.28});
    for (const auto &t : portraitHeaderTexts(lines))
        drawPlacedText(doc, W, H, t);
}

QString fileLine(const ReportModule &module, const QString &folder)
{
    const auto &in = module.inputs();
    const QString path = in.settings->FilePath;
    // "NN" suppresses the line; portraitHeaderTexts leaves out an empty one.
    if (path == QLatin1String("NN"))
        return {};
    const bool fullPath = in.pageStart.fileLineFullPath || path == QLatin1String("YY");
    return in.caption(1041) + QStringLiteral(": ") +
           (fullPath ? *in.currentFile : progressFileName(module, folder));
}

QString reportTitle(const PageInputs &in)
{
    const QString report = in.caption(1187);
    if (!in.companyName)
        return in.settings->Customer_Name + QStringLiteral(" - ") + report;
    const QString company = in.companyName();
    // An empty company name drops the dash along with it.
    return company.isEmpty() ? report : company + QStringLiteral(" - ") + report;
}

HeaderLines portraitHeaderLines(const ReportModule &module)
{
    const auto &in = module.inputs();
    const auto &s = *in.settings;
    const auto &h = module.event().header();
    const auto &d = module.event().details();
    const QString colon = QStringLiteral(": ");
    HeaderLines l;
    l.title = reportTitle(in);
    l.versionLine = in.program.versionLine;
    l.descriptionLine = in.program.fileDescription;
    l.createdByLine = in.pageStart.createdByLine;
    l.makerLine = in.program.makerLine.isEmpty() ? MakerText : in.program.makerLine;
    l.makerLineY = in.pageStart.portraitMakerY;
    l.telephoneLine = in.caption(1091) + colon + s.Customer_Phone;
    l.fileLine = fileLine(module, in.browsedFolder);
    l.companyLine = in.caption(1090) + colon + d.Company;
    l.locationLine = in.caption(1137) + colon + d.Location;
    l.operatorLine = in.caption(1138) + colon + d.Operator;
    l.notesLabel = in.caption(1139) + colon;
    l.notes = d.Notes;
    // The event number goes through a numeric value, so leading zeros are not printed.
    l.eventLine = h.Event_Date + in.caption(1216) + h.Event_Time + QLatin1Char(' ') +
                  in.caption(1042) + QLatin1Char(' ') + singleText(vb::Val(h.Event_Number));
    l.colour = printColourFlag(module);
    return l;
}

UsableSize New_Portrait_Page(ReportModule &module, bool Preview, bool First_Page)
{
    const UsableSize size = beginReportPage(module, Preview, First_Page, print::OrientationPortrait,
                                            usablePortrait, module.inputs().browsedFolder);
    auto &doc = *module.Report_Doc();
    drawPortraitHeader(doc, size.Usable_Width, size.Usable_Height, portraitHeaderLines(module));
    // The header leaves the font of its last text; the blocks that follow start from this one.
    setReportFont(doc, {12, true, false});
    doc.setForeColor(0);
    const auto &in = module.inputs();
    if (in.pageStart.progressWindow)
        in.progress->setBar(10);
    // Must run before the blocks that print or scale by the event's peak.
    if (in.pageStart.filterRule)
        applyFilterRule(module);
    return size;
}

} // namespace reports
