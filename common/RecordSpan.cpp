/*
 * Works out how long a record lasts and how its samples are gathered into bars. Date and time
 * texts become a day number and the seconds since midnight, recordSeconds joins the two and
 * recordHours divides its result. A text that cannot be read travels up as an empty optional, so
 * callers must test the result before use. Nothing is kept between calls.
 */
#include "common/RecordSpan.h"

#include "common/EventRecord.h"
#include "platform/app/UserDates.h"

#include <QDate>
#include <QStringList>
#include <QTime>

#include <algorithm>

namespace common {

namespace {

constexpr int BarsShown = 175; // about this many bars at most

std::optional<int> stampSeconds(const QString &text)
{
    const QTime t = QTime::fromString(text, QStringLiteral("hh:mm:ss"));
    if (!t.isValid())
        return {};
    return t.msecsSinceStartOfDay() / 1000;
}

} // namespace

// The quotient rounds down, so 174 samples give groups of 1 (174 bars) and 175 give groups of 2
// (88 bars). A negative count is treated as 0 and gives 1, so the result can be used as a divisor.
int barGroupSize(int count)
{
    return std::max(count, 0) / BarsShown + 1;
}

int groupMaximum(const ChannelArray &channel, int first, int last)
{
    return groupMaximum(std::span<const std::int32_t>(channel.data(), std::size_t(MaxSamples) + 1),
                        first, last);
}

// Both ends are clamped, so a last group reaching past the samples is cut short; an empty range
// gives 0.
int groupMaximum(std::span<const std::int32_t> samples, int first, int last)
{
    int best = 0;
    const int bound = static_cast<int>(samples.size()) - 1;
    for (int i = std::max(first, 1); i <= std::min(last, bound); ++i)
        if (samples[std::size_t(i)] > best)
            best = samples[std::size_t(i)];
    return best;
}

std::optional<long long> dayNumber(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 3)
        return {};
    bool dayOk = false, yearOk = false;
    const int day = parts[0].trimmed().toInt(&dayOk);
    const int month = platform::app::Month_Number(parts[1]);
    int year = parts[2].trimmed().toInt(&yearOk);
    if (!dayOk || !yearOk || month == 0)
        return {};
    // Two-digit years are widened before QDate sees them: 29 becomes 2029, 30 becomes 1930. A year
    // of 100 or more is taken as written.
    if (year < 30)
        year += 2000;
    else if (year < 100)
        year += 1900;
    // QDate turns down days the month does not have, such as 31 February.
    const QDate date(year, month, day);
    if (!date.isValid())
        return {};
    return date.toJulianDay();
}

std::optional<long long> recordSeconds(const QString &startDate, const QString &startTime,
                                       const QString &endDate, const QString &endTime)
{
    const auto d0 = dayNumber(startDate), d1 = dayNumber(endDate);
    const auto t0 = stampSeconds(startTime), t1 = stampSeconds(endTime);
    if (!d0 || !d1 || !t0 || !t1)
        return {};
    // The time difference may be negative and the days make up for it: 23:00:00 to 01:00:00 the
    // next day is 86400 - 79200 = 7200 seconds.
    return (*d1 - *d0) * 86400 + (*t1 - *t0);
}

std::optional<double> recordHours(const QString &startDate, const QString &startTime,
                                  const QString &endDate, const QString &endTime)
{
    const auto seconds = recordSeconds(startDate, startTime, endDate, endTime);
    if (!seconds)
        return {};
    return static_cast<double>(*seconds) / 3600;
}

std::optional<double> recordDuration(double recordTime, int extraSamples, double sampleRate)
{
    // Written as a negated comparison so that a NaN rate is refused as well as 0 and negative
    // ones.
    if (!(sampleRate > 0))
        return std::nullopt;
    return static_cast<double>(static_cast<float>(recordTime)) - extraSamples / sampleRate;
}

} // namespace common
