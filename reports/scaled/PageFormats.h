#pragma once
// The formatters of the scaled-page family: pure functions from event
// values to the texts the pages print. Number patterns follow vb::Format
// with the user's decimal separator; the fixed separators and units stay as
// the layouts give them.

#include <QString>

#include <optional>

namespace reports {

// A value in a number pattern ("0.0#", "#####.#0" ...) with the user's
// decimal separator.
QString patternNumber(double value, const QString &pattern);

// A computed value in a number pattern; "N/A" for a value that could not
// be computed (infinite or not a number), so no page shows "inf" or "nan".
QString computedNumber(double value, const QString &pattern);

// The shortest form of a number (CStr) with the user's separator; with
// `single`, the value as a single-precision number, to its 7 significant digits.
QString shortestNumber(double value, bool single = false);

// A frequency as the event holds it: the text it recorded when that is no
// number (">100"), else the number in its shortest form (single precision,
// as the VX200 records keep it) or, with a pattern, in that pattern.
QString heldFrequency(double hz, const QString &recorded, const QString &pattern = {});

// The event number a page prints: the leading number of Event_Number
// ("012-A" gives 12, "0034" 34); 0 when it has none.
int eventNumber(const QString &eventNumberText);

// The air-scale legend between "Air Scale" and "div." by Air_Plot_Scale
// (1, 2, 4 ... 32) and the display unit, in the literal style of the page:
//   Colon  ": .00115 psi/"  (printed page; 16 in kPa ": 0.01589 kPa/")
//   Blank  " .00115 psi/"   (the spectrum window's page; no leading 0)
//   Preview ": .00115 psi  / ", in kPa without the colon " .00794 kPa  / "
//          (the on-screen preview; 8 in kPa " 0.03177 kPa  / ")
//   ColonSpaced ": .00115 psi  / ", ": .00794 kPa  / " (the landscape preview)
// The psi figure is 0.036864 psi / scale to five decimals, the kPa figure
// the same pressure in kPa (common::KpaPerPsi) to five decimals.
// None for a scale outside the six values.
enum class AirScaleStyle { Colon, Blank, Preview, ColonSpaced };
std::optional<QString> airScaleText(AirScaleStyle style, double airPlotScale, bool inches);

// A seismic trigger level in the display unit, "###.#0" (0.02 as .02), on
// every VX200 page and preview; "N/A" for a value not computed.
QString seismicTriggerText(double trigger);

// When a charge, distance or scaled distance is "N/A".
struct NotGivenRules {
    bool zeroCharge = true;     // a charge of 0 (or no number)
    bool negativeCharge = true; // a negative charge, which has no square root
    bool zeroDistance = true;   // a distance of 0 (or no number)
};

// Weight_Factor x Charge_Weight "#####.0#" and " kg" (metric) or " lb"; "N/A".
QString chargeText(const QString &chargeWeight, double weightFactor, bool metric,
                   const NotGivenRules &rules = {});
// Dist_Factor x Blast_Distance "#####.#0" and " m" (metric) or " ft"; "N/A".
QString distanceText(const QString &blastDistance, double distFactor, bool metric,
                     const NotGivenRules &rules = {});
// (Dist_Factor x distance) / sqrt(Weight_Factor x charge), "#####.#0", no
// unit; none ("N/A") for a charge that is not given by the rules or not
// above 0. A distance that is not a number counts as 0.
std::optional<QString> scaledDistanceText(const QString &blastDistance, double distFactor,
                                          const QString &chargeWeight, double weightFactor,
                                          const NotGivenRules &rules = {});

} // namespace reports
