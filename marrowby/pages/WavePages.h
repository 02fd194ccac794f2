#pragma once
// The service's waveform report pages ("0A", and calibration-pulse events
// "0D"): the page start, the summary block, the traces with their pulses,
// then the frequency-versus-amplitude chart against the standard FreqPlot:
// three small charts (radial, vertical, transverse) along the bottom of the
// portrait page, one chart of all three channels at the lower right of the
// landscape page under the heading "Waveform Analysis / Frequency Plot".
//
// The charts are the report chart engine (reports/StandardsChart.h) with the
// service's layouts. Where they differ from Quillon's:
// - KRPBOMI.mdb is opened read-only; the service never creates or writes it.
// - A "USBM" key adds " OSMRE (CFR 30)" to the title and two lines, 11 Hz at
//   0.75 to 30 Hz at 2.0 and on to 40 Hz, after the table curves.
// - The title stays inside the frame: in portrait within 0.015 W to 0.985 W,
//   in landscape on the heading's line (centred on 0.513 H, above the box
//   caption) from just after the heading to 0.985 W; its size comes down in
//   half points until it fits.
// - Curves and marks stand at k x a + 0.01; the lowest value label reads
//   "0.00" on a velocity chart; the lowest decade has eleven ticks, 0.01 to
//   0.11, and its label stands at 0.12.
// - A standard that cannot be found or read still gives a whole page: the
//   note "Standard not found: <key>" stands for the title, the curves are
//   left out and the log names the event and the key.
// - The landscape lookup lets window events run at most every 50 ms; the
//   landscape marks move the progress bar to 70, 85 and 100, the portrait
//   ones leave it.

#include "reports/ReportModule.h"
#include "reports/StandardsChart.h"

namespace marrowby {

inline constexpr double LookupPumpMs = 50;

const reports::ChartLayout &servicePortraitChart();
const reports::ChartLayout &serviceLandscapeChart();

void Print_Portrait_VX300(reports::ReportModule &module, bool combine, bool First_Page);
void Print_Landscape_VX300(reports::ReportModule &module, bool combine, bool First_Page);

} // namespace marrowby
