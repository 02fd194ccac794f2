// The VX300 bar-graph previews, portrait and landscape, on a recording:
// each page function drawn on a surface document whose sheet is the
// surface, as the preview windows draw them, from bar-graph events of the
// fixture builder read by the VX300 reader. Positions in page units (100 x
// 100 or 200 x 100 over the sheet).

#include "tests/reports/ReportFixture.h"

#include "reports/scaled/PageFormats.h"
#include "reports/scaled/PreviewPages.h"

#include "common/Units.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/print/SurfaceDoc.h"
#include "tests/support/NumberForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vx300barpagestest {

using namespace reporttest;
namespace fx = vxfile::fixture;

// One page: its function, the picture it is drawn on, its units across,
// and where a bar of interval k lies and how long it is.
struct Orientation {
    const char *name;
    reports::PreviewPage page;
    double pictureW, pictureH; // twips
    double unitsW;
};
const Orientation Landscape{"landscape", &reports::Preview_BarLandscape_VX300, 14055, 9375, 200};
const Orientation Portrait{"portrait", &reports::Preview_BarPortrait_VX300, 11055, 11055, 100};

// A bar in page units: where along the time axis it starts, which band it
// is in (seismic or air) and its length from the band's base.
struct Bar {
    double along;
    bool air;
    double length;
};

class Vx300BarPages : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        common::Settings_Cache.Color = QStringLiteral("N");
        common::Settings_Cache.Graphs = QStringLiteral("NSN");
        progress.bar = -1;
    }
    void load(int intervals)
    {
        fx::BarSpec spec;
        spec.blocks = {{std::max(intervals, 1)}};
        ASSERT_EQ(loadEvent(fx::makeBarGraph(spec)), 0);
        ASSERT_EQ(common::Event_Header.Event_Type, QStringLiteral("0B"));
        if (intervals == 0)
            common::Event_Header.Bar_Count = 0;
        ASSERT_EQ(common::Event_Header.Bar_Count, intervals);
    }
    const draw::RecordingSurface &drawn(const Orientation &o)
    {
        surface = std::make_unique<draw::RecordingSurface>(o.pictureW, o.pictureH);
        print::SurfaceDoc doc(*surface);
        doc.setSheetSize(o.pictureW, o.pictureH);
        progress.visible = false;
        progress.shows = 0;
        const reports::RunResult r = o.page(*module, doc);
        EXPECT_EQ(r.pages, 1) << r.error.toStdString();
        sheetW = doc.PrintWidth();
        sheetH = doc.PrintHeight();
        unitsW = o.unitsW;
        landscape = o.unitsW == 200;
        doc.CloseDocument();
        return *surface;
    }
    double ux(double twips) const { return twips * unitsW / sheetW; }
    double uy(double twips) const { return twips * 100 / sheetH; }

    // The filled boxes as bars.
    std::vector<Bar> bars() const
    {
        std::vector<Bar> out;
        for (const auto &b : surface->boxes()) {
            if (b.state.fillStyle != draw::vbFSSolid)
                continue;
            const double x1 = ux(b.x1), x2 = ux(b.x2), y1 = uy(b.y1), y2 = uy(b.y2);
            if (landscape) {
                EXPECT_NEAR(x2 - x1, 0.2, 1e-6);
                const bool air = y1 > 75 + 1e-6;
                EXPECT_NEAR(y1, air ? 95 : 75, 1e-6);
                out.push_back({x1, air, y1 - y2});
            } else {
                EXPECT_NEAR(y2 - y1, 0.1, 1e-6);
                const bool air = x1 > 50;
                EXPECT_NEAR(x1, air ? 51 : 1, 1e-6);
                out.push_back({y1, air, x2 - x1});
            }
        }
        return out;
    }
    std::vector<Bar> barsOf(bool air) const
    {
        std::vector<Bar> out;
        for (const Bar &b : bars())
            if (b.air == air)
                out.push_back(b);
        return out;
    }
    std::optional<draw::TextOp> textAt(double x, double y) const
    {
        for (const auto &t : surface->texts())
            if (std::abs(ux(t.x) - x) < 1e-6 && std::abs(uy(t.y) - y) < 1e-6)
                return t;
        return std::nullopt;
    }
    QString textAtOr(double x, double y) const
    {
        const auto t = textAt(x, y);
        return t ? t->text : QStringLiteral("-");
    }
    bool hasText(const QString &text) const
    {
        for (const auto &t : surface->texts())
            if (t.text == text)
                return true;
        return false;
    }
    QString countLine() const { return landscape ? textAtOr(147, 53) : textAtOr(55, 19); }

    std::unique_ptr<draw::RecordingSurface> surface;
    double sheetW = 0, sheetH = 0, unitsW = 100;
    bool landscape = false;
};

