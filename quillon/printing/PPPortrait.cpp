/*
 * Builds the portrait preview window and, on loading, draws the page for the cached model and
 * loaded event type on Picture1, which must exist by then.
 */
#include "quillon/printing/PPPortrait.h"

#include "quillon/printing/ui/PreviewPicture.h"

#include "common/SettingsCache.h"
#include "texts/Texts.h"

void PPPortrait::buildControls()
{
    printing::buildPreview(*this, Picture1,
                           {texts::LoadResString(1688), 11340, 11295, {120, 120, 11055, 11055}});
}

void PPPortrait::Form_Load()
{
    printing::drawPreviewPage(
        *Picture1,
        reports::portraitPreviewPage(common::Settings_Cache.VXType,
                                     printing::Report_Module().event().header().Event_Type));
}
