// The event view of the pages: Quillon's view is the default, and a view
// with shorter sample spans bounds every loop of the engines over them.

#include "reports/PageEvent.h"
#include "reports/BarChart.h"
#include "reports/ReportModule.h"
#include "reports/TraceEngine.h"

#include "common/TraceScan.h"
#include "platform/print/PrintPreview5.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace reports;

// Quillon's record, but each channel holds only `samples` entries 1..n of
// a longer buffer whose tail carries the largest values.
class ShortEvent : public QuillonPageEvent {
public:
    explicit ShortEvent(int n) : n_(n), buffer_(std::size_t(n) + 21, 0)
    {
        for (int i = 1; i <= n; ++i)
            buffer_[std::size_t(i)] = i;
        for (std::size_t i = std::size_t(n) + 1; i < buffer_.size(); ++i)
            buffer_[i] = 1000;
    }
    std::span<const std::int32_t> samples(chart::EventChannel) const override
    {
        return {buffer_.data(), std::size_t(n_) + 1};
    }
    std::span<const std::int32_t> whole() const { return buffer_; }

private:
    int n_;
    std::vector<std::int32_t> buffer_;
};

TEST(PageEvent, QuillonsViewIsTheDefaultAndReadsTheEventInMemory)
{
    const PageInputs in;
    EXPECT_EQ(in.event, &quillonPageEvent());
    const PageEvent &view = quillonPageEvent();
    EXPECT_EQ(&view.header(), &common::Event_Header);
    EXPECT_EQ(view.lastSample(chart::EventChannel::A), common::MaxSamples);
    EXPECT_EQ(view.pulsePoints(chart::EventChannel::R).size(),
              std::size_t(common::MaxPulsePoints) + 1);
}

TEST(PageEvent, BarRowsStopAtTheViewsSpan)
{
    const ShortEvent event(10);
    BarRange whole = wholeEventBars(10);
    whole.Bar_Step = 8; // a group from 9 runs past the span
    EXPECT_EQ(rowValues(whole, 9, event).seismic, 10);
    BarRange zoomed = zoomedBars(QStringLiteral("1"), QStringLiteral("12"), 20);
    EXPECT_EQ(rowValues(zoomed, 10, event).seismic, 10);
    EXPECT_EQ(rowValues(zoomed, 11, event).seismic, 0); // past the span: no bar
}

TEST(PageEvent, TraceScanAndTraceEngineStopAtTheShortestSpan)
{
    const ShortEvent event(10);
    const common::ChannelSamples shortSpan(event.samples(chart::EventChannel::R));
    const common::ChannelSamples longSpan(event.whole());
    const common::TraceScanResult found =
        common::scanTracePeaks({shortSpan, longSpan, longSpan, longSpan}, 1, 30, 1.0);
    for (const common::PeakSample &p : found.peak)
        EXPECT_EQ(p.sample, 10);

    print::PrintPreview5 doc;
    doc.AddFirstPage(QStringLiteral("1 cm"), QStringLiteral("1 cm"), QStringLiteral("1 cm"),
                     QStringLiteral("1 cm"));
    TraceInput in;
    in.channel = {shortSpan, shortSpan, shortSpan, shortSpan};
    in.amplification = {1, 1, 1, 1};
    in.fullScaleCount = 2048;
    in.printStart = 1;
    in.printEnd = 30;
    in.sampleKind = 1000;
    in.gainSetting = 2;
    TracePump pump(nullptr);
    const TraceResult r = drawTraces(doc, 10000, 10000, portraitTraceLayout(), in, pump);
    for (const ChannelPeak &p : r.peak)
        EXPECT_EQ(p.sample, 10);
    EXPECT_EQ(r.vsSample, 10);
}

} // namespace
