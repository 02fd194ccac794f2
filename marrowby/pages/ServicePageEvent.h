#pragma once
// The background event record (Event_Record) as the shared report pages
// read it. The record keeps whether a value is a text or a number; the view
// gives the pages each field in the kind they read: a text they compute
// with by its leading number, a number they print as text in its plain
// form (at most 15 significant digits). refresh() takes the record anew;
// the dispatch calls it before every report.

#include "marrowby/BackgroundEvent.h"

#include "reports/PageEvent.h"

namespace marrowby {

class ServicePageEvent : public reports::PageEvent {
public:
    explicit ServicePageEvent(BackgroundEvent &record = Event_Record);

    void refresh() override;
    const BackgroundEvent &record() const { return record_; }

    const common::EventHeader &header() const override { return header_; }
    const common::EventPeaks &peaks() const override { return peaks_; }
    const common::EventDetails &details() const override { return details_; }
    const common::UnitFactors &units() const override { return units_; }
    QString velocityUnit() const override { return record_.Velocity_Unit; }
    // The model by the event's converter: the service reads no .VX4 file, but a
    // VX400's events come as .VXZ files too.
    QString instrumentCode() const override;
    void setPeakMax(double peak) override;
    void setSeismicPlotScale(double scale) override;
    void setGpsLine(const QString &line) override;
    void buildGpsLine() override; // the service's events carry no position
    std::span<const std::int32_t> samples(chart::EventChannel channel) const override;
    std::span<const std::int32_t> pulsePoints(chart::EventChannel channel) const override;
    int peakHalfCycle(int output) const override;

private:
    BackgroundEvent &record_;
    common::EventHeader header_;
    common::EventPeaks peaks_;
    common::EventDetails details_;
    common::UnitFactors units_;
};

// A held value as a page computes with it: a number as it is, a text by its
// leading number (0 when it starts with none).
double heldNumber(const HeldValue &value);

} // namespace marrowby
