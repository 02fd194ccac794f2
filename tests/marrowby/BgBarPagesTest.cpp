// The service's bar-graph pages: the landscape and portrait texts with their
// fonts, colours and positions, the frames, ticks and bars, the grouping of
// many intervals into at most 175 bars, the progress on the window's bar,
// the value rules against closed forms with the exact constants, and the PDF
// through the real writer read back with poppler.
#include "tests/marrowby/PageFixture.h"

#include "marrowby/pages/BarPages.h"
#include "marrowby/pages/BgReport.h"

#include "common/Units.h"
#include "platform/print/PageClashes.h"
#include "reports/BarChart.h"
#include "tests/support/NumberForm.h"
#include "vxfile/fixture/Fixture.h"

#include <QImage>
#include <QRegularExpression>

#include <functional>

using namespace marrowby;
using namespace marrowby::pagetest;

namespace {

// Draws the bar-graph pages from a hand-set Event_Record and Settings_Cache and checks the texts,
// boxes and lines that the page recorded. A test changes the globals first, then calls
// drawLandscape() or drawPortrait(), which also set W and H. Positions are checked as shares of W
// and H, so these must come from the same drawing as the operations they are compared with.
class BarPages : public ServicePages {
public:
    void SetUp() override
    {
        ServicePages::SetUp();
        // The values are chosen so that the printed figures can be worked out by hand. The event
        // runs from 08:15:30 to 10:15:30 on one day, which prints as 02.00 hours, and the three
        // peaks and their times all differ, so a swapped channel shows up.
        BackgroundEvent &e = Event_Record;
        e.Event_Type = QStringLiteral("0B");
        e.Event_Time = QStringLiteral("08:15:30");
        e.End_Date = marrowbytest::withServiceMonthNames(QStringLiteral("10-Mar-21"));
        e.End_Time = QStringLiteral("10:15:30");
        // The seismic full scale follows from these settings: 1000 / 4 / 100 / 2 = 1.25 in/s, with
        // Gain_Setting 4 and Plot_Scale_1 2 as divisors. Half_Scale is the count that fills a
        // graph at plot scale 1, so at plot scale 2 the seismic bars are full at 1024 counts.
        e.Half_Scale = 2048;
        e.Sample_Kind = 1000;
        e.Gain_Setting = 4;
        e.Plot_Scale_1 = 2;
        e.Plot_Scale_2 = 1;
        e.Peak_R = 0.1234;
        e.Peak_T = 0.2;
        e.Peak_V = 0.3;
        e.Freq_R = QStringLiteral("12.0");
        e.Freq_T = QStringLiteral("8.5");
        e.Freq_V = QStringLiteral("20.0");
        e.Air_Freq = QStringLiteral("5.0");
        e.Air_dB = QStringLiteral("120");
        e.Air_Peak = 0.0123;
        e.Peak_Time_R = QStringLiteral("08:20:00");
        e.Peak_Time_T = QStringLiteral("08:21:00");
        e.Peak_Time_V = QStringLiteral("08:22:00");
        e.Air_Peak_Time = QStringLiteral("08:30:00");
        e.Vector_Sum = 0.5;
        e.Blast_Distance = QStringLiteral("1000");
        e.Summary_Interval = 15.0;
        e.Bar_Interval = 5.0;
        setBars(10);
        // The second letter switches the air graph on. With "NN", "N" or an empty text the pages
        // leave out the air bars and values.
        Settings_Cache.Graphs = QStringLiteral("NS");
        Settings_Cache.Print_VS = QStringLiteral("Y");
        Settings_Cache.Print_Mode = QStringLiteral("Landscape");
    }

    // n intervals of levels 100 i (seismic) and 50 i (air).
    static void setBars(int n)
    {
        // Entries count from 1, as the pages read them. Bar_Count keeps n even when it is negative
        // or larger than the arrays, while the loop stops at the arrays' end and does not run for
        // n below 1. Levels repeat every 20 intervals: entry 3 gets 300 and 150, entry 20 gets 0.
        // Entries above n keep what an earlier call left there.
        BackgroundEvent &e = Event_Record;
        e.Bar_Count = double(n);
        for (int i = 1; i <= std::min(n, MaxBackgroundSamples); ++i) {
            e.Channel_R[std::size_t(i)] = 100 * (i % 20);
            e.Channel_A[std::size_t(i)] = 50 * (i % 20);
        }
    }

    void drawLandscape()
    {
        // The tests write to Event_Record directly, so the service's event is refreshed before the
        // page is drawn from it.
        service->event().refresh();
        Print_BarLandscape_VX300(module(), true, true);
        const auto &d = doc();
        // The page's positions are shares of 0.9 of the print width and 0.95 of the print height.
        // The portrait page has the two factors the other way round, so a W or H left from the
        // other orientation would put every expected position off.
        W = d.PrintWidth() * 0.9;
        H = d.PrintHeight() * 0.95;
    }
    void drawPortrait()
    {
        service->event().refresh();
        Print_BarPortrait_VX300(module(), true, true);
        const auto &d = doc();
        W = d.PrintWidth() * 0.95;
        H = d.PrintHeight() * 0.9;
    }

