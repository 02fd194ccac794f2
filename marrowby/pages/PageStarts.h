#pragma once
// The page starts of the service's reports: the shared page starts of the
// report pages (reports/Pages.h) with the service's layout. Each opens the
// document on a first page (Letter, "1 cm" margins) or adds a page, draws
// the header, and gives back the usable width W and height H; the combine
// flag the pages hand through plays no part.

#include "reports/ReportModule.h"

namespace marrowby {

// The service's layout: "Created by Marrowby " in place of the program
// lines, the maker line at 0.01 H (portrait) and 0.023 H (landscape), the
// file line with the full path unless FilePath is "NN" (portrait only), no
// progress window but the landscape bar at 0, no filter rule, only the
// preview window's state and zoom in portrait, and fixed landscape tables.
reports::PageStartLayout servicePageStart();

// Landscape: W = 0.9 x PrintWidth, H = 0.95 x PrintHeight. Leaves Times New
// Roman 11, italic, not bold, black.
void New_Landscape_Page(reports::ReportModule &document, double &W, double &H, bool combine,
                        bool First_Page);
// Portrait: W = 0.95 x PrintWidth, H = 0.9 x PrintHeight. Leaves Times New
// Roman 12, bold, not italic, black.
void New_Portrait_Page(reports::ReportModule &document, double &W, double &H, bool combine,
                       bool First_Page);

} // namespace marrowby
