#pragma once
// The scaled pages' header: the maker line, the title over the frame whose
// top edge it breaks, and the family's event line.

#include "reports/scaled/ScaledPage.h"

#include <QString>

namespace reports {

struct ShellLayout {
    double makerX = 85, makerY = 1;
    PageFont makerFont{8, false, true};
    double titleY = 3;
    PageFont titleFont{20, true, false};
    double frameLeft = 1, frameTop = 5, frameRight = 99, frameBottom = 99;
    double titleGap = 1; // the top edge stops this far from each end of the title
    int frameWidth = 3;
};

// The maker line at its place in the surface's current colour.
void drawMakerLine(ScaledPage &page, const ShellLayout &layout);
// The title "<Customer Name> - <text 1187>" centred on the page (dark blue
// with colour on, else black), then black and the frame pen, and the frame
// whose top edge is broken under the title. Leaves the title font in force.
void drawTitleAndFrame(ScaledPage &page, const ShellLayout &layout);
QString reportTitle(const ReportModule &module);

// The event line of the family: `date`, text 1216 " at ", Event_Time, " ",
// text 1042 "Event #", " " and the leading number of Event_Number
// (eventNumber: "012-A" gives 12).
QString eventLineText(const ReportModule &module, const QString &date);

} // namespace reports
