// The peak and vector-sum search that the wave pictures (browse::scanTraces)
// and the report pages (reports::drawTraces) share: one table of channel sets
// through both paths finds the same peak samples and vector-sum sample.

#include "common/TraceScan.h"
#include "common/EventRecord.h"
#include "platform/print/PrintPreview5.h"
#include "quillon/browse/EventDrawing.h"
#include "reports/TraceEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace {

using common::Channel_Data;

// Samples are numbered from 1. With four before the trigger, the search covers samples 5 to 12.
constexpr int Samples = 12;
constexpr int Extra = 4; // samples 1..4 come before the trigger
constexpr double AdcCounts = 2048, SampleKind = 1000, Gain = 4;

// Counts written at samples; every other sample is 0.
using Writes = std::vector<std::pair<int, std::int32_t>>;

// One row of the table. Sample 0 stands for "no peak found", which can't be mistaken for a real
// sample as those start at 1.
struct ChannelSet {
    const char *name;
    std::array<Writes, 4> counts; // R, T, V, A
    std::array<int, 4> peakSample;
    // 64 bits wide because the size of the lowest 32-bit count, 2147483648, doesn't fit in 32
    // bits.
    std::array<std::int64_t, 4> peakSize;
    int sumSample;
};

const std::vector<ChannelSet> &channelSets()
{
    // In the fourth set each of R, T and V peaks at 100 on a sample of its own, but at sample 8
    // all three are 70: 3 x 70² = 14700 against 100² = 10000, so the vector sum peaks there.
    static const std::vector<ChannelSet> sets{
        {"all zero", {}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0},
        {"larger counts before the trigger are not counted",
         {{{{2, 900}, {6, 40}}, {{3, -800}, {7, -30}}, {{4, 700}, {8, 20}}, {{1, -600}, {9, 10}}}},
         {6, 7, 8, 9},
         {40, 30, 20, 10},
         6},
        {"negative counts and ties: the first sample reaching the peak",
         {{{{5, -50}, {9, 50}}, {{6, 12}, {10, -12}}, {{11, -7}}, {{12, -100}, {5, 100}}}},
         {5, 6, 11, 5},
         {50, 12, 7, 100},
         5},
        {"the vector sum peaks where no single channel does",
         {{{{5, 100}, {8, 70}}, {{6, 100}, {8, 70}}, {{7, 100}, {8, 70}}, {}}},
         {5, 6, 7, 0},
         {100, 100, 100, 0},
         8},
        {"the largest counts",
         {{{{10, std::numeric_limits<std::int32_t>::min()}},
           {{10, std::numeric_limits<std::int32_t>::max()}},
           {{11, 1}},
           {{12, std::numeric_limits<std::int32_t>::min()}}}},
         {10, 10, 11, 12},
         {2147483648LL, 2147483647LL, 1, 2147483648LL},
         10},
    };
    return sets;
}

void writeChannels(const ChannelSet &set)
{
    // Cleared first, since the channels are global and the counts of the previous set would
    // otherwise remain between the new ones.
    Channel_Data = common::ChannelData{};
    common::ChannelArray *channels[4] = {&Channel_Data.Channel_R, &Channel_Data.Channel_T,
                                         &Channel_Data.Channel_V, &Channel_Data.Channel_A};
    for (int ch = 0; ch < 4; ++ch)
        for (const auto &[sample, count] : set.counts[static_cast<std::size_t>(ch)])
            (*channels[ch])[sample] = count;
}

// The wave pictures' path, scaled as the browser scales a VX300 event.
browse::TraceScan screenScan()
{
    // 1200 / 2048 gives 0.5859375 per count, the same for all four channels.
    const double yPerCount = 1200 / AdcCounts;
    // The factor for the vector sum comes to 1 / 1024 x 1000 / 4 / 100 = 0.00244140625. The last
    // value, 5, is the first sample counted.
    return browse::scanTraces(Samples, {10.0,
                                        {yPerCount, yPerCount, yPerCount, yPerCount},
                                        600,
                                        1.0 / (AdcCounts / 2.0) * SampleKind / Gain / 100,
                                        Extra + 1});
}

