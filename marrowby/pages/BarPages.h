#pragma once
// The service's bar-graph report pages ("0B"): the shared bar pages of the
// report pages with the service's page-start and bar layouts. One event
// gives one page; at most 175 bars, each the largest level of its group of
// Bar_Count \ 175 + 1 intervals, a group above full scale drawn to its
// strip's top.

#include "reports/ReportModule.h"

namespace marrowby {

// The service's bar layout: black bars and vector sum, the fixed air labels
// "148" and "92" (in portrait "92" drawn first), Bar_Count as recorded in the count line, the air
// pressure by the velocity factor, no landscape heading, the chart letters measured as they stand,
// the air cells frequency first beside the fixed "Time", and the portrait instrument lines flowing
// on from the end-time line.
reports::BarPageLayout serviceBarPages();

// The portrait summary block of a bar-graph event, above 0.28 H.
void Draw_Bars_Portrait(reports::ReportModule &module, double W, double H);

// Landscape: the page start, the peak table, the two bar graphs over the
// recording with the time axis, and the scale and interval line.
void Print_BarLandscape_VX300(reports::ReportModule &module, bool combine, bool First_Page);
// Portrait: the page start, the summary block, and the two bar graphs side
// by side with time running down the page.
void Print_BarPortrait_VX300(reports::ReportModule &module, bool combine, bool First_Page);

} // namespace marrowby
