/*
 * Forwards the VX300 previews to their drawing functions and picks a preview page from the
 * instrument model and event type. The portrait and landscape selectors differ only in the set of
 * function pointers they hand to previewPageFor, so the choice itself is made in one place. An
 * unknown pairing gives a null pointer, which a caller must test before calling through it.
 */
#include "reports/scaled/PreviewPages.h"

#include "reports/scaled/Vx200Pages.h"
#include "reports/scaled/Vx300BarPages.h"
#include "reports/scaled/Vx300LandscapePage.h"
#include "reports/scaled/Vx300PortraitPage.h"

namespace reports {

RunResult Preview_Portrait_VX300(ReportModule &module, print::PageDoc &doc)
{
    return drawVx300Portrait(doc, module);
}

RunResult Preview_BarPortrait_VX300(ReportModule &module, print::PageDoc &doc)
{
    return drawVx300BarPortrait(doc, module);
}

RunResult Preview_Landscape_VX300(ReportModule &module, print::PageDoc &doc)
{
    return drawVx300Landscape(doc, module);
}

RunResult Preview_BarLandscape_VX300(ReportModule &module, print::PageDoc &doc)
{
    return drawVx300BarLandscape(doc, module);
}

PreviewPage previewPageFor(const PreviewPageSet &pages, const QString &vxType,
                           const QString &eventType)
{
    if (vxType == QLatin1String("VX200"))
        return pages.vx200;
    if (vxType != QLatin1String("VX300"))
        return nullptr;
    if (eventType == QLatin1String("0A") || eventType == QLatin1String("0D"))
        return pages.vx300Waveform;
    if (eventType == QLatin1String("0B"))
        return pages.vx300Bar;
    return nullptr;
}

PreviewPage portraitPreviewPage(const QString &vxType, const QString &eventType)
{
    // The order must follow PreviewPageSet: VX200, waveform, bar graph. All three pointers have
    // the same type, so the compiler would accept a swapped pair.
    return previewPageFor(
        {&Preview_Portrait_VX200, &Preview_Portrait_VX300, &Preview_BarPortrait_VX300}, vxType,
        eventType);
}

PreviewPage landscapePreviewPage(const QString &vxType, const QString &eventType)
{
    return previewPageFor(
        {&Preview_Landscape_VX200, &Preview_Landscape_VX300, &Preview_BarLandscape_VX300}, vxType,
        eventType);
}

} // namespace reports
