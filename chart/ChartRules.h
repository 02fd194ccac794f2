#pragma once
// The rules of the standards chart that the screen charts (chart/
// StandardsChart.h) and the report pages (reports/StandardsChart.h) both
// draw from: the building classes of an "INDIA" standard, the frequencies and
// value decades the ticks stand at, and the frequency numbers under the
// chart. Each medium keeps only its places, sizes and label formats.

#include "platform/draw/Color.h"
#include "platform/draw/Surface.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace chart {

// One building class of an "INDIA" standard. The colour is the same on both
// media; the line style is not: the screen draws the domestic class solid,
// the industrial dashed and the historic dotted, the page the historic solid,
// the domestic dashed and the industrial dotted.
struct BuildingClass {
    QString letter; // "a)"
    QString legend; // "Industrial Buildings"
    draw::Color colour = draw::vbBlack;
    int screenStyle = draw::vbSolid;
    int pageStyle = draw::vbSolid;
};

// In legend order: a) industrial (blue), b) domestic (red), c) historic (black).
const std::array<BuildingClass, 3> &buildingClasses();
inline constexpr std::size_t IndustrialClass = 0, DomesticClass = 1, HistoricClass = 2;

// The screen's class of the n-th point table walked (0-based): domestic,
// then industrial, then historic for the third table on.
const BuildingClass &screenClassOfTable(std::size_t n);

// The frequencies with a tick (and on the screen a grid line): 2..10 and
// 20..100 Hz, the exact decade multiples, in that order.
std::vector<double> tickFrequencies();

// The three value decades of a chart, 0.01-0.1, 0.1-1 and 1-10: the values
// step by 1 / perUnit up to the decade's end, which is ticked only where
// endTicked (10 is the chart's top).
struct ValueDecade {
    int perUnit = 1;
    bool endTicked = true;
    double step() const { return 1.0 / perUnit; }
    double end() const { return 10.0 / perUnit; }
};
inline constexpr std::array<ValueDecade, 3> TickDecades = {{{100, true}, {10, true}, {1, false}}};

// The screen's values of a decade: m / perUnit for the whole multiples m from
// firstMultiple on, exact.
std::vector<double> exactDecadeValues(const ValueDecade &decade, int firstMultiple);

// The page's values of a decade: a running sum from `from` in steps of the
// decade's step while it does not pass the decade's end; `after` is the sum
// that ended the pass (where the page puts the decade's label).
struct RunningDecade {
    std::vector<double> values;
    double after = 0;
};
// `to`, when given, is the end in place of the decade's.
RunningDecade runningDecadeValues(const ValueDecade &decade, double from,
                                  std::optional<double> to = {});

// "1", "10" and "100" under the chart's bottom edge.
inline const std::array<QString, 3> FrequencyNumbers = {QStringLiteral("1"), QStringLiteral("10"),
                                                        QStringLiteral("100")};

} // namespace chart
