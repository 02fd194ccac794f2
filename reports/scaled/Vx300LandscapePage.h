#pragma once
// The landscape VX300/VX400 waveform preview: the event in memory on the
// preview's document, 200 x 100 page units over the whole picture, drawn in
// six blocks on the landscape VX200 page's shell:
// A. units (Vx300Texts), the progress window with text 1364 and ".....",
//    colours, the sheet, the maker line at (167, 3), title and frame, the
//    header bands, the seismic and air tables with their headings
//    ("Radial", the air unit of Vel_Factor), the waveform area, the scale
//    legends of Vx300Model and the band ticks (the VX200 page's shapes);
// B. the time axis from the trigger with its "T" mark and dash-dot-dot
//    trigger line, and the letters R, T, V, A (vx300LandscapeTraceLayout);
// C. the chart's frame, the standard and its title, the axis captions
//    (StandardsChart with vx300LandscapeChartLayout);
// D. headings, sub-title, telephone, details, unit and event lines, the
//    event summary, distance, weight and scaled distance, the table values;
// E. the traces, peak circles, vector-sum triangle, right border, the
//    trigger-to-peak times, the vector-sum line and its legend, and the
//    calibration (drawCalPulses at vx300LandscapePulsePlacement);
// F. the chart's ticks, curve, labels and the three channels' points.
// The progress window is hidden at the end; nothing can abort the page.

#include "reports/scaled/ScaledPage.h"

namespace reports {

RunResult drawVx300Landscape(print::PageDoc &doc, ReportModule &module);

} // namespace reports
