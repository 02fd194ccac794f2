#pragma once
// The counts-to-units adapter of VX200 events: what a VX200 sample count
// is worth, how the traces are laid out, and the scales the legends print.
// The pages read the event through PageEvent and convert through this one
// model, so the printed page, the previews and the spectrum window's page
// agree.

#include "reports/PageEvent.h"

#include <optional>

namespace reports {

class Vx200Model {
public:
    explicit Vx200Model(const PageEvent &event);

    static constexpr double InPerSPerCount = 4.0 / 512; // at gain 1
    static constexpr int TraceCountRange = 1024;        // a trace strip spans 1024 counts
    static constexpr double VectorCountsPerUnit = 128;

    // A seismic count in the file's inches per second: 4/512 x Gain_Setting.
    double countInPerS(double counts) const;
    // The samples before the trigger: the first second.
    int preTriggerSamples() const;
    // Milliseconds from the trigger, one second into the record, to
    // `sample`, negative for a sample before it (every page prints the time
    // as measured, never a 0 it did not measure); none without a sample rate
    // or without a peak sample (a channel that stays at 0).
    std::optional<double> msAfterTrigger(int sample) const;
    // Samples of the record, Sample_Rate x Record_Time, at most the arrays'
    // 920000; 0 when either is not above 0.
    int recordSamples() const;
    // 25.4 for a file in "MM", else 1.
    double fileUnitFactor() const;
    // A vector sum in counts in the display unit: counts/128 x gain x the
    // file's factor x Vel_Factor.
    double vectorSum(double counts) const;
    // The seismic magnification of the traces (common::effectiveSeismicPlotScale).
    double seismicPlotScale() const { return plotScale_; }
    // The seismic scale legend's value, per division, in the display unit:
    // the file's factor x Vel_Factor x 4 / scale x gain, on both pages.
    double seismicScale() const;

private:
    const PageEvent &event_;
    double plotScale_ = 1;
};

} // namespace reports
