#pragma once
// The scaled-distance regression: peak particle velocity V against scaled
// distance S = D / sqrt(W) for the events of the regression grid, fitted as
// log10 V = a + b log10 S, that is V = K S^b with K = 10^a, with the upper
// bounds K95 = K 10^(1.645 s_e) and K97.5 = K 10^(1.96 s_e).
//
// The calculation runs in twelve stages, each named by its step label. A
// stage that would divide by zero (or by a value within rounding of zero),
// take the logarithm of a value <= 0, the square root of a negative value, or
// overflow is caught by a check before the operation: the result is then the
// failing stage's label, which the window reports. Nothing throws.

#include <QString>

#include <optional>
#include <vector>

namespace chart {

// One event as the grid holds it: the cell texts of its charge weight per
// delay (pounds), distance (feet) and peak particle velocity (display units).
struct RegressionCells {
    QString weight;
    QString distance;
    QString velocity;
};

// The number a typed cell stands for: its leading number, blanks anywhere
// ignored, a period or a comma as the decimal separator (the event list
// writes the user's separator), 0 for a text without a number.
double gridNumber(const QString &text);

struct RegressionFit {
    int n = 0;
    std::vector<double> S, V; // scaled distance and velocity (in/s) of each event
    double b = 0;             // slope
    double a = 0;             // intercept of the log-log line
    double K = 0;             // 50 % intercept, 10^a
    double r = 0;             // correlation coefficient
    double sy = 0;            // standard deviation of log10 V
    double se = 0;            // standard error of estimate of log10 V on log10 S
    double K95 = 0;           // K 10^(1.645 s_e)
    double K975 = 0;          // K 10^(1.96 s_e)
};

struct RegressionResult {
    std::optional<RegressionFit> fit;
    QString failedStep; // the step label of the failing stage; empty on success
};

// The step labels of the stages without numbers in them.
inline constexpr const char *StepBuildArray = "Build Array";
inline constexpr const char *StepInvalidNumbers =
    "Invalid numbers; Distance-Source and/or Charge Per Delay";
inline constexpr const char *StepDrawing = "Drawing graph";

// The fit of the first n rows, n read from the count text; the velocities
// are divided by velFactor (back to in/s). A count of 0, not a number, or
// above the rows given fails at "Build Array".
RegressionResult fitRegression(const QString &countText, const std::vector<RegressionCells> &rows,
                               double velFactor);
// The same stages on numbers: weights, distances and velocities (in/s).
RegressionResult fitRegression(const std::vector<double> &W, const std::vector<double> &D,
                               const std::vector<double> &V);

// The report of a failed fit.
QString regressionErrorText(const QString &step);

// The legend's six texts, top to bottom: 97.5 %, 95 %, 50 %, the standard
// formula, the slope and the correlation coefficient (as a percentage of
// its absolute value), numbers with the user's decimal separator.
std::vector<QString> regressionLegendTexts(const RegressionFit &fit);

// The comparison line V = 160 S^-1.6.
inline constexpr double ComparisonK = 160;
inline constexpr double ComparisonSlope = -1.6;

} // namespace chart
