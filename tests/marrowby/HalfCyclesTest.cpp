// Half cycles in the background record: the worked series, the vector sum
// by instrument model and its ties, bar graphs, and sines of known
// frequency. Every series goes through an event file and the reader.
#include "ReaderFixture.h"

#include "marrowby/HalfCycles.h"

#include <cmath>

using namespace marrowby;
using namespace marrowby::testing;

namespace {

std::vector<Frame> radialSeries(const std::vector<std::int32_t> &r)
{
    std::vector<Frame> f;
    for (const std::int32_t x : r)
        f.push_back({0, x, 0, 0});
    return f;
}

std::vector<std::pair<int, int>> pairs(const common::PointList &p, int n)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 1; i <= n; ++i)
        out.emplace_back(int(p[std::size_t(i)].peak), int(p[std::size_t(i)].length));
    return out;
}

} // namespace

TEST_F(ReaderTest, WorkedSeries)
{
    struct Case {
        std::vector<std::int32_t> r;
        int half;                                // Peak_And_Frequency
        std::vector<std::pair<int, int>> points; // Half_Cycle_Points
    };
    const Case cases[] = {
        {{1, 3, 8, 5, 1, 0, -2}, 4, {{8, 4}}},
        {{0, 3, 8, 5, 2, 1, -1, -4}, 5, {{8, 5}}}, // the last sample is never scanned
        {{0, 5, 9, 5, 1, -6, -10, -6, -1, 0, 0, 0}, 4, {{9, 4}, {10, 4}}},
        {{0, 5, 9, 5, 0, -6, -10, -6, 0, 3, 2, 0}, 3, {{9, 3}, {5, 4}, {10, 3}, {6, 4}}},
        {{0, 3, -3, 2, -1, 3, 0, 0}, 1, {}}, // all below 4: no point
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.r.size());
        read(QStringLiteral("S.VXC"), seriesEvent(std::uint16_t(c.r.size()), 1, radialSeries(c.r)));
        ASSERT_EQ(Event_Record.measuredSamples(), int(c.r.size()));
        int r = -1, t = -1, v = -1, a = -1, vs = -1;
        marrowby::Peak_And_Frequency(r, t, v, a, vs, true, false, false, false, false);
        EXPECT_EQ(r, c.half);
        EXPECT_EQ(t, 0);
        EXPECT_EQ(vs, 0);
        common::PointList points(1, common::HalfCyclePoint{7, 7}); // column 0 stays as passed
        int count = -1;
        marrowby::Half_Cycle_Points(true, false, false, false, points, count);
        EXPECT_EQ(pairs(points, count), c.points);
        EXPECT_EQ(points[0].peak, 7);
        if (c.points.empty()) {
            EXPECT_EQ(points.size(), 1u);
        }
    }
}

TEST_F(ReaderTest, VectorSumByModelAndItsTies)
{
    // at sample 3 R, T and V are equal: the count is taken on V (4), not R (1) or T (3)
    std::vector<Frame> ties = {
        {0, 0, 0, 0}, {0, 0, 5, 5}, {0, 100, 100, 100}, {0, 0, 90, 50}, {0, 0, 80, 0}};
    // R and T equal at the peak, V smaller: T (2) before R (1)
    std::vector<Frame> rt = {
        {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 100, 30, 100}, {0, 0, 0, 50}, {0, 0, 0, 0}};
    struct Case {
        const char *model;
        const std::vector<Frame> *frames;
        int half;
    };
    const Case cases[] = {
        {"VX300", &ties, 4}, {"VX200", &ties, 4}, {"VX400", &ties, 0},
        {"", &ties, 0},      {"VX300", &rt, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model);
        Settings_Cache.VXType = QString::fromLatin1(c.model);
        read(QStringLiteral("V.VXC"), seriesEvent(8, 1, *c.frames));
        int r, t, v, a, vs;
        marrowby::Peak_And_Frequency(r, t, v, a, vs, false, false, false, false, true);
        EXPECT_EQ(vs, c.half);
    }
    // a bar graph has no vector-sum half cycle
    Settings_Cache.VXType = QStringLiteral("VX300");
    read(QStringLiteral("B.VXC"), fx::makeBarGraph({}));
    int r, t, v, a, vs = -1;
    marrowby::Peak_And_Frequency(r, t, v, a, vs, true, true, true, true, true);
    EXPECT_EQ(vs, 0);
}

TEST_F(ReaderTest, SinesGiveTheirHalfCycleLength)
{
    for (const double f : {8.0, 16.0, 25.0, 40.0, 64.0, 100.0, 128.0}) {
        SCOPED_TRACE(f);
        fx::WaveformSpec spec;
        spec.extraSamples = 0;
        // started between two samples: no sample falls on a zero crossing
        spec.radial = fx::Burst{1000, f, 0.25 + 0.5 / 1024, 6};
        spec.transverse = spec.vertical = spec.air = fx::Burst{0, 0, 0, 0};
        read(QStringLiteral("Sine.VXZ"), fx::makeWaveform(spec));
        const double want = 1024 / (2 * f);
        int r, t, v, a, vs;
        marrowby::Peak_And_Frequency(r, t, v, a, vs, true, false, false, false, true);
        EXPECT_NEAR(r, want, 1);
        EXPECT_NEAR(vs, want, 1);
        common::PointList points(1);
        int count = 0;
        marrowby::Half_Cycle_Points(true, false, false, false, points, count);
        int large = 0;
        // the last point runs on into the quiet after the burst
        for (int i = 1; i < count; ++i) {
            if (points[std::size_t(i)].peak < 500)
                continue;
            ++large;
            EXPECT_NEAR(points[std::size_t(i)].length, want, 1) << i;
        }
        EXPECT_EQ(large, 12); // six cycles
    }
}
