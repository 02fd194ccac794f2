// The landscape page start: the shared page steps in landscape, the header
// in its landscape places, and the empty channel tables that the landscape
// summary fills (a seismic table, shifted right on a bar-graph page without
// air, and the air table when the air is shown).
#include "reports/PageStart.h"
#include "reports/PageStyle.h"
#include "reports/SummaryValues.h"

#include "common/EventRecord.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"

namespace reports {

namespace {

const TextFont CompanyFont{13, true, true};
const TextFont OperatorFont{10, true, true};

// The bar-graph type "0B" is not among these; LandscapeStart tests it separately.
bool waveformEvent(const PageEvent &event)
{
    const QString &type = event.header().Event_Type;
    return type == QLatin1String("0A") || type == QLatin1String("0D");
}

// The folder the progress name leaves out: the VX200 browser's on a VX200
// set-up, else the VX300 browser's.
QString progressFolder(const ReportModule &module)
{
    const auto &in = module.inputs();
    // A VX200 set-up without a folder callback gives an empty name. The same folder goes to the
    // page start and to the file line.
    if (in.settings->VXType == QLatin1String("VX200"))
        return in.vx200Folder ? in.vx200Folder() : QString();
    return in.browsedFolder;
}

// A table: the outer frame, the heading rule, two row bands, the label
// column and the line of the last column, from `lineTop` down.
struct TableShape {
    // All are fractions, of W for x and of H for lineTop. The seismic table's last line starts at
    // the frame's top, 0.30; the air table's starts at 0.36, below the heading and the first row.
    double left, right, columnLeft, columnRight, lineX, lineTop;
};

// x0 is a finished distance in page units, not a fraction, so it is added after the multiplication
// by W.
void drawTable(print::PageDoc &doc, double W, double H, const TableShape &t, double x0)
{
    auto rect = [&](double x1, double y1, double x2, double y2) {
        doc.DrawLine(x1 * W + x0, y1 * H, x2 * W + x0, y2 * H, 1);
    };
    // Below the heading lie five rows, each 0.03 of H high, and the two bands outline the second
    // and fourth. Row centres are therefore 0.345, 0.375, 0.405, 0.435 and 0.465, which the label
    // positions further down rely on.
    rect(t.left, 0.30, t.right, 0.48);
    rect(t.left, 0.33, t.right, 0.333);
    rect(t.left, 0.36, t.right, 0.39);
    rect(t.left, 0.42, t.right, 0.45);
    rect(t.columnLeft, 0.30, t.columnRight, 0.48);
    doc.DrawLine(t.lineX * W + x0, t.lineTop * H, t.lineX * W + x0, 0.48 * H);
}

// cx and cy are the middle of the cell as fractions of W and H; x0 is the table's shift in page
// units, as in drawTable.
PlacedText cellText(const QString &text, TextFont font, double cx, double cy, double x0 = 0,
                    draw::Color colour = 0)
{
    return {text, font, TextPlace::CentredOnX, cx, cy, colour, true, x0};
}

// Draws everything on the landscape page that comes before the summary. The constructor settles
// which tables appear and where, and draw() and its helpers only read that. It binds a reference
// to the report document, so the page must have been begun first.
class LandscapeStart {
public:
    LandscapeStart(ReportModule &module, UsableSize size)
        : module_(module), in_(module.inputs()), doc_(*module.Report_Doc()), W_(size.Usable_Width),
          H_(size.Usable_Height)
    {
        // Fixed tables ignore the event type and the graph flags: both tables are drawn and the
        // seismic one stays unshifted.
        if (fixedTables()) {
            airShown_ = true;
            return;
        }
        const bool barEvent = module_.event().header().Event_Type == QLatin1String("0B");
        // The shift of 0.205 W takes the seismic table from 0.03-0.55 to 0.235-0.755, about the
        // middle of the page.
        x0_ = barEvent && !graphsFlag(module, 1) ? 0.205 * W_ : 0;
        // The two flags work in opposite senses: flag 1 must be set for a bar-graph event to show
        // its air table, flag 0 must be clear for a waveform event. An event of another type gets
        // no air table and no shift.
        airShown_ =
            (barEvent && x0_ == 0) || (waveformEvent(module.event()) && !graphsFlag(module, 0));
    }

