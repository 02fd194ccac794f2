#pragma once
// The browser's layout as arithmetic: from the window's outer size (twips),
// the top the radial trace had after the previous layout and whether the
// window is minimised, every position and size of the controls it moves.

#include <array>
#include <string_view>

namespace browse {

struct Place {
    double Left = 0, Top = 0, Width = 0, Height = 0;
};

constexpr double MinimumWindowWidth = 11900;
constexpr double MinimumWindowHeight = 6800;

// Positions of the window definition (twips; the panel's controls in FDetail).
constexpr Place DesignFFiles{0, 720, 1935, 2175};
constexpr Place DesignLstfolders{120, 1320, 1695, 1440};
constexpr Place DesignLstdrives{120, 900, 1695, 315};
constexpr Place DesignGrid{2040, 720, 9735, 2175};
constexpr Place DesignFDetail{0, 2880, 11775, 735};
constexpr double DesignWaveLeft = 360, DesignWaveWidth = 10695;
constexpr double DesignCalLeft = 11040, DesignCalWidth = 735;
constexpr double DesignTraceTop = 3600, DesignTraceHeight = 1200;
constexpr double DesignClientWidth = 11820, DesignClientHeight = 8775;
// The folder list lies this much narrower than its frame; hovering widens it
// to WideFolderList while the frame is narrower than NarrowFileFrame.
constexpr double FolderListInset = 200, WideFolderList = 5000, NarrowFileFrame = 4700;
// The strip below the traces that the time labels use.
constexpr double TraceBottomMargin = 1065;
// The share of the height above which the traces start once the window has grown.
constexpr double TraceTopShare = 0.38;

// The fifteen panel controls that move in proportion to the panel's width,
// in the order they are moved. The VX200 browser's: the window definition's,
// with Label8 and Label12 a little to the right, so that the trigger boxes
// before them hold their texts without covering them, Label6 a little to
// the left, so that the German "Seismischer Trigger:" ends before its box,
// and Label11 and AText a little to the right, so that the vertical peak's
// box is as wide as the other two ("241,30 mm/s @ >100 Hz").
struct PanelControl {
    const char *name;
    double top;      // in FDetail
    double baseLeft; // in the 11775-wide FDetail of the definition
};
constexpr int MovedPanelControls = 15;
using PanelTable = std::array<PanelControl, MovedPanelControls>;
constexpr PanelTable PanelControls{{
    {"LText", 120, 600},
    {"Label9", 120, 2760},
    {"TText", 120, 3120},
    {"Label10", 120, 5280},
    {"VText", 120, 5640},
    {"Label11", 120, 7845},
    {"AText", 120, 8205},
    {"Label7", 480, 120},
    {"SampleRate", 480, 2280},
    {"Label6", 480, 3300},
    {"SeismicTrigger", 480, 5040},
    {"Label8", 480, 6120},
    {"AcousticTrigger", 480, 7800},
    {"Label12", 480, 8640},
    {"LastCal", 480, 10440},
}};

// The VX300 browser's panel: the second row spaced so that its texts fit the
// window font in English and German (the labels wider, the trigger boxes
// wider, the sample rate's label narrower, yet wide enough for its caption in
// every language). The first row lies below the frame caption's band, as the
// frame's top line runs at the caption's middle.
constexpr double Vx300PanelRow1 = 225, Vx300PanelRow2 = 480;
constexpr PanelTable Vx300PanelControls{{
    {"LText", Vx300PanelRow1, 600},
    {"Label9", Vx300PanelRow1, 2760},
    {"TText", Vx300PanelRow1, 3120},
    {"Label10", Vx300PanelRow1, 5280},
    {"VText", Vx300PanelRow1, 5640},
    {"Label11", Vx300PanelRow1, 7680},
    {"AText", Vx300PanelRow1, 8040},
    {"Label7", Vx300PanelRow2, 120},
    {"SampleRate", Vx300PanelRow2, 1440},
    {"Label6", Vx300PanelRow2, 2560},
    {"SeismicTrigger", Vx300PanelRow2, 4240},
    {"Label8", Vx300PanelRow2, 5300},
    {"AcousticTrigger", Vx300PanelRow2, 7760},
    {"Label12", Vx300PanelRow2, 8680},
    {"LastCal", Vx300PanelRow2, 10440},
}};

// The design left of a panel control of `table`, 0 for a name not in it.
constexpr double panelLeft(const PanelTable &table, std::string_view name)
{
    for (const PanelControl &c : table)
        if (name == c.name)
            return c.baseLeft;
    return 0;
}

struct BrowserLayout {
    bool changed = false;         // false for a minimised window: nothing moves
    bool resizeWindow = false;    // the window must be set to `width` x `height`
    double width = 0, height = 0; // the outer size the layout is for
    Place grid;                   // KRPDataDetail
    Place files;                  // FFiles
    Place folders;                // lstfolders
    Place detail;                 // FDetail
    std::array<double, MovedPanelControls> panelLefts{}; // as PanelControls
    std::array<Place, 4> waves;                          // LWave, TWave, VWave, AWave
    std::array<Place, 4> cals;                           // LCal, TCal, VCal, ACal
    double traceHeight = 0;
};

// The places a browser's definition gives the controls that the layout
// starts from: the VX300 browser's above, the VX200 browser's its own.
struct BrowserDesign {
    Place files, folders, grid, detail;
    const PanelTable *panel = &PanelControls;
};
constexpr BrowserDesign Vx300Design{DesignFFiles, DesignLstfolders, DesignGrid, DesignFDetail,
                                    &Vx300PanelControls};

// The least outer width (twips) at which every control shows its texts in
// the language in use: the minimum, widened by as much as the event grid's
// columns (`gridColumnsWidth`, their headings fitted) need beyond the
// design's grid, so the folder frame and its lists keep their design width,
// and at least the toolbar's buttons side by side (`toolbarWidth`, with
// their captions) inside the frame (`frameWidth`).
double leastWindowWidth(const BrowserDesign &design, double frameWidth, double gridColumnsWidth,
                        double toolbarWidth);

// The layout for an outer size W x H. `previousWaveTop` is LWave's Top after
// the previous layout (DesignTraceTop before the first). A size below the
// least (leastWindowWidth, MinimumWindowHeight) is laid out at the least and
// asks for the window to be resized. `frameWidth` is what the window
// system's frame takes of W (left and right together): the pulse pictures
// end at the inside's right edge, so they show whole, and the traces take
// the width left of them. `gridColumnsWidth` is what the event grid needs to
// show all its columns (their headings fitted in the language in use)
// without scrolling: the grid widens to it and the window with it, so no
// heading is cut at the grid's edge and no folder name at the list's.
BrowserLayout browserLayout(double W, double H, double previousWaveTop, bool minimised,
                            const BrowserDesign &design = Vx300Design, double frameWidth = 0,
                            double gridColumnsWidth = 0, double toolbarWidth = 0);

} // namespace browse
