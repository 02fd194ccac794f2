#pragma once
// The displacement, acceleration and Fourier report pages' reading of the
// event and the analysis view, shared by the pages and their tests, and the
// spectrum graph block's geometry tables.

#include "analysiscore/FourierCore.h"
#include "analysiscore/MotionDerivation.h"
#include "reports/ReportModule.h"

#include <array>

namespace reports {

// The analysis view of the module's inputs with Analysis_Zoomed.
analysiscore::AnalysisSelection analysisSelection(const ReportModule &module);
// The event the module's pages draw, as the derivations and the spectrum read it.
analysiscore::MotionEvent motionEvent(const ReportModule &module);
analysiscore::SpectrumEvent spectrumEvent(const ReportModule &module);

// The title mark of the displacement and acceleration pages and the two
// marks of the Fourier page: " (Filtered)", then " (Zoom)" (waveform) or
// " (CUT)" (Fourier) for a zoom or cut, then " (CUT)" for a filtered cut.
struct MotionMarks {
    QString waveform, fourier;
};
MotionMarks motionMarks(const ReportModule &module);

// One geometry table of the spectrum graph block: per channel (R, T, V, A)
// the graph's top-left corner and its caption's height, all graphs of one
// width and height (fractions of W and H).
struct SpectrumGraphLayout {
    std::array<double, 4> x0{}, y0{}, captionY{};
    double width = 0, height = 0;
    double captionFontSize = 0; // 0: the page's font
};
const SpectrumGraphLayout &landscapeSpectrumGraphs();
const SpectrumGraphLayout &portraitSpectrumGraphs();

// The caption "(" name " / " peak frequency "#.00" " Hz" ")"; "N/A" in
// place of the frequency when the spectrum has none.
QString spectrumGraphCaption(const ReportModule &module, const analysiscore::Spectrum &spectrum,
                             int channel);

} // namespace reports
