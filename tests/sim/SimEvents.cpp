/*
 * Builds test events from nothing but a number, with no random source, so a number gives the same
 * event on every run. seriesEvent chooses between a bar graph, whose end comes from later, and a
 * waveform, whose peaks come from shapeBlast; addEvents stores a run of them in an instrument and
 * closes with one log entry.
 */
#include "sim/SimEvents.h"

#include <cmath>
#include <ctime>

namespace vxsim {

// A stamp moved on by whole seconds, across minutes, hours, days and months.
vxfile::fixture::Stamp later(vxfile::fixture::Stamp st, long seconds)
{
    std::tm t{};
    t.tm_year = 100 + st.year, t.tm_mon = st.month - 1, t.tm_mday = st.day;
    t.tm_hour = st.hour, t.tm_min = st.minute, t.tm_sec = int(st.second + seconds);
    // The seconds may run far past 59: timegm carries them over and counts in UTC, so no daylight
    // change shifts the result. 21-03-31 23:59:50 plus 15 gives 21-04-01 00:00:05.
    const std::time_t at = timegm(&t);
    std::tm out{};
    gmtime_r(&at, &out);
    return {std::uint8_t(out.tm_year - 100), std::uint8_t(out.tm_mon + 1),
            std::uint8_t(out.tm_mday),       std::uint8_t(out.tm_hour),
            std::uint8_t(out.tm_min),        std::uint8_t(out.tm_sec)};
}

// Blast n of a series at growing distances and varied charges, its peaks
// falling with the scaled distance D/sqrt(W) as a site law does
// (PPV = 160 x SD^-1.6 in/s, within a few percent), at varied frequencies:
// a regression of the series succeeds.
void shapeBlast(vxfile::fixture::WaveformSpec &w, int n)
{
    const double feet = 300 + 180 * n, pounds = 100 + 40 * (n % 4);
    w.details.distanceHundredths = std::uint32_t(feet * 100);
    w.details.weightHundredths = std::uint32_t(pounds * 100);
    const double scaled = feet / std::sqrt(pounds);
    // For n = 1, 480 ft and 140 lb give a scaled distance of 40.6 and a peak of about 0.43 in/s;
    // the last factor is 0.96, 1 or 1.04 by n % 3.
    const double ppv = 160 * std::pow(scaled, -1.6) * (1 + 0.04 * (n % 3 - 1)); // in/s
    const int bits = vxfile::fixture::converterBits(w.model);
    const double countsPerInch = std::ldexp(1.0, bits - 1) * 4 * 100 / w.sampleKind; // high gain
    w.vertical.amplitude = ppv * countsPerInch;
    w.radial.amplitude = 0.6 * w.vertical.amplitude;
    w.transverse.amplitude = 0.45 * w.vertical.amplitude;
    w.air.amplitude = (150 + 40 * (n % 5)) * vxfile::fixture::countsPerVx300Count(w.model);
    w.vertical.frequencyHz = 12 + 7 * (n % 9);
    w.radial.frequencyHz = 8 + 5 * (n % 7);
    w.transverse.frequencyHz = 10 + 4 * (n % 6);
    w.air.frequencyHz = 5 + 2 * (n % 5);
}

vxfile::fixture::Event seriesEvent(vxfile::fixture::Model model, int n)
{
    vxfile::fixture::Stamp st;
    // Days stay within 1 to 28, valid in any month, and hours within 8 to 17, so stamps do not
    // keep rising with n: event 28 is back on day 1.
    st.day = static_cast<std::uint8_t>(1 + n % 28);
    st.hour = static_cast<std::uint8_t>(8 + n % 10);
    if (n % 3 == 0) {
        vxfile::fixture::BarSpec b;
        b.model = model;
        b.eventNumber = static_cast<std::uint16_t>(n);
        b.eventTime = st;
        long bars = 0;
        for (const auto &block : b.blocks)
            bars += block.records;
        b.endTime = later(st, bars * b.barIntervalSeconds);
        return vxfile::fixture::makeBarGraph(b);
    }
    vxfile::fixture::WaveformSpec w;
    w.model = model;
    w.eventNumber = static_cast<std::uint16_t>(n);
    w.eventTime = st;
    shapeBlast(w, n);
    return vxfile::fixture::makeWaveform(w);
}

vxfile::fixture::Event shortEvent(int n, vxfile::fixture::Model model)
{
    vxfile::fixture::WaveformSpec w;
    w.model = model;
    w.eventNumber = static_cast<std::uint16_t>(n);
    w.recordSeconds = 1;
    // n is the day of March too, so it must lie within 1 to 31.
    w.eventTime = vxfile::fixture::Stamp{21, 3, static_cast<std::uint8_t>(n), 14, 7, 0};
    return vxfile::fixture::makeWaveform(w);
}

void addEvents(Instrument &in, int count)
{
    const auto model = in.config.model == Model::VX400 ? vxfile::fixture::Model::VX400
                                                       : vxfile::fixture::Model::VX300;
    for (int n = 1; n <= count; ++n)
        in.addEvent(seriesEvent(model, n));
    LogEntry l;
    l.eventCount = static_cast<std::uint16_t>(count);
    // An empty run still gets its log entry, with 0 as the first event.
    l.firstEvent = count > 0 ? 1 : 0;
    in.log.push_back(l);
}

} // namespace vxsim
