/*
 * Turns event values, held as numbers or as recorded text, into the strings the pages print.
 * Numbers go through the vb formatters with a pattern or in their shortest form, while charge and
 * distance texts are first read by numberIn, which yields no value for a text that is no number.
 * chargeText and scaledDistanceText share chargeNotGiven, so under the same rules they agree on
 * when a charge is missing. No function keeps state, so they can be called in any order.
 */
#include "reports/scaled/PageFormats.h"

#include "reports/PageStart.h"

#include "platform/vb/Convert.h"
#include "platform/vb/ShownNumber.h"

#include <array>
#include <cmath>

namespace reports {

namespace {

const QString NotGiven = QStringLiteral("N/A");

// A text that reads as a number, or none.
std::optional<double> numberIn(const QString &text)
{
    if (!vb::IsNumeric(text))
        return std::nullopt;
    return vb::Val(text.trimmed());
}

// Turning zeroCharge off lets a charge of 0 through, but a text that is no number still counts as
// not given. An empty optional therefore gives true under every rule, which the callers rely on
// when they dereference the charge afterwards.
bool chargeNotGiven(const std::optional<double> &charge, const NotGivenRules &rules)
{
    if (!charge || *charge == 0)
        return rules.zeroCharge || !charge;
    return *charge < 0 && rules.negativeCharge;
}

} // namespace

QString patternNumber(double value, const QString &pattern)
{
    return vb::FormatShown(value, pattern);
}

QString computedNumber(double value, const QString &pattern)
{
    return std::isfinite(value) ? patternNumber(value, pattern) : NotGiven;
}

QString seismicTriggerText(double trigger)
{
    return computedNumber(trigger, QStringLiteral("###.#0"));
}

QString shortestNumber(double value, bool single)
{
    // A single-precision number shows its 7 significant digits.
    if (single)
        value = QString::number(vb::CSng(value), 'g', 7).toDouble();
    return vb::CStrShown(value);
}

QString heldFrequency(double hz, const QString &recorded, const QString &pattern)
{
    if (!recorded.isEmpty())
        return recorded;
    return pattern.isEmpty() ? shortestNumber(hz, true) : computedNumber(hz, pattern);
}

int eventNumber(const QString &eventNumberText)
{
    const std::optional<double> n = leadingNumber(eventNumberText);
    return n ? static_cast<int>(*n) : 0;
}

std::optional<QString> airScaleText(AirScaleStyle style, double airPlotScale, bool inches)
{
    struct Row {
        double scale;
        const char *psi, *kpa;
    };
    // 0.036864 psi / scale to five decimals, in psi and in kPa.
    static constexpr std::array<Row, 6> rows{{{32, ".00115", ".00794"},
                                              {16, ".00230", ".01589"},
                                              {8, ".00461", ".03177"},
                                              {4, ".00922", ".06354"},
                                              {2, ".01843", ".12708"},
                                              {1, ".03686", ".25417"}}};
    for (const Row &r : rows) {
        // Exact comparison works because the six scales are small whole numbers, which a double
        // holds exactly. A scale such as 3 matches no row and ends in nullopt.
        if (airPlotScale != r.scale)
            continue;
        QString figure = vb::shownNumberText(QString::fromLatin1(inches ? r.psi : r.kpa));
        // The 0 for the other styles matches no row, so they never get the leading zero.
        const double zeroedKpaRow = style == AirScaleStyle::Colon     ? 16
                                    : style == AirScaleStyle::Preview ? 8
                                                                      : 0;
        if (!inches && r.scale == zeroedKpaRow)
            figure.prepend(QLatin1Char('0'));
        const bool colon = style == AirScaleStyle::Colon || style == AirScaleStyle::ColonSpaced ||
                           (style == AirScaleStyle::Preview && inches);
        const bool spaced = style == AirScaleStyle::Preview || style == AirScaleStyle::ColonSpaced;
        const QString lead = colon ? QStringLiteral(": ") : QStringLiteral(" ");
        const QString slash = spaced ? QStringLiteral("  / ") : QStringLiteral("/");
        return lead + figure + (inches ? QStringLiteral(" psi") : QStringLiteral(" kPa")) + slash;
    }
    return std::nullopt;
}

QString chargeText(const QString &chargeWeight, double weightFactor, bool metric,
                   const NotGivenRules &rules)
{
    const std::optional<double> charge = numberIn(chargeWeight);
    if (chargeNotGiven(charge, rules))
        return NotGiven;
    return patternNumber(weightFactor * *charge, QStringLiteral("#####.0#")) +
           (metric ? QStringLiteral(" kg") : QStringLiteral(" lb"));
}

QString distanceText(const QString &blastDistance, double distFactor, bool metric,
                     const NotGivenRules &rules)
{
    const std::optional<double> distance = numberIn(blastDistance);
    // Only a zero distance depends on the rules; a negative one is formatted like any other
    // number.
    if (!distance || (*distance == 0 && rules.zeroDistance))
        return NotGiven;
    return patternNumber(distFactor * *distance, QStringLiteral("#####.#0")) +
           (metric ? QStringLiteral(" m") : QStringLiteral(" ft"));
}

std::optional<QString> scaledDistanceText(const QString &blastDistance, double distFactor,
                                          const QString &chargeWeight, double weightFactor,
                                          const NotGivenRules &rules)
{
    const std::optional<double> charge = numberIn(chargeWeight);
    if (chargeNotGiven(charge, rules))
        return std::nullopt;
    const double root = std::sqrt(weightFactor * *charge);
    // The negated test also catches NaN, which sqrt gives for a negative product when
    // negativeCharge is off, as well as a root of 0 that would divide by zero. With both factors
    // 1, a distance of 100 and a charge of 25 give 100 / 5 = 20.
    if (!(root > 0))
        return std::nullopt;
    const double distance = numberIn(blastDistance).value_or(0);
    return patternNumber(distFactor * distance / root, QStringLiteral("#####.#0"));
}

} // namespace reports
