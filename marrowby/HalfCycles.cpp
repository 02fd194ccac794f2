/*
 * Measures half cycles in the channels of Event_Record for the report pages, so the event must be
 * decoded first. The single channels go straight to the common peak routines. The vector sum takes
 * more steps: find a scale for the model, find the sample where the sum peaks, then count the half
 * cycle around it on the channel that is largest there.
 */
#include "marrowby/HalfCycles.h"

#include "marrowby/BackgroundEvent.h"
#include "marrowby/Globals.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace marrowby {

namespace {

const SampleArray *selected(bool r, bool t, bool v, bool a)
{
    const BackgroundEvent &e = Event_Record;
    const SampleArray *c = nullptr;
    // Each later flag overrides an earlier one; with no flag set the result stays null, which
    // Half_Cycle_Points checks.
    if (r)
        c = &e.Channel_R;
    if (t)
        c = &e.Channel_T;
    if (v)
        c = &e.Channel_V;
    if (a)
        c = &e.Channel_A;
    return c;
}

// The factor of a seismic count in the vector sum for the configured model.
std::optional<double> vectorSumScale(const BackgroundEvent &e)
{
    // The factor applies to all three channels alike, so a positive one does not move the peak;
    // having none turns the count off.
    const QString &model = Settings_Cache.VXType;
    if (model == QLatin1String("VX300") && e.Half_Scale > 0)
        return 1.0 / e.Half_Scale * e.Sample_Kind / e.Gain_Setting / 100;
    if (model == QLatin1String("VX200"))
        return 4.0 / 512 * e.Gain_Setting;
    return std::nullopt;
}

// The first sample of the largest vector sum, 0 when it is 0 throughout.
int vectorSumPeak(const BackgroundEvent &e, double scale, int n)
{
    int p = 0;
    double best = 0;
    for (int i = 1; i <= n; ++i) {
        const double r = e.Channel_R[std::size_t(i)] * scale,
                     t = e.Channel_T[std::size_t(i)] * scale,
                     v = e.Channel_V[std::size_t(i)] * scale;
        const double vs = std::sqrt(r * r + t * t + v * v);
        // Strictly greater, so the earliest of equal peaks wins. Samples start at 1, which leaves
        // 0 free to mean no peak.
        if (vs > best) {
            best = vs;
            p = i;
        }
    }
    return p;
}

// The seismic channel largest at p; of equal ones V, then T.
const SampleArray &dominant(const BackgroundEvent &e, int p)
{
    const std::size_t i = std::size_t(p);
    // Magnitudes decide, not signs: R -7, T 7 and V 5 choose T.
    const int r = std::abs(e.Channel_R[i]), t = std::abs(e.Channel_T[i]),
              v = std::abs(e.Channel_V[i]);
    if (v >= r && v >= t)
        return e.Channel_V;
    if (t >= r && t >= v)
        return e.Channel_T;
    return e.Channel_R;
}

int vectorSumCount(const BackgroundEvent &e, int n)
{
    // A bar graph's Channel_V already holds vector values, so summing the channels would mean
    // nothing.
    if (e.Event_Type == QLatin1String("0B"))
        return 0;
    const std::optional<double> scale = vectorSumScale(e);
    if (!scale)
        return 0;
    const int p = vectorSumPeak(e, *scale, n);
    return p == 0 ? 0 : common::halfCycleAround(dominant(e, p), p, n);
}

} // namespace

void Peak_And_Frequency(int &Half_R, int &Half_T, int &Half_V, int &Half_A, int &Half_VS, bool Do_R,
                        bool Do_T, bool Do_V, bool Do_A, bool Do_VS)
{
    const BackgroundEvent &e = Event_Record;
    const int n = e.measuredSamples();
    Half_R = Do_R ? common::halfCycleAtPeak(e.Channel_R, n) : 0;
    Half_T = Do_T ? common::halfCycleAtPeak(e.Channel_T, n) : 0;
    Half_V = Do_V ? common::halfCycleAtPeak(e.Channel_V, n) : 0;
    Half_A = Do_A ? common::halfCycleAtPeak(e.Channel_A, n) : 0;
    Half_VS = Do_VS ? vectorSumCount(e, n) : 0;
}

void Half_Cycle_Points(bool Use_R, bool Use_T, bool Use_V, bool Use_A, common::PointList &Points,
                       int &Point_Count)
{
    // Set first, so that the count is 0 when no channel is selected.
    Point_Count = 0;
    const SampleArray *channel = selected(Use_R, Use_T, Use_V, Use_A);
    if (channel)
        common::halfCyclePoints(*channel, Event_Record.measuredSamples(), Points, Point_Count);
}

} // namespace marrowby
