#pragma once
// The VX200 event pages: one event in memory on one page, one printer job
// each. Each page shows the progress window, ends or cancels its own job and
// leaves the progress window shown for its caller to hide.
//
// The portrait page and its spectrum-window variant are drawn by
// Vx200PortraitPage.h, the landscape page by Vx200LandscapePage.h, on the
// module's new document.

#include "reports/ReportModule.h"
#include "reports/RunResult.h"

namespace reports {

RunResult Print_Portrait_VX200(ReportModule &module);
// The portrait page as the spectrum window prints it.
RunResult Print_FFTWindow_Portrait_VX200(ReportModule &module);
RunResult Print_Landscape_VX200(ReportModule &module);
// The landscape page as the spectrum window prints it.
RunResult Print_FFTWindow_Landscape_VX200(ReportModule &module);

// The portrait page on the preview's document (see PreviewPages.h): the
// printed page's texts and numbers with the preview's own maker line, frame
// width, markers and progress label.
RunResult Preview_Portrait_VX200(ReportModule &module, print::PageDoc &doc);

// The landscape page on the preview's document: the printed page's texts
// and numbers with the preview's thin lines, places, forms and progress
// label (LandscapeVx200Options).
RunResult Preview_Landscape_VX200(ReportModule &module, print::PageDoc &doc);

} // namespace reports
