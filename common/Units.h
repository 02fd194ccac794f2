#pragma once
// Unit conversion of the event data. Stored values stay in the file's
// units; these factors convert them for display. Exact factors throughout.

#include <QString>

namespace common {

struct UnitFactors;

constexpr double MmPerInch = 25.4;
constexpr double MetresPerFoot = 0.3048;
constexpr double KgPerPound = 0.45359237;
constexpr double KpaPerPsi = 6.894757293168361;
constexpr double MbarPerPsi = 68.94757293168361;
// The air channel: the pressure at full scale and magnification 1, and the
// reference pressure of 0 dB (20 uPa), both in millibar.
constexpr double AirFullScaleMb = 5.12;
constexpr double AirReferenceMb = 2e-7;
// An air sample or interval count in millibar: +-halfScale counts (half the
// converter's full-scale count) are +-5.12 mb, so 0.0025 mb a count at the
// VX300's 12 bits and 1/16 of that at the VX400's 16.
constexpr double airCountMillibars(double count, double halfScale)
{
    return count * AirFullScaleMb / halfScale;
}
// Standard gravity, 9.80665 m/s^2, in inches per second squared (386.0886).
constexpr double GravityInPerS2 = 9.80665 * 1000 / MmPerInch;

// Sets Unit_Factors for a file in `fileUnits` shown in `units` ("IN"/"MM"):
// all 1 when equal, the metric or imperial factors for the two mixed pairs,
// unchanged for any other pair.
void setUnitFactors(const QString &fileUnits, const QString &units);
// The same rule as a value: the factors for the pair, `current` for any other.
UnitFactors unitFactorsFor(const QString &fileUnits, const QString &units,
                           const UnitFactors &current);

// Rewrites an air value and its unit for display. is_dB: the value is a
// level in dB; otherwise a pressure in psi. With the psimb setting 1 the
// result is in millibar ("#.00##", "mb"); otherwise a level "###.0" "dBL"
// (a text that is not a number stays as it is), a pressure "#.00000##" "psi"
// when the Units setting is "IN", else kilopascal "#.00##" "kPa".
void Convert_Air_Units(bool is_dB, QString &value, QString &unit);
// The psimb setting (Quillon/Startup/psimb) read now: true when it is 1.
bool airInMillibar();
// The same with the psimb switch and the Units setting given.
void Convert_Air_Units(bool is_dB, QString &value, QString &unit, bool psimb, const QString &units);

// Sound pressure level in dB (re 20 uPa) of a pressure in psi; 0 for 0.
double psiToDb(double psi);

} // namespace common
