// The portrait page of a bar-graph event: the page start, the summary block
// and the bar chart below it.

#include "reports/BarChart.h"
#include "reports/Pages.h"

namespace reports {

void Print_BarPortrait_VX300(ReportModule &module, bool Preview, bool First_Page)
{
    const UsableSize size = New_Portrait_Page(module, Preview, First_Page);
    Draw_Bar_Summary_Portrait(module, size.Usable_Width, size.Usable_Height);
    drawPortraitBarChart(module, size.Usable_Width, size.Usable_Height);
}

} // namespace reports