    // The bars: filled or outlined boxes 0.002 W wide (landscape) or
    // 0.0022 H high (portrait), in drawing order.
    std::vector<draw::BoxOp> bars(bool landscape)
    {
        // Bars are told from the other boxes by their thickness alone, since the page records no
        // kind with a box. Frames are far wider and the landscape ticks have no width at all, so
        // neither passes. A box with a coordinate that is not a number fails the comparison and
        // drops out silently, which is why the zero-divisor test looks at all boxes itself.
        std::vector<draw::BoxOp> out;
        for (const auto &b : page().boxes()) {
            const double thickness = landscape ? (b.x2 - b.x1) / W : (b.y2 - b.y1) / H;
            if (std::abs(thickness - (landscape ? 0.002 : 0.0022)) < 1e-9)
                out.push_back(b);
        }
        return out;
    }
    // Counts within the last four texts of the page. On the landscape page these are the seismic
    // scale (0), the bar samples (1), the summary interval (2) and the bar interval (3). The
    // portrait page ends differently, so the index has this meaning for landscape only.
    QString footer(int index) { return page().texts().at(page().texts().size() - 4 + index).text; }
};

// The landscape page start draws 23 texts; the page's own follow.
constexpr std::size_t LandscapeStartTexts = 23;

TEST_F(BarPages, LandscapePageWritesItsTableInOrder)
{
    drawLandscape();
    // The rows stand in drawing order, which is not reading order: the air table's "Time" comes
    // between the transverse and the vertical peak time. The printed gains 2 and 1 match
    // Plot_Scale_1 and Plot_Scale_2, not the Gain_Setting of 4. The peak 0.1234 is cut to three
    // decimals, and the arrow text carries the two hours between the times at its ends.
    const std::vector<TextRow> rows = {
        {"S", 11, true, false, Place::Cell, 0.02, 0.65, 0, Measure::Plain},
        {"A", 11, true, false, Place::Cell, 0.02, 0.85, 0, Measure::Plain},
        {"Distance-Source: 1000 ft", 11, false, true, Place::CentredXEnds, 0.5,
         0.22}, // on the box's line
        {"Velocity (in/s)", 10, true, false, Place::Cell, 0.125, 0.3465},
        {"0.123", 10, true, false, Place::Cell, 0.275, 0.3465, Blue},
        {"0.200", 10, true, false, Place::Cell, 0.385, 0.3465, Red},
        {"0.300", 10, true, false, Place::Cell, 0.495, 0.3465, Green},
        {"Frequency (Hz)", 10, true, false, Place::Cell, 0.125, 0.375},
        {"12.00", 10, true, false, Place::Cell, 0.275, 0.375},
        {"8.50", 10, true, false, Place::Cell, 0.385, 0.375},
        {"20.00", 10, true, false, Place::Cell, 0.495, 0.375},
        {"Time", 10, false, false, Place::Cell, 0.125, 0.405},
        {"08:20:00", 10, false, false, Place::Cell, 0.275, 0.405},
        {"08:21:00", 10, false, false, Place::Cell, 0.385, 0.405},
        {"Time", 10, false, false, Place::Cell, 0.665, 0.435}, // the air table's, always English
        {"08:22:00", 10, false, false, Place::Cell, 0.495, 0.405},
        {"Gain: 2", 10, false, false, Place::Fixed, 0.05, 0.28},
        {"Vector Sum: .50  in/s", 10, false, false, Place::Fixed, 0.40, 0.28},
        {"Gain: 1", 10, false, false, Place::Fixed, 0.65, 0.28},
        {"5.0", 10, false, false, Place::Cell, 0.77, 0.3465},
        {"120", 10, true, false, Place::Cell, 0.77, 0.375},
        {".0123", 10, false, false, Place::Cell, 0.77, 0.405},
        {"08:30:00", 10, false, false, Place::Cell, 0.77, 0.435},
        {"1.25", 8, true, false, Place::Fixed, 0.015, 0.53},
        {"0", 8, true, false, Place::CentredXTop, 0.02, 0.73, 0, Measure::Plain},
        {"148", 8, true, false, Place::CentredXTop, 0.02, 0.76, 0, Measure::Plain},
        {"92", 8, true, false, Place::CentredXTop, 0.02, 0.94, 0, Measure::Plain},
        {"08:15", 8, true, false, Place::LeftCentred, 0.02, 0.97},
        {"10:15", 8, true, false, Place::RightAt, 0.99, 0.97},
        {"<------ 02.00------>", 8, true, false, Place::Cell, 0.505, 0.97},
        {"Seismic Scale: 1.25 in/s/div.", 9, false, true, Place::Fixed, 0.10, 0.53},
        {"Bar Samples total/shown: 10/10", 9, false, true, Place::Fixed, 0.30, 0.53},
        {"Summary Interval (min): 15", 9, false, true, Place::Fixed, 0.60, 0.53},
        {"Bar Interval (sec): 5", 9, false, true, Place::Fixed, 0.80, 0.53},
    };
    // The exact number catches a text drawn in addition to the table, which the comparison row by
    // row would not notice.
    EXPECT_EQ(page().texts().size(), LandscapeStartTexts + rows.size());
    expectRowsInOrder(*this, rows, LandscapeStartTexts);

    // the state the page leaves
    const auto &d = doc();
    // Font size, italic and weight are those of the last footer text. Code that goes on drawing in
    // the same document starts from this state.
    EXPECT_EQ(d.FontSize(), 9);
    EXPECT_TRUE(d.FontItalic());
    EXPECT_FALSE(d.FontBold());
    EXPECT_EQ(d.ForeColor(), 0);
    EXPECT_EQ(d.LineStyle(), 0);
    EXPECT_EQ(d.FillColor(), 0);
    EXPECT_EQ(d.FillStyle(), 0);
}

TEST_F(BarPages, LandscapeFrameTicksAndBars)
{
    Event_Record.Channel_R[3] = 1500; // x plot scale 2: above full scale
    drawLandscape();
    // frame and dotted middle lines, after the page start's strokes
    std::vector<Stroke> s = strokes();
    // The outer box spans 0.55 to 0.95 H and is split at 0.75 H into the seismic strip above and
    // the air strip below. The lines at 0.65 and 0.85 H halve the two strips.
    const std::vector<Stroke> frame = {{true, 0.03, 0.55, 0.97, 0.95},
                                       {false, 0.01, 0.75, 0.97, 0.75},
                                       {false, 0.03, 0.65, 0.97, 0.65},
                                       {false, 0.03, 0.85, 0.97, 0.85}};
    // The page start draws 21 strokes of its own. If that number changes, this window has to move
    // with it.
    expectStrokes({s.begin() + 21, s.begin() + 25}, frame);

    // nine tick pairs at 430 twips + k 0.93 W / 8, long at odd counts
    std::vector<draw::BoxOp> ticks;
    // The landscape ticks are recorded as boxes without width, so equal x with different y picks
    // them out from frames and bars.
    for (const auto &b : page().boxes())
        if (b.x1 == b.x2 && b.y1 != b.y2)
            ticks.push_back(b);
    ASSERT_EQ(ticks.size(), 18u);
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        // Nine ticks leave eight gaps over 0.93 W. k counts from 0, so the long ticks are at even
        // k. In the seismic strip, which starts at 0.55 H, they end at 0.756 x 0.75 = 0.567 H and
        // the short ones at 0.559 H. In the air strip, which starts at 0.75 H, the ends are 0.7695
        // H and 0.76 H.
        const double x = 430 + k * 0.93 * W / 8;
        const bool isLong = k % 2 == 0;
        EXPECT_NEAR(ticks[2 * k].x1, x, 1e-6);
        EXPECT_NEAR(ticks[2 * k].y2, (isLong ? 0.756 : 0.745) * 0.75 * H, 1e-6);
        EXPECT_NEAR(ticks[2 * k + 1].y2, (isLong ? 0.81 : 0.80) * 0.95 * H, 1e-6);
    }

    // bars: seismic then air per group, one pitch apart, filled from the baselines
    const auto b = bars(true);
    ASSERT_EQ(b.size(), 20u);
    // Bar i stands i pitches from the frame's left edge, not i - 1. The first is therefore one
    // pitch in, and the tenth is at 0.03 W + 0.93 W = 0.96 W, just inside the frame's edge at 0.97
    // W.
    const double pitch = 0.93 * W / 10;
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        const auto &seismic = b[std::size_t(2 * (i - 1))];
        const auto &air = b[std::size_t(2 * (i - 1) + 1)];
        EXPECT_NEAR(seismic.x1, 0.03 * W + i * pitch, 1e-6);
        EXPECT_NEAR(seismic.y1, 0.75 * H, 1e-6);
        // Entry 3 would rise 2 x 0.2 H x 1500 / 2048 = 0.29 H in a strip only 0.2 H high, so it is
        // cut. Of the others even the tenth, 2 x 1000 = 2000 of 2048 counts, stays just below the
        // top. The air bars are not magnified.
        const double level = i == 3 ? 1500 : 100 * i;
        const double top = std::max(0.75 * H - 2 * 0.2 * H * level / 2048, 0.55 * H);
        EXPECT_NEAR(seismic.y2, top, 1e-6); // above full scale: cut at the strip's top
        EXPECT_NEAR(air.y2, 0.95 * H - 0.2 * H * 50 * i / 2048, 1e-6);
    }
    // the progress bar after each group: 100 (I - 1) / (N - 1)
    EXPECT_EQ(window.bars, (std::vector<int>{0, 0, 11, 22, 33, 44, 56, 67, 78, 89, 100}));
}

