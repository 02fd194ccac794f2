#pragma once
// The standards chart's log-log mapping, one for the printed reports and the
// screen charts: frequency 1 to 100 Hz across two decades, chart value 0.01
// to 10 up three decades, on an area of any size and place. An amplitude
// becomes a chart value through a ValueScale: limit curves and velocity
// events by the unit factor k (0.254 with Units "MM", else 1); acceleration
// events (mg) at mg / 25.6 in either unit setting, so that the value labels
// 256, 25.6, 2.56 and 0.256 mg name the lines they stand at.

#include <QPointF>
#include <QString>

#include <array>
#include <optional>

namespace chart {

inline constexpr int AccelerationSampleKind = 51200;
inline constexpr double MillimetreUnitFactor = 0.254;
inline constexpr double MgPerChartUnit = 25.6;

inline constexpr double ChartMinFrequency = 1;
inline constexpr double ChartMaxFrequency = 100;
inline constexpr double ChartMinValue = 0.01;
inline constexpr double ChartMaxValue = 10;

// The event's arrays hold acceleration in mg.
bool isAcceleration(int sampleKind);

// k: 0.254 when units is "MM", else 1.
double unitFactor(const QString &units);

// v = a x factor + offset (the screen charts add 0.01 to what they plot).
struct ValueScale {
    double factor = 1;
    double offset = 0;
    double value(double amplitude) const { return amplitude * factor + offset; }
};

// Limit curves, whose amplitudes are in/s.
ValueScale curveScale(const QString &units, double offset = 0);
// Event amplitudes: in/s like the curves, or mg for acceleration events.
ValueScale eventScale(const QString &units, int sampleKind, double offset = 0);

// The values the four decade lines stand for, top (10) to bottom (0.01):
// acceleration 256, 25.6, 2.56, 0.256 (mg); Units "MM" 1000, 100, 10, 1
// (mm/s); otherwise 10, 1, 0.1, 0.01 (in/s).
std::array<double, 4> decadeLabelValues(const QString &units, int sampleKind);

// A chart area: left/top corner and size in the surface's units, y down.
struct LogLogMapping {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    // x = left + width / 2 x log10 f; NaN for f <= 0.
    double x(double frequency) const;
    // y = top + height - height / 3 x (log10 v + 2); NaN for v <= 0.
    double y(double value) const;
    // The point of (f, v); none when either logarithm is undefined.
    std::optional<QPointF> point(double frequency, double value) const;
    // Inside the area, its edges included.
    bool contains(const QPointF &p) const;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

// The regression chart ---------------------------------------------------
// Scaled distance 1 to 1000 across three decades, velocity 0.01 to 100 up
// four, on a surface whose user scale starts at (0, 0).
struct RegressionMapping {
    double width = 0;
    double height = 0;

    // x = log10 S x width / 3; NaN for S <= 0.
    double x(double scaledDistance) const;
    // y = height - (log10 V + 2) x height / 4; NaN for V <= 0.
    double y(double velocity) const;
};

} // namespace chart