// The grouping: Bar_Count \ 175 + 1 intervals a bar, at the group's first
// interval k (x 5 + 177 k / n, or y 30 + 67 k / n), each bar the group's
// largest seismic and air count; the count line's integer quotient.
TEST_F(Vx300BarPages, GroupsPlacesAndTheCountLine)
{
    struct Case {
        int count, bars;
        const char *line;
    };
    const Case cases[] = {{0, 0, "Bar Samples total/shown: 0/0"},
                          {1, 1, "Bar Samples total/shown: 1/1"},
                          {174, 174, "Bar Samples total/shown: 174/174"},
                          {175, 88, "Bar Samples total/shown: 175/87"},
                          {350, 117, "Bar Samples total/shown: 350/116"}};
    for (const Case &c : cases) {
        load(c.count);
        const auto &h = common::Event_Header;
        const auto &d = common::Channel_Data;
        const int group = c.count / 175 + 1;
        for (const Orientation &o : {Landscape, Portrait}) {
            SCOPED_TRACE(std::string(o.name) + " " + std::to_string(c.count));
            drawn(o);
            EXPECT_EQ(countLine(), QString::fromLatin1(c.line));
            const std::vector<Bar> seismic = barsOf(false), air = barsOf(true);
            ASSERT_EQ(seismic.size(), std::size_t(c.bars));
            ASSERT_EQ(air.size(), std::size_t(c.bars));
            for (int b = 0; b < c.bars; ++b) {
                const int k = 1 + b * group;
                int sMax = 0, aMax = 0;
                for (int j = k; j < k + group && j <= c.count; ++j) {
                    sMax = std::max(sMax, int(d.Channel_R[j]));
                    aMax = std::max(aMax, int(d.Channel_A[j]));
                }
                const double along = landscape ? 5 + 177.0 * k / c.count : 30 + 67.0 * k / c.count;
                const double full = landscape ? 20 : 48;
                EXPECT_NEAR(seismic[b].along, along, 1e-6);
                EXPECT_NEAR(
                    seismic[b].length,
                    std::min(full, sMax / (h.ADC_Counts / 2.0) * full * h.Seismic_Plot_Scale),
                    1e-6);
                EXPECT_NEAR(air[b].length, std::min(full, aMax / 2048.0 * full * h.Air_Plot_Scale),
                            1e-6);
            }
            if (c.count == 1) {
                EXPECT_NEAR(seismic[0].along, landscape ? 182 : 97, 1e-6);
            }
        }
    }
}

// A group of zero and negative counts: a bar of length 0 on the base. At
// scale 2 a group above a quarter of ADC_Counts is cut at the band's edge,
// the others drawn twice as long.
TEST_F(Vx300BarPages, ZeroGroupsAndOverRangeBarsCutAtTheEdge)
{
    load(100);
    auto &d = common::Channel_Data;
    d.Channel_R[1] = 0;
    d.Channel_R[2] = -40;
    common::Event_Header.Seismic_Plot_Scale = 2;
    const int quarter = common::Event_Header.ADC_Counts / 4;
    int above = 0, below = 0;
    for (int k = 3; k <= 100; ++k)
        (d.Channel_R[k] > quarter ? above : below) += 1;
    ASSERT_GT(above, 0);
    ASSERT_GT(below, 0);
    for (const Orientation &o : {Landscape, Portrait}) {
        SCOPED_TRACE(o.name);
        drawn(o);
        const std::vector<Bar> seismic = barsOf(false);
        ASSERT_EQ(seismic.size(), 100u);
        const double full = landscape ? 20 : 48;
        EXPECT_NEAR(seismic[0].length, 0, 1e-9);
        EXPECT_NEAR(seismic[1].length, 0, 1e-9);
        int cut = 0;
        for (int k = 3; k <= 100; ++k) {
            const double want =
                d.Channel_R[k] > quarter
                    ? full
                    : d.Channel_R[k] / (common::Event_Header.ADC_Counts / 2.0) * full * 2;
            EXPECT_NEAR(seismic[std::size_t(k - 1)].length, want, 1e-6) << k;
            cut += d.Channel_R[k] > quarter;
        }
        EXPECT_EQ(cut, above);
    }
}

