/*
 * Holds the service's single event record, whose arrays are sized once at construction and from
 * then on only refilled, and the conversions its users share.
 */
#include "marrowby/BackgroundRecord.h"

#include "common/RecordSpan.h"

#include <algorithm>
#include <cmath>

namespace marrowby {

BackgroundEvent Event_Record;
double Air_Factor = 1;

double HeldValue::toNumber() const
{
    return kind_ == Kind::Number ? number_ : text_.toDouble();
}

QString HeldValue::toText() const
{
    return kind_ == Kind::Number ? QString::number(number_, 'g', 15) : text_;
}

BackgroundEvent::BackgroundEvent()
    : Channel_R(MaxBackgroundSamples + 1), Channel_T(MaxBackgroundSamples + 1),
      Channel_V(MaxBackgroundSamples + 1), Channel_A(MaxBackgroundSamples + 1),
      Preview_R(MaxBackgroundPulsePoints + 1), Preview_T(MaxBackgroundPulsePoints + 1),
      Preview_V(MaxBackgroundPulsePoints + 1), Preview_A(MaxBackgroundPulsePoints + 1)
{}

int BackgroundEvent::measuredSamples() const
{
    const double n = Sample_Rate * Record_Time;
    // Written as a negation so that a NaN product also gives 0.
    if (!(n > 0))
        return 0;
    // Capped before the conversion to int: 1024 x 200 s is 204800 and becomes 150000.
    return int(std::min<double>(std::llround(n), MaxBackgroundSamples));
}

double recordDurationOf(const BackgroundEventFields &e)
{
    const std::optional<double> d =
        common::recordDuration(e.Record_Time, e.Extra_Samples, e.Sample_Rate);
    // Rounds by way of text, so 5.123456789 becomes 5.123457.
    return d ? QString::number(*d, 'g', RecordDurationDigits).toDouble() : e.Record_Time;
}

void Clear_Event_Data()
{
    BackgroundEvent &e = Event_Record;
    // Assigns only the base part, which resets the fields and leaves the sample arrays allocated
    // for the loop below.
    static_cast<BackgroundEventFields &>(e) = BackgroundEventFields{};
    for (SampleArray *a : {&e.Channel_R, &e.Channel_T, &e.Channel_V, &e.Channel_A, &e.Preview_R,
                           &e.Preview_T, &e.Preview_V, &e.Preview_A})
        std::fill(a->begin(), a->end(), 0);
}

} // namespace marrowby
