#include "reports/scaled/Vx200LandscapePage.h"

#include "reports/scaled/PageFormats.h"
#include "reports/scaled/TextRows.h"
#include "reports/scaled/Vx200BlockTexts.h"
#include "reports/scaled/Vx200PortraitPage.h"

#include <exception>

namespace reports {

LandscapeVx200Options landscapeVx200Options(const ScaledPageOptions &options)
{
    LandscapeVx200Options o;
    if (options.variant == PageVariant::SpectrumWindow) o.dateLineX = 133;
    return o;
}

namespace {

constexpr double LandscapeUnitsW = 200, LandscapeUnitsH = 100;

// The landscape shell: maker line at (177, 1), title at y 3, frame (1, 5)
// to (199, 99) in the page pen of width 2.
const ShellLayout LandscapeShell = [] {
    ShellLayout l;
    l.makerX = 177;
    l.frameRight = 199;
    l.frameWidth = 2;
    return l;
}();

// The page's texts by their numbers.
namespace text {
enum {
    Channel = 1200, Longitudinal = 1465, Transverse = 1193, Vertical = 1194,
    Measurement = 1201, Value = 1202, TriggerToPeak = 1191, UnitNumber = 1204,
    At = 1216, EventNumber = 1042, RecordDuration = 1059, SampleRate = 1050,
    LastCalibration = 1053, ScaledDistance = 1189, AirScale = 1219, Division = 1225,
};
}  // namespace text

using C = RowColour;

// Set-up: the sheet in landscape (whatever the job before it), the page
// units and the page pen.
void setUpLandscapePage(ScaledPage &page)
{
    print::PageDoc &doc = page.doc();
    doc.AddFirstPage(Vx200PageMargin, Vx200PageMargin, Vx200PageMargin, Vx200PageMargin);
    doc.setOrientation(print::OrientationLandscape);
    page.setScale(LandscapeUnitsW, LandscapeUnitsH);
    page.setPen(2);
}

// The header bands' rules, the blast line's box and the seismic table's
// outline, rules and columns, after the shell's three frame edges.
void drawHeaderAndFrame(ScaledPage &page)
{
    drawMakerLine(page, LandscapeShell);
    drawTitleAndFrame(page, LandscapeShell);
    for (double y : {12.0, 15.0, 22.0}) page.line(1, y, 199, y);
    page.box(55, 19, 145, 22);
    page.box(5, 28, 115, 46);
    page.box(5, 30.7, 115, 31);
    page.box(5, 34, 115, 37);
    page.box(5, 40, 115, 43);
    page.box(40, 28, 65, 46);
    page.line(90, 28, 90, 46);
}

// The table headings, the air table's frame, the trace area's frame and
// the seismic and air scale legends.
void drawTablesAndLegends(ScaledPage &page)
{
    const PageInputs &in = page.module().inputs();
    const bool psi = in.settings->Units == QLatin1String("IN");
    const PageFont bold{11, true, false}, plain{11, false, false};
    drawRows(page, {
        textAt(17, 28.5, bold, in.caption(text::Channel)),
        textAt(45, 28.5, bold, in.caption(text::Longitudinal)),
        textAt(70, 28.5, bold, in.caption(text::Transverse)),
        textAt(97, 28.5, bold, in.caption(text::Vertical)),
        textAt(129, 28.5, bold, in.caption(text::Measurement)),
        textAt(154, 28.5, bold, in.caption(text::Value)),
        textAt(135, 34.5, bold, QStringLiteral("dBL")),
        textAt(166, 28.5, plain, in.caption(text::TriggerToPeak)),
        textAt(135, 31.5, plain, psi ? QStringLiteral("psi") : QStringLiteral("kPa")),
        textAt(135, 37.5, plain, QStringLiteral("Hz")),
    });
    page.chooseColour(0);
    page.box(125, 28, 195, 46);
    page.box(125, 30.7, 195, 31);
    page.box(125, 34, 195, 37);
    page.box(125, 40, 195, 43);
    page.box(150, 28, 165, 46);
    page.line(180, 34, 180, 46);
    page.box(5, 55, 115, 95);

    const PageEvent &event = page.module().event();
    const Vx200ScaleTexts t = vx200ScaleTexts(page.module(), page.values(), page.options().variant);
    const std::optional<QString> air = airScaleText(AirScaleStyle::Blank, event.header().Air_Plot_Scale, psi);
    const PageFont legend{9, false, true};
    drawRows(page, {
        textAt(15, 53, legend, t.seismicScale),
        textAt(77, 53, legend, air ? in.caption(text::AirScale) + *air + in.caption(text::Division) : QString()),
    });
}

// The stored date ddMMMyy as dd-MMM-yy; a shorter date cut as far as it reaches.
QString cutDate(const QString &date)
{
    return date.left(2) + QLatin1Char('-') + date.mid(2, 3) + QLatin1Char('-') + date.mid(5, 2);
}

// The telephone line, the details, the unit and date lines, the recording
// facts and the blast line.
void drawInformation(ScaledPage &page, const LandscapeVx200Options &o)
{
    ReportModule &module = page.module();
    const PageInputs &in = module.inputs();
    const common::EventHeader &h = module.event().header();
    const common::EventDetails &d = module.event().details();
    const common::UnitFactors &f = module.event().units();
    const Vx200InfoTexts info = vx200InfoTexts(module);
    const Vx200ScaleTexts blast = vx200ScaleTexts(module, page.values(), page.options().variant);
    const QString colon = QStringLiteral(": ");
    // A distance of 0 gives a scaled distance of 0 here.
    NotGivenRules anyDistance;
    anyDistance.zeroDistance = false;
    const std::optional<QString> scaled =
        scaledDistanceText(d.Blast_Distance, f.Dist_Factor, d.Charge_Weight, f.Weight_Factor, anyDistance);
    const QString dateLine = cutDate(h.Event_Date) + in.caption(text::At) + h.Event_Time + QLatin1Char(' ') +
                             in.caption(text::EventNumber) + QLatin1Char(' ') +
                             QString::number(eventNumber(h.Event_Number));

    const PageFont telephone{8, false, true}, large{14, true, true}, detail{10, true, true};
    const PageFont unit{10, true, false}, date{14, true, false}, facts{10, false, true};
    drawRows(page, {
        textCentred(7, telephone, info.telephone),
        textAt(2, 7, large, info.details[0]),
        textAt(2, 12.2, large, info.details[1]),
        textAt(93, 12.5, detail, info.details[2]),
        textAt(140, 12.5, detail, info.details[3]),
        textAt(2, 16, detail, info.details[4]),
        textCentred(9.7, unit, in.caption(text::UnitNumber) + colon + h.Serial_Text),
        textAt(o.dateLineX, 9, date, dateLine, C::DarkRed),
        textAt(165, 16, facts,
           in.caption(text::RecordDuration) + colon + patternNumber(h.Record_Time, QStringLiteral("#0.0")) +
               QStringLiteral(" sec")),
        textAt(165, 18, facts, in.caption(text::SampleRate) + colon + shortestNumber(h.Sample_Rate) + QStringLiteral("/sec")),
        textAt(165, 20, facts, in.caption(text::LastCalibration) + colon + h.Cal_Date),
        textAt(82, 20, facts, blast.charge),
        textAt(58, 20, facts, blast.distance),
        textAt(114, 20, facts, in.caption(text::ScaledDistance) + colon + scaled.value_or(QStringLiteral("N/A"))),
    });
    page.chooseColour(0);
}

}  // namespace

RunResult drawVx200Landscape(print::PageDoc &doc, ReportModule &module, ScaledPageOptions options)
{
    options.orientation = PageOrientation::Landscape;
    const LandscapeVx200Options o = landscapeVx200Options(options);
    ScaledPage page(doc, module, options);
    page.begin(printingLabel(module));
    try {
        setUpLandscapePage(page);
        drawHeaderAndFrame(page);
        drawTablesAndLegends(page);
        drawInformation(page, o);
    } catch (const std::exception &e) {
        return page.fail(QString::fromLocal8Bit(e.what()));
    }
    return page.end();
}

}  // namespace reports
