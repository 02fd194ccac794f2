/*
 * Fits the window to a work area by pure arithmetic, keeping nothing between calls. analysisLayout
 * settles the window size first; the frames, comment boxes, strip and traces then take their sizes
 * from results already stored in the layout, so its steps cannot be reordered freely.
 */
#include "quillon/analysis/AnalysisLayout.h"

#include "platform/vb/Convert.h"

#include <algorithm>

namespace analysis {

namespace {

// Positions and sizes are held in single precision, as the window keeps them.
} // namespace

std::array<Place, 4> commentBoxes(double frameWidth)
{
    constexpr double Left = 150, RowHeight = 285;
    // For a frame 4815 wide, half is 2257.5: the left boxes are 2197.5 wide, leaving a gap of 60,
    // and both the right column and the notes end at 4665.
    const double half = (frameWidth - CommentsMargin) / 2;
    return {{{Left, 240, half - 60, RowHeight},
             {Left + half, 240, half, RowHeight},
             {Left, 600, half - 60, RowHeight},
             {Left, 960, frameWidth - CommentsMargin, RowHeight}}};
}

Place useHeadersBox(const std::array<Place, 4> &boxes)
{
    return {boxes[1].Left, boxes[2].Top, boxes[1].Width, boxes[2].Height};
}

AnalysisLayout analysisLayout(double workWidth, double workHeight, const AnalysisDesign &design,
                              double pixelWidth, double pixelHeight, double frameWidth)
{
    auto wide = [pixelWidth](double w) { return std::max(pixelWidth, vb::CSng(w)); };
    auto high = [pixelHeight](double h) { return std::max(pixelHeight, vb::CSng(h)); };

    AnalysisLayout l;
    l.window = {0, 0, wide(workWidth), high(workHeight)};
    const double W = l.window.Width, H = l.window.Height;

    l.detail = design.detail;
    l.detail.Width = W;
    l.comments = design.comments;
    l.comments.Width = wide(W - design.comments.Left);
    l.notes = design.notes;
    l.notes.Width = wide(l.comments.Width - CommentsMargin);
    l.commentBoxes = commentBoxes(l.comments.Width);
    // A narrow frame can make these widths negative, so they are raised to a pixel before
    // useHeadersBox copies the width of box 1.
    for (Place &box : l.commentBoxes)
        box.Width = wide(box.Width);
    l.useHeaders = useHeadersBox(l.commentBoxes);
    for (std::size_t i = 0; i < Strip.size(); ++i) {
        // At the design width LFText's share is 2040, but LText runs from 480 to 2340, so LFText
        // moves to 2340 and in turn pushes Label22 from 3120 to 3540.
        l.stripLefts[i] = vb::CSng(Strip[i].left / StripDesignWidth * l.detail.Width);
        // Never over the control before it on its row (the widened boxes in a
        // narrow work area).
        if (i > 0 && Strip[i].top == Strip[i - 1].top)
            l.stripLefts[i] = std::max(l.stripLefts[i], l.stripLefts[i - 1] + Strip[i - 1].width);
    }

    l.traceHeight = high((H - design.waveTop - TraceBottomMargin) / TraceCount);
    const double traceWidth = wide(W - frameWidth - design.waveLeft - design.calWidth);
    const double calLeft = design.waveLeft + traceWidth;
    for (std::size_t i = 0; i < l.waves.size(); ++i) {
        const double shift = static_cast<double>(i) * l.traceHeight;
        l.waves[i] = {design.waveLeft, design.waveTop + shift, traceWidth, l.traceHeight};
        l.cals[i] = {calLeft, design.calTop + shift, design.calWidth, l.traceHeight};
    }
    return l;
}

} // namespace analysis