    void draw()
    {
        // The portrait header supplies the texts. The maker line's place and the file line are
        // replaced before programTexts and landscapeHeaderTexts read them.
        HeaderLines lines = portraitHeaderLines(module_);
        lines.makerLineY = in_.pageStart.landscapeMakerY;
        lines.fileLine = in_.pageStart.landscapeFileLine
                             ? fileLine(module_, progressFolder(module_))
                             : QString();
        for (const auto &t : programTexts(lines))
            place(t);
        // An empty file line, which is also what the switch above leaves when it is off, places
        // nothing.
        if (!lines.fileLine.isEmpty())
            place({lines.fileLine, FileLineFont, TextPlace::CentredOnWidth, 0, 0.01});
        drawTitleAndFrame(doc_, W_, H_, lines.title, lines.colour, {0.12, 0.15, 0.22});
        doc_.DrawLine(0.28 * W_, 0.19 * H_, 0.73 * W_, LandscapeBlastBoxBottom * H_, 1);
        // Only the seismic table takes the shift; the air table keeps its place at the right.
        drawTable(doc_, W_, H_, {0.03, 0.55, 0.22, 0.33, 0.44, 0.30}, x0_);
        if (airShown_)
            drawTable(doc_, W_, H_, {0.6, 0.97, 0.73, 0.81, 0.89, 0.36}, 0);
        channelHeadings();
        if (fixedTables())
            fixedAirLabels();
        else if (airShown_)
            airLabels();
        const QString unitLine =
            in_.caption(1204) + QStringLiteral(": ") + module_.event().header().Serial_Text;
        for (const auto &t : landscapeHeaderTexts(lines, unitLine))
            place(t);
        sectionHeadings();
        // The font and black ink are left set for the block that draws next, the summary.
        setReportFont(doc_, {11, false, true});
        doc_.setForeColor(0);
    }

private:
    bool fixedTables() const { return in_.pageStart.fixedLandscapeTables; }
    void place(const PlacedText &t) { drawPlacedText(doc_, W_, H_, t); }

    void channelHeadings()
    {
        // Each cx is the middle of a table column: 0.125 lies between 0.03 and 0.22, 0.275 between
        // 0.22 and 0.33. The 0.315 is the middle of the heading row, 0.30 to 0.33.
        const TextFont font{11, true, false};
        const struct {
            int text;
            double cx;
        } cells[] = {{1200, 0.125}, {1192, 0.275}, {1193, 0.385}, {1194, 0.495}};
        for (const auto &c : cells)
            place(cellText(in_.caption(c.text), font, c.cx, 0.315, x0_));
    }

    // The air table's labels; blue on a VX400 event recorded A-weighted.
    void airLabels()
    {
        const TextFont bold{10, true, false}, plain{10, false, false};
        place(cellText(in_.caption(1201), bold, 0.665, 0.315));
        place(cellText(in_.caption(1202), bold, 0.77, 0.315));
        // Both conditions are needed. The first row then gets a label of its own, and the unit
        // labels below turn blue with it; otherwise that row's label cell stays empty.
        const bool weighted = module_.event().instrumentCode() == QLatin1String("VX4") &&
                              module_.event().header().Instrument_AWeighting == 1;
        const draw::Color colour = weighted ? draw::vbBlue : draw::vbBlack;
        if (weighted)
            place(cellText(in_.caption(1070) + QStringLiteral(" / ") + in_.caption(1118), bold,
                           0.665, 0.345, 0, colour));
        // dBA is named only when the filter mode is shown and the filter type includes
        // A-weighting; a matching filter type alone leaves plain dBL.
        const bool dBA =
            in_.analysis->filterModeShown() && in_.filter->Filter_Type.contains(AWeighting);
        place(cellText(dBA ? QStringLiteral("dBL / dBA") : QStringLiteral("dBL"), bold, 0.665,
                       0.405, 0, colour));
        hertzLabel(plain, colour);
        place(cellText(summaryUnits(module_).air, plain, 0.665, 0.375, 0, colour));
    }

    // The fixed tables' air labels: the unit rows in black, the air unit of
    // the velocity factor alone.
    void fixedAirLabels()
    {
        const TextFont bold{10, true, false}, plain{10, false, false};
        place(cellText(in_.caption(1201), bold, 0.665, 0.315));
        place(cellText(in_.caption(1202), bold, 0.77, 0.315));
        // These rows stand one higher than in airLabels: dBL at 0.375 and Hz at 0.405, against
        // 0.405 and 0.435, because the air unit takes the first row.
        plainLabel(QStringLiteral("dBL"), bold, 0.375, 0);
        plainLabel(QStringLiteral("Hz"), plain, 0.405, 0);
        const QString airUnit =
            module_.event().inchUnits() ? QStringLiteral(" psi") : QStringLiteral(" kPa");
        place(cellText(airUnit, plain, 0.665, 0.348));
    }

