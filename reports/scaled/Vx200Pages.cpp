/*
 * Entry points that pair a VX200 drawing function with an orientation, device and variant. The
 * four printed pages go through one helper, which supplies the module's new document and drops it
 * afterwards. The two previews draw straight on the caller's document and pass their own progress
 * label.
 */
#include "reports/scaled/Vx200Pages.h"

#include "reports/scaled/PreviewTexts.h"
#include "reports/scaled/Vx200LandscapePage.h"
#include "reports/scaled/Vx200PortraitPage.h"

namespace reports {

namespace {

using PageFunction = RunResult (*)(print::PageDoc &, ReportModule &, ScaledPageOptions,
                                   const QString &);

// A printed page on the module's new document, which leaves the module once
// the page has ended its job.
RunResult printed(ReportModule &module, PageFunction page, PageOrientation orientation,
                  PageVariant variant)
{
    // The empty label makes the page use its printing label. A drawing failure comes back as a
    // result, so the document is dropped in that case too.
    const RunResult r =
        page(module.newDocument(), module, {orientation, PageDevice::Printer, variant}, {});
    module.dropDocument();
    return r;
}

} // namespace

RunResult Print_Portrait_VX200(ReportModule &module)
{
    return printed(module, drawVx200Portrait, PageOrientation::Portrait, PageVariant::Main);
}

RunResult Print_FFTWindow_Portrait_VX200(ReportModule &module)
{
    // The variant selects the window's chart and trace layouts and turns off the trace colours;
    // the drawing steps are the same.
    return printed(module, drawVx200Portrait, PageOrientation::Portrait,
                   PageVariant::SpectrumWindow);
}

RunResult Print_Landscape_VX200(ReportModule &module)
{
    return printed(module, drawVx200Landscape, PageOrientation::Landscape, PageVariant::Main);
}

RunResult Print_FFTWindow_Landscape_VX200(ReportModule &module)
{
    return printed(module, drawVx200Landscape, PageOrientation::Landscape,
                   PageVariant::SpectrumWindow);
}

RunResult Preview_Portrait_VX200(ReportModule &module, print::PageDoc &doc)
{
    return drawVx200Portrait(
        doc, module, {PageOrientation::Portrait, PageDevice::Preview, PageVariant::Main, true},
        portraitPreviewLabel(module));
}

RunResult Preview_Landscape_VX200(ReportModule &module, print::PageDoc &doc)
{
    // The document belongs to the caller, so nothing is dropped here.
    return drawVx200Landscape(
        doc, module, {PageOrientation::Landscape, PageDevice::Preview, PageVariant::Main, true},
        landscapePreviewLabel(module));
}

} // namespace reports
