#pragma once
// The portrait VX300/VX400 waveform preview: the event in memory on the
// preview's document, 100 x 100 page units over the whole picture. Its
// blocks in order: set-up, maker line, title and frame (the portrait
// family's shell); the telephone line, details, event block, peak rows,
// scales, triggers, charge and distance (TextRows tables); the dividers,
// rules, chart squares and section headings of the portrait VX200 page;
// the three standards charts (StandardsChart with vx300PortraitChartLayout
// and the points and labels of Vx300Model); then on 12000 x 14190 units the
// traces, time axis from the trigger, peak circles, vector sum, times and
// calibration pulses (TraceEngine with vx300PortraitTraceLayout,
// drawCalPulses at vx300PortraitPulsePlacement). The progress window shows
// text 1365 and "....." and is hidden at the end; nothing can abort it.

#include "reports/scaled/ScaledPage.h"

namespace reports {

RunResult drawVx300Portrait(print::PageDoc &doc, ReportModule &module);

} // namespace reports
