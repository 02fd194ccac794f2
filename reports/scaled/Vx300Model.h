#pragma once
// The counts-to-units adapter of VX300/VX400 events for the previews: what
// a sample count is worth, where the trigger lies in the channel arrays,
// the trace and calibration scales, the chart's points and labels, and the
// scales the legends print. Every VX300 preview page (portrait and
// landscape, waveform and bar graph) converts through this one model.
//
// A value that cannot be computed (a Gain_Setting, ADC_Counts, Sample_Rate,
// Record_Time or plot scale of 0) is none, so the page leaves it out.

#include "reports/PageEvent.h"

#include "chart/EventPoints.h"

#include <optional>
#include <vector>

namespace reports {

class Vx300Model {
public:
    explicit Vx300Model(const PageEvent &event);

    static constexpr int TraceCountRange = 4096; // 2048 / m counts reach a band's edge
    static constexpr double ChartOffset = 0.01;  // added to every chart amplitude
    static constexpr int AccelerationKind = 51200;

    // A count in the file's velocity unit (or mg): Sample_Kind /
    // (Gain_Setting x 100) / (ADC_Counts / 2).
    std::optional<double> countValue() const;
    // Samples of the arrays, Sample_Rate x Record_Time, at most the arrays
    // hold; 0 when that is not above 0.
    int recordSamples() const;
    // The samples before the trigger, the trigger instant.
    int triggerSample() const { return event_.header().Extra_Samples; }
    // Seconds before the trigger, Extra_Samples / Sample_Rate.
    std::optional<double> preTriggerSeconds() const;
    // Seconds from the trigger to sample i, (i - Extra_Samples) / Sample_Rate.
    std::optional<double> secondsFromTrigger(int sample) const;
    // The record after the trigger, Record_Time - Extra_Samples / Sample_Rate.
    std::optional<double> recordDuration() const;

    // The physical vector sum of one count on R, T and V: the count factor.
    std::optional<double> vectorSumPerCount() const { return countValue(); }

    // Calibration pulses: the seismic span p x 0.78125 x span / 25 of a band
    // with span (Sample_Kind / q) / (Gain_Setting / 2) / 4096, q = 100 for
    // an acceleration event, else 1; the air span 506 / 4096.
    std::optional<double> calSeismicSpan() const;
    static double calAirSpan() { return 506.0 / TraceCountRange; }

    // The seismic scale legend per division: Vel_Factor x Sample_Kind /
    // Gain_Setting / 100 / Seismic_Plot_Scale.
    std::optional<double> seismicScale() const;
    // The air scale legend per division in psi (k of Air_Plot_Scale 1, 2 ...
    // 32); none for any other scale. The page multiplies by Air_Unit_Factor.
    static std::optional<double> airScalePsi(double airPlotScale);

    // The chart value of a half cycle's peak: p / (ADC_Counts / 2) x
    // (Sample_Kind / Gain_Setting) / 100 + 0.01, a velocity on the axis of
    // the file's unit, an acceleration at mg / 25.6 (chart::eventScale).
    std::optional<double> chartValue(double peak) const;
    // The chart points of a channel: the three-state scan from the trigger
    // over Sample_Count samples (bounded by the arrays), the largest 60,
    // frequency Sample_Rate / (2 n); fillers (peak 0) are left out.
    std::vector<chart::EventPoint> chartPoints(chart::EventChannel channel) const;
    // The chart's four labels, top to bottom, before formatting: for an
    // acceleration event the mg decades (256, 25.6, 2.56), else 10, 1, 0.1
    // x Vel_Factor; the bottom one 0.
    std::array<double, 4> chartLabelValues() const;

    bool acceleration() const { return event_.header().Sample_Kind == AccelerationKind; }

private:
    const PageEvent &event_;
};

} // namespace reports