// Air shown or not (the second character of Graphs exactly "S"): the air
// bars, headings, labels and values; the air table's grid stays.
TEST_F(Vx300BarPages, AirElementsOnlyWhenTheAirIsShown)
{
    load(50);
    for (const char *graphs : {"NSN", "SNS", "Nsn"}) {
        common::Settings_Cache.Graphs = QString::fromLatin1(graphs);
        const bool shown = graphs[1] == 'S';
        for (const Orientation &o : {Landscape, Portrait}) {
            SCOPED_TRACE(std::string(o.name) + " " + graphs);
            drawn(o);
            EXPECT_EQ(barsOf(true).size(), shown ? 50u : 0u);
            EXPECT_EQ(barsOf(false).size(), 50u);
            EXPECT_EQ(hasText(QStringLiteral("148")), shown);
            EXPECT_EQ(hasText(QStringLiteral("92")), shown);
            EXPECT_EQ(hasText(QStringLiteral("Air")), shown);
            if (landscape) {
                EXPECT_EQ(textAtOr(135, 26),
                          shown ? QStringLiteral("Gain: 1") : QStringLiteral("-"));
                EXPECT_EQ(textAt(129, 28.5).has_value(), shown);
                EXPECT_EQ(textAtOr(185, 58), QStringLiteral("Seismic"));
                EXPECT_EQ(textAt(2, 53.3)->state.font.bold, shown);
                // The air table's outline, whatever the switch.
                int outline = 0;
                for (const auto &l : surface->lines())
                    outline += std::abs(ux(l.x1) - 125) < 1e-9 && std::abs(uy(l.y1) - 28) < 1e-9 &&
                               std::abs(ux(l.x2) - 195) < 1e-9;
                for (const auto &p : surface->polylines())
                    outline += std::abs(ux(p.from.x()) - 125) < 1e-9 &&
                               std::abs(uy(p.from.y()) - 28) < 1e-9;
                EXPECT_EQ(outline, 1);
            } else {
                EXPECT_EQ(textAt(6, 23.5).has_value(), shown);
            }
        }
    }
}

// The span from the dates and times as stored: within one day, across
// midnight, and "N/A" for a stamp that does not read.
TEST_F(Vx300BarPages, SpanInHoursFromTheStoredStamps)
{
    load(20);
    struct Case {
        const char *startDate, *startTime, *endDate, *endTime, *hours;
    };
    const Case cases[] = {{"10-Mar-21", "10:00:00", "10-Mar-21", "10:45:00", "00.75"},
                          {"10-Mar-21", "08:00:00", "11-Mar-21", "14:30:00", "30.50"},
                          {"10-Mar-21", "08:00:00", "", "14:30:00", "N/A"}};
    auto &h = common::Event_Header;
    for (const Case &c : cases) {
        h.Event_Date = QString::fromLatin1(c.startDate);
        h.Event_Time = QString::fromLatin1(c.startTime);
        h.End_Date = QString::fromLatin1(c.endDate);
        h.End_Time = QString::fromLatin1(c.endTime);
        const QString hours = QString::fromLatin1(c.hours);
        drawn(Landscape);
        EXPECT_EQ(textAtOr(85, 96.5),
                  QStringLiteral("<<<<<<< ") + hours + QStringLiteral(" hr >>>>>>>"));
        EXPECT_EQ(textAtOr(2, 96.5), h.Event_Time);
        EXPECT_EQ(textAtOr(175, 96.5), h.End_Time);
        EXPECT_EQ(textAtOr(165, 16), QStringLiteral("End Time: ") + h.End_Time);
        drawn(Portrait);
        EXPECT_EQ(textAtOr(62, 9), QStringLiteral("End Time: ") + h.End_Time +
                                       QStringLiteral(" (") + hours + QStringLiteral(" hr)"));
        EXPECT_EQ(textAtOr(47.5, 29.1), h.Event_Time);
        EXPECT_EQ(textAtOr(47.5, 97.4), h.End_Time);
    }
}

// The distance in ft or m by Vel_Factor, its not-given forms; the vector
// sum only with Print_VS "Y"; the heading by the analysis window's filter.
TEST_F(Vx300BarPages, DistanceVectorSumAndTheFilterHeading)
{
    struct Case {
        const char *units, *distance, *landscapeText, *portraitText;
    };
    const Case cases[] = {{"IN", "100", "Distance: 100.0 ft", "Distance: 100.0 ft"},
                          {"MM", "100", "Distance: 30.48 m", "Distance: 30.48 m"},
                          {"IN", "0", "Distance N", "Distance: N"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.units) + " " + c.distance);
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        load(30);
        common::Event_Details.Blast_Distance = QString::fromLatin1(c.distance);
        drawn(Landscape);
        EXPECT_EQ(textAtOr(84, 20), QString::fromLatin1(c.landscapeText));
        drawn(Portrait);
        EXPECT_EQ(textAtOr(55, 21), QString::fromLatin1(c.portraitText));
    }
    const double vf = common::Unit_Factors.Vel_Factor;
    for (const char *vs : {"Y", "N"}) {
        common::Settings_Cache.Print_VS = QString::fromLatin1(vs);
        const QString want =
            vs[0] == 'Y' ? QStringLiteral("Vector Sum: ") +
                               reports::patternNumber(vf * common::Event_Peaks.Vector_Sum,
                                                      QStringLiteral("#####.#0")) +
                               (vf == 1 ? QStringLiteral("  in/s") : QStringLiteral("  mm/s"))
                         : QStringLiteral("-");
        drawn(Landscape);
        EXPECT_EQ(textAtOr(88, 26), want);
        drawn(Portrait);
        EXPECT_EQ(textAtOr(6, 25), want);
    }
    EXPECT_EQ(textAtOr(17, 17), QStringLiteral("Amplitudes / Frequencies"));
    analysis.FilterMode = true;
    drawn(Portrait);
    EXPECT_EQ(textAtOr(17, 17), QStringLiteral("Filtered Amp. / Freq."));
    EXPECT_EQ(textAtOr(70, 17), QStringLiteral("BarGraph"));
}

