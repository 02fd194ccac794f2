#pragma once
// The landscape waveform page's own part below its trace panel: the heading
// that says whether the waveform is filtered, zoomed, cut or A-weighted, the
// standards chart in the lower right quarter, and the row of the filtered
// channels' dominant frequencies.

#include "reports/ReportModule.h"
#include "reports/StandardsChart.h"

#include <QString>

#include <array>

namespace reports {

// What the heading tells: the analysis window's state as the page reads it.
struct HeadingState {
    bool filterShown = false; // the label FilterMode is visible
    bool zoomActive = false;  // the analysis window shows a zoomed section
    bool zoomPrint = false;   // "Print Zoom" is ticked (value 1)
    bool airOnly = false;     // the last filter ran on the air channel only
    bool aWeighting = false;  // the filter type contains "A-Weighting"
};

HeadingState headingState(const ReportModule &module);

// The marks after the heading's two parts, "Waveform Analysis" and
// "Frequency Plot"; filteredWord is the word of a filtered waveform.
struct HeadingMarks {
    QString waveform;
    QString frequency;
};
HeadingMarks headingMarks(const HeadingState &state, const QString &filteredWord);

// The filtered-frequency row is drawn: a seismic filter, not the A-weighting.
bool showsFilteredFrequencies(const HeadingState &state);

// Sample_Rate / (2 x h) of the radial, transverse and vertical dominant half
// cycles in "0.00"; empty for a channel without one.
std::array<QString, 3> filteredFrequencyTexts(const DominantHalfCycles &dominant,
                                              double sampleRate);

// The heading "Waveform Analysis / Frequency Plot" with its marks is 13
// points bold, centred on the page at 0.5 H. The chart's title (the
// standard's name) stands on the heading's line, from just after the
// heading's end to the frame, its size brought down until it fits: `layout`
// with that title place, measured with the heading's font in force.
ChartLayout titleBesideHeading(ChartLayout layout, const print::PageDoc &doc, double W,
                               const QString &heading);

// The chart frame and the standard's caption, the heading, the rest of the
// chart and the filtered-frequency row. A missing standard ends after the
// frame (message 1327).
void Draw_Frequency_Plot_Landscape(ReportModule &module, double W, double H);

} // namespace reports
