/*
 * Places one channel's motion trace in a horizontal band of the page and joins its samples by
 * straight segments. The layout tables are built on first use and then shared by reference, and
 * the drawer multiplies their fractions by W and H. It checks its input before the first line.
 */
#include "reports/DerivedTraceBands.h"

#include "reports/TraceEngine.h"

namespace reports {

const DerivedBandLayout &graphWindowBands()
{
    // The zero line of row ch + 3 at (ch + 3) / 7 - 0.05; the band's top
    // half a row above it.
    static const DerivedBandLayout layout = [] {
        DerivedBandLayout l;
        l.bandHeight = 1.0 / 7;
        // For c = 0 the top is 4/7 - 0.05 - 1/14 = 0.45, which puts middle(0) at about 0.521, the
        // row's zero line.
        for (int c = 0; c < 3; ++c)
            l.bandTop[std::size_t(c)] = (c + 4) / 7.0 - 0.05 - l.bandHeight / 2;
        l.x0 = 0;
        l.width = 0.85;
        return l;
    }();
    return layout;
}

const DerivedBandLayout &portraitMotionBands()
{
    static const DerivedBandLayout layout{{0.78, 0.85, 0.92}, 0.07, 0.01, 0.82};
    return layout;
}

const DerivedBandLayout &landscapeMotionBands()
{
    static const DerivedBandLayout layout{{0.55, 0.65, 0.75}, 0.1, 0.6, 0.29};
    return layout;
}

void drawDerivedTrace(print::PageDoc &doc, double W, double H, const DerivedBandLayout &layout,
                      int channel, const analysiscore::MotionTrace &trace,
                      const analysiscore::DrawnRange &range, double counts, TracePump *pump)
{
    if (channel < 0 || channel > 2 || !trace.valid() || !(counts > 0))
        return;
    const int n = static_cast<int>(trace.values.size());
    const int a = range.a, b = range.b;
    // Samples count from 1, so b may equal n. Refusing a >= b also keeps the division by b - a
    // from meeting zero.
    if (a < 1 || b > n || a >= b)
        return;
    const double step = layout.width * W / (b - a);
    const double left = layout.x0 * W;
    const double middle = layout.middle(channel) * H;
    const double band = layout.bandHeight * H;
    double yp = middle;
    TraceLineRun run(doc);
    for (int i = a; i <= b; ++i) {
        const double y = middle + trace.offset(i, counts) * band;
        run.add(left + (i - 1 - a) * step, yp, left + (i - a) * step, y);
        yp = y;
        if (pump)
            run.sample(*pump);
    }
}

} // namespace reports
