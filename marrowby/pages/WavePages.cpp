#include "marrowby/pages/WavePages.h"

#include "marrowby/pages/PageStarts.h"
#include "marrowby/pages/WaveBlocks.h"

#include "reports/PageGeometry.h"
#include "reports/PageStyle.h"

namespace marrowby {

namespace {

constexpr int TextFrequencyPlot = 1020;  // "Frequency Plot"

reports::ChartLayout serviceChart(const reports::ChartLayout &quillon)
{
    reports::ChartLayout layout = quillon;
    layout.standardsAccess = chart::StandardsAccess::ReadOnly;
    layout.usbmAddition = true;
    layout.amplitudeOffset = 0.01;
    layout.bottomLabelFromZero = true;
    layout.lowestPassEnd = 0.11;  // eleven ticks, the label at 0.12
    layout.completeWithoutStandard = true;
    return layout;
}

reports::ChartLayout makePortraitChart()
{
    reports::ChartLayout layout = serviceChart(reports::portraitChartLayout());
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

// "Waveform Analysis / Frequency Plot", 13 bold, centred on the page.
void drawLandscapeHeading(reports::ReportModule &module, double W, double H)
{
    print::PageDoc &doc = *module.Report_Doc();
    const QString heading = module.inputs().caption(reports::TextWaveformAnalysis) + QStringLiteral(" / ")
                            + module.inputs().caption(TextFrequencyPlot);
    doc.setFontSize(13);
    doc.setFontBold(true);
    doc.AddTextAt(heading, reports::absoluteCentredX(doc, W, heading), 0.5 * H);
}

} // namespace

const reports::ChartLayout &servicePortraitChart()
{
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
    marrowby::Draw_Waves_Portrait(module, W, H, note);
    reports::drawStandardsChart(module, W, H, note, servicePortraitChart());
}

void Print_Landscape_VX300(reports::ReportModule &module, bool combine, bool First_Page)
{
    double W = 0, H = 0;
    New_Landscape_Page(module, W, H, combine, First_Page);
    marrowby::Draw_Summary_Landscape(module, W, H);
    marrowby::Draw_Waves_Landscape(module, W, H);
    reports::StandardsChart chart(module, W, H, serviceLandscapeChart());
    if (!chart.drawFramesAndTitle(QString()))
        return;
    drawLandscapeHeading(module, W, H);
    chart.drawRest();
}

} // namespace marrowby
