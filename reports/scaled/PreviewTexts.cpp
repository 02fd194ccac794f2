/*
 * Supplies the unit texts of the VX300 previews and the progress labels of the portrait and
 * landscape previews, the labels being a caption with dots added.
 */
#include "reports/scaled/PreviewTexts.h"

#include "common/Units.h"
#include "texts/TextNumbers.h"

namespace reports {

namespace {
using namespace texts; // the text numbers (texts/TextNumbers.h)

QString previewLabel(const ReportModule &module, int text)
{
    return module.inputs().caption(text) + QStringLiteral(".....");
}
} // namespace

PreviewUnits vx300PreviewUnits(double velFactor, const QString &velocityUnit)
{
    PreviewUnits u =
        velFactor == 1
            ? PreviewUnits{QStringLiteral(" in/s"), QStringLiteral(" psi"), 1}
            : PreviewUnits{QStringLiteral(" mm/s"), QStringLiteral(" kPa"), common::KpaPerPsi};
    // This runs after the factor has chosen the units and replaces only the velocity text, so the
    // air unit and its factor still follow velFactor.
    if (velocityUnit == QLatin1String("MG"))
        u.velocity = QStringLiteral(" mg");
    return u;
}

QString portraitPreviewLabel(const ReportModule &module)
{
    return previewLabel(module, TextPreparingPortraitPreview);
}

QString landscapePreviewLabel(const ReportModule &module)
{
    return previewLabel(module, TextPreparingLandscapePreview);
}

} // namespace reports
