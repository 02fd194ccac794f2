/*
 * Gives the service's pages their page starts by calling the shared ones and unpacking the
 * returned size into W and H, while the layout built beside them reaches the report module
 * separately, through PageInputs::pageStart.
 */
#include "marrowby/pages/PageStarts.h"

#include "reports/Pages.h"

namespace marrowby {

reports::PageStartLayout servicePageStart()
{
    reports::PageStartLayout layout;
    layout.createdByLine = QStringLiteral("Created by Marrowby ");
    layout.portraitMakerY = 0.01;
    layout.landscapeMakerY = 0.023;
    layout.fileLineFullPath = true;
    layout.landscapeFileLine = false;
    layout.progressWindow = false;
    layout.filterRule = false;
    layout.portraitPreviewWindow = false;
    layout.fixedLandscapeTables = true;
    return layout;
}

void New_Landscape_Page(reports::ReportModule &document, double &W, double &H, bool,
                        bool First_Page)
{
    // W and H are outputs only: whatever they hold on entry is overwritten unread.
    const reports::UsableSize size = reports::New_Landscape_Page(document, false, First_Page);
    W = size.Usable_Width;
    H = size.Usable_Height;
}

void New_Portrait_Page(reports::ReportModule &document, double &W, double &H, bool, bool First_Page)
{
    const reports::UsableSize size = reports::New_Portrait_Page(document, false, First_Page);
    W = size.Usable_Width;
    H = size.Usable_Height;
}

} // namespace marrowby
