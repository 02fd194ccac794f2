#pragma once
// The event as the report pages read it. Every engine of report_pages reads
// the event through this view, never through the event in memory, so that a
// program with its own event record can hand its pages the same engines.
// Quillon's view (quillonPageEvent) reads the event in memory of common/.

#include "chart/EventPoints.h"
#include "common/EventRecord.h"
#include "common/Peaks.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <span>

namespace reports {

// The half cycles of one channel, cut to the largest: entries 1..count.
using HalfCycleProvider = std::function<common::PointList(chart::EventChannel channel, int &count)>;

class PageEvent {
public:
    virtual ~PageEvent() = default;

    // Takes the event anew before a report: a view that copies its record's
    // fields reads them again. Quillon's view reads the event in memory
    // directly and has nothing to do.
    virtual void refresh() {}

    // Header, peak and detail fields, in the file's units.
    virtual const common::EventHeader &header() const = 0;
    virtual const common::EventPeaks &peaks() const = 0;
    virtual const common::EventDetails &details() const = 0;
    virtual const common::UnitFactors &units() const = 0;
    virtual QString velocityUnit() const = 0;   // "in/s", "mm/s", "MG" or empty
    virtual QString instrumentCode() const = 0; // "VX3"/"VX4"

    // What a page start leaves for the blocks after it: the largest seismic
    // peak and the seismic plot scale chosen from it.
    virtual void setPeakMax(double peak) = 0;
    virtual void setSeismicPlotScale(double scale) = 0;
    // The summary's GPS line: set to a text, or built from the event's
    // position fields (position, then time).
    virtual void setGpsLine(const QString &line) = 0;
    virtual void buildGpsLine() = 0;

    // The converter's half scale: ADC_Counts / 2.
    double halfScale() const { return header().ADC_Counts / 2.0; }
    // Velocity factor 1: the page prints inches.
    bool inchUnits() const { return units().Vel_Factor == 1; }
    // The printed velocity unit, " in/s" or " mm/s".
    QString velocityUnitText() const
    {
        return inchUnits() ? QStringLiteral(" in/s") : QStringLiteral(" mm/s");
    }
    // The unit of the seismic peaks: " mg" for acceleration, else the velocity unit.
    QString peakUnitText() const
    {
        return velocityUnit() == QLatin1String("MG") ? QStringLiteral(" mg") : velocityUnitText();
    }

    // The samples of a channel, entry 0 unused: entries 1..size() - 1. Every
    // loop over samples stays inside the span.
    virtual std::span<const std::int32_t> samples(chart::EventChannel channel) const = 0;
    // The calibration-pulse points of a channel, entry 0 unused.
    virtual std::span<const std::int32_t> pulsePoints(chart::EventChannel channel) const = 0;
    // The last entry a loop over the samples may read.
    int lastSample(chart::EventChannel channel) const
    {
        return static_cast<int>(samples(channel).size()) - 1;
    }

    // The half cycles of a channel, from the provider the caller supplied.
    common::PointList halfCycles(chart::EventChannel channel, int &count) const
    {
        if (!halfCycles_) {
            count = 0;
            return {};
        }
        return halfCycles_(channel, count);
    }
    void setHalfCycleProvider(HalfCycleProvider provider) { halfCycles_ = std::move(provider); }
    // The length in samples of the half cycle at the peak of output 0..3
    // (R, T, V, air) or 4 (the vector sum); 0 for none.
    virtual int peakHalfCycle(int output) const = 0;

private:
    HalfCycleProvider halfCycles_;
};

// A program's peak half-cycle measure (common::Peak_And_Frequency, or the
// background service's over its own record).
using PeakHalfCycles = void (*)(int &Half_R, int &Half_T, int &Half_V, int &Half_A, int &Half_VS,
                                bool Do_R, bool Do_T, bool Do_V, bool Do_A, bool Do_VS);
// The measure for output 0..4 alone; 0 for any other output.
int peakHalfCycleOf(PeakHalfCycles measure, int output);

// Quillon's view: the event in memory of common/ (Event_Header, Event_Peaks,
// Event_Details, Channel_Data, Unit_Factors), its samples 1..MaxSamples, its
// pulse points 1..MaxPulsePoints, and chart::topHalfCycles.
class QuillonPageEvent : public PageEvent {
public:
    QuillonPageEvent();
    const common::EventHeader &header() const override;
    const common::EventPeaks &peaks() const override;
    const common::EventDetails &details() const override;
    const common::UnitFactors &units() const override;
    QString velocityUnit() const override;
    QString instrumentCode() const override;
    void setPeakMax(double peak) override;
    void setSeismicPlotScale(double scale) override;
    void setGpsLine(const QString &line) override;
    void buildGpsLine() override;
    std::span<const std::int32_t> samples(chart::EventChannel channel) const override;
    std::span<const std::int32_t> pulsePoints(chart::EventChannel channel) const override;
    int peakHalfCycle(int output) const override;
};

// The one Quillon view, the default of PageInputs::event.
PageEvent &quillonPageEvent();

} // namespace reports
