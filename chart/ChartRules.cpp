/*
 * Supplies the building classes and computes tick positions as plain numbers, not coordinates. The
 * values of a decade come either by division from whole multiples or by a running sum that carries
 * its rounding along, so the two can differ in the last digits.
 */
#include "chart/ChartRules.h"

namespace chart {

const std::array<BuildingClass, 3> &buildingClasses()
{
    static const std::array<BuildingClass, 3> classes = {{
        {QStringLiteral("a)"), QStringLiteral("Industrial Buildings"), draw::vbBlue, draw::vbDash,
         draw::vbDot},
        {QStringLiteral("b)"), QStringLiteral("Domestic houses/structures"), draw::vbRed,
         draw::vbSolid, draw::vbDash},
        {QStringLiteral("c)"), QStringLiteral("Historic object, sensitive structures"),
         draw::vbBlack, draw::vbDot, draw::vbSolid},
    }};
    return classes;
}

const BuildingClass &screenClassOfTable(std::size_t n)
{
    switch (n) {
    case 0:
        return buildingClasses()[DomesticClass];
    case 1:
        return buildingClasses()[IndustrialClass];
    default:
        return buildingClasses()[HistoricClass];
    }
}

std::vector<double> tickFrequencies()
{
    std::vector<double> out;
    // m starts at 2, so 10 comes once, from decade 1, and decade 10 goes on at 20.
    for (int decade = 1; decade <= 10; decade *= 10)
        for (int m = 2; m <= 10; ++m)
            out.push_back(double(m * decade));
    return out;
}

std::vector<double> exactDecadeValues(const ValueDecade &decade, int firstMultiple)
{
    std::vector<double> out;
    const int last = decade.endTicked ? 10 : 9;
    for (int m = firstMultiple; m <= last; ++m)
        out.push_back(m / double(decade.perUnit));
    return out;
}

RunningDecade runningDecadeValues(const ValueDecade &decade, double from, std::optional<double> to)
{
    RunningDecade out;
    const double step = decade.step(), end = to.value_or(decade.end());
    double a = from;
    for (; a <= end; a += step)
        if (decade.endTicked || a < end)
            out.values.push_back(a);
    // With {1, false} from 1 the values are 1 to 9; 10 passes the loop test but is not kept, and
    // after is 11.
    out.after = a;
    return out;
}

} // namespace chart
