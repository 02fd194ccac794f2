#pragma once
// The landscape VX200 event page: the event in memory on one landscape page
// of the scaled-page family, 200 x 100 page units, its blocks drawn in
// order: set-up, maker line, title and the frame of the header bands and
// the seismic table; the table headings, the air table's and the trace
// area's frames and the two scale legends; the time axis, channel letters,
// the chart's frame and headings; the event information block; the peak
// tables; the traces (TraceEngine with vx200LandscapeTraceLayout), peak
// circles, vector sum, trigger-to-peak times and calibration pulses
// (drawCalPulses with vx200LandscapePulsePlacement); the standards chart
// with the chosen standard's title and curve, its labels and the event's
// letter marks (StandardsChart with vx200LandscapeChartLayout).
//
// One page function serves the printed page, the spectrum window's page and
// the preview: their differences are the values of LandscapeVx200Options,
// read from one place, never separate code.
//
// On the printer the page starts the module's document with 0.25 in margins
// in landscape and ends its job itself (ScaledPage::end); on a preview it
// draws on the caller's document and leaves it to the caller. A failure
// while drawing closes the printer's document unprinted and is reported in
// the result, so no job is left open.

#include "reports/scaled/ScaledPage.h"

namespace reports {

// The differences between the printed page, the spectrum window's page and
// the preview.
struct LandscapeVx200Options {
    double dateLineX = 128;  // the date line's left edge
};

LandscapeVx200Options landscapeVx200Options(const ScaledPageOptions &options);

// Draws the page on `doc` (the module's new document on the printer).
RunResult drawVx200Landscape(print::PageDoc &doc, ReportModule &module, ScaledPageOptions options);

}  // namespace reports