// The report pages' path over the whole record.
reports::TraceResult pageScan()
{
    print::PrintPreview5 doc;
    doc.AddFirstPage(QStringLiteral("1 cm"), QStringLiteral("1 cm"), QStringLiteral("1 cm"),
                     QStringLiteral("1 cm"));
    reports::TraceInput in;
    const auto &c = Channel_Data;
    // These point into the global record and copy nothing, so writeChannels has to run before
    // this.
    in.channel = {&c.Channel_R, &c.Channel_T, &c.Channel_V, &c.Channel_A};
    in.amplification = {1, 1, 1, 1};
    in.fullScaleCount = AdcCounts;
    // The printed range includes the samples before the trigger; extraSamples is what keeps them
    // out of the search.
    in.printStart = 1;
    in.printEnd = Samples;
    in.extraSamples = Extra;
    in.sampleKind = SampleKind;
    in.gainSetting = Gain;
    reports::TracePump pump(nullptr);
    return reports::drawTraces(doc, 10000, 10000, reports::portraitTraceLayout(), in, pump);
}

TEST(TraceScan, BothMediaFindTheSamePeakAndVectorSumSamples)
{
    for (const ChannelSet &set : channelSets()) {
        SCOPED_TRACE(set.name);
        // Fills the one record that both paths then read, so a difference between them can't come
        // from their input.
        writeChannels(set);
        const browse::TraceScan screen = screenScan();
        const reports::TraceResult page = pageScan();
        for (std::size_t ch = 0; ch < 4; ++ch) {
            SCOPED_TRACE(ch);
            EXPECT_EQ(screen.peaks[ch].index, set.peakSample[ch]);
            EXPECT_EQ(screen.peaks[ch].size, set.peakSize[ch]);
            EXPECT_EQ(page.peak[ch].sample, set.peakSample[ch]);
            EXPECT_EQ(page.peak[ch].count, static_cast<double>(set.peakSize[ch]));
        }
        EXPECT_EQ(screen.sumIndex, set.sumSample);
        EXPECT_EQ(page.vsSample, set.sumSample);
        // Valid even for the all-zero set, where the sample is 0.
        EXPECT_TRUE(page.vsValid);
        // The table holds no expected sum; the two paths are held against each other, with room
        // for rounding only.
        EXPECT_DOUBLE_EQ(screen.bestSum, page.vsMax);
    }
}

TEST(TraceScan, SearchesOnlyTheCountedSamplesAndTheSumOnlyWithAFactor)
{
    Channel_Data = common::ChannelData{};
    Channel_Data.Channel_R[3] = 90;
    Channel_Data.Channel_R[6] = 20;
    Channel_Data.Channel_V[9] = -30;
    const auto &c = Channel_Data;
    const common::TraceChannelSet channels{&c.Channel_R, &c.Channel_T, &c.Channel_V, &c.Channel_A};

    // Of samples 4 to 8 only R at 6 holds a count. R's larger 90 at 3 and V's count at 9 lie just
    // outside, so V has no peak, and the sum is 20 x 0.5 = 10.
    const auto counted = common::scanTracePeaks(channels, 4, 8, 0.5);
    EXPECT_EQ(counted.peak[0].sample, 6);
    EXPECT_EQ(counted.peak[2].sample, 0);
    EXPECT_EQ(counted.sumSample, 6);
    EXPECT_DOUBLE_EQ(counted.sum, 10);

    // The last sample belongs to the range, so V's count at 9 is found now. Without a factor the
    // peaks are still searched, but the sum and its sample stay 0.
    const auto noSum = common::scanTracePeaks(channels, 1, 9, std::nullopt);
    EXPECT_EQ(noSum.peak[0].sample, 3);
    EXPECT_EQ(noSum.peak[2].size, 30);
    EXPECT_EQ(noSum.sumSample, 0);
    EXPECT_EQ(noSum.sum, 0);
}

} // namespace
