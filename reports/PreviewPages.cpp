/*
 * Picks the portrait preview for a VX type and event type, and supplies the units and the progress
 * label. portraitPreviewPage hands back a function to call later, or null where the pair has no
 * preview, so its caller must test the result first.
 */
#include "reports/PreviewPages.h"

#include "reports/Vx200Pages.h"
#include "reports/scaled/Vx300PortraitPage.h"

#include "common/Units.h"

namespace reports {

namespace {
constexpr int TextPreparingPortraitPreview = 1365;
}

PreviewUnits vx300PreviewUnits(double velFactor, const QString &velocityUnit)
{
    // The comparison is exact: factor 1 means inches with pressure factor 1, and any other factor
    // gives the metric pair with KpaPerPsi.
    PreviewUnits u = velFactor == 1 ? PreviewUnits{QStringLiteral(" in/s"), QStringLiteral(" psi"), 1}
                                    : PreviewUnits{QStringLiteral(" mm/s"), QStringLiteral(" kPa"), common::KpaPerPsi};
    // "MG" replaces the velocity unit only; the pressure unit and its factor still follow
    // velFactor.
    if (velocityUnit == QLatin1String("MG")) u.velocity = QStringLiteral(" mg");
    return u;
}

RunResult Preview_Portrait_VX300(ReportModule &module, print::PageDoc &doc) { return drawVx300Portrait(doc, module); }

RunResult Preview_BarPortrait_VX300(ReportModule &, print::PageDoc &) { return {}; }

PreviewPage portraitPreviewPage(const QString &vxType, const QString &eventType)
{
    if (vxType == QLatin1String("VX200")) return &Preview_Portrait_VX200;
    if (vxType != QLatin1String("VX300")) return nullptr;
    if (eventType == QLatin1String("0A") || eventType == QLatin1String("0D")) return &Preview_Portrait_VX300;
    if (eventType == QLatin1String("0B")) return &Preview_BarPortrait_VX300;
    return nullptr;
}

QString portraitPreviewLabel(const ReportModule &module)
{
    return module.inputs().caption(TextPreparingPortraitPreview) + QStringLiteral(".....");
}

}  // namespace reports
