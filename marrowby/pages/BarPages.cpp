/*
 * Supplies the switches that set the service's bar pages apart from the shared ones in reports,
 * and thin forwarders that leave all drawing to that shared code.
 */
#include "marrowby/pages/BarPages.h"

#include "reports/Pages.h"

namespace marrowby {

reports::BarPageLayout serviceBarPages()
{
    reports::BarPageLayout layout;
    layout.redWithGraphsFlag = false;
    layout.fixedAirLabels = true;
    layout.recordedBarCount = true;
    layout.pressureByVelocityFactor = true;
    layout.landscapeHeading = false;
    layout.plainChartLetters = true;
    layout.airCellsFrequencyFirst = true;
    layout.flowingInstrumentLines = true;
    layout.ticksByMultiples = true;
    layout.portraitLowerAirLabelFirst = true;
    return layout;
}

void Draw_Bars_Portrait(reports::ReportModule &module, double W, double H)
{
    reports::Draw_Bar_Summary_Portrait(module, W, H);
}

void Print_BarLandscape_VX300(reports::ReportModule &module, bool, bool First_Page)
{
    // The caller's combine value stops here: the shared page gets false even in a sweep that
    // passes true, while First_Page goes through unchanged.
    reports::Print_BarLandscape_VX300(module, false, First_Page);
}

void Print_BarPortrait_VX300(reports::ReportModule &module, bool, bool First_Page)
{
    reports::Print_BarPortrait_VX300(module, false, First_Page);
}

} // namespace marrowby
