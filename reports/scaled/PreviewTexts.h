#pragma once
// What the on-screen previews show besides the printed pages' texts: the
// VX300 previews' unit texts and the waveform previews' progress labels.

#include "reports/ReportModule.h"

#include <QString>

namespace reports {

// The unit texts of the VX300 previews, chosen by Vel_Factor (not by the
// Units setting): " in/s", " psi" and 1 for a factor of 1, else " mm/s",
// " kPa" and common::KpaPerPsi; " mg" for a Velocity_Unit of "MG".
struct PreviewUnits {
    QString velocity, air;
    double airFactor = 1;
};
PreviewUnits vx300PreviewUnits(double velFactor, const QString &velocityUnit);

// The progress labels of the waveform previews: text 1365 (portrait) or
// 1364 (landscape) and ".....".
QString portraitPreviewLabel(const ReportModule &module);
QString landscapePreviewLabel(const ReportModule &module);

} // namespace reports
