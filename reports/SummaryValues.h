#pragma once
// The values and texts of an event summary that the portrait and landscape
// summary blocks share. Each is safe for any record: a value that would
// divide by zero or take the root of a value <= 0 is none (std::nullopt),
// and its text is "0".

#include "reports/ReportModule.h"
#include "reports/SummaryLayout.h"

#include <QString>

#include <optional>

namespace reports {

// A frequency in its plain form: the text the event recorded for it when it
// holds one (a bar-graph frequency "12.0", a VX200 ">100"), else the number.
QString plainFrequency(double value, const QString &recorded);

// The air pressure by the velocity factor: psi for 1, else kPa (exact
// factor), in the pattern, with its unit " psi" or " kPa".
struct PressureText {
    QString value, unit;
};
PressureText pressureByVelocityFactor(const PageEvent &event, const QString &pattern);

// Units of the summary's texts.
struct SummaryUnits {
    QString velocity; // " in/s" or " mm/s"; " mg" for acceleration where the block says
    QString air;      // " psi", " kPa", or "mb" with psimb
    double airFactor; // 1, kPa per psi, or mbar per psi
};
SummaryUnits summaryUnits(const ReportModule &module);

// Seconds of the record after the trigger: Record_Time (single) less the
// pre-trigger samples over the sample rate.
std::optional<double> recordDuration(const PageEvent &event);

// Charge weight per delay and distance in the display units of Vel_Factor:
// "N" for 0, else the whole number and " lb"/" kg", " ft"/" m".
QString chargeWeightText(const PageEvent &event);
QString distanceText(const PageEvent &event);
// Distance over the square root of the charge, in feet and pounds when
// Units is "IN", else metres and kilograms; 0 without a positive charge.
double scaledDistance(const QString &units, const PageEvent &event = quillonPageEvent());

// Psi per division of an air plot scale (64 ... 1); none off the table.
// With `beyondTable` the scale 128 halves the last entry (0.07373 / 128).
std::optional<double> airScaleStep(double airPlotScale, bool beyondTable = false);

// The model a summary's scales and gain follow: the layout's, else the
// settings'. Its scaled distance follows PageInputs::pageUnits.
QString summaryVxType(const PageInputs &in, const SummaryLayout &layout);

// Velocity per division of the seismic trace (Vel_Factor applied, divided
// by 5.12 unless VXType is "VX300"); none for a zero gain or plot scale.
std::optional<double> seismicScale(const PageEvent &event, const QString &vxType);

// Peak displacement of one channel in display units (in or mm):
// Vel_Factor x peak / (2 pi f); none at 0 Hz.
std::optional<double> channelDisplacement(const PageEvent &event, double peak, double frequency);
// Peak acceleration of one channel in g: peak x f x 2 pi / g, with g in
// in/s^2 (common::GravityInPerS2); Vel_Factor cancels, and a Vel_Factor of 0
// gives none.
std::optional<double> channelAccelerationG(const PageEvent &event, double peak, double frequency);

// The GPS line of an event recorded with firmware 2.3 or later: GPS_Line
// rebuilt from the position, or "No GPS Data" (text 1490) without one, and
// written to GPS_Line. None (GPS_Line untouched) before 2.3.
std::optional<QString> updatedGpsLine(const ReportModule &module);

// The filter description in two lines: "Filtered - <type> @ <low> / <high>"
// (">>>>" without an upper edge) and "Order: <n>" (empty without an order).
// With `byName`, a "Regulation" or "A-Weighting" filter is its type alone.
struct FilterLines {
    QString first, second;
};
FilterLines filterDescription(const PageInputs &in, bool byName);

// "Air Trigger: " (text 1052, or `label`) and the air trigger: in millibar
// with psimb, else the stored level and " dBL"; "N" as it is.
QString airTriggerText(const ReportModule &module, int label = texts::TextAirTrigger);

// "Seismic Scale: " (text 1218), the seismic scale in "0.0#", the unit and
// "/div." (text 1225); the scale by the layout's model.
QString seismicScaleLine(const ReportModule &module, const QString &velocityUnit,
                         const SummaryLayout &layout = {});
// "Air Scale: " (text 1219), the air factor times the step of
// Air_Plot_Scale in "#.#####", the air unit and "/div."; none off the table
// (the layout may take the scale 128 as the next halving).
std::optional<QString> airScaleLine(const ReportModule &module, const SummaryLayout &layout = {});
// The air peak in the summary's air unit: by the settings' air conversion,
// or, with a pattern, Air_Peak x the air factor in it with the summary's
// air unit.
struct AirPeakText {
    QString value, unit;
};
AirPeakText airPeakText(const ReportModule &module, const QString &pattern);

// A value in a pattern, "0" when there is none.
QString patterned(const std::optional<double> &value, const QString &pattern);

} // namespace reports
