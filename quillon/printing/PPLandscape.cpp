/*
 * Builds the landscape preview window and, on loading, draws the page picked from the cached model
 * and the loaded event's type; Form_Load dereferences Picture1, so the controls must be built
 * before it runs.
 */
#include "quillon/printing/PPLandscape.h"

#include "quillon/printing/ui/PreviewPicture.h"

#include "common/SettingsCache.h"
#include "texts/Texts.h"

void PPLandscape::buildControls()
{
    printing::buildPreview(*this, Picture1,
                           {texts::LoadResString(1689), 14340, 9585, {120, 120, 14055, 9375}});
}

// The progress window the page shows starts with an unpressed Abort button.
void PPLandscape::Form_Load()
{
    reports::ReportModule &module = printing::Report_Module();
    module.inputs().progress->resetAbort();
    printing::drawPreviewPage(*Picture1,
                              reports::landscapePreviewPage(common::Settings_Cache.VXType,
                                                            module.event().header().Event_Type));
}
