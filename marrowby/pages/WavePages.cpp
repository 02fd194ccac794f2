/*
 * Puts together the portrait and landscape waveform pages from shared drawing steps and two chart
 * layouts derived from the report engine's own. Each print method starts the page first, since
 * that step supplies the width and height the later ones draw with, then draws the summary, the
 * traces and the chart. The two layouts are built once and kept; the landscape one is copied and
 * adjusted for each page, because its title has to leave room for a heading.
 */
#include "marrowby/pages/WavePages.h"

#include "marrowby/pages/PageStarts.h"
#include "marrowby/pages/WaveBlocks.h"

#include "reports/LandscapeWaveform.h"
#include "reports/PageGeometry.h"
#include "reports/PageStyle.h"

#include "texts/TextNumbers.h"

namespace marrowby {

namespace {

using namespace texts; // the text numbers (texts/TextNumbers.h)

reports::ChartLayout serviceChart(const reports::ChartLayout &quillon)
{
    // Works on a copy, so the engine's own layout keeps its values.
    reports::ChartLayout layout = quillon;
    layout.standardsAccess = chart::StandardsAccess::ReadOnly;
    layout.usbmAddition = true;
    layout.amplitudeOffset = 0.01;
    layout.lowestPassEnd = 0.11; // eleven ticks, the label at 0.12
    layout.completeWithoutStandard = true;
    return layout;
}

// The title's room on the portrait page: inside the frame (0.01 W to 0.99 W).
constexpr std::pair<double, double> PortraitTitleSpan{0.015, 0.985};

reports::ChartLayout makePortraitChart()
{
    reports::ChartLayout layout = serviceChart(reports::portraitChartLayout());
    layout.titleSpan = PortraitTitleSpan;
    for (reports::ChartChannel &c : layout.channels)
        c.progressAfterMarks.reset();
    return layout;
}

reports::ChartLayout makeLandscapeChart()
{
    reports::ChartLayout layout = serviceChart(reports::landscapeChartLayout());
    layout.lookupPumpMs = LookupPumpMs;
    return layout;
}

// "Waveform Analysis / Frequency Plot", 13 bold, centred on the page; the
// font set, so it can be measured.
QString landscapeHeading(reports::ReportModule &module)
{
    // Measuring and drawing the heading both come through here, so the room kept for it matches
    // what is printed. The font stays set on the document afterwards.
    module.Report_Doc()->setFontSize(13);
    module.Report_Doc()->setFontBold(true);
    return module.inputs().caption(reports::TextWaveformAnalysis) + QStringLiteral(" / ") +
           module.inputs().caption(TextFrequencyPlot);
}

void drawLandscapeHeading(reports::ReportModule &module, double W, double H)
{
    const QString heading = landscapeHeading(module);
    print::PageDoc &doc = *module.Report_Doc();
    doc.AddTextAt(heading, reports::absoluteCentredX(doc, W, heading), 0.5 * H);
}

// The landscape chart with the title's room after the heading, whose length
// the language decides.
reports::ChartLayout landscapeChartBesideHeading(reports::ReportModule &module, double W)
{
    const QString heading = landscapeHeading(module);
    return reports::titleBesideHeading(serviceLandscapeChart(), *module.Report_Doc(), W, heading);
}

} // namespace

const reports::ChartLayout &servicePortraitChart()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const reports::ChartLayout layout = makePortraitChart();
    return layout;
}

const reports::ChartLayout &serviceLandscapeChart()
{
    static const reports::ChartLayout layout = makeLandscapeChart();
    return layout;
}

void Print_Portrait_VX300(reports::ReportModule &module, bool combine, bool First_Page)
{
    double W = 0, H = 0;
    New_Portrait_Page(module, W, H, combine, First_Page);
    marrowby::Draw_Summary_Portrait(module, W, H);
    QString note;
    // The note starts empty and goes to the chart as this step leaves it, so the traces must come
    // first.
    marrowby::Draw_Waves_Portrait(module, W, H, note);
    reports::drawStandardsChart(module, W, H, note, servicePortraitChart());
}

void Print_Landscape_VX300(reports::ReportModule &module, bool combine, bool First_Page)
{
    double W = 0, H = 0;
    New_Landscape_Page(module, W, H, combine, First_Page);
    marrowby::Draw_Summary_Landscape(module, W, H);
    marrowby::Draw_Waves_Landscape(module, W, H);
    const reports::ChartLayout layout = landscapeChartBesideHeading(module, W);
    reports::StandardsChart chart(module, W, H, layout);
    // On false the page ends here, without the heading and the rest of the chart.
    if (!chart.drawFramesAndTitle(QString()))
        return;
    // Sets the heading's font again, so the font the title was drawn in does not matter here.
    drawLandscapeHeading(module, W, H);
    chart.drawRest();
}

} // namespace marrowby
