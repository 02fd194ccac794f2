#pragma once
// State of the analysis window that other windows and the report pages read.

namespace common {

// True while the analysis window shows a zoom window chosen by dragging:
// the filter, spectrum and graph windows, the standards chart and the report
// pages then keep to it. Loading the analysis window or the browser clears it.
extern bool Analysis_Zoomed;

} // namespace common
