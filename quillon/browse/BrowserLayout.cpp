/*
 * Computes the browser's control positions from its outer size, without touching a window or
 * keeping state between calls. browserLayout raises the size to the least allowed, places the
 * upper controls from the right edge leftwards, and then lets placeUpperPart fix the top of the
 * traces before placePictures divides the height below it. The caller carries the first trace's
 * top from one layout to the next.
 */
#include "quillon/browse/BrowserLayout.h"

#include <algorithm>

namespace browse {

namespace {

// The upper part: traces at a share of the height once the window has grown
// so far, else the definition's places.
void placeUpperPart(BrowserLayout &l, double H, double previousWaveTop, const BrowserDesign &design)
{
    // The old top is measured against the new height. With 3600 and H = 10000 the share is 0.36,
    // so the traces move to 3800; with H = 8775 it is 0.41 and the design's places apply.
    const double r = previousWaveTop / H;
    double waveTop;
    if (r < TraceTopShare) {
        waveTop = TraceTopShare * H;
        l.detail.Top = waveTop - l.detail.Height;
        l.files.Height = l.detail.Top - l.files.Top;
        // 735 is the difference between the VX300 design's frame and folder list heights, 2175 and
        // 1440.
        l.folders.Height = l.files.Height - 735;
        l.grid.Height = l.files.Height;
    } else {
        waveTop = DesignTraceTop;
        l.detail.Top = design.detail.Top;
        l.files.Height = design.files.Height;
        l.folders.Height = design.folders.Height;
        l.grid.Height = design.grid.Height;
    }
    l.waves[0].Top = waveTop;
    l.cals[0].Top = waveTop;
}

// The four trace pictures and the four pulse pictures beside them, one below
// the other.
void placePictures(BrowserLayout &l, double insideWidth, double H)
{
    // With H = 10000 and the first top at 3800, each picture is (10000 - 3800 - 1065) / 4 =
    // 1283.75 high.
    const double h = (H - l.waves[0].Top - TraceBottomMargin) / 4;
    l.traceHeight = h;
    const double waveWidth = insideWidth - DesignWaveLeft - DesignCalWidth;
    for (int i = 0; i < 4; ++i) {
        Place &wave = l.waves[std::size_t(i)];
        Place &cal = l.cals[std::size_t(i)];
        if (i > 0) {
            wave.Top = l.waves[std::size_t(i - 1)].Top + h;
            cal.Top = l.cals[std::size_t(i - 1)].Top + h;
        }
        wave.Left = DesignWaveLeft;
        wave.Width = waveWidth;
        wave.Height = h;
        cal.Left = DesignWaveLeft + waveWidth;
        cal.Width = DesignCalWidth;
        cal.Height = h;
    }
}

} // namespace

double leastWindowWidth(const BrowserDesign &design, double frameWidth, double gridColumnsWidth,
                        double toolbarWidth)
{
    // Columns needing 10000 against a design grid of 9735 raise the minimum from 11900 to 12165;
    // narrower columns never lower it.
    return std::max({MinimumWindowWidth, MinimumWindowWidth + gridColumnsWidth - design.grid.Width,
                     toolbarWidth + frameWidth});
}

BrowserLayout browserLayout(double W, double H, double previousWaveTop, bool minimised,
                            const BrowserDesign &design, double frameWidth, double gridColumnsWidth,
                            double toolbarWidth)
{
    BrowserLayout l;
    if (minimised)
        return l;
    l.changed = true;
    const double leastWidth = leastWindowWidth(design, frameWidth, gridColumnsWidth, toolbarWidth);
    // Must be tested before W and H are raised, or the request to resize would be lost.
    l.resizeWindow = W < leastWidth || H < MinimumWindowHeight;
    H = std::max(H, MinimumWindowHeight);
    W = std::max(W, leastWidth);
    l.width = W;
    l.height = H;

    l.grid = design.grid;
    l.grid.Width = std::max(design.grid.Width, gridColumnsWidth);
    l.files = design.files;
    l.folders = design.folders;
    l.detail = design.detail;

    // The order matters: the grid's left edge sets the file frame's width, and that sets the
    // folder list's. W = 11900 with a 9735 grid gives 2030, 1895 and 1695.
    l.grid.Left = W - l.grid.Width - 135;
    l.files.Width = l.grid.Left - 135;
    l.folders.Width = l.files.Width - FolderListInset;
    l.detail.Width = l.grid.Width + l.grid.Left;
    for (int i = 0; i < MovedPanelControls; ++i)
        l.panelLefts[std::size_t(i)] =
            (*design.panel)[std::size_t(i)].baseLeft / design.detail.Width * l.detail.Width;

    placeUpperPart(l, H, previousWaveTop, design);
    placePictures(l, W - frameWidth, H);
    return l;
}

} // namespace browse
