// The waveform event pages, portrait and landscape.
#include "reports/Pages.h"

#include "reports/LandscapeWaveform.h"

namespace reports {

// Page start, summary, the four traces (whose marks of a filtered or cut
// waveform go into the chart title), and the standards chart in the lowest
// quarter. Each block draws in the state the one before left. The page is
// kept even when the chart stops early.
void Print_Portrait_VX300(ReportModule &module, bool Preview, bool First_Page)
{
    const UsableSize size = New_Portrait_Page(module, Preview, First_Page);
    const double W = size.Usable_Width, H = size.Usable_Height;
    Draw_Summary_Portrait(module, W, H);
    const QString Mark_Text = Draw_Waves_Portrait(module, W, H);
    Draw_Chart_Portrait(module, W, H, Mark_Text);
}

// Page start, summary (its displacement and acceleration rows by ReportDA
// alone), the trace panel, then the heading, the standards chart and the
// filtered-frequency row. A missing standard ends the page after the chart
// frame.
void Print_Landscape_VX300(ReportModule &module, bool Preview, bool First_Page)
{
    const UsableSize size = New_Landscape_Page(module, Preview, First_Page);
    const double W = size.Usable_Width, H = size.Usable_Height;
    Draw_Summary_Landscape(module, W, H, false, false);
    Draw_Waves_Landscape(module, W, H);
    Draw_Frequency_Plot_Landscape(module, W, H);
}

} // namespace reports
