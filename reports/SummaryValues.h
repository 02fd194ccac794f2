#pragma once
// The values and texts of an event summary that the portrait and landscape
// summary blocks share. Each is safe for any record: a value that would
// divide by zero or take the root of a value <= 0 is none (std::nullopt),
// and its text is "0".

#include "reports/ReportModule.h"

#include <QString>

#include <optional>

namespace reports {

// Units of the summary's texts.
struct SummaryUnits {
    QString velocity;   // " in/s" or " mm/s"; " mg" for acceleration where the block says
    QString air;        // " psi", " kPa", or "mb" with psimb
    double airFactor;   // 1, kPa per psi, or mbar per psi
};
SummaryUnits summaryUnits(const ReportModule &module);

// Seconds of the record after the trigger: Record_Time (single) less the
// pre-trigger samples over the sample rate.
std::optional<double> recordDuration();

// Charge weight per delay and distance in the display units of Vel_Factor:
// "N" for 0, else the whole number and " lb"/" kg", " ft"/" m".
QString chargeWeightText();
QString distanceText();
// Distance over the square root of the charge, in feet and pounds when
// Units is "IN", else metres and kilograms; 0 without a positive charge.
double scaledDistance(const QString &units);

// Psi per division of an air plot scale (64 ... 1); none off the table.
std::optional<double> airScaleStep(double airPlotScale);

// Velocity per division of the seismic trace (Vel_Factor applied, divided
// by 5.12 unless VXType is "VX300"); none for a zero gain or plot scale.
std::optional<double> seismicScale(const QString &vxType);

// A value in a pattern, "0" when there is none.
QString patterned(const std::optional<double> &value, const QString &pattern);

}  // namespace reports