    void hertzLabel(const TextFont &font, draw::Color colour)
    {
        plainLabel(QStringLiteral("Hz"), font, 0.435, colour);
    }

    // A unit label centred in the air table's first column, measured as it
    // stands rather than in brackets.
    void plainLabel(const QString &text, const TextFont &font, double cy, draw::Color colour)
    {
        // The font must be set before the text is measured. A label 0.02 of the page wide starts
        // at 0.665 - 0.01 = 0.655 of W. The ink goes back to black at the end so that blue does
        // not reach later text.
        setReportFont(doc_, font);
        doc_.setForeColor(colour);
        const double x = W_ * (0.665 - doc_.TextWidth(text) / 2.0 / doc_.PageWidth());
        const double y = H_ * (cy - doc_.TextHeight(text) / 2.0 / doc_.PageHeight());
        doc_.AddTextAt(text, x, y);
        doc_.setForeColor(0);
    }

    void sectionHeadings()
    {
        const TextFont heading{14, true, false};
        // Each heading is centred over its table: 0.29 is the middle of 0.03 and 0.55, 0.785 that
        // of 0.6 and 0.97. The seismic one moves with the table's shift.
        place(cellText(in_.caption(1085), heading, 0.29, 0.26, x0_));
        if (airShown_)
            place(cellText(in_.caption(1086), heading, 0.785, 0.26));
        const TextFont facts{11, false, true};
        const auto &h = module_.event().header();
        // Fixed tables show the calibration date whatever the ReportCD switch says. The sample
        // rate shrinks only when that line follows, 0.0175 of H below it.
        const bool calibration = fixedTables() || in_.userSwitch(QStringLiteral("ReportCD"));
        // in 11 points the sample rate's descenders reached into the calibration line
        const TextFont sampleRate{calibration ? 10.5 : facts.size, false, true};
        place(cellText(in_.caption(1050) + QStringLiteral(": ") + vb::FormatShown(h.Sample_Rate) +
                           QStringLiteral("/sec"),
                       sampleRate, 0.85, 0.15 + 0.14 / 4));
        if (calibration)
            place(cellText(in_.caption(1053) + QStringLiteral(": ") + h.Cal_Date, facts, 0.85,
                           0.15 + 0.21 / 4));
    }

    ReportModule &module_;
    PageInputs &in_;
    print::PageDoc &doc_;
    double W_, H_;
    // In page units and already multiplied by W_; it applies to the seismic table, its column
    // headings and its section heading.
    double x0_ = 0;
    bool airShown_ = false;
};

} // namespace

// Only builds the list; draw() places the texts in this order. The telephone line is left out when
// empty, while the other lines are added even without text.
std::vector<PlacedText> landscapeHeaderTexts(const HeaderLines &l, const QString &unitLine)
{
    std::vector<PlacedText> texts;
    if (!l.telephoneLine.isEmpty())
        texts.push_back({l.telephoneLine, ProgramFont, TextPlace::CentredOnWidth, 0, 0.06});
    texts.push_back({l.companyLine, CompanyFont, TextPlace::TopLeft, 0.02, 0.08, 0, true});
    texts.push_back({l.locationLine, CompanyFont, TextPlace::TopLeft, 0.02, 0.135, 0, true});
    texts.push_back({l.operatorLine, OperatorFont, TextPlace::TopLeft, 0.55, 0.135, 0, true});
    texts.push_back(
        {l.notesLabel + l.notes, OperatorFont, TextPlace::TopLeft, 0.02, 0.17, 0, true});
    texts.push_back({unitLine, {10, true, false}, TextPlace::CentredOnWidth, 0, 0.09});
    texts.push_back({l.eventLine,
                     {14, true, false},
                     TextPlace::TopLeft,
                     0.6,
                     0.09,
                     l.colour ? EventLineRed : 0});
    return texts;
}

UsableSize New_Landscape_Page(ReportModule &module, bool Preview, bool First_Page)
{
    // The page has to be begun before LandscapeStart is made, since its constructor takes the
    // module's document. The returned size is what later blocks multiply their fractions by.
    const UsableSize size =
        beginReportPage(module, Preview, First_Page, print::OrientationLandscape, usableLandscape,
                        progressFolder(module));
    LandscapeStart(module, size).draw();
    // The filter rule for a filter on the seismic channels only.
    const auto &in = module.inputs();
    if (in.pageStart.filterRule && !module.Air_Only_Filter &&
        !in.filter->Filter_Type.contains(AWeighting))
        applyFilterRule(module);
    return size;
}

} // namespace reports
