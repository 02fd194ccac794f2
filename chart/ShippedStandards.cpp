#include "chart/ShippedStandards.h"

#include <numbers>

namespace chart {

double velocityForDisplacement(double f, double d)
{
    return 2.0 * std::numbers::pi * f * d;
}

double frequencyForDisplacement(double v, double d)
{
    return v / (2.0 * std::numbers::pi * d);
}

namespace {

QVector<LimitPoint> inInches(const QVector<LimitPoint> &mmPerSecond)
{
    QVector<LimitPoint> out;
    for (const LimitPoint &p : mmPerSecond)
        out.append({p.frq, p.amp / MmPerInch});
    return out;
}

// Alternative blasting criteria for residences: a 0.030 in displacement at low
// frequencies up to the wall-type plateau, a 0.008 in displacement above it,
// and 2.0 in/s from where that displacement reaches it.
QVector<LimitPoint> usbmLine(double plateau)
{
    constexpr double LowDisplacement = 0.030;  // in
    constexpr double HighDisplacement = 0.008; // in
    constexpr double Ceiling = 2.0;            // in/s
    return {
        {1.0, velocityForDisplacement(1.0, LowDisplacement)},
        {frequencyForDisplacement(plateau, LowDisplacement), plateau},
        {frequencyForDisplacement(plateau, HighDisplacement), plateau},
        {frequencyForDisplacement(Ceiling, HighDisplacement), Ceiling},
        {100.0, Ceiling},
    };
}

// Short-term vibration at the foundation by building class: a value up to
// 10 Hz, rising to a second at 50 Hz and a third at 100 Hz (mm/s).
QVector<LimitPoint> dinLine(double to10, double at50, double at100)
{
    return inInches({{1, to10}, {10, to10}, {50, at50}, {100, at100}});
}

// Transient vibration, unreinforced or light framed buildings: a 0.6 mm
// displacement below 4 Hz, then 15 mm/s at 4 Hz rising to 20 mm/s at 15 Hz and
// to 50 mm/s at 40 Hz and above.
QVector<LimitPoint> bsLightFramedLine()
{
    constexpr double Displacement = 0.6; // mm
    return inInches({
        {1.0, velocityForDisplacement(1.0, Displacement)},
        {frequencyForDisplacement(15.0, Displacement), 15.0},
        {15.0, 20.0},
        {40.0, 50.0},
        {100.0, 50.0},
    });
}

// Step limits by building class: below 8 Hz, 8 to 25 Hz, above 25 Hz (mm/s).
QVector<LimitPoint> stepLine(double below8, double to25, double above25)
{
    return inInches(
        {{1, below8}, {8, below8}, {8, to25}, {25, to25}, {25, above25}, {100, above25}});
}

QVector<ShippedStandard> build()
{
    QVector<ShippedStandard> all;
    all.append({1,
                QStringLiteral("USBM RI 8507"),
                QStringLiteral("USBM RI 8507 Appendix B (drywall / plaster)"),
                1,
                100,
                {usbmLine(0.75), usbmLine(0.50)}});
    all.append(
        {2,
         QStringLiteral("DIN 4150-3"),
         QStringLiteral("DIN 4150-3 short-term, foundation (commercial / dwellings / sensitive)"),
         1,
         100,
         {dinLine(20, 40, 50), dinLine(5, 15, 20), dinLine(3, 8, 10)}});
    all.append({3,
                QStringLiteral("BS 7385-2"),
                QStringLiteral("BS 7385-2 transient (framed / light framed)"),
                1,
                100,
                {inInches({{4, 50}, {100, 50}}), bsLightFramedLine()}});
    all.append({4,
                QStringLiteral("DGMS INDIA"),
                QStringLiteral("DGMS 1997 structures not belonging to the owner"),
                1,
                100,
                {stepLine(5, 10, 15), stepLine(10, 20, 25), stepLine(2, 5, 10)}});
    return all;
}

} // namespace

const QVector<ShippedStandard> &shippedStandards()
{
    static const QVector<ShippedStandard> all = build();
    return all;
}

} // namespace chart
