/*
 * Tests the link values in a fixed order and stops at the first one that fails, so the caller gets
 * a single problem to report.
 */
#include "quillon/startup/ConfigValidation.h"

#include "platform/vb/Convert.h"

#include <cmath>

namespace startup {

namespace {

// The whole text reads as a number; spaces around it are allowed.
bool isNumber(const QString &text)
{
    return vb::IsNumeric(text);
}

bool isWholeAtLeast(const QString &text, int least)
{
    if (!isNumber(text))
        return false;
    // Val alone would accept a leading number, so the whole text is tested first. With least 1,
    // "3" passes, while "2.5", "0" and "100001" fail.
    const double v = vb::Val(text);
    return v == std::floor(v) && v >= least && v <= 100000;
}

} // namespace

bool portAndSpeedValid(const LinkValues &v)
{
    // Auto excuses a text that is not a number, but the test for "0" below still applies with Auto
    // selected.
    if ((!isNumber(v.comSpeed) || !isNumber(v.comPort)) && !v.autoSelected)
        return false;
    return v.comSpeed != QLatin1String("0") && v.comPort != QLatin1String("0");
}

ConfigProblem validateLinkValues(const LinkValues &v)
{
    if (!portAndSpeedValid(v))
        return ConfigProblem::PortOrSpeed;
    if (!isNumber(v.TDelay) || vb::Val(v.TDelay) <= 0)
        return ConfigProblem::TDelay;
    if (!isNumber(v.CDelay) || vb::Val(v.CDelay) < 0)
        return ConfigProblem::CDelay;
    if (!isWholeAtLeast(v.RedialNum, 0))
        return ConfigProblem::RedialNum;
    if (!isWholeAtLeast(v.RedialMin, 1))
        return ConfigProblem::RedialMin;
    return ConfigProblem::None;
}

} // namespace startup
