#pragma once
// The portrait VX200 event page: the event in memory on one page of the
// scaled-page family, its blocks drawn in order on 100 x 100 page units:
// set-up, maker line, title and frame; the event information, the peak
// values, the scales, triggers, charge and distance (Vx200BlockTexts laid
// out as TextRows tables); the inner frame and the waveform titles; the
// three standards charts (StandardsChart with vx200PortraitChartLayout);
// then on a 12000 x 14190 scale the traces, peak circles, vector sum and
// trigger-to-peak times (TraceEngine with vx200PortraitTraceLayout) and the
// calibration graphs (drawCalPulses). The spectrum window's page is the
// same drawing with its named differences.
//
// On the printer the page starts the module's document with 0.25 in margins
// in portrait, and ends its job itself (ScaledPage::end); on a preview it
// draws on the caller's document and leaves it to the caller. A failure
// while drawing closes the printer's document unprinted and is reported in
// the result, so no job is left open.

#include "reports/scaled/ScaledPage.h"

namespace reports {

// The page's margin on every side.
inline const QString Vx200PageMargin = QStringLiteral("0.25 in");

// Draws the page on `doc` (the module's new document on the printer).
// `progressLabel` empty: text 1074, " ---> " and Current_File.
RunResult drawVx200Portrait(print::PageDoc &doc, ReportModule &module, ScaledPageOptions options,
                            const QString &progressLabel = {});

// The shapes the portrait pages of the family share (the VX300 preview too):
// - the sheet (no margin on the preview, so the page units span the
//   picture), portrait, 100 x 100 units;
// - the maker line, the title and the frame (the preview's maker at x 75,
//   its frame 1 wide);
// - the information band's dividers at x 50, 35 and 78, the rules at y 30
//   and 70, the three chart boxes (10, 40, 70 to + 20, 75 to 95) and the
//   titles of the waveform band at y 31.
void setUpPortraitSheet(ScaledPage &page);
// A preview's sheet shows the printed page (Letter inside the page margin,
// turned for a landscape page) at the picture's size: its fonts at the
// smaller of the picture's shares of that printable width and height (never
// above 1), so that its texts keep their place among the lines as on paper.
void fitPreviewFonts(ScaledPage &page, PageOrientation orientation);
void drawPortraitHeader(ScaledPage &page);
void drawPortraitRulesAndTitles(ScaledPage &page);

} // namespace reports
