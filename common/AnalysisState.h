#pragma once
// State of the analysis window that other windows and the report pages read.

#include <QString>

#include <optional>

namespace common {

// True while the analysis window shows a zoom window chosen by dragging:
// the filter, spectrum and graph windows, the standards chart and the report
// pages then keep to it. Loading the analysis window or the browser clears it.
// (The analysis numerics call the same value Zoom_Active; this is its one name.)
extern bool Analysis_Zoomed;

// The zoom levels of the analysis window: row k holds level k's first
// (column 0) and last (column 1) sample number; row 0 is the whole record and
// a row whose right bound is 0 is free. The other columns are unused.
inline constexpr int ZoomLevels = 6;
extern double Zoom_Table[ZoomLevels][6];
// The level on display, 0 to 5.
extern int Zoom_Level;

// First and last whole sample (bar record for a bar-graph event) drawn for
// the level on display.
extern double View_First;
extern double View_Last;

// The x (and y) of the analysis window's cursor or drag line, and of the
// press that started a drag, in the pictures' scale units. Empty after a
// right-button release; an empty value reads as 0 (readAsNumber).
extern std::optional<float> Cursor_X;
extern std::optional<float> Cursor_Y;
extern std::optional<float> Drag_Start_X;
extern std::optional<float> Drag_Start_Y;

inline float readAsNumber(const std::optional<float> &v)
{
    return v.value_or(0.0f);
}

// The filter choice of the waveform filter window, as its Submit leaves it;
// the analysis windows and the report pages read it.
struct FilterSettingsRecord {
    int Filter_Low = 0;       // Hz; 1 = no lower edge (low-pass)
    int Filter_High = 0;      // Hz; 9999 = no upper edge (high-pass)
    QString Filter_Type;      // caption of the type option last clicked
    double Filter_Order = -1; // 1..9, 0 for "Infinity", -1 without Advanced
};

// The one program-wide record, written by the filter window's Submit.
extern FilterSettingsRecord Filter_Settings;

inline constexpr int NoLowerEdge = 1;
inline constexpr int NoUpperEdge = 9999;

} // namespace common