// The peak lines in the channel colours with colour on, black with it off;
// the seismic full scale at the top of the seismic band.
TEST_F(Vx300BarPages, ColoursAndTheSeismicFullScale)
{
    load(30);
    const auto &h = common::Event_Header;
    const double full = common::Unit_Factors.Vel_Factor * h.Sample_Kind / h.Gain_Setting / 100 /
                        h.Seismic_Plot_Scale;
    for (const char *colour : {"Y", "N"}) {
        SCOPED_TRACE(colour);
        common::Settings_Cache.Color = QString::fromLatin1(colour);
        const bool on = colour[0] == 'Y';
        drawn(Portrait);
        EXPECT_EQ(textColour(*textAt(6, 19)), on ? Blue : 0u);
        EXPECT_EQ(textColour(*textAt(6, 20.5)), on ? Red : 0u);
        EXPECT_EQ(textColour(*textAt(6, 22)), on ? Green : 0u);
        EXPECT_EQ(textColour(*textAt(62, 7)), on ? 139u : 0u);
        EXPECT_EQ(textAtOr(45, 27.3), reports::patternNumber(full, QStringLiteral("###.#0")));
        for (const auto &b : surface->boxes()) {
            EXPECT_EQ(b.state.fill, 0u);
            EXPECT_EQ(b.color, 0u);
        }
        drawn(Landscape);
        EXPECT_EQ(textColour(*textAt(50, 31.5)), on ? Blue : 0u);
        EXPECT_EQ(textColour(*textAt(98, 31.5)), on ? Green : 0u);
        EXPECT_EQ(textAtOr(2, 53.3), reports::patternNumber(full, QStringLiteral("###.#0")));
        for (const auto &b : surface->boxes()) {
            EXPECT_EQ(b.state.fill, 0u);
            EXPECT_EQ(b.color, 0u);
        }
    }
}

// Neither page shows the progress window; the landscape page hides it.
TEST_F(Vx300BarPages, NoProgressWindow)
{
    load(30);
    progress.visible = true;
    drawn(Portrait);
    EXPECT_EQ(progress.shows, 0);
    EXPECT_EQ(progress.bar, -1);
    drawn(Landscape);
    EXPECT_EQ(progress.shows, 0);
    EXPECT_FALSE(progress.visible);
    EXPECT_EQ(progress.bar, -1);
}

// A gain, plot scale or converter count of 0: the scale values left out,
// no seismic bars without a converter count, nothing "inf".
TEST_F(Vx300BarPages, ZeroValuesLeaveTheirElementsOut)
{
    load(30);
    auto &h = common::Event_Header;
    h.Gain_Setting = 0;
    h.ADC_Counts = 0;
    h.Seismic_Plot_Scale = 0;
    for (const Orientation &o : {Landscape, Portrait}) {
        SCOPED_TRACE(o.name);
        drawn(o);
        EXPECT_TRUE(barsOf(false).empty());
        EXPECT_EQ(barsOf(true).size(), 30u);
        for (const auto &t : surface->texts())
            EXPECT_FALSE(testsupport::showsNonFinite(t.text)) << t.text.toStdString();
        EXPECT_EQ(landscape ? textAtOr(15, 53) : textAtOr(55, 25),
                  QStringLiteral("Seismic Scale:  in/s/div."));
    }
}

// A second language: the texts of the table.
TEST_F(Vx300BarPages, TextsInTheUsersLanguage)
{
    setLanguage(texts::Language::German);
    module = std::make_unique<reports::ReportModule>(inputs());
    load(30);
    drawn(Landscape);
    EXPECT_EQ(textAtOr(147, 53), caption(1062) + QStringLiteral(": 30/30"));
    EXPECT_TRUE(hasText(caption(1084)));
    drawn(Portrait);
    EXPECT_EQ(textAtOr(55, 19), caption(1062) + QStringLiteral(": 30/30"));
    EXPECT_NE(caption(1062), QStringLiteral("Bar Samples total/shown"));
}

} // namespace vx300barpagestest
