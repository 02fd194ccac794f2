#pragma once
// RecordSpan: the span of a bar-graph record and the grouping of its bars,
// shared by the browser's pictures and the report pages, and the record
// duration of a waveform event.

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace common {

class ChannelArray;

// Group size of the bars: count \ 175 + 1.
int barGroupSize(int count);

// Largest value of channel[first..last] (clamped to the arrays), starting
// from 0 and replaced only by a strictly greater one: negative values never
// count.
int groupMaximum(const ChannelArray &channel, int first, int last);
// The same over samples[1..size - 1] (entry 0 unused).
int groupMaximum(std::span<const std::int32_t> samples, int first, int last);

// The day number of a "DD-Mon-YY" date text, the month in the user's language
// or in English upper case; years 00-29 are 20xx, 30-99 19xx. Empty for "INC"
// and any text that is not such a date.
std::optional<long long> dayNumber(const QString &text);

// Hours from the start to the end of a record: whole-second date difference
// plus whole-second time-of-day difference, over 3600. Dates "DD-Mon-YY"
// (month in the user's language), times "hh:mm:ss". Empty when a stamp
// cannot be read (an unset stamp).
std::optional<double> recordHours(const QString &startDate, const QString &startTime,
                                  const QString &endDate, const QString &endTime);
// The same span in whole seconds.
std::optional<long long> recordSeconds(const QString &startDate, const QString &startTime,
                                       const QString &endDate, const QString &endTime);

// The record duration of a waveform event, as the report pages name it: the
// record time (taken in single precision) less the pre-trigger samples,
// extraSamples / sampleRate. None for a rate that is not above 0.
std::optional<double> recordDuration(double recordTime, int extraSamples, double sampleRate);

} // namespace common
