#pragma once
// The on-screen previews: each page draws the event in memory on the
// caller's document (a SurfaceDoc over the preview's picture, no margins)
// and leaves it to the caller. The waveform pages show the progress window
// with text 1365 and "....." and hide it at the end; the bar-graph pages do
// not show it. A preview cannot be aborted. The previews' unit texts and
// progress labels are in PreviewTexts.h.

#include "reports/ReportModule.h"
#include "reports/RunResult.h"

#include <QString>

namespace reports {

// A preview page of the module's event on `doc`.
using PreviewPage = RunResult (*)(ReportModule &module, print::PageDoc &doc);

// The VX300 portrait pages of a waveform ("0A", "0D") and a bar-graph ("0B")
// event (reports/scaled/Vx300PortraitPage.h, Vx300BarPages.h).
RunResult Preview_Portrait_VX300(ReportModule &module, print::PageDoc &doc);
RunResult Preview_BarPortrait_VX300(ReportModule &module, print::PageDoc &doc);

// The VX300 landscape pages of a waveform and a bar-graph event
// (reports/scaled/Vx300LandscapePage.h, Vx300BarPages.h).
RunResult Preview_Landscape_VX300(ReportModule &module, print::PageDoc &doc);
RunResult Preview_BarLandscape_VX300(ReportModule &module, print::PageDoc &doc);

// The pages of one preview window.
struct PreviewPageSet {
    PreviewPage vx200, vx300Waveform, vx300Bar;
};
// A preview window's page for the instrument model (VXType) and the event
// type, compared exactly: "VX200" whatever the type; "VX300" with "0A" or
// "0D" the waveform page, with "0B" the bar-graph page; null for anything else.
PreviewPage previewPageFor(const PreviewPageSet &pages, const QString &vxType,
                           const QString &eventType);
PreviewPage portraitPreviewPage(const QString &vxType, const QString &eventType);
PreviewPage landscapePreviewPage(const QString &vxType, const QString &eventType);

} // namespace reports
