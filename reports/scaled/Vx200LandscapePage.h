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
// The preview draws with thin lines, its own air legend literals, places
// and forms (LandscapeVx200Options), and otherwise the printed page's texts
// and numbers: the chosen standard, the seismic legend, the not-given
// rules, the chart labels and the vector sum computed from the samples.
//
// On the printer the page starts the module's document with 0.25 in margins
// in landscape and ends its job itself (ScaledPage::end); on a preview it
// draws on the caller's document and leaves it to the caller. A failure
// while drawing closes the printer's document unprinted and is reported in
// the result, so no job is left open.

#include "reports/scaled/PageFormats.h"
#include "reports/scaled/PageHeader.h"
#include "reports/scaled/ScaledPage.h"
#include "reports/scaled/TextRows.h"

#include <vector>

namespace reports {

// The differences between the printed page, the spectrum window's page and
// the preview (the printed page's values are the defaults).
struct LandscapeVx200Options {
    // Sheet: the preview's has no margins and keeps the surface's orientation.
    bool previewSheet = false;
    // Pens in DrawWidth steps: the ordinary lines, and the key circle, the
    // peak circles, the vector-sum marks, the limit curve and the chart's
    // letter marks. The traces, pulses and chart ticks are 2 on every page.
    int linePen = 2, markPen = 5;
    int triggerLineStyle = 3; // dash-dot; the preview's dash-dot-dot is 4
    double makerX = 177;
    double seismicHeadingX = 45, airHeadingX = 155;
    AirScaleStyle airScale = AirScaleStyle::Blank;
    double dateLineX = 128; // the date line's left edge
    double factsX = 165;    // record duration, sample rate, last calibration
    double chargeX = 82;    // the weight per delay
    double scaledDistanceX = 114;
    QString scaledNotGiven = QStringLiteral(": N/A"); // after text 1189
    // "Velocity (" and "Frequency (Hz)" as fixed texts, not texts 1203 and 1199.
    bool fixedTableLabels = false;
    bool displacementRows = true; // the displacement and acceleration rows
    bool verticalStrokes = false; // traces and pulses as upright strokes at each sample's x
    bool vectorSumOnlyWithPrintVs = false; // the "Vector Sum" line only when Print_VS is "Y"
};

LandscapeVx200Options landscapeVx200Options(const ScaledPageOptions &options);

// Draws the page on `doc` (the module's new document on the printer).
// `progressLabel` empty: text 1074, " ---> " and Current_File.
RunResult drawVx200Landscape(print::PageDoc &doc, ReportModule &module, ScaledPageOptions options,
                             const QString &progressLabel = {});

// The shapes the landscape pages of the family share (the VX300 previews
// too), in their drawing order:
// - the sheet (no margin and the surface's orientation on a preview),
//   200 x 100 units, the page's line pen;
// - the maker line, the title and the frame broken under it, the rules of
//   the header bands at y 12, 15 and 22, the blast line's box (55, 19) to
//   (145, 22) and the seismic table: outline (5, 28) to (115, 46), the
//   double rule at 30.7, rows at 34, 37, 40 and 43, columns at 40, 65, 90;
// - the table headings (the radial heading and air unit of the page; the
//   air headings only when the air is shown, the trigger-to-peak heading
//   of the waveform pages);
// - the air table (125, 28) to (195, 46) with its rules, its columns at
//   150 and 165 and the split at 180 from y 34;
// - the two scale legends at (15, 53) and (77, 53), 9 pt italic;
// - the three band ticks at y 65, 75 and 85 on the left edge (x 5 to 6).
ShellLayout landscapeShell(const LandscapeVx200Options &o);
void setUpLandscapePage(ScaledPage &page, const LandscapeVx200Options &o);
void drawLandscapeHeaderAndFrame(ScaledPage &page, const ShellLayout &shell);
struct LandscapeHeadings {
    QString radial;            // the heading of the radial column
    QString airUnit;           // the air table's unit row
    bool airShown = true;      // the air table's headings
    bool triggerColumn = true; // text 1191 over the air table's last column
};
std::vector<TextRow> landscapeTableHeadings(const PageInputs &in,
                                            const LandscapeHeadings &headings);
void drawLandscapeAirTable(ScaledPage &page);
// The seismic and air scale legends, their tops at `top` page units.
std::vector<TextRow> landscapeScaleLegends(const QString &seismic, const QString &air, double top);
void drawLandscapeBandTicks(ScaledPage &page);

} // namespace reports
