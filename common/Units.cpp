/*
 * Converts event values between the file's units and those shown, and air pressures between psi,
 * kPa, millibar and dB. setUnitFactors stores its result in the shared Unit_Factors, which later
 * readers of event values multiply by, so it has to run again whenever the file or display units
 * change. The air functions do not use those factors: they start from psi or dB and pick the
 * target from their arguments or the stored settings.
 */
#include "common/Units.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "platform/settings/Settings.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"

#include <cmath>

namespace common {

// The factors are filled in by position, so their order must stay that of UnitFactors' fields. The
// two mixed pairs are reciprocals of each other.
UnitFactors unitFactorsFor(const QString &fileUnits, const QString &units,
                           const UnitFactors &current)
{
    if (fileUnits == units)
        return UnitFactors{};
    if (fileUnits == QLatin1String("IN") && units == QLatin1String("MM"))
        return {MmPerInch, KgPerPound, MetresPerFoot, KpaPerPsi};
    if (fileUnits == QLatin1String("MM") && units == QLatin1String("IN"))
        return {1 / MmPerInch, 1 / KgPerPound, 1 / MetresPerFoot, 1 / KpaPerPsi};
    return current;
}

void setUnitFactors(const QString &fileUnits, const QString &units)
{
    Unit_Factors = unitFactorsFor(fileUnits, units, Unit_Factors);
}

double psiToDb(double psi)
{
    // The logarithm needs a value above 0; NaN is caught here too. As an example, 1 psi is 68.9476
    // mb, which gives about 170.75 dB.
    if (!(psi > 0))
        return 0;
    // 20 uPa = 2e-7 mbar
    return 20 * std::log10(psi * MbarPerPsi / AirReferenceMb);
}

bool airInMillibar()
{
    const QString psimb =
        platform::settings::GetSetting(QStringLiteral("Quillon"), QStringLiteral("Startup"),
                                       QStringLiteral("psimb"), QStringLiteral("0"));
    return vb::Val(psimb) == 1;
}

void Convert_Air_Units(bool is_dB, QString &value, QString &unit)
{
    Convert_Air_Units(is_dB, value, unit, airInMillibar(), Settings_Cache.Units);
}

// Overwrites value and unit in place, so a second call on the same texts would convert an already
// converted figure. The psimb switch is tested first and overrides the Units setting.
void Convert_Air_Units(bool is_dB, QString &value, QString &unit, bool psimb, const QString &units)
{
    if (psimb) {
        double mbar;
        if (is_dB) {
            // a level such as "<80" reads as 0 dB
            const double level = vb::Val(value);
            // The inverse of the dB formula: 120 dB is 10^6 * 2e-7 = 0.2 mb.
            mbar = vb::Round(std::pow(10.0, level / 20) * AirReferenceMb, 7);
        } else {
            mbar = vb::Val(value) * MbarPerPsi;
        }
        value = vb::Format(mbar, QStringLiteral("#.00##"));
        unit = QStringLiteral("mb");
        return;
    }
    if (is_dB) {
        if (vb::IsNumeric(value))
            value = vb::Format(vb::Val(value), QStringLiteral("###.0"));
        unit = QStringLiteral("dBL");
    } else if (units == QLatin1String("IN")) {
        value = vb::Format(vb::Val(value), QStringLiteral("#.00000##"));
        unit = QStringLiteral("psi");
    } else {
        value = vb::Format(vb::Val(value) * KpaPerPsi, QStringLiteral("#.00##"));
        unit = QStringLiteral("kPa");
    }
}

} // namespace common
