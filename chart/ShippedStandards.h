#pragma once
// The vibration standards shipped in a new standards database. Each line is
// computed from the published criterion it stands for (displacement limits as
// v = 2*pi*f*d, velocity plateaus, velocity steps), not typed in as numbers.
// Amplitudes are peak particle velocities in in/s, frequencies in Hz; every
// line ends at 100 Hz, the right edge of the charts.

#include <QString>
#include <QVector>

namespace chart {

struct LimitPoint {
    double frq = 0; // Hz
    double amp = 0; // in/s
};

struct ShippedStandard {
    int bomdex = 0;
    QString key;   // BOMSTAND
    QString title; // BOMTITLE
    double sfrq = 1;
    double efrq = 100;
    QVector<QVector<LimitPoint>> lines; // line n+1 goes into table "BOMSET n+1"
};

// Velocity (in/s) at frequency f (Hz) for a peak displacement d (in).
double velocityForDisplacement(double f, double d);
// Frequency (Hz) at which displacement d (in) reaches velocity v (in/s).
double frequencyForDisplacement(double v, double d);

inline constexpr double MmPerInch = 25.4;

// The standards of a new database, in BOMDEX order; the first is "USBM RI 8507".
const QVector<ShippedStandard> &shippedStandards();

} // namespace chart
