#include "reports/Vx200Pages.h"

#include "reports/PreviewPages.h"
#include "reports/scaled/Vx200PortraitPage.h"

namespace reports {

namespace {

// A printed page on the module's new document, which leaves the module once
// the page has ended its job.
RunResult printedPortrait(ReportModule &module, PageVariant variant)
{
    const RunResult r = drawVx200Portrait(module.newDocument(), module,
                                          {PageOrientation::Portrait, PageDevice::Printer, variant});
    module.dropDocument();
    return r;
}

}  // namespace

RunResult Print_Portrait_VX200(ReportModule &module) { return printedPortrait(module, PageVariant::Main); }

RunResult Print_FFTWindow_Portrait_VX200(ReportModule &module)
{
    return printedPortrait(module, PageVariant::SpectrumWindow);
}

RunResult Print_Landscape_VX200(ReportModule &) { return {}; }

RunResult Preview_Portrait_VX200(ReportModule &module, print::PageDoc &doc)
{
    return drawVx200Portrait(doc, module, {PageOrientation::Portrait, PageDevice::Preview, PageVariant::Main, true},
                             portraitPreviewLabel(module));
}

}  // namespace reports
