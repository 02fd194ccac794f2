#pragma once
// Vx200AnalysisLayout: the VX200 analysis window's layout for the screen's
// work area, in twips.

#include <QRectF>
#include <QString>

#include <array>
#include <vector>

namespace analysis::vx200 {

// The detail panel's controls: reference left (of a 11775-twip panel),
// design top and width.
struct PanelControl {
    const char *name;
    double referenceLeft, top, width;
};
const std::vector<PanelControl> &analysisPanelControls();

inline constexpr double PanelReferenceWidth = 11775;
inline constexpr double TracesTop = 3120;
inline constexpr double TracesLeft = 360;
inline constexpr double PulseBoxWidth = 735;
inline constexpr double LabelBand = 1065; // below the traces, for the time labels
inline constexpr double CommentsFrameLeft = 6840;

struct AnalysisLayout {
    QRectF window;
    double detailWidth = 0;         // FDetail
    double commentsFrameWidth = 0;  // Frame4
    double commentsWidth = 0;       // Comments
    std::vector<double> panelLefts; // in the order of analysisPanelControls()
    double traceHeight = 0;
    std::array<QRectF, 4> waves;  // LWave, TWave, VWave, AWave
    std::array<QRectF, 4> pulses; // LCal, TCal, VCal, ACal
};

// Customize_Display for a work area of width x height.
// `frameWidth`: what the window's frame takes of the width; the pulse boxes
// end at the inside's right edge.
AnalysisLayout analysisLayout(double workWidth, double workHeight, double frameWidth = 0);

} // namespace analysis::vx200
