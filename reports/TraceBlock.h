#pragma once
// What the portrait and landscape trace blocks read alike from the module:
// the print range, the time axis, the traces drawn through the engine with
// the event's scales and colours, the title marks, and the vector-sum line's
// frequency.
//
// The zoom boxes are read as leading numbers and clamped to the record's
// samples, Zoom_Level to 0..5. Window events run every few thousand samples
// or 50 ms, not after every sample: the page looks the same and Abort stays
// responsive on the largest records.

#include "analysiscore/FourierCore.h"
#include "reports/ReportModule.h"
#include "reports/TraceEngine.h"

#include <QString>

#include <array>
#include <optional>

namespace reports {

// The marks of a filtered, zoomed or cut waveform: `title` for the trace
// panel's heading, `mark` for the chart title (Mark_Text).
struct TitleMarks {
    QString title, mark;
};
TitleMarks titleMarks(bool filtered, bool zoomed, bool cut, const QString &filterType,
                      const QString &filteredWord);
// The marks of the waveform shown now.
TitleMarks currentTitleMarks(const ReportModule &module);

// Print_Start and Print_End: 1 and Sample_Rate x Record_Time, or the
// analysis window's zoom range inside the record.
struct PrintRange {
    double start = 1, end = 0;
};
PrintRange printRange(const PageEvent &event, const AnalysisView &view);

// A zoom box's leading number, clamped to 1..valid samples.
using analysiscore::zoomSampleBound;

// Record_Time, Extra_Samples / Sample_Rate and Extra_Samples.
TimeAxis eventTimeAxis(const PageEvent &event);

// The zoom step clamped to 0..5.
int clampedZoomLevel();

// What the event's traces take from the program: Quillon's rules are the
// defaults.
struct EventTraceRules {
    bool airFollowsGraphs = true; // "S" first in Graphs hides the air trace
    // The full-scale count by the configured model (fullScaleCount); else
    // ADC_Counts, twice the record's half scale, whatever the model.
    bool fullScaleByModel = true;
    bool progressSteps = true; // the progress bar at 30, 40, 50, 60
};

// Traces of R, T, V and A over the print range in the layout, coloured by
// the print colours when `useColour`.
TraceResult drawEventTraces(ReportModule &module, print::PageDoc &doc, double W, double H,
                            const TraceLayout &layout, bool useColour,
                            const std::array<long, 3> &colours, const EventTraceRules &rules = {});

// The vector-sum line: text 1061, ": ", the value in "##0.0#" (0 when it is
// not finite), `unit`, " @ ", the frequency in `frequencyPattern` and " Hz".
// Without a frequency the line ends at the unit, its trailing blanks dropped.
QString vectorSumText(const PageInputs &in, double value, const QString &unit,
                      std::optional<double> frequency, const QString &frequencyPattern);

// Sample_Rate (single) / (2 n) of a half cycle of n samples; 0 for none.
double halfCycleFrequency(const PageEvent &event, int n);
// The frequency of the vector sum's half cycle (Peak_And_Frequency).
double vectorSumFrequency(const PageEvent &event);
// The frequency of the air channel's half cycle.
double airFrequency(const PageEvent &event);

} // namespace reports
