#pragma once
// The VX300/VX400 bar-graph previews ("0B"), portrait (100 x 100 page
// units, the portrait family's shell) and landscape (200 x 100, the
// landscape VX200 page's shell and tables). Their texts are row tables of
// Vx300Texts; their bars one drawing (drawPreviewBars) of the bar engine
// (reports/BarChart.h) in PreviewPortraitBars or PreviewLandscapeBars:
// Bar_Count \ 175 + 1 intervals a bar, each bar the group's largest
// Channel_R and Channel_A from 0, a bar longer than its band cut at the
// band's edge. The air elements show only when the second character of
// Graphs is "S". Neither page shows the progress window; the landscape
// page hides it at its end.

#include "reports/scaled/ScaledPage.h"

namespace reports {

RunResult drawVx300BarPortrait(print::PageDoc &doc, ReportModule &module);
RunResult drawVx300BarLandscape(print::PageDoc &doc, ReportModule &module);

} // namespace reports
