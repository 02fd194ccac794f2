/*
 * Turns amplitudes into chart values and chart values into surface coordinates. The scale
 * functions settle units and sample kind, so the mappings see only plain chart values. Inputs
 * without a logarithm leave x and y as NaN, and point turns them into an empty optional. Nothing
 * is clipped to the area; contains is a separate test.
 */
#include "chart/ChartMapping.h"

#include <cmath>
#include <limits>

namespace chart {

namespace {
constexpr double ValueDecades = 3;     // 0.01 .. 10
constexpr double FrequencyDecades = 2; // 1 .. 100 Hz
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

bool isAcceleration(int sampleKind)
{
    return sampleKind == AccelerationSampleKind;
}

double unitFactor(const QString &units)
{
    return units == QLatin1String("MM") ? MillimetreUnitFactor : 1.0;
}

ValueScale curveScale(const QString &units, double offset)
{
    return {unitFactor(units), offset};
}

ValueScale eventScale(const QString &units, int sampleKind, double offset)
{
    // Tested before the units, so "MM" has no effect on mg: 256 mg gives 256 / 25.6 = 10, the top
    // line.
    if (isAcceleration(sampleKind))
        return {1.0 / MgPerChartUnit, offset};
    return curveScale(units, offset);
}

std::array<double, 4> decadeLabelValues(const QString &units, int sampleKind)
{
    if (isAcceleration(sampleKind))
        return {256, 25.6, 2.56, 0.256};
    if (units == QLatin1String("MM"))
        return {1000, 100, 10, 1};
    return {10, 1, 0.1, 0.01};
}

double LogLogMapping::x(double frequency) const
{
    // The negated test catches a NaN frequency as well.
    if (!(frequency > 0))
        return NaN;
    return left + width / FrequencyDecades * std::log10(frequency);
}

double LogLogMapping::y(double value) const
{
    if (!(value > 0))
        return NaN;
    // The + 2 lifts log10 0.01 = -2 to zero: 0.01 lands on top + height, 1 on top + height / 3, 10
    // on top.
    return top + height - height / ValueDecades * (std::log10(value) + 2);
}

std::optional<QPointF> LogLogMapping::point(double frequency, double value) const
{
    const double px = x(frequency), py = y(value);
    // Also stops an infinite input, whose logarithm is infinite and not NaN.
    if (!std::isfinite(px) || !std::isfinite(py))
        return std::nullopt;
    return QPointF(px, py);
}

bool LogLogMapping::contains(const QPointF &p) const
{
    return p.x() >= left && p.x() <= right() && p.y() >= top && p.y() <= bottom();
}

// The regression chart ---------------------------------------------------

namespace {
constexpr double ScaledDistanceDecades = 3; // 1 .. 1000
constexpr double VelocityDecades = 4;       // 0.01 .. 100
} // namespace

double RegressionMapping::x(double scaledDistance) const
{
    if (!(scaledDistance > 0))
        return NaN;
    return std::log10(scaledDistance) * width / ScaledDistanceDecades;
}

double RegressionMapping::y(double velocity) const
{
    if (!(velocity > 0))
        return NaN;
    return height - (std::log10(velocity) + 2) * height / VelocityDecades;
}

} // namespace chart