TEST_F(BarPages, ManyIntervalsAreGroupedIntoAtMost175Bars)
{
    // Up to 174 intervals have a bar each. 175 are taken in twos, which makes 87 full groups and
    // one of a single interval: 88 bars are drawn, but the line counts only the 87 full ones. In
    // the same way 150000 intervals give 174 full groups and a shorter 175th. Counts of 0 and -1
    // draw no bars, and the line repeats the count as it is.
    const struct {
        int count;
        std::size_t bars;
        const char *line;
    } cases[] = {
        {0, 0, "Bar Samples total/shown: 0/0"},
        {-1, 0, "Bar Samples total/shown: -1/-1"},
        {1, 1, "Bar Samples total/shown: 1/1"},
        {174, 174, "Bar Samples total/shown: 174/174"},
        {175, 88, "Bar Samples total/shown: 175/87"},
        {150000, 175, "Bar Samples total/shown: 150000/174"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        setBars(c.count);
        // The window collects progress values over several drawings, so they are cleared before
        // the one that is checked.
        window.bars.clear();
        drawLandscape();
        EXPECT_EQ(bars(true).size(), 2 * c.bars);
        EXPECT_EQ(footer(1), QString::fromLatin1(c.line));
        if (c.count <= 1) {
            EXPECT_EQ(window.bars, std::vector<int>{0}); // no progress of its own
        }
        // With one interval the pitch is the whole 0.93 W, which puts the only bar at 0.03 W +
        // 0.93 W.
        if (c.count == 1) {
            EXPECT_NEAR(bars(true)[0].x1, 0.96 * W, 1e-6);
        }
    }
    // the last group reads its largest level up to the arrays' end
    setBars(150000);
    Event_Record.Channel_R[150000] = 2000;
    drawLandscape();
    // Each group draws two boxes, seismic first, so the 175th group's seismic bar has index 2 x
    // 174 = 348.
    EXPECT_NEAR(bars(true)[348].y2, 0.55 * H, 1e-6);
}

TEST_F(BarPages, AirOnlyWithTheSecondGraphsFlag)
{
    // A flag text that is too short to have a second letter counts as air switched off, just like
    // a second letter N.
    for (const char *graphs : {"NN", "N", ""}) {
        SCOPED_TRACE(graphs);
        Settings_Cache.Graphs = QString::fromLatin1(graphs);
        drawLandscape();
        for (const char *gone : {"A", "148", "92", "Gain: 1", "120", "5.0"})
            EXPECT_FALSE(findText(QString::fromLatin1(gone))) << gone;
        EXPECT_EQ(bars(true).size(), 10u); // seismic only
        // the air table's "Time" and the air strip's frame stay
        int times = 0;
        // One "Time" belongs to the seismic table and one to the air table. The second is drawn
        // even when the air values are not, so the count is 2 in both cases.
        for (const auto &t : page().texts())
            times += t.text == QLatin1String("Time");
        EXPECT_EQ(times, 2);
    }
}

TEST_F(BarPages, ValuesFollowUnitsDistanceIntervalsAndTimes)
{
    // From 23:00 to 01:00 is two hours only when both dates are taken into account. The clock
    // times alone would give a negative span. A distance of 0 prints as N instead of a number with
    // a unit.
    BackgroundEvent &e = Event_Record;
    e.Blast_Distance = 0.0;
    e.Summary_Interval = 2.0;
    e.Event_Date = marrowbytest::withServiceMonthNames(QStringLiteral("10-Mar-21"));
    e.Event_Time = QStringLiteral("23:00:00");
    e.End_Date = marrowbytest::withServiceMonthNames(QStringLiteral("11-Mar-21"));
    e.End_Time = QStringLiteral("01:00:00");
    drawLandscape();
    EXPECT_TRUE(findText(QStringLiteral("Distance-Source: N")));
    EXPECT_TRUE(findText(QStringLiteral("Summary Interval (hr): 2")));
    EXPECT_TRUE(findText(QStringLiteral("<------ 02.00------>")));
    EXPECT_TRUE(findText(QStringLiteral("23:00")));

    // metric: closed forms with the exact constants
    Vel_Factor = 25.4;
    e.Blast_Distance = QStringLiteral("1000");
    e.Summary_Interval = 10.0;
    drawLandscape();
    EXPECT_TRUE(findText(QStringLiteral("Distance-Source: 305 m"))); // 304.8
    // 0.0123 psi is 0.08481 kPa when rounded, so the expected label depends on the exact
    // conversion constant. The line after this one checks the product against a literal,
    // independently of the page.
    const double kPa = 0.0123 * 6.894757293168361;
    EXPECT_NEAR(kPa, 0.0848055147059708, 1e-9 * kPa);
    EXPECT_TRUE(findText(QStringLiteral(".08481")));
    // The full scale is 1.25 in/s x 25.4 = 31.75 mm/s. It is compared with the result of
    // seismicFullScale first, so a wrong calculation can be told from a wrong label.
    const double fs = 1000.0 / 4 / 100 / 2 * 25.4;
    const auto fsValue = reports::seismicFullScale(service->event().header(), Vel_Factor);
    ASSERT_TRUE(fsValue);
    EXPECT_NEAR(*fsValue, fs, 1e-9 * fs);
    EXPECT_TRUE(findText(QStringLiteral("31.75"))) << fs; // FS "###.#0"
    EXPECT_TRUE(findText(QStringLiteral("Seismic Scale: 31.75 mm/s/div.")));
    EXPECT_TRUE(findText(QStringLiteral("Velocity (mm/s)")));
    EXPECT_TRUE(findText(QStringLiteral("Summary Interval (min): 10")));
    EXPECT_TRUE(findText(QStringLiteral("3.134"))); // 0.1234 x 25.4

    // 1641 ft: 500.18 m by 0.3048 m per ft (0.305 would give 501)
    e.Blast_Distance = QStringLiteral("1641");
    drawLandscape();
    EXPECT_TRUE(findText(QStringLiteral("Distance-Source: 500 m")));

    // The unit MG replaces the velocity unit in the heading, although the metric factor is still
    // set.
    e.Velocity_Unit = QStringLiteral("MG");
    drawLandscape();
    EXPECT_TRUE(findText(QStringLiteral("Velocity (mg)")));

    // "(min)" only for a whole multiple of 5; no distance is "N" in either unit
    e.Blast_Distance = 0.0;
    const struct {
        double interval;
        const char *line;
    } intervals[] = {{15, "Summary Interval (min): 15"},
                     {10, "Summary Interval (min): 10"},
                     {2, "Summary Interval (hr): 2"},
                     {24, "Summary Interval (hr): 24"}};
    for (const auto &c : intervals) {
        SCOPED_TRACE(c.interval);
        e.Summary_Interval = c.interval;
        drawLandscape();
        // Index 2 of the footer is the summary interval line of the landscape page.
        EXPECT_EQ(footer(2), QString::fromLatin1(c.line));
        EXPECT_TRUE(findText(QStringLiteral("Distance-Source: N")));
    }
}

TEST_F(BarPages, ZeroDivisorsWriteNoInfinityAndThePageCompletes)
{
    // Gain and plot scale divide the seismic scale, and the number of intervals divides the pitch
    // of the bars. The third case sets all three to 0 at once.
    const struct {
        const char *name;
        int gain, plotScale, count;
    } cases[] = {
        {"gain 0", 0, 2, 10}, {"plot scale 0", 4, 0, 10}, {"both 0, no intervals", 0, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Event_Record.Gain_Setting = c.gain;
        Event_Record.Plot_Scale_1 = c.plotScale;
        setBars(c.count);
        for (const bool landscape : {true, false}) {
            SCOPED_TRACE(landscape ? "landscape" : "portrait");
            landscape ? drawLandscape() : drawPortrait();
            for (const auto &t : page().texts()) {
                // Two things can go wrong: an infinity or a not-a-number printed as text, or one
                // that ends up in a coordinate. Both are checked, for texts and boxes.
                EXPECT_FALSE(testsupport::showsNonFinite(t.text)) << t.text.toStdString();
                EXPECT_TRUE(std::isfinite(t.x) && std::isfinite(t.y)) << t.text.toStdString();
            }
            for (const auto &b : page().boxes())
                EXPECT_TRUE(std::isfinite(b.x1) && std::isfinite(b.y1) && std::isfinite(b.x2) &&
                            std::isfinite(b.y2));
            // the page is drawn to its last text, the bars of a plot scale of 0 on the baseline
            const QString last = page().texts().back().text;
            // The last text differs by orientation: the bar interval on the landscape page, the
            // bar samples on the portrait one. Finding it at the end shows that the drawing did
            // not stop halfway.
            EXPECT_TRUE(last.startsWith(landscape ? QStringLiteral("Bar Interval")
                                                  : QStringLiteral("Bar Samples")))
                << last.toStdString();
            // A plot scale of 0 gives the bars no length, but their boxes are still recorded, so
            // ten intervals count as 20 here too.
            EXPECT_EQ(bars(landscape).size(), std::size_t(c.count ? 20 : 0));
            // the scale divides by both: it reads 0, and the full-scale label stays empty
            EXPECT_TRUE(findText(landscape ? QStringLiteral("Seismic Scale: 0 in/s/div.")
                                           : QStringLiteral("Seismic Scale: 0.0 in/s/div.")));
            EXPECT_FALSE(findText(QStringLiteral("1.25")));
        }
    }
}

TEST_F(BarPages, PortraitPageWritesTheSummaryAndTheChart)
{
    Settings_Cache.Print_Mode = QStringLiteral("Portrait");
    drawPortrait();
    const double sizeLeft = doc().FontSize(); // before the checks below measure texts
    // The summary on the left takes its figures from the same record as the landscape table, but
    // prints the frequencies as the record holds them: "12.0" here, "12.00" there. Heading and
    // axis labels repeat for the two halves, seismic from 0 to 1.25 and air from 92 to 148.
    const std::vector<TextRow> rows = {
        {"Radial: 0.123 in/s @ 12.0 Hz (08:20:00)", 11, false, false, Place::Fixed, 0.04, 0.18,
         Blue},
        {"Transverse: 0.200 in/s @ 8.5 Hz (08:21:00)", 11, false, false, Place::Fixed, 0.04, 0.20,
         Red},
        {"Vertical: 0.300 in/s @ 20.0 Hz (08:22:00)", 11, false, false, Place::Fixed, 0.04, 0.22,
         Green},
        {"Air: 120 dBL @ 5.0Hz / .0123 psi (08:30:00)", 11, false, false, Place::Fixed, 0.04, 0.24},
        {"Vector Sum: .50  in/s", 11, false, false, Place::Fixed, 0.04, 0.26},
        // The right column in 9 points, its lines 0.015 H apart.
        {"Summary Interval (min): 15", 9, false, false, Place::Fixed, 0.55, 0.195},
        {"Bar Interval (sec): 5", 9, false, false, Place::Fixed, 0.55, 0.21},
        {"Distance-Source: 1000 ft", 9, false, false, Place::Fixed, 0.55, 0.225},
        {"Sample Rate: 1024/sec", 9, false, false, Place::Fixed, 0.55, 0.24},
        {"Seismic Scale: 1.25 in/s/div.", 9, false, false, Place::Fixed, 0.55, 0.255},
        {"Seismic", 11.5, true, false, Place::Cell, 0.255, 0.29},
        {"Air", 11.5, true, false, Place::Cell, 0.755, 0.29},
        {"0", 8, true, false, Place::LeftCentred, 0.017, 0.29, 0, Measure::Plain},
        {"1.25", 8, true, false, Place::RightAt, 0.48, 0.29},
        {"92", 8, true, false, Place::LeftCentred, 0.517, 0.29, 0, Measure::Plain},
        {"148", 8, true, false, Place::RightAt, 0.99, 0.29, 0, Measure::PlainHeight},
        {"10:15:30", 8, true, false, Place::CentredXTop, 0.505, 0.992}, // under the frame
        {"Bar Samples total/shown: 10/10", 9, false, false, Place::Fixed, 0.55, 0.18},
    };
    expectRows(*this, rows);
    // the end time, the instrument and the calibration one under the other at 0.65 W,
    // under the event line and above the rule at 0.14 H, in 11 points or the least below
    const auto texts = page().texts();
    // The three lines are found by the first of them and then taken in drawing order, so the page
    // must draw the instrument and the calibration directly after the end time.
    const auto end = std::find_if(texts.begin(), texts.end(), [](const draw::TextOp &t) {
        return t.text.startsWith(QLatin1String("End Time"));
    });
    ASSERT_LE(end + 2, texts.end());
    EXPECT_EQ(end[0].text, QStringLiteral("End Time: 10:15:30 (02.00 hr)"));
    EXPECT_EQ(end[1].text, QStringLiteral("Graph: 3456"));
    EXPECT_EQ(end[2].text,
              marrowbytest::withServiceMonthNames(QStringLiteral("Last Calibration: 01Feb21")));
    const draw::TextOp event = expectText(QStringLiteral("10-Mar-21 at 08:15:30 Event # 12"));
    EXPECT_GE(end[0].y, event.y + height(event.text, 12, true, false));
    // The size is not fixed, because the lines shrink until they fit between the event line and
    // the rule. All three must share one size, and each begins exactly where the one before it
    // ends.
    const double size = end[0].state.font.size;
    EXPECT_LE(size, 11);
    EXPECT_GE(size, 10) << "shrunk no more than it needs";
    for (int k = 0; k <= 2; ++k) {
        EXPECT_NEAR(end[k].x, 0.65 * W, 1e-6);
        EXPECT_EQ(end[k].state.font.size, size);
        if (k > 0) {
            EXPECT_NEAR(end[k].y, end[k - 1].y + height(end[k - 1].text, size, false, false), 1e-6);
        }
    }
    EXPECT_LE(end[2].y + height(end[2].text, size, false, false), 0.14 * H);

    // bars: seismic filled from 0.01 W, air outlined from 0.51 W, Q apart
    const auto b = bars(false);
    ASSERT_EQ(b.size(), 20u);
    // Bar i starts i spacings below 0.3128 H, so the tenth is at 0.3128 H + 0.665 H = 0.9778 H.
    // The first seismic bar, 100 counts at plot scale 2, ends at 0.01 W + 0.0469 W = 0.0569 W.
    const double q = 0.665 * H / 10;
    EXPECT_NEAR(b[0].y1, 0.3128 * H + q, 1e-6);
    EXPECT_NEAR(b[0].x2, 2 * 0.48 * W * 100 / 2048 + 0.01 * W, 1e-6);
    EXPECT_TRUE(b[0].state.fillStyle == draw::vbFSSolid);
    EXPECT_NEAR(b[1].x1, 0.51 * W, 1e-6);
    EXPECT_NEAR(b[19].y1, 0.3128 * H + 10 * q, 1e-6);
    // The page leaves size 10, although its last text is drawn in 9 points.
    EXPECT_EQ(sizeLeft, 10);
    EXPECT_FALSE(doc().FontBold());
    // (measured last: measuring sets the font) the start time beside the central strip, made small
    // enough for the band above the time axis
    const draw::TextOp start = expectText(QStringLiteral("08:15:30"));
    EXPECT_NEAR(start.x, 0.514 * W, 1e-6);
    EXPECT_EQ(start.state.font.size, 7);
    EXPECT_GE(start.y, 0.3 * H);
    EXPECT_LE(start.y + height(start.text, 7, true, false), 0.3128 * H);
}

TEST_F(BarPages, PortraitSummaryLinesFollowTheirEdgeCases)
{
    // (what is set, the lines that must stand at their y, the starts of lines that must not be
    // there); the end-time line stands where the summary test above finds it
    struct Line {
        QString text;
        double x, y;
    };
    // A marker, not a position: the height of the end-time line depends on the measured font size,
    // so for such a line only x is checked.
    constexpr double EndTimeLine = -1;
    const struct {
        const char *name;
        std::function<void()> set;
        std::vector<Line> shown;
        QStringList absent;
    } cases[] = {
        {"past midnight",
         [] {
             Event_Record.Event_Time = QStringLiteral("23:00:00");
             Event_Record.End_Date =
                 marrowbytest::withServiceMonthNames(QStringLiteral("11-Mar-21"));
             Event_Record.End_Time = QStringLiteral("01:30:00");
         },
         {{"End Time: 01:30:00 (02.50 hr)", 0.65, EndTimeLine}},
         {}},
        {"past a month's end",
         [] {
             Event_Record.Event_Date =
                 marrowbytest::withServiceMonthNames(QStringLiteral("31-Mar-21"));
             Event_Record.Event_Time = QStringLiteral("22:00:00");
             Event_Record.End_Date =
                 marrowbytest::withServiceMonthNames(QStringLiteral("01-Apr-21"));
             Event_Record.End_Time = QStringLiteral("01:00:00");
         },
         {{"End Time: 01:00:00 (03.00 hr)", 0.65, EndTimeLine}},
         {}},
        {"summary interval 2",
         [] { Event_Record.Summary_Interval = 2.0; },
         {{"Summary Interval (hr): 2", 0.55, 0.195}},
         {}},
        {"summary interval 24",
         [] { Event_Record.Summary_Interval = 24.0; },
         {{"Summary Interval (hr): 24", 0.55, 0.195}},
         {}},
        {"summary interval 10",
         [] { Event_Record.Summary_Interval = 10.0; },
         {{"Summary Interval (min): 10", 0.55, 0.195}},
         {}},
        {"no air graph",
         [] { Settings_Cache.Graphs = QStringLiteral("N"); },
         {{"Vector Sum: .50  in/s", 0.04, 0.26}},
         {"Air"}},
        {"no vector sum",
         [] { Settings_Cache.Print_VS = QStringLiteral("N"); },
         {},
         {"Vector Sum"}},
        {"distance 0",
         [] { Event_Record.Blast_Distance = 0.0; },
         {{"Distance-Source: N", 0.55, 0.225}},
         {}},
        {"distance 0, metric",
         [] {
             Event_Record.Blast_Distance = 0.0;
             Vel_Factor = 25.4;
         },
         {{"Distance-Source: N", 0.55, 0.225}},
         {}},
        {"distance 1000 ft, metric",
         [] { Vel_Factor = 25.4; },
         {{"Distance-Source: 305 m", 0.55, 0.225},
          {"Seismic Scale: 31.75 mm/s/div.", 0.55, 0.255},
          {"Air: 120 dBL @ 5.0Hz / .08481 kPa (08:30:00)", 0.04, 0.24}},
         {}},
        {"acceleration",
         [] { Event_Record.Velocity_Unit = QStringLiteral("MG"); },
         {{"Radial: 0.123 mg @ 12.0 Hz (08:20:00)", 0.04, 0.18}},
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh record, so SetUp() and TearDown() are called by hand
        // inside the pair that gtest runs around the test. The case's own settings come after
        // SetUp(), which would overwrite them. If an ASSERT leaves the loop early, gtest's own
        // TearDown() still runs.
        SetUp();
        Settings_Cache.Print_Mode = QStringLiteral("Portrait");
        c.set();
        drawPortrait();
        for (const Line &l : c.shown) {
            const auto t = findText(l.text);
            ASSERT_TRUE(t) << l.text.toStdString();
            EXPECT_NEAR(t->x, l.x * W, 1e-6);
            if (l.y != EndTimeLine) {
                EXPECT_NEAR(t->y, l.y * H, 1e-6);
            }
        }
        // The colon limits the search to the summary lines: "Air" must not begin a line such as
        // "Air: 120 dBL", while a heading without a colon is not looked at here.
        for (const QString &start : c.absent)
            for (const auto &t : page().texts())
                EXPECT_FALSE(t.text.startsWith(start + QLatin1Char(':'))) << t.text.toStdString();
        TearDown();
    }
}

TEST_F(BarPages, PortraitTicksBarsAndTheirCut)
{
    // Without a cut the first bar would end at 0.01 W + 2 x 0.48 W x 1500 / 2048 = 0.71 W, deep in
    // the air half, and the second at 0.51 W + 0.48 W x 4000 / 2048 = 1.45 W, off the page.
    Event_Record.Channel_R[3] = 1500; // x plot scale 2: beyond 0.49 W
    Event_Record.Channel_A[4] = 4000; // beyond 0.99 W
    drawPortrait();
    // nine tick pairs down the time axis, long at odd counts, on each graph's right edge
    std::vector<draw::LineOp> ticks;
    // Portrait ticks are recorded as horizontal lines, not as boxes. The band from 0.31 to 0.985 H
    // holds the first tick at 0.3128 H and the last at 0.9778 H, and shuts out the rules higher up
    // the page.
    for (const auto &l : page().lines())
        if (l.y1 == l.y2 && l.y1 > 0.31 * H && l.y1 < 0.985 * H)
            ticks.push_back(l);
    ASSERT_EQ(ticks.size(), 18u);
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        const bool isLong = k % 2 == 0;
        const double y = 0.3128 * H + k * 0.665 * H / 8;
        // Of each pair the air graph's tick comes first. Ticks run inwards from the right edge,
        // 0.02 W for a long one and 0.01 W for a short one.
        EXPECT_NEAR(ticks[2 * k].y1, y, 1e-6);
        EXPECT_NEAR(ticks[2 * k].x1, 0.99 * W, 1e-6);
        EXPECT_NEAR(ticks[2 * k].x2, (isLong ? 0.97 : 0.98) * W, 1e-6);
        EXPECT_NEAR(ticks[2 * k + 1].x1, 0.49 * W, 1e-6);
        EXPECT_NEAR(ticks[2 * k + 1].x2, (isLong ? 0.47 : 0.48) * W, 1e-6);
    }
    // a group beyond full scale is drawn to its graph's end
    const auto b = bars(false);
    ASSERT_EQ(b.size(), 20u);
    // Index 4 is the seismic bar of group 3 and index 7 the air bar of group 4, as each group
    // draws seismic, then air. Index 5, the air bar of group 3, shows that cutting one bar leaves
    // its neighbour at its true length.
    EXPECT_NEAR(b[4].x2, 0.49 * W, 1e-6);
    EXPECT_NEAR(b[7].x2, 0.99 * W, 1e-6);
    EXPECT_NEAR(b[5].x2, 0.51 * W + 0.48 * W * 150 / 2048, 1e-6); // the air bar beside the cut one
    // Ten values for ten groups. The landscape page has one more 0 in front, which the portrait
    // page does not send, so with a single interval the list below is empty.
    EXPECT_EQ(window.bars, (std::vector<int>{0, 11, 22, 33, 44, 56, 67, 78, 89, 100}));

    // counts: the last bar at the axis' end, the grouping and the count line
    const struct {
        int count;
        std::size_t bars;
        const char *line;
    } counts[] = {{1, 1, "1/1"}, {174, 174, "174/174"}, {175, 88, "175/87"}, {0, 0, "0/0"}};
    for (const auto &c : counts) {
        SCOPED_TRACE(c.count);
        setBars(c.count);
        window.bars.clear();
        drawPortrait();
        EXPECT_EQ(bars(false).size(), 2 * c.bars);
        EXPECT_TRUE(findText(QStringLiteral("Bar Samples total/shown: ") + QLatin1String(c.line)));
        if (c.count == 1) {
            // The only bar is a full 0.665 H below 0.3128 H, and 0.0022 H thick, which gives
            // 0.9778 H to 0.98 H.
            EXPECT_NEAR(bars(false)[0].y1, 0.9778 * H, 1e-6);
            EXPECT_NEAR(bars(false)[0].y2, 0.98 * H, 1e-6);
            EXPECT_TRUE(window.bars.empty());
        }
    }

    // without the air graph: no heading, labels or bars of it; its ticks stay
    setBars(10);
    Settings_Cache.Graphs = QStringLiteral("N");
    drawPortrait();
    for (const char *gone : {"Air", "92", "148"})
        EXPECT_FALSE(findText(QString::fromLatin1(gone))) << gone;
    EXPECT_EQ(bars(false).size(), 10u);
    int airTicks = 0;
    for (const auto &l : page().lines())
        airTicks += l.y1 == l.y2 && l.y1 > 0.31 * H && l.y1 < 0.985 * H && l.x1 == 0.99 * W;
    EXPECT_EQ(airTicks, 9);
}

TEST_F(BarPages, BarsTakeTheRecordsHalfScale)
{
    // a 14-bit converter: 8192 counts fill a graph at magnification 1
    Event_Record.Half_Scale = 8192;
    Event_Record.Plot_Scale_1 = 1;
    setBars(1);
    Event_Record.Channel_R[1] = 4096;
    Event_Record.Channel_A[1] = 8192;
    drawLandscape();
    auto b = bars(true);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_NEAR(b[0].y2, 0.75 * H - 0.2 * H / 2, 1e-6);
    EXPECT_NEAR(b[1].y2, 0.75 * H, 1e-6);
    drawPortrait();
    b = bars(false);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_NEAR(b[0].x2, 0.01 * W + 0.48 * W / 2, 1e-6);
    EXPECT_NEAR(b[1].x2, 0.99 * W, 1e-6);
}

// Through the dispatch and the real writer, read back with poppler.
class BarPdf : public BarPages {
protected:
    QString pdfText(const QStringList &options)
    {
        return poppler(QStringLiteral("pdftotext"), PDFName, options);
    }

    // The top left corner, in points, of the first run of words that spells
    // `phrase` in pdftotext's word boxes.
    std::optional<QPointF> phraseAt(const QString &phrase)
    {
        // Captures the left edge, the top edge and the word itself. The right and bottom edges are
        // matched but not kept.
        static const QRegularExpression word(QStringLiteral(
            R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="[-\d.]+" yMax="[-\d.]+">([^<]*)</word>)re"));
        std::vector<std::pair<QString, QPointF>> words;
        for (auto m = word.globalMatch(pdfText({QStringLiteral("-bbox")})); m.hasNext();) {
            const auto w = m.next();
            words.push_back({w.captured(3), {w.captured(1).toDouble(), w.captured(2).toDouble()}});
        }
        // Words are compared whole and in sequence, so "Summary Interval" finds the line "Summary
        // Interval (min): 15", but a part of a word finds nothing. If the file has fewer words
        // than the phrase, the loop does not run and the result is empty.
        const QStringList parts = phrase.split(QLatin1Char(' '));
        for (std::size_t i = 0; i + std::size_t(parts.size()) <= words.size(); ++i) {
            bool all = true;
            for (qsizetype k = 0; k < parts.size(); ++k)
                all = all && words[i + std::size_t(k)].first == parts[k];
            if (all)
                return words[i].second;
        }
        return std::nullopt;
    }
};

TEST_F(BarPdf, EachOrientationIsOneLetterPageWithItsTextsInOrder)
{
    // A letter page is 8.5 x 11 inches, which at 72 points to the inch is 612 x 792, with the
    // sides swapped for landscape. The texts are listed in the order they are read back. "Vector
    // Sum: .50 in/s" has one space here, while the page draws two.
    const struct {
        const char *mode;
        const char *size;
        QStringList texts;
    } cases[] = {
        {"Landscape",
         "792 x 612 pts",
         {"Created by Marrowby",
          "Vexal Dizudivizede, Inc.",
          "Report",
          "Channel",
          "Radial",
          "Transverse",
          "Vertical",
          "Measurement",
          "Value",
          "dBL",
          "Hz",
          "psi",
          "Telephone: 555-0100",
          "Company: Tremlog Test Co",
          "Location: North Quarry",
          "Operator: J. Smith",
          "Notes: Synthetic event",
          "Unit #: 3456",
          "10-Mar-21 at 08:15:30 Event # 12",
          "Seismic",
          "Air",
          "Sample Rate: 1024/sec",
          "Last Calibration: 01Feb21",
          "Distance-Source: 1000 ft",
          "Velocity (in/s)",
          "0.123",
          "0.200",
          "0.300",
          "Frequency (Hz)",
          "12.00",
          "8.50",
          "20.00",
          "Time",
          "08:20:00",
          "08:21:00",
          "Time",
          "08:22:00",
          "Gain: 2",
          "Vector Sum: .50 in/s",
          "Gain: 1",
          "5.0",
          "120",
          ".0123",
          "08:30:00",
          "1.25",
          "148",
          "92",
          "08:15",
          "10:15",
          "<------ 02.00------>",
          "Seismic Scale: 1.25 in/s/div.",
          "Bar Samples total/shown: 10/10",
          "Summary Interval (min): 15",
          "Bar Interval (sec): 5"}},
        {"Portrait",
         "612 x 792 pts",
         {"Report",
          "Created by Marrowby",
          "Vexal Dizudivizede, Inc.",
          "Telephone: 555-0100",
          "File: ",
          "Company: Tremlog Test Co",
          "Location: North Quarry",
          "Operator: J. Smith",
          "Notes: Synthetic event",
          "10-Mar-21 at 08:15:30 Event # 12",
          "Amplitudes / Frequencies",
          "BarGraph",
          "End Time: 10:15:30 (02.00 hr)",
          "Graph: 3456",
          "Last Calibration: 01Feb21",
          "Radial: 0.123 in/s @ 12.0 Hz (08:20:00)",
          "Transverse: 0.200 in/s @ 8.5 Hz (08:21:00)",
          "Vertical: 0.300 in/s @ 20.0 Hz (08:22:00)",
          "Air: 120 dBL @ 5.0Hz / .0123 psi (08:30:00)",
          "Vector Sum: .50 in/s",
          "Summary Interval (min): 15",
          "Bar Interval (sec): 5",
          "Distance-Source: 1000 ft",
          "Sample Rate: 1024/sec",
          "Seismic Scale: 1.25 in/s/div.",
          "Seismic",
          "Air",
          "0",
          "1.25",
          "92",
          "148",
          "08:15:30",
          "10:15:30",
          "Bar Samples total/shown: 10/10"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        Settings_Cache.Print_Mode = QString::fromLatin1(c.mode);
        // The old file goes first, so a report that was not written cannot pass on the strength of
        // an earlier one.
        QFile::remove(PDFName);
        ASSERT_EQ(Print_This_VX300(module(), true, true, 0).outcome, ReportOutcome::Finished);
        expectOnePage(PDFName, QString::fromLatin1(c.size));
        QFile::copy(PDFName, QStringLiteral("/tmp/office84/bar-%1.pdf").arg(c.mode)); // XXTMP
        expectInOrder(pdfText({QStringLiteral("-raw")}), c.texts);
        // The service's numbers have the period, whatever the locale.
        testsupport::expectOneNumberForm(pdfText({QStringLiteral("-raw")}), QLatin1Char('.'));
    }
}

TEST_F(BarPdf, TextsLieWhereTheyWereDrawnAndTheBarsInTheirStrips)
{
    Settings_Cache.Print_Mode = QStringLiteral("Landscape");
    ASSERT_EQ(Print_This_VX300(module(), true, true, 0).outcome, ReportOutcome::Finished);
    // texts drawn at (x W, y H) twips from the 1 cm margin: their word boxes in points
    const double W = 0.9 * (792 - 2 * 28.35) * 20, H = 0.95 * (612 - 2 * 28.35) * 20;
    const struct {
        const char *phrase;
        double x, y;
    } placed[] = {{"Seismic Scale:", 0.10, 0.53},
                  {"Bar Samples total/shown:", 0.30, 0.53},
                  {"Summary Interval", 0.60, 0.53},
                  {"Gain: 2", 0.05, 0.28},
                  {"Vector Sum:", 0.40, 0.28}};
    for (const auto &p : placed) {
        SCOPED_TRACE(p.phrase);
        const auto at = phraseAt(QString::fromLatin1(p.phrase));
        ASSERT_TRUE(at);
        // Twips divided by 20 are points, and the margin is added because the page's origin lies
        // inside it. "Seismic Scale:" is thus expected at 28.35 + 0.10 x 13235.4 / 20 = 94.5
        // points, give or take 2.
        EXPECT_NEAR(at->x(), 28.35 + p.x * W / 20, 2.0);
        EXPECT_NEAR(at->y(), 28.35 + p.y * H / 20, 2.0);
    }

    // the page is not blank, and every dark pixel of the bars lies in its strip
    const QImage image = renderAt72(PDFName, dir.path());
    ASSERT_FALSE(image.isNull());
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 1000);
    // between the seismic strip's top (0.55 H) and the table (0.48 H) no bar reaches
    const int stripTop = int(28.35 + 0.55 * H / 20) - 2, tableEnd = int(28.35 + 0.49 * H / 20) + 2;
    for (int y = tableEnd; y < stripTop; ++y)
        for (int x = int(28.35 + 0.10 * W / 20); x < int(28.35 + 0.95 * W / 20); ++x)
            if (y < int(28.35 + 0.52 * H / 20)) {
                EXPECT_GE(qGray(image.pixel(x, y)), 128) << x << "," << y;
            }
}

TEST_F(BarPdf, PortraitTextsLieWhereDrawnAndBarsStayInTheirHalves)
{
    Event_Record.Channel_R[3] = 1500; // beyond full scale: drawn to 0.49 W
    Event_Record.Channel_A[4] = 4000; // to 0.99 W
    Settings_Cache.Print_Mode = QStringLiteral("Portrait");
    ASSERT_EQ(Print_This_VX300(module(), true, true, 0).outcome, ReportOutcome::Finished);
    const double W = 0.95 * (612 - 2 * 28.35) * 20, H = 0.9 * (792 - 2 * 28.35) * 20;
    const struct {
        const char *phrase;
        double x, y;
    } placed[] = {{"Radial:", 0.04, 0.18},
                  {"Vector Sum:", 0.04, 0.26},
                  {"Seismic Scale:", 0.55, 0.255},
                  {"Bar Samples total/shown:", 0.55, 0.18}};
    for (const auto &p : placed) {
        SCOPED_TRACE(p.phrase);
        const auto at = phraseAt(QString::fromLatin1(p.phrase));
        ASSERT_TRUE(at);
        EXPECT_NEAR(at->x(), 28.35 + p.x * W / 20, 2.0);
        EXPECT_NEAR(at->y(), 28.35 + p.y * H / 20, 2.0);
    }

    const QImage image = renderAt72(PDFName, dir.path());
    ASSERT_FALSE(image.isNull());
    // Twips from the page's origin to pixels of the rendered image, margin included.
    auto px = [](double twips) { return int(28.35 + twips / 20); };
    // inside the strip between the halves no bar: white from below the start
    // time to above the end time
    for (int y = px(0.33 * H); y < px(0.96 * H); ++y)
        for (int x = px(0.49 * W) + 2; x < px(0.51 * W) - 1; ++x)
            EXPECT_GE(qGray(image.pixel(x, y)), 128) << x << "," << y;
    // the cut bars run on to their graphs' ends, far past the ones beside them
    const double q = 0.665 * H / 10;
    // Looks for a row, at most one pixel above or below the expected height, that is dark over the
    // whole stretch from fromW to toW. The extra rows absorb rounding, and asking for every pixel
    // keeps a text or a tick from being taken for a bar.
    auto darkRow = [&](double yTwips, double fromW, double toW) {
        for (int y = px(yTwips) - 1; y <= px(yTwips) + 1; ++y) {
            bool all = true;
            for (int x = px(fromW * W); x < px(toW * W); ++x)
                all = all && qGray(image.pixel(x, y)) < 160;
            if (all)
                return true;
        }
        return false;
    };
    // 0.3139 H is 0.3128 H plus half the bar's thickness, so the sample runs through the middle of
    // the filled bar of group 3. Group 2, with 200 counts, ends at 0.10 W and never reaches the
    // stretch.
    EXPECT_TRUE(darkRow(0.3139 * H + 3 * q, 0.30, 0.46));
    EXPECT_FALSE(darkRow(0.3139 * H + 2 * q, 0.30, 0.46));
    // Air bars are only outlined, so the sample follows the edge and not the middle. The bar of
    // group 5 ends at 0.57 W, well short of 0.80 W.
    EXPECT_TRUE(darkRow(0.3128 * H + 4 * q, 0.80, 0.96)); // the outline's upper edge
    EXPECT_FALSE(darkRow(0.3128 * H + 5 * q, 0.80, 0.96));
}

// The page head of either orientation read back from the PDF, in each language: the end
// time, instrument and calibration lines stand clear of the event line above them, of the
// rule under them and of the headings under it, and every other text of the head too.
TEST_F(BarPdf, HeaderTextsStandClearOfEachOtherAndOfTheRules)
{
    static const QRegularExpression at(QStringLiteral("\\(([\\d.]+), ([\\d.]+)\\)"));
    for (const auto language :
         {texts::Language::English, texts::Language::German, texts::Language::French}) {
        for (const char *mode : {"Portrait", "Landscape"}) {
            const std::string tag = std::to_string(int(language)) + " " + mode;
            SCOPED_TRACE(tag);
            texts::setTableLanguage(language);
            Settings_Cache.Print_Mode = QString::fromLatin1(mode);
            // The document is dropped before each drawing, so the clash search sees only the page
            // of this language and orientation.
            module().dropDocument();
            mode == std::string("Portrait") ? drawPortrait() : drawLandscape();
            QStringList inHeader;
            for (const QString &c : pdfcheck::documentClashes(
                     doc().pages(), QStringLiteral("bar-%1-%2").arg(int(language)).arg(mode)))
                if (const double y = at.match(c).captured(2).toDouble(); y > 48 && y < 150)
                    inHeader << c; // under the title, down to the headings under the rule
            EXPECT_TRUE(inHeader.isEmpty()) << inHeader.join(QLatin1Char('\n')).toStdString();
        }
    }
    texts::setTableLanguage(texts::Language::English);

    // Set close is not clear: the end time's box starts under the event line's.
    Settings_Cache.Print_Mode = QStringLiteral("Portrait");
    module().dropDocument();
    drawPortrait();
    const QString pdf = dir.filePath(QStringLiteral("head.pdf"));
    // Written to a file of its own straight from the recorded pages, without going through
    // Print_This_VX300.
    ASSERT_TRUE(print::writePdf(doc().pages(), pdf).ok);
    const std::vector<pdfcheck::Word> words = pdfcheck::words(pdf);
    const auto word = [&words](const char *text) {
        return std::find_if(words.begin(), words.end(),
                            [text](const pdfcheck::Word &w) { return w.text == text; });
    };
    // Both words must be found before their boxes are read, as the lookup returns the end of the
    // list when a word is missing.
    ASSERT_NE(word("#"), words.end());
    ASSERT_NE(word("End"), words.end());
    // The # belongs to the event line and "End" to the line below it.
    EXPECT_GE(word("End")->yMin, word("#")->yMax);
}

TEST_F(BarPdf, FrenchAndItalianReportsAndEnglishOtherwise)
{
    const struct {
        const char *locale, *mode;
        QStringList texts;
    } cases[] = {
        {"fr_FR.UTF-8",
         "Landscape",
         {"Rapport", "Voie", "Radial", "Transversal", "Vertical", "Distance au tir: 1000 ft",
          "Vitesse particulaire (in/s)", "Pseudo-Fréquence (Hz)", "Heure", "Résultante: .50 in/s",
          "Echelle Sismique: 1.25 in/s/div.", "Barres totales/imprimées: 10/10"}},
        {"it_IT.UTF-8",
         "Portrait",
         {"Rapporto", "Ampiezze / Frequenze", "Ora fine: 10:15:30 (02.00 hr)", "Strumento: 3456",
          "Ultima calibrazione: 01Feb21", "Radiale: 0.123 in/s", "Trasversale: 0.200 in/s",
          "Verticale: 0.300 in/s", "Acustico: 120 dBL", "Vettore somma: .50 in/s",
          "Distanza-Volata: 1000 ft", "Scala Sismica: 1.25 in/s/div.", "Sismico", "Acustico",
          "Barra Totale/Indicato: 10/10"}},
        {"de_DE.UTF-8",
         "Landscape",
         {"Report", "Distance-Source: 1000 ft", "Velocity (in/s)", "Frequency (Hz)",
          "Bar Samples total/shown: 10/10"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        // The language has to be set before the dates are built, and both before the report is
        // printed. The German case expects English texts, because these pages have only French and
        // Italian besides English.
        texts::setTableLanguage(texts::languageOfLocale(QString::fromLatin1(c.locale)));
        // the dates as the reader writes them in that language
        for (QString *date : {&Event_Record.Event_Date, &Event_Record.End_Date})
            *date = marrowbytest::withServiceMonthNames(QStringLiteral("10-Mar-21"));
        Event_Record.Cal_Date = marrowbytest::withServiceMonthNames(QStringLiteral("01Feb21"));
        Settings_Cache.Print_Mode = QString::fromLatin1(c.mode);
        QFile::remove(PDFName);
        ASSERT_EQ(Print_This_VX300(module(), true, true, 0).outcome, ReportOutcome::Finished);
        expectInOrder(pdfText({QStringLiteral("-raw")}), c.texts);
    }
}

TEST_F(BarPdf, ReadBarEventBecomesItsReport)
{
    // a bar-graph event of the fixture builder, read as the sweep reads it
    vxfile::fixture::BarSpec spec;
    const auto event = vxfile::fixture::makeBarGraph(spec);
    const QString file = dir.path() + QStringLiteral("/BAR00002.VXC");
    ASSERT_TRUE(vxfile::fixture::writeFile(
        file.toStdString(), vxfile::fixture::encode(event, vxfile::fixture::Kind::Vxc)));
    QDir().mkpath(qEnvironmentVariable("QUILLON_ROOT") + QStringLiteral("/QUILLON.TMP"));
    // Wipes the values that SetUp() wrote by hand, so that what the report shows has to come from
    // the file.
    Clear_Event_Data();
    Current_File = file;
    Summary_Only = QStringLiteral("No");
    Read_VX300_Event();
    ASSERT_EQ(Event_Record.Event_Type, QStringLiteral("0B"));
    for (const char *mode : {"Portrait", "Landscape"}) {
        SCOPED_TRACE(mode);
        Settings_Cache.Print_Mode = QString::fromLatin1(mode);
        QFile::remove(PDFName);
        ASSERT_EQ(Print_This_VX300(module(), true, true, 0).outcome, ReportOutcome::Finished);
        // One number stands for both total and shown, which fits only while the intervals are not
        // grouped, that is below 175.
        const int count = static_cast<int>(Event_Record.Bar_Count.toNumber());
        EXPECT_TRUE(pdfText({QStringLiteral("-raw")})
                        .contains(QStringLiteral("Bar Samples total/shown: %1/%1").arg(count)));
    }
}

TEST_F(BarPages, BarPagesSpeakFrenchAndItalianAndOtherwiseEnglish)
{
    // Checks the drawn texts themselves, without a PDF in between, so the two spaces in the vector
    // sum line are still there. Each language is drawn in both orientations after a single change
    // of the table language.
    const struct {
        const char *locale;
        QStringList landscape, portrait;
    } cases[] = {
        {"fr_FR.UTF-8",
         {"Distance au tir: 1000 ft", "Vitesse particulaire (in/s)", "Pseudo-Fréquence (Hz)",
          "Heure", "Résultante: .50  in/s", "Echelle Sismique: 1.25 in/s/div.",
          "Barres totales/imprimées: 10/10", "Intervalle des résumés (min): 15",
          "Intervalle de barres sur histogramme (sec):: 5"},
         {"Sismique", "Surpression"}},
        {"it_IT.UTF-8",
         {"Distanza-Volata: 1000 ft", "Velocità (in/s)", "Frequenza (Hz)", "Ora", "Guadagno: 2",
          "Vettore somma: .50  in/s", "Scala Sismica: 1.25 in/s/div.",
          "Barra Totale/Indicato: 10/10", "Intervallo del sommario (min): 15",
          "Barra d'intervallo: 5"},
         {"Sismico", "Acustico"}},
        {"de_DE.UTF-8",
         {"Distance-Source: 1000 ft", "Velocity (in/s)", "Frequency (Hz)", "Gain: 2",
          "Bar Interval (sec): 5"},
         {"Seismic", "Air"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        texts::setTableLanguage(texts::languageOfLocale(QString::fromLatin1(c.locale)));
        drawLandscape();
        for (const auto &text : c.landscape)
            EXPECT_TRUE(findText(text)) << text.toStdString();
        drawPortrait();
        for (const auto &text : c.portrait)
            EXPECT_TRUE(findText(text)) << text.toStdString();
    }
}

} // namespace
