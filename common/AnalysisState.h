#pragma once
// State of the analysis window that other windows and the report pages read.

namespace common {

// True while the analysis window shows a zoom window chosen by dragging:
// the filter, spectrum and graph windows, the standards chart and the report
// pages then keep to it. Loading the analysis window or the browser clears it.
extern bool Analysis_Zoomed;

// The zoom levels of the analysis window: row k holds level k's first
// (column 0) and last (column 1) sample number; row 0 is the whole record and
// a row whose right bound is 0 is free. The other columns are unused.
inline constexpr int ZoomLevels = 6;
extern double Zoom_Table[ZoomLevels][6];
// The level on display, 0 to 5.
extern int Zoom_Level;

} // namespace common
