/*
 * Turns grid texts or plain numbers into a fitted log-log line and formats the texts that report
 * it. The text overload of fitRegression parses and scales the cells, then hands three equally
 * long vectors to the numeric overload. That one runs its stages in a fixed order, since later
 * stages use the sums and coefficients left by earlier ones. Small checked helpers return false on
 * a bad number, and the first false ends the fit with that stage's label. Working values live in
 * locals, so one fit leaves nothing behind for the next.
 */
#include "chart/Regression.h"

#include "platform/vb/Convert.h"
#include "platform/vb/ShownNumber.h"

#include <cmath>

namespace chart {

namespace {

constexpr double Z95 = 1.645; // one-sided standard normal quantiles
constexpr double Z975 = 1.96;
// A difference of sums smaller than this share of the sums' size is
// rounding: the exact value is 0.
constexpr double RoundingShare = 1e-12;

// A scale of 0 narrows the test to an exact 0, which is how callers switch the rounding rule off.
// With a scale of 200, values up to 2e-10 count as 0.
bool isRoundingOfZero(double value, double scale)
{
    return std::fabs(value) <= RoundingShare * std::fabs(scale);
}

// Numbers written into the step labels: 15 digits, the user's separator.
QString num(double v)
{
    return vb::CStrShown(v);
}
QString num(int v)
{
    return QString::number(v);
}

// The checked operations of the stages: each is false where the operation
// would fault, leaving the result unset.
bool divide(double numerator, double denominator, double denominatorScale, double &result)
{
    if (denominator == 0 || isRoundingOfZero(denominator, denominatorScale))
        return false;
    // An overflowing quotient is already written when false is returned, so a caller may use
    // result only after true.
    result = numerator / denominator;
    return std::isfinite(result);
}

bool log10Of(double v, double &result)
{
    // Zero is refused here, unlike in sqrtOf, so a distance of 0, whose scaled distance is 0,
    // stops the fit.
    if (!(v > 0) || !std::isfinite(v))
        return false;
    // The quotient of two logarithms can differ from std::log10 in the last digit: 1000 may give
    // 2.9999999999999996.
    result = std::log(v) / std::log(10.0);
    return true;
}

bool sqrtOf(double v, double &result)
{
    // 0 passes and yields 0, which the fit needs: equal velocities have a variance of 0, and a
    // perfect fit has a residual of 0.
    if (!(v >= 0) || !std::isfinite(v))
        return false;
    result = std::sqrt(v);
    return true;
}

bool power10(double exponent, double &result)
{
    result = std::pow(10.0, exponent);
    // Ten to the power of minus infinity is 0, a finite number, so the exponent needs its own
    // test.
    return std::isfinite(result) && std::isfinite(exponent);
}

bool finite(double v)
{
    return std::isfinite(v);
}

struct Sums {
    double x = 0, y = 0, xy = 0, xx = 0, yy = 0;
};

struct Centred {
    double Sxx = 0, Syy = 0, Sxy = 0;
};

// y must be as long as x, whose size drives the loop. For x = 1, 2, 3 and y = 3, 2, 1 both means
// are 2, giving Sxx = 2, Syy = 2 and Sxy = -2.
Centred centredSums(const std::vector<double> &x, const std::vector<double> &y, double xMean,
                    double yMean)
{
    Centred c;
    for (std::size_t k = 0; k < x.size(); ++k) {
        const double dx = x[k] - xMean, dy = y[k] - yMean;
        c.Sxx += dx * dx;
        c.Syy += dy * dy;
        c.Sxy += dx * dy;
    }
    return c;
}

QString standardDeviationStep(int n, const Sums &s)
{
    return QStringLiteral("Calculating sum of standard deviation = Sqr (((") + num(n) +
           QStringLiteral("*") + num(s.yy) + QStringLiteral(") - (") + num(s.y * s.y) +
           QStringLiteral(")) / (") + num(n) + QStringLiteral("* (") + num(n - 1) +
           QStringLiteral(")))");
}

// Shows the slope in raw sums, while the fit divides the centred ones. Both forms are equal in
// exact arithmetic, because n*Sxy = n*xy - x*y and n*Sxx = n*xx - x*x.
QString slopeStep(int n, const Sums &s)
{
    return QStringLiteral("Calculating the slope =  ((") + num(n) + QStringLiteral("*") +
           num(s.xy) + QStringLiteral(") - (") + num(s.x) + QStringLiteral("*") + num(s.y) +
           QStringLiteral(")) / ((") + num(n) + QStringLiteral("*") + num(s.xx) +
           QStringLiteral(") - ") + num(s.x * s.x) + QStringLiteral(")");
}

QString correlationStep(const Centred &c)
{
    return QStringLiteral("Calculating Coefficient of Correlation = ((") + num(c.Sxy) +
           QStringLiteral(") / Sqr ((") + num(c.Sxx) + QStringLiteral(") * (") + num(c.Syy) +
           QStringLiteral(")))");
}

// The fit is left out altogether, so coefficients computed before the failing stage never reach
// the caller.
RegressionResult failure(const QString &step)
{
    return {std::nullopt, step};
}

} // namespace

// The first comma becomes a period only if the text holds no period: "1,5" is read as "1.5", while
// "1,234.5" goes to Val as it stands.
double gridNumber(const QString &text)
{
    QString t = text;
    if (!t.contains(QLatin1Char('.')))
        t.replace(t.indexOf(QLatin1Char(',')), 1, QStringLiteral("."));
    return vb::Val(t);
}

RegressionResult fitRegression(const QString &countText, const std::vector<RegressionCells> &rows,
                               double velFactor)
{
    const double count = vb::Val(countText);
    // The negated >= also refuses NaN, which a plain count < 0.5 would let through. A count that
    // rounds to 0 is refused later, by the numeric overload's own n == 0 check.
    if (!(count >= 0.5) || count > double(rows.size()) + 0.5 || !(velFactor != 0))
        return failure(QString::fromLatin1(StepBuildArray));
    const auto n = std::size_t(vb::Round(count));
    std::vector<double> W(n), D(n), V(n);
    for (std::size_t k = 0; k < n; ++k) {
        W[k] = gridNumber(rows[k].weight);
        D[k] = gridNumber(rows[k].distance);
        V[k] = gridNumber(rows[k].velocity) / velFactor;
        if (!finite(W[k]) || !finite(D[k]) || !finite(V[k]))
            return failure(QString::fromLatin1(StepBuildArray));
    }
    return fitRegression(W, D, V);
}

// At least three events are needed: one event fails at the standard deviation at the latest, where
// n - 1 is 0, and two fail at stage 10, where n - 2 is 0.
RegressionResult fitRegression(const std::vector<double> &W, const std::vector<double> &D,
                               const std::vector<double> &V)
{
    const int n = int(W.size());
    if (n == 0 || D.size() != W.size() || V.size() != W.size())
        return failure(QString::fromLatin1(StepBuildArray));

    // Scaled distances and their logarithms.
    RegressionFit f;
    f.n = n;
    const auto count = static_cast<std::size_t>(n);
    f.S.resize(count);
    f.V = V;
    std::vector<double> x(count), y(count);
    Sums s;
    for (std::size_t k = 0; k < x.size(); ++k) {
        double root = 0;
        // The order of the tests matters, as each one fills the input of the next. A weight of 25
        // and a distance of 100 give root 5 and S = 20; a weight of 0 gives root 0 and fails in
        // divide.
        if (!sqrtOf(W[k], root) || !divide(D[k], root, 0, f.S[k]) || !log10Of(f.S[k], x[k]) ||
            !log10Of(V[k], y[k]))
            return failure(QString::fromLatin1(StepInvalidNumbers));
        s.x += x[k];
        s.y += y[k];
    }

    // The other sums, centred on the means of the whole set.
    const double xMean = s.x / n, yMean = s.y / n;
    for (std::size_t k = 0; k < x.size(); ++k) {
        s.xy += x[k] * y[k];
        s.xx += x[k] * x[k];
        s.yy += y[k] * y[k];
    }
    Centred c = centredSums(x, y, xMean, yMean);
    if (!finite(s.xy) || !finite(s.xx) || !finite(s.yy) || !finite(c.Sxx) || !finite(c.Syy) ||
        !finite(c.Sxy))
        return failure(QStringLiteral("5"));

    // Standard deviation of y (sample form).
    {
        double variance = 0;
        double spread = n * s.yy - s.y * s.y;
        // For equal velocities the two terms should cancel exactly. A tiny negative remainder
        // would otherwise make sqrtOf fail, so it is cleared before the division.
        if (isRoundingOfZero(spread, n * s.yy))
            spread = 0;
        if (!divide(spread, double(n) * (n - 1), 0, variance) || !sqrtOf(variance, f.sy))
            return failure(standardDeviationStep(n, s));
    }

    // Slope, from the centred sums: the raw ones cancel in all but their
    // last digits when the scaled distances lie close together.
    if (!divide(c.Sxy, c.Sxx, s.xx, f.b))
        return failure(slopeStep(n, s));

    // Intercept.
    f.a = yMean - f.b * xMean;
    if (!finite(f.a))
        return failure(QStringLiteral("6"));

    // Correlation.
    {
        double root = 0;
        const double product = c.Sxx * c.Syy;
        // Equal velocities pass the standard deviation with sy = 0 and stop here, because Syy, and
        // with it the root, is 0 or within rounding of it.
        if (!sqrtOf(product, root) || !divide(c.Sxy, root, std::sqrt(s.xx * s.yy), f.r))
            return failure(correlationStep(c));
    }

    // K is the velocity at S = 1, where log10 S is 0. In the example at centredSums, b = -2 / 2 =
    // -1 and a = 2 + 1 * 2 = 4, so K = 10000.
    if (!power10(f.a, f.K))
        return failure(QStringLiteral("8"));

    // Standard error of estimate, n - 2 degrees of freedom; a residual sum
    // that rounding makes negative is a perfect fit.
    {
        double q = 0, explained = 0;
        c = centredSums(x, y, xMean, yMean);
        if (!divide(1, n - 2, 0, q) || !divide(c.Sxy * c.Sxy, c.Sxx, s.xx, explained))
            return failure(QStringLiteral("10"));
        double residual = c.Syy - explained;
        // Only a negative residual that is tiny beside Syy is cleared; a larger one stays negative
        // and fails in sqrtOf.
        if (residual < 0 && isRoundingOfZero(residual, c.Syy))
            residual = 0;
        if (!sqrtOf(q * residual, f.se))
            return failure(QStringLiteral("10"));
    }

    double lift = 0;
    // An offset in log10 V is a factor on V, so the bounds share the slope b and differ only in K.
    // With K = 100 and se = 0.1 the factor is 10^0.1645, about 1.46, and K95 is about 146.
    if (!power10(Z95 * f.se, lift) || !finite(f.K95 = f.K * lift))
        return failure(QStringLiteral("11"));
    if (!power10(Z975 * f.se, lift) || !finite(f.K975 = f.K * lift))
        return failure(QStringLiteral("12"));
    return {std::move(f), QString()};
}

QString regressionErrorText(const QString &step)
{
    return QStringLiteral("There are errors in the data at step # ") + step;
}

// The order is fixed, because drawRegressionLegend picks the texts by index: 0 to 3 are paired
// with its line colours, and 4 and 5 are printed below them. A falling line has a negative r, so
// -0.95 is formatted as 0.95.
std::vector<QString> regressionLegendTexts(const RegressionFit &fit)
{
    return {
        QStringLiteral("97.5% Confidence = ") + vb::FormatShown(fit.K975, QStringLiteral("##.##")),
        QStringLiteral("95% Confidence = ") + vb::FormatShown(fit.K95, QStringLiteral("##.##")),
        QStringLiteral("50% Intercept = ") + vb::FormatShown(fit.K, QStringLiteral("##.##")),
        QStringLiteral("Standard Formula"),
        QStringLiteral("Slope = ") + vb::FormatShown(fit.b, QStringLiteral("#0.####")),
        QStringLiteral("Correlation Coefficient = ") +
            vb::FormatShown(std::fabs(fit.r), QStringLiteral("#0.0%")),
    };
}

} // namespace chart
