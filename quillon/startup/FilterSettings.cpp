/*
 * Turns what the filter window holds into whole cut-offs and a filter order, and keeps the
 * window's texts in the settings store. submitFilter works on a copy of the boxes and stores
 * nothing itself.
 */
#include "quillon/startup/FilterSettings.h"

#include "quillon/startup/GetDefaults.h"

#include "platform/vb/Convert.h"

#include <cmath>
#include <utility>

namespace startup {

namespace {

QString defaultOf(const QString &key)
{
    return key.compare(QLatin1String("FilterO"), Qt::CaseInsensitive) == 0 ? QStringLiteral("1")
                                                                           : QStringLiteral("0");
}

// Nearest whole number, halves to even; values beyond the 32-bit range are
// held at its ends rather than overflowing.
int wholeOf(const QString &text)
{
    // Halves go to the even neighbour: "2.5" gives 2 and "3.5" gives 4. The range is tested before
    // the cast because converting a double that does not fit an int is undefined.
    const double v = vb::Round(vb::Val(text));
    if (!std::isfinite(v) || v > 2147483647.0)
        return 2147483647;
    if (v < -2147483648.0)
        return -2147483647 - 1;
    return int(v);
}

} // namespace

QString storedFilterValue(const char *key)
{
    return startupSetting(key, defaultOf(QString::fromUtf8(key)));
}

bool storeFilterValue(const char *key, const QString &value)
{
    return saveStartupSetting(key, value);
}

QString roundedCutoffText(const QString &text)
{
    return QString::number(wholeOf(text));
}

FilterSubmit submitFilter(const FilterChoice &c)
{
    FilterSubmit r;
    r.text1 = c.text1;
    r.text3 = c.text3;
    const bool zero1 = wholeOf(c.text1) == 0;
    const bool zero3 = wholeOf(c.text3) == 0;
    // Only the boxes the type uses are tested. A low-pass "0.4" rounds to 0 and is refused, with
    // low, high and order left at their defaults.
    if ((c.type == LowPass && zero1) || (c.type == HighPass && zero3) ||
        (c.type == BandPass && (zero1 || zero3))) {
        r.refused = true;
        return r;
    }
    if (c.type == LowPass) {
        // A single cut-off bounds one side only: low-pass "80" becomes the upper edge text3, and
        // text1 takes NoLowerEdge.
        r.text3 = c.text1;
        r.text1 = QString::number(NoLowerEdge);
    } else if (c.type == HighPass) {
        r.text1 = c.text3;
        r.text3 = QString::number(NoUpperEdge);
    }
    r.low = wholeOf(r.text1);
    r.high = wholeOf(r.text3);
    r.order = (c.advanced && c.type != FrenchWeighting) ? vb::Val(c.orderText) : -1;
    // Only the numbers are swapped: boxes "200" and "50" give low 50 and high 200, while the texts
    // keep their places.
    if (c.type == BandPass && r.low > r.high)
        std::swap(r.low, r.high);
    return r;
}

} // namespace startup
