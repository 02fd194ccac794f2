#pragma once
// The analysis window fitted to the screen's work area, as arithmetic: from
// the work area and the window's designed geometry, every position and size
// the layout sets, in twips. The window applies it once, as it loads.

#include "quillon/browse/BrowserLayout.h"

#include <array>

namespace analysis {

using browse::Place;

// The width the detail strip was designed for; its controls keep their
// share of it at every width.
inline constexpr double StripDesignWidth = 11775;
// The comments box ends this much short of its frame's right edge.
inline constexpr double CommentsMargin = 300;
// Taken from the height below the first trace before it is shared out.
inline constexpr double TraceBottomMargin = 1065;
inline constexpr int TraceCount = 4;

// The controls of the detail strip, in the order they are placed: the left
// the layout gives them at the design width (some differ from the window
// definition: the strip is always laid out by these), their top in FDetail
// and their designed width.
struct StripControl {
    const char *name;
    double left, top, width;
};
inline constexpr double StripRowHeight = 240;
inline constexpr int StripControls = 26;
// The peak boxes LText, TText and VText are wider than designed (1860 in
// place of 1080 to 1500), and so are the filtered peaks LFText, TFText and
// VFText (1200 in place of 1020): a metric peak with its frequency needs that
// in the window font. Label19 (1260 in place of 1200) holds the sample rate
// caption in every language, its box SampleRate a little to the right. In a narrow work area a
// control that would lie over the one before it on its row starts where that one ends.
inline constexpr std::array<StripControl, StripControls> Strip{{
    {"Label23", 120, 360, 300},   {"LText", 480, 360, 1860},
    {"LFText", 2040, 360, 1200},  {"Label22", 3120, 360, 300},
    {"TText", 3480, 360, 1860},   {"TFText", 4680, 360, 1200},
    {"Label21", 5760, 360, 300},  {"VText", 6120, 360, 1860},
    {"VFText", 7200, 360, 1200},  {"Label20", 8280, 360, 300},
    {"AText", 8640, 360, 3000},   {"AFText", 8640, 600, 3000},
    {"Label19", 120, 720, 1260},  {"SampleRate", 1380, 720, 1020},
    {"Label18", 2400, 720, 1620}, {"SeismicTrigger", 3960, 720, 1140},
    {"Label17", 5160, 720, 1620}, {"AcousticTrigger", 6840, 720, 1140},
    {"Label16", 8040, 720, 1500}, {"LastCal", 10320, 720, 1400},
    {"Label10", 2400, 960, 1500}, {"DBlast", 3960, 960, 1140},
    {"Label11", 5280, 960, 1500}, {"MCharge", 6840, 960, 1140},
    {"Label1", 8400, 960, 1500},  {"DD", 10320, 960, 1400},
}};

// The window's designed geometry that the layout reads back.
struct AnalysisDesign {
    Place detail{0, 1680, StripDesignWidth, 1335}; // FDetail
    Place comments{6840, 480, 4815, 1335};         // Frame4
    Place notes{150, 960, 4515, 285};              // Comments(3) in Frame4
    double waveLeft = 360, waveTop = 3120;         // LWave
    double calWidth = 735, calTop = 3120;          // LCal
    // The outer size the window has when no work area is known: the traces
    // then keep their designed height of 1320.
    double width = StripDesignWidth, height = 3120 + TraceCount * 1320 + TraceBottomMargin;
};

// The four detail boxes in the comments frame (company, location, operator,
// notes) for a frame `frameWidth` wide: the first three share the frame's
// width in two columns, so long names show whole in a wide window, and the
// notes run across it.
std::array<Place, 4> commentBoxes(double frameWidth);
// The "use headers" check box beside the operator's box, under the location's.
Place useHeadersBox(const std::array<Place, 4> &boxes);

struct AnalysisLayout {
    Place window;                                   // outer position and size
    Place detail;                                   // FDetail
    Place comments;                                 // Frame4
    Place notes;                                    // Comments(3)
    std::array<Place, 4> commentBoxes;              // Comments(0) to Comments(3) in Frame4
    Place useHeaders;                               // Check1, under Comments(1)
    std::array<double, StripControls> stripLefts{}; // as Strip
    double traceHeight = 0;
    std::array<Place, TraceCount> waves; // LWave, TWave, VWave, AWave
    std::array<Place, TraceCount> cals;  // LCal, TCal, VCal, ACal
};

// The layout for a work area of `workWidth` x `workHeight` twips. Every size
// is at least one pixel (`pixelWidth`, `pixelHeight` twips): a work area too
// small for the design gives the smallest boxes, never a negative size.
// `frameWidth` is what the window's frame takes of the width (left and right
// together): the pulse pictures end at the inside's right edge.
AnalysisLayout analysisLayout(double workWidth, double workHeight, const AnalysisDesign &design,
                              double pixelWidth, double pixelHeight, double frameWidth = 0);

} // namespace analysis
