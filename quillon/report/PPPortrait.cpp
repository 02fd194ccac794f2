/*
 * Builds the portrait preview window and draws one report page into it. buildControls makes the
 * picture; Form_Load then looks up a page function by the browser's VXType and the loaded event's
 * type, and runs it on a document that draws on that picture.
 */
#include "quillon/report/PPPortrait.h"

#include "quillon/report/ui/MultiUsePictures.h"
#include "quillon/report/ui/PreviewPicture.h"
#include "quillon/report/ui/ReportWindows.h"

#include "reports/PreviewPages.h"

#include "common/SettingsCache.h"
#include "platform/draw/ColorNumbers.h"
#include "platform/print/SurfaceDoc.h"
#include "platform/ui/DesignPlace.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"

namespace {

// The picture's 11055 plus a margin of 120 above and below gives the 11295 height. At 96 dpi, 15
// twips to a pixel, the window is 756 by 753 pixels.
constexpr int PreviewClientWidth = 11340, PreviewClientHeight = 11295;  // twips
const ui::design::Twips Picture1Place{120, 120, 11055, 11055};

}  // namespace

void PPPortrait::buildControls()
{
    setCaption(QStringLiteral("Quillon - Portrait Preview"));
    setWindowIcon(report::scribePicture(report::ScribePicture::Preview));
    resize(ui::toPixelsX(PreviewClientWidth), ui::toPixelsY(PreviewClientHeight));
    // Centring reads the window's own size, so it has to follow the resize.
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    Picture1 = ui::design::control<ui::PictureBox>(this, QStringLiteral("Picture1"), Picture1Place);
    Picture1->setBackColor(draw::vbWindowBackground);
    Picture1->setForeColor(draw::vbWindowText);
    Picture1->setAutoRedraw(true);
    report::unloadOnFocusLoss(*this, Picture1);
}

void PPPortrait::Form_Load()
{
    reports::ReportModule& module = report::Report_Module();
    const reports::PreviewPage page =
        reports::portraitPreviewPage(common::Settings_Cache.VXType, module.event().header().Event_Type);
    Picture1->Cls();
    if (!page) return;
    print::SurfaceDoc doc(*Picture1);
    page(module, doc);
    doc.CloseDocument();
}
