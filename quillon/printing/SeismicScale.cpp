/*
 * Converts between a bar position in converter counts and a velocity text, in both directions. The
 * constructor derives the maximum and the factor k from one copied event, so later changes to the
 * event globals do not reach an existing scale. leaveText ties the two directions together: it
 * reads the typed text into a bar and rewrites the text when the bar changes.
 */
#include "quillon/printing/SeismicScale.h"

#include "common/EventRecord.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ShownNumber.h"

#include <algorithm>
#include <cmath>

namespace printing {

ScaleEvent scaleEventInMemory()
{
    return {common::Unit_Factors.Vel_Factor, common::Event_Header.Sample_Kind,
            common::Event_Header.Gain_Setting, common::Event_Peaks.Peak_Max,
            common::Event_Header.ADC_Counts};
}

SeismicScale::SeismicScale(const ScaleEvent &event) : event_(event)
{
    // Integer halving: 4096 counts give 2047, and 0 counts would give -1, which is raised to 0.
    maximum_ = std::max(0, event.adcCounts / 2 - 1);
    k_ = event.velFactor * event.sampleKind / 200.0;
}

bool SeismicScale::usable() const
{
    return maximum_ >= 1 && k_ != 0;
}

int SeismicScale::startValue() const
{
    if (!usable() || event_.sampleKind == 0)
        return 0;
    const double value =
        std::nearbyint(maximum_ * event_.peakMax * event_.gainSetting * 100.0 / event_.sampleKind);
    // Clamped while still a double, because converting an out-of-range double to int is undefined.
    return int(std::clamp(value, 0.0, double(maximum_)));
}

QString SeismicScale::unit() const
{
    return event_.velFactor == 1 ? QStringLiteral("in/s") : QStringLiteral("mm/s");
}

QString SeismicScale::amplitudeText(int value) const
{
    const double half = event_.adcCounts / 2;
    // Divides by half the counts, not the maximum, so with 4096 counts and k = 1 bar 1024 shows
    // 0.50.
    return vb::FormatShown(half > 0 ? k_ * value / half : 0.0, QStringLiteral("##.00"));
}

QString SeismicScale::tipText(int value) const
{
    return QStringLiteral("A->-D = ") + QString::number(maximum_ - value);
}

int SeismicScale::barOfText(const QString &text, bool &outside) const
{
    outside = false;
    if (!usable())
        return 0;
    // With maximum 2047 and k = 1, "0.5" gives 1023.5, rounded to bar 1024.
    const double counts = std::nearbyint(shownNumberValue(text) * maximum_); // halves to even
    const double divisor = std::nearbyint(k_) != 0 ? std::nearbyint(k_) : k_;
    const double q = std::trunc(counts / divisor);
    outside = q < 0 || q > maximum_;
    return int(std::clamp(q, 0.0, double(maximum_)));
}

SeismicScale::Left SeismicScale::leaveText(const QString &typed, int currentBar) const
{
    if (!usable())
        return {currentBar, finishedAmplitudeText(typed)};
    bool outside = false;
    const int bar = barOfText(typed, outside);
    const QString text = outside || bar != currentBar ? amplitudeText(bar) : typed;
    return {bar, finishedAmplitudeText(text)};
}

QString finishedAmplitudeText(const QString &text)
{
    // The whole text must be numeric here, so "5x" becomes 1, although barOfText takes its leading
    // 5.
    const double value =
        vb::IsNumeric(QString(text).replace(vb::shownDecimalSeparator(), QStringLiteral(".")))
            ? shownNumberValue(text)
            : 0.0;
    return vb::FormatShown(value != 0 ? value : 1.0, QStringLiteral("###.000"));
}

double shownNumberValue(const QString &text)
{
    return vb::Val(QString(text).replace(vb::shownDecimalSeparator(), QStringLiteral(".")));
}

} // namespace printing
