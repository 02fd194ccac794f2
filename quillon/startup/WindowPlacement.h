#pragma once
// Window state and geometry of the VX300 browser, kept in the settings store
// (application "Quillon", section "Startup") between runs: the browser
// writes them when it closes, the start-up hand-over reads them.

#include <QString>

namespace startup {

// State 0 normal, 1 minimised, 2 maximised; geometry in twips.
struct WindowPlacement {
    int state = 0;
    int height = 6800;
    int width = 11900;
    int top = 0;
    int left = 0;
};

// The stored placement; a value that is missing or not a number gives its
// default, so a damaged setting never stops the program.
WindowPlacement readWindowPlacement();
// Stores all five keys.
bool saveWindowPlacement(const WindowPlacement &placement);

} // namespace startup
