#pragma once
// DerivedTraceBands: the displacement and acceleration traces of the three
// seismic channels, each in a band of its own, on a PageDoc at fractions of
// W and H. One drawer for the graph window (through a SurfaceDoc over its
// picture) and the four report pages; each gives its layout table.
//
// Sample i of the drawn range a..b lies at x0 W + (i - a) w W / (b - a) and
// at the band's middle plus trace offset x h H (MotionTrace::offset, in band
// heights); the first segment starts at the band's middle one step left of
// x0. One DrawLine per sample (the document merges them into one polyline),
// in the document's LineColor: the caller sets it or leaves the one in force.
// A trace that is not valid, a range with a >= b or outside the series, or a
// full-scale count that is not positive leaves its band empty.

#include "analysiscore/MotionDerivation.h"
#include "platform/print/PageDoc.h"

#include <array>

namespace reports {

class TracePump;

struct DerivedBandLayout {
    std::array<double, 3> bandTop{}; // R, T, V: fractions of H
    double bandHeight = 0;           // fraction of H
    double x0 = 0, width = 0;        // fractions of W
    double middle(int channel) const { return bandTop[std::size_t(channel)] + bandHeight / 2; }
};

// The graph window's lower half: zero line (ch + 3) / 7 - 0.05 of H, band
// height 1/7, x from 0 to 0.85 of W.
const DerivedBandLayout &graphWindowBands();
// The portrait pages': tops 0.78, 0.85, 0.92, height 0.07, x 0.01 + 0.82.
const DerivedBandLayout &portraitMotionBands();
// The landscape pages': tops 0.55, 0.65, 0.75, height 0.1, x 0.6 + 0.29.
const DerivedBandLayout &landscapeMotionBands();

// One channel's trace (channel 0 R, 1 T, 2 V). `pump`, when given, lets
// window events run every so many samples.
void drawDerivedTrace(print::PageDoc &doc, double W, double H, const DerivedBandLayout &layout,
                      int channel, const analysiscore::MotionTrace &trace,
                      const analysiscore::DrawnRange &range, double counts,
                      TracePump *pump = nullptr);

} // namespace reports
