// The portrait trace block on recorded pages: time axis, title marks, zoomed
// form, traces, peak and vector-sum marks, trigger-to-peak times, values
// that would divide by zero, and the event pump on the largest record.

#include "ReportFixture.h"
#include "TraceSegments.h"

#include "platform/vb/Format.h"
#include "reports/Pages.h"
#include "reports/TraceEngine.h"

#include <cmath>

namespace reporttest {
namespace {

using common::Channel_Data;
using common::Event_Header;

// Fixture for the tests that draw the portrait block. A test changes the shared event header,
// channel counts, settings or zoom boxes, calls draw(), then reads back what was recorded. segs()
// flattens merged polylines into single lines, so the filters below work the same however the
// document stored them. Positions are compared either in page units against multiples of W and H,
// or as fractions through fracX and fracY.
class TraceBlock : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        Channel_Data = common::ChannelData{}; // counts written by earlier tests
    }
    // Opens a new page before drawing, because several tests call this in a loop and then count
    // segments, marks or texts, which must come from the last case alone. The returned string is
    // the mark text, which can differ from the marks shown in the title.
    QString draw()
    {
        openBlankPage();
        return reports::Draw_Waves_Portrait(*module, W, H);
    }
    std::vector<Segment> segs() const { return segments(page()); }
    // The tolerance is absolute, so the default of 0.01 suits page units only. Callers comparing
    // fractions pass something like 1e-9: tick heights of 0.715 and 0.72 differ by just 0.005 and
    // would count as equal under the default.
    static bool near(double a, double b, double tol = 0.01) { return std::abs(a - b) <= tol; }

    // Time-axis ticks: vertical lines ending on the axis at 0.725 H.
    std::vector<Segment> ticks() const
    {
        // The start height tells the two tick kinds apart: 0.715 H for a whole second, 0.72 H for
        // a half second. It also keeps out the trigger line and the frame edges, which end on the
        // same axis but start at 0.28 H. Drawing order is kept, and tests index the result by it.
        std::vector<Segment> out;
        for (const Segment &s : segs())
            if (s.x1 == s.x2 && near(s.y2, 0.725 * H) &&
                (near(s.y1, 0.715 * H) || near(s.y1, 0.72 * H)))
                out.push_back(s);
        return out;
    }
    // Texts under the traces, where the time labels stand.
    std::vector<draw::TextOp> axisLabels() const
    {
        // Selects by height alone, in drawing order, so any other text written between 0.715 H and
        // 0.745 H would show up as a label and break the list comparisons.
        std::vector<draw::TextOp> out;
        for (const auto &t : texts())
            if (fracY(t) > 0.715 && fracY(t) < 0.745)
                out.push_back(t);
        return out;
    }
    std::vector<QString> axisLabelTexts() const
    {
        std::vector<QString> out;
        for (const auto &t : axisLabels())
            out.push_back(t.text);
        return out;
    }
    // The trace segments of a channel in the trace area: by its colour, or
    // for black (air, colour off) by its band, without the edge ticks.
    std::vector<Segment> inBand(double top, draw::Color colour) const
    {
        std::vector<Segment> out;
        for (const Segment &s : segs()) {
            // The trace area runs from 0.01 W to 0.83 W, with one page unit of slack for rounding.
            // For a non-black colour this is the only position test and top is ignored, so a trace
            // that overshoots its band is still returned whole.
            if (s.color != colour || s.x1 < 0.01 * W - 1 || s.x2 > 0.83 * W + 1)
                continue;
            if (colour == 0) {
                // An edge tick is a level line from exactly 0.01 W to 0.02 W. It lies inside the
                // band and is black too, so without this test it would be counted as part of the
                // air trace.
                const bool edgeTick =
                    near(s.x1, 0.01 * W, 1e-6) && near(s.x2, 0.02 * W, 1e-6) && s.y1 == s.y2;
                if (edgeTick || s.y1 < top * H - 1 || s.y1 > (top + 0.1) * H + 1)
                    continue;
            }
            out.push_back(s);
        }
        return out;
    }
    // Measures in the font the block writes its axis and times in (10 point).
    void useBlockFont() const
    {
        // centredX and centredY measure with the document's current font, and a finished draw
        // leaves 12 point bold behind. Call this after draw() and before computing an expected
        // position, or the text widths will not match.
        doc().setFontSize(10);
        doc().setFontBold(false);
    }
    double xOfSample(int i, double start, double end) const
    {
        // Linear map that puts sample start on 0.01 W and sample end on 0.83 W. For sample 768 of
        // 1 to 3072 it gives 0.01 W + 767 x 0.82 W / 3071.
        return 0.01 * W + (i - start) * 0.82 * W / (end - start);
    }
};

// Pads one- and two-digit seconds to the same five characters: 5 gets three spaces before "5s", 10
// gets two before "10s". The spaces belong to the expected text, since labels are compared
// exactly.
QString label(int t)
{
    return (t < 10 ? QStringLiteral("   ") : QStringLiteral("  ")) + QString::number(t) +
           QStringLiteral("s");
}
std::vector<QString> labels(std::initializer_list<int> ts)
{
    std::vector<QString> out;
    for (int t : ts)
        out.push_back(label(t));
    return out;
}

// ---- time axis ---------------------------------------------------------------

TEST(TraceRules, LabelStepGrowsWithTheRecord)
{
    // The pairs 19/20 and 69/70 sit on either side of a change of step, as do 39.5/40, which also
    // shows that a fraction of a second does not round up into the next step. The 300 second case
    // shows that the step stays at 5 for long records.
    const std::pair<double, int> cases[] = {{5, 1},  {19, 1}, {20, 2}, {39.5, 2}, {40, 3},
                                            {60, 4}, {69, 4}, {70, 5}, {300, 5}};
    for (auto [recordTime, step] : cases)
        EXPECT_EQ(reports::timeLabelStep(recordTime), step) << recordTime;
}

struct AxisCase {
    double recordTime;
    double rate;
    int extra;
    std::vector<QString> labels;
    int ticks;
    double triggerX; // fraction of W
    // Can lie beyond 0.83: with samples before the trigger, the last tick may stand to the right
    // of the traces.
    double lastTickX;
};

TEST_F(TraceBlock, FullTimeAxisTicksLabelsAndTriggerLine)
{
    // Ticks come every half second from the trigger, so 5 s gives 11. With 1024 extra samples one
    // second precedes the trigger, which moves to 0.01 + 0.82 x 1 / 5 = 0.174 and leaves 4 s, or 9
    // ticks. Where the last tick stands at 0.83, a label one second before the final one is
    // absent: 18 for 19 s, 39 for 40 s. The row with 256 extra samples keeps both 4 and 5. Label 0
    // appears in the 5 s rows only.
    const AxisCase cases[] = {
        {5, 1024, 0, labels({0, 1, 2, 3, 5}), 11, 0.01, 0.83},
        {10, 1024, 0, labels({1, 2, 3, 4, 5, 6, 7, 8, 10}), 21, 0.01, 0.83},
        {5, 1024, 1024, labels({0, 1, 2, 4}), 9, 0.174, 0.83},
        {5, 1024, 256, labels({0, 1, 2, 3, 4, 5}), 11, 0.01 + 0.82 * 0.25 / 5, 0.871},
        {19, 16, 0, labels({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19}), 39,
         0.01, 0.83},
        {20, 16, 0, labels({2, 4, 6, 8, 10, 12, 14, 16, 18, 20}), 41, 0.01, 0.83},
        {40, 16, 0, labels({3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 40}), 81, 0.01, 0.83},
        {70, 16, 0, labels({5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70}), 141, 0.01,
         0.83},
    };
    for (const AxisCase &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.recordTime << " s, " << c.extra << " before the trigger");
        Event_Header.Record_Time = c.recordTime;
        Event_Header.Sample_Rate = c.rate;
        Event_Header.Extra_Samples = c.extra;
        // The record time covers the samples before the trigger as well, so they are taken off
        // here: 5 s at 1024 with 1024 extra leaves 4096.
        Event_Header.Sample_Count = int(c.recordTime * c.rate) - c.extra;
        draw();
        EXPECT_EQ(axisLabelTexts(), c.labels);
        const auto t = ticks();
        // Has to stop the test on failure, because the lines below take the first, second and last
        // tick without checking that they exist.
        ASSERT_EQ(int(t.size()), c.ticks);
        EXPECT_NEAR(fracX(t.front().x1), c.triggerX, 1e-9);
        EXPECT_NEAR(fracX(t.back().x1), c.lastTickX, 1e-9);
        EXPECT_NEAR(fracY(t[0].y1), 0.715, 1e-9); // whole second
        EXPECT_NEAR(fracY(t[1].y1), 0.72, 1e-9);  // half second
        // Style 2 is expected on the trigger line alone, so one dotted segment over the full
        // height of the trace area is the whole count.
        int dotted = 0;
        for (const Segment &s : segs())
            if (s.style == 2) {
                ++dotted;
                EXPECT_NEAR(fracX(s.x1), c.triggerX, 1e-9);
                EXPECT_NEAR(fracY(s.y1), 0.28, 1e-9);
                EXPECT_NEAR(fracY(s.y2), 0.725, 1e-9);
            }
        EXPECT_EQ(dotted, 1);
    }
}

TEST_F(TraceBlock, TimeLabelStandsLeftOfItsTickOnTheAxisCentre)
{
    Event_Header.Record_Time = 5;
    Event_Header.Extra_Samples = 256; // t = 5 stands right of the traces, at 0.871 W
    draw();
    const auto five = findText(label(5));
    ASSERT_TRUE(five);
    // 5.25 is the 5 s label plus the 0.25 s recorded before the trigger, over a 5 s record. The
    // text starts 200 units left of that tick, and text positions are read back as whole numbers,
    // hence the rounding.
    EXPECT_EQ(five->x, std::nearbyint(0.01 * W + 0.82 * W * 5.25 / 5 - 200));
    useBlockFont();
    // Must follow useBlockFont(), which sets the size to 10.
    doc().setFontSize(9); // the time labels' size, clear of the rule at 0.74 H
    EXPECT_EQ(five->y, std::nearbyint(reports::centredY(doc(), H, 0.7315, label(5))));
}

// ---- title marks and Mark_Text -----------------------------------------------

TEST_F(TraceBlock, TitleMarksAndMarkText)
{
    struct Case {
        bool filtered, zoomed, cut;
        const char *filterType;
        // title is what follows the caption on the page; mark is what the draw returns.
        const char *title, *mark;
    };
    // A zoom or a cut alone gives the same pair, (Zoom) in the title and (CUT) in the returned
    // text. With a filter, the title says (CUT) only when the cut flag is set, while the returned
    // text says it for either flag. A filter type starting with "A-Weighting" replaces all title
    // marks by (dBA), even the zoom, and leaves the returned text unchanged.
    const Case cases[] = {
        {false, false, false, "Low-Pass", "", ""},
        {false, true, false, "Low-Pass", " (Zoom)", " (CUT)"},
        {false, false, true, "Low-Pass", " (Zoom)", " (CUT)"},
        {true, true, false, "Low-Pass", " (Filtered) (Zoom)", " (Filtered) (CUT)"},
        {true, true, true, "Low-Pass", " (Filtered) (CUT)", " (Filtered) (CUT)"},
        {true, false, true, "Low-Pass", " (Filtered) (CUT)", " (Filtered) (CUT)"},
        {true, false, false, "Low-Pass", " (Filtered)", " (Filtered)"},
        {true, true, false, "A-Weighting", " (dBA)", " (Filtered) (CUT)"},
        {true, false, false, "A-Weighting (fast)", " (dBA)", " (Filtered)"},
        {true, false, false, "a-weighting", " (Filtered)", " (Filtered)"}, // exact case only
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.filtered << c.zoomed << c.cut << " " << c.filterType);
        analysis.FilterMode = c.filtered;
        analysis.ZoomPrint = c.zoomed;
        analysis.ZoomLPrint = QStringLiteral("1");
        analysis.ZoomRPrint = QStringLiteral("3072");
        common::Analysis_Zoomed = c.cut;
        common::Filter_Settings.Filter_Type = QString::fromLatin1(c.filterType);
        EXPECT_EQ(draw(), QString::fromLatin1(c.mark));
        const auto title = findPrefix(caption(1019));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text, caption(1019) + QString::fromLatin1(c.title));
        EXPECT_NEAR(fracY(*title), 0.29, 1e-9);
        // Measured without useBlockFont(), in the font the draw leaves set, which is also the
        // title's.
        EXPECT_EQ(title->x, reports::centredX(doc(), W, 0.42, title->text));
    }
}

TEST_F(TraceBlock, GermanCaptionsAndDecimalComma)
{
    setLanguage(texts::Language::German);
    vb::setShownNumberLocale(QLocale(QLocale::German, QLocale::Germany));
    analysis.FilterMode = true;
    EXPECT_EQ(draw(), QStringLiteral(" (Gefiltert)"));
    EXPECT_TRUE(findText(QStringLiteral("Wellenformanalyse (Gefiltert)")));
    EXPECT_TRUE(findText(QStringLiteral("Kalibrierung")));
    EXPECT_TRUE(
        findText(QStringLiteral("Vektorsumme: 0,0 in/s @ ,0 Hz"))); // filtered: the traced maximum
}

// ---- the zoomed form -----------------------------------------------------------

TEST_F(TraceBlock, ZoomedFormDrawsTheRangeWithZoomLabelsAndNoMarks)
{
    analysis.ZoomPrint = true;
    // A left bound of 0 lies before the first sample. The draw raises it to 1 and writes that back
    // into the box, as checked below.
    analysis.ZoomLPrint = QStringLiteral("0");
    analysis.ZoomRPrint = QStringLiteral("1024");
    Channel_Data.Channel_R[600] = 500;
    draw();
    EXPECT_EQ(analysis.ZoomLPrint, QStringLiteral("1"));

    // Labels "##.00" of Record_Time x f0 + t x fw - pre, f0 = 1/3072, fw = 1024/3072.
    std::vector<QString> expected;
    // Four labels divide the zoomed range into thirds. In seconds from the trigger they are about
    // -0.249, 0.084, 0.418 and 0.751: 3 is the record time and 0.25 the part before the trigger.
    for (int t = 0; t <= 3; ++t)
        expected.push_back(
            vb::Format(3.0 / 3072 + t * 1024.0 / 3072 - 0.25, QStringLiteral("##.00")));
    EXPECT_EQ(axisLabelTexts(), expected);
    const auto first = axisLabels().front();
    EXPECT_EQ(first.x, (0.01 + reports::LineClearance) * W); // 0.005 W: left of the frame
    EXPECT_EQ(ticks().size(), 4u);

    for (const Segment &s : segs())
        EXPECT_NE(s.style, 2) << "no trigger line";
    EXPECT_TRUE(page().marks().empty());
    EXPECT_TRUE(allWithPrefix(caption(1061)).empty());
    for (const auto &t : texts())
        EXPECT_FALSE(t.text.endsWith(QLatin1String(" ms"))) << t.text.toStdString();

    const auto r = inBand(0.31, Blue);
    ASSERT_EQ(r.size(), 1024u);
    EXPECT_NEAR(r.front().x1, 0.01 * W, 1e-9);
    EXPECT_NEAR(r.back().x2, 0.83 * W, 1e-9);
    // Segment 599 ends on sample 600. The centre line is at 0.36 H, and 2048 counts span the band
    // of 0.1 H, so 500 counts land about 0.0244 H below the centre; positive counts go down the
    // page.
    EXPECT_NEAR(r[599].y2, 0.31 * H + 0.05 * H + 500.0 / 2048 * 0.1 * H, 1e-6);
}

TEST_F(TraceBlock, ZoomBoxesAreReadSafelyAndClamped)
{
    struct Case {
        const char *left, *right;
        const char *leftAfter;
        int segments; // R trace segments
        double endX;  // closing lines, fraction of W
    };
    // Text that is not a number does not stop the draw: on the left it becomes 1, on the right it
    // leaves an empty range. A usable range traces one segment per sample, both ends included, so
    // 1 to 100 gives 100. A range of a single sample gives none, and the closing edge then falls
    // back to the left side at 0.01 W.
    const Case cases[] = {
        {"abc", "100", "1", 100, 0.83},
        {"-5", "99999999", "1", 3072, 0.83}, // right bound clamped to the record
        {"2000", "1000", "2000", 0, 0.01},   // left above right: nothing traced
        {"100", "100", "100", 0, 0.01},      // one sample: nothing traced
        {"3000", "xyz", "3000", 0, 0.01},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << ".." << c.right);
        analysis.ZoomPrint = true;
        analysis.ZoomLPrint = QString::fromLatin1(c.left);
        analysis.ZoomRPrint = QString::fromLatin1(c.right);
        draw();
        // The left box is rewritten only where its value had to be raised; 2000 and 3000 come back
        // as entered.
        EXPECT_EQ(analysis.ZoomLPrint, QString::fromLatin1(c.leftAfter));
        EXPECT_EQ(int(inBand(0.31, Blue).size()), c.segments);
        // The right edge of the trace area at Trace_End_X.
        bool edge = false;
        for (const Segment &s : segs())
            edge |= s.x1 == s.x2 && near(s.y1, 0.28 * H) && near(s.y2, 0.725 * H) &&
                    near(fracX(s.x1), c.endX, 1e-9);
        EXPECT_TRUE(edge);
        EXPECT_TRUE(allFinite(page()));
    }
}

TEST_F(TraceBlock, FilteredZoomTakesTheZoomTableRowClampedToTheLevels)
{
    analysis.ZoomPrint = true;
    analysis.FilterMode = true;
    analysis.ZoomLPrint = QStringLiteral("1");
    analysis.ZoomRPrint = QStringLiteral("3072");
    // Row 5 is the last level, and level 9 must be read as this row. The boxes ask for samples 1
    // to 3072, which would give a first label near -0.25; starting at 1537 gives about 1.25, so
    // the label proves which source was used.
    common::Zoom_Table[5][0] = 1537;
    common::Zoom_Table[5][1] = 3072;
    common::Zoom_Level = 9; // beyond the table: the last level
    draw();
    EXPECT_EQ(axisLabelTexts().front(),
              vb::Format(3 * 1537.0 / 3072 - 0.25, QStringLiteral("##.00")));
}

// ---- traces, marks and times ----------------------------------------------------

TEST_F(TraceBlock, TracesPeaksAndTimesInTheirBands)
{
    // Sample 100 lies before the 256 samples that precede the trigger have passed. At 5000 it is
    // larger than the 1024 at sample 768, yet the mark and the time below must belong to 768.
    Channel_Data.Channel_R[100] = 5000;   // before the trigger: drawn, never the peak
    Channel_Data.Channel_R[768] = 1024;   // +full scale / 2: the bottom edge of the band
    Channel_Data.Channel_T[1024] = -1024; // -full scale / 2: the top edge
    Channel_Data.Channel_V[2000] = 300;
    Channel_Data.Channel_V[2001] = -300; // equal magnitude later: the first stays
    Channel_Data.Channel_A[512] = 100;
    draw();

    const auto r = inBand(0.31, Blue);
    ASSERT_EQ(r.size(), 3072u); // one line per sample, segment k ends on sample k + 1
    EXPECT_NEAR(r.front().x1, 0.01 * W, 1e-9);
    EXPECT_NEAR(r.front().y1, 0.36 * H, 1e-9); // starts on the centre line
    EXPECT_NEAR(r[767].y2, 0.41 * H, 1e-6);
    EXPECT_NEAR(r[767].x2, xOfSample(768, 1, 3072), 1e-9);
    const auto t = inBand(0.41, Red);
    ASSERT_EQ(t.size(), 3072u);
    // The T band is centred on 0.46 H, and -1024 counts rise by half a band to 0.41 H, the same
    // height that the R trace reaches downwards.
    EXPECT_NEAR(t[1023].y2, 0.41 * H, 1e-6);
    EXPECT_EQ(inBand(0.51, Green).size(), 3072u);
    EXPECT_EQ(inBand(0.61, 0).size(), 3072u); // the air trace in black

    // Peak marks over Sample_Count + Extra_Samples samples, at the peak's offset.
    const auto marks = page().marks();
    ASSERT_EQ(marks.size(), 4u);
    // Marks and traces use different scales. A mark divides the peak's offset by all 3072 samples,
    // so 768 falls at 0.01 W + 0.205 W, whereas the trace above divides 767 by 3071. The tolerance
    // is tight enough to tell them apart, so the two formulas cannot be swapped.
    EXPECT_NEAR(marks[0].x, 0.01 * W + 768 * 0.82 * W / 3072, 1e-6);
    EXPECT_NEAR(marks[0].y, 0.41 * H, 1e-6);
    EXPECT_NEAR(marks[1].y, 0.41 * H, 1e-6);
    EXPECT_NEAR(marks[2].x, 0.01 * W + 2000 * 0.82 * W / 3072, 1e-6);
    EXPECT_EQ(marks[0].radiusTwips, 50);

    // Trigger-to-peak times in the summary rows: 1000 x (peak - 256) / 1024.
    useBlockFont();
    // One row per channel in the order R, T, V, A. Sample 2000 gives 1000 x 1744 / 1024 =
    // 1703.125, shown as 1703.1.
    const std::pair<const char *, double> rows[] = {
        {"500.0 ms", 0.18}, {"750.0 ms", 0.20}, {"1703.1 ms", 0.22}, {"250.0 ms", 0.24}};
    for (auto [text, row] : rows) {
        bool found = false;
        for (const auto &t : texts())
            if (t.text == QString::fromLatin1(text) && near(fracY(t), row, 1e-9)) {
                found = true;
                EXPECT_EQ(t.x, reports::centredX(doc(), W, 0.415, t.text));
            }
        EXPECT_TRUE(found) << text;
    }
    EXPECT_TRUE(allFinite(page()));
    EXPECT_EQ(progress.bar, 60);
}

TEST_F(TraceBlock, AmplificationAndFullScaleCount)
{
    struct Case {
        const char *vxType;
        double plotScale;
        int count;
        double bottomY; // fraction of H reached by R
    };
    // The drop below the centre line at 0.36 H is count x scale / full scale x 0.1 H. 256 x 4 /
    // 2048 is half a band, ending at 0.41 H; at scale 1 the same count drops 0.0125 H to 0.3725 H.
    // With a full scale of 1024, 512 counts reach the edge again.
    const Case cases[] = {
        {"VX300", 4, 256, 0.41}, // a quarter of full / 2 at plot scale 4
        {"VX300", 1, 256, 0.3725},
        {"VX200", 1, 512, 0.41}, // full scale 1024 whatever ADC_Counts holds
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.vxType);
        common::Settings_Cache.VXType = QString::fromLatin1(c.vxType);
        Event_Header.Seismic_Plot_Scale = c.plotScale;
        Channel_Data.Channel_R[768] = c.count;
        draw();
        EXPECT_NEAR(inBand(0.31, Blue)[767].y2, c.bottomY * H, 1e-6);
    }
}

TEST_F(TraceBlock, AirHiddenKeepsLetterAndEdgeTicks)
{
    common::Settings_Cache.Graphs = QStringLiteral("SNN");
    Channel_Data.Channel_A[512] = 100;
    draw();
    EXPECT_TRUE(inBand(0.61, 0).empty()) << "no air trace";
    EXPECT_EQ(page().marks().size(), 3u);
    // 0.24 H is the air channel's summary row. The other rows still carry times, so the height has
    // to be part of the check.
    for (const auto &t : texts())
        EXPECT_FALSE(t.text.endsWith(QLatin1String(" ms")) && near(fracY(t), 0.24, 1e-6));
    EXPECT_TRUE(findText(QStringLiteral("A")));
    int edgeTicks = 0;
    for (const Segment &s : segs())
        if (near(fracX(s.x1), 0.01, 1e-9) && near(fracX(s.x2), 0.02, 1e-9) && s.y1 == s.y2)
            ++edgeTicks;
    EXPECT_EQ(edgeTicks, 8);
}

TEST_F(TraceBlock, ColourOffDrawsEverythingBlack)
{
    common::Settings_Cache.Color = QStringLiteral("N");
    Channel_Data.Channel_R[768] = 400;
    draw();
    for (const Segment &s : segs())
        EXPECT_EQ(s.color, 0u);
    for (const auto &c : page().marks())
        EXPECT_EQ(c.color, 0u);
}

TEST_F(TraceBlock, AllZeroChannels)
{
    struct Case {
        int extra;
        const char *peakTime, *vsTime;
    };
    // With 256 samples before the trigger, a channel without a peak shows a plain "0 ms", but the
    // vector sum is still computed from sample 0: 1000 x (0 - 256) / 1024 = -250.0. Without extra
    // samples both show "0.0 ms".
    const Case cases[] = {{256, "0 ms", "-250.0 ms"}, {0, "0.0 ms", "0.0 ms"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.extra);
        Event_Header.Extra_Samples = c.extra;
        draw();
        const auto marks = page().marks();
        ASSERT_EQ(marks.size(), 4u);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(marks[k].x, 0.01 * W, 1e-9);
            // Without a peak the mark stands at the top left corner of its band, at 0.31 H for the
            // first channel, and not on the centre line at 0.36 H.
            EXPECT_NEAR(marks[k].y, (0.31 + 0.1 * k) * H, 1e-9);
        }
        // With no extra samples the vector sum's time has the same text as the four channel times,
        // which makes five.
        EXPECT_EQ(allWithPrefix(QString::fromLatin1(c.peakTime)).size(), c.extra ? 4u : 5u);
        const auto vs = findText(QString::fromLatin1(c.vsTime));
        ASSERT_TRUE(vs);
        EXPECT_NEAR(fracY(*vs), 0.26, 1e-9);
        // No vector-sum half cycle: frequency .0.
        EXPECT_TRUE(findText(caption(1061) + QStringLiteral(": 0.3 in/s @ .0 Hz")));
    }
}

TEST_F(TraceBlock, VectorSumLineAndClosedTriangles)
{
    Channel_Data.Channel_R[768] = 1024;
    draw();
    EXPECT_TRUE(findText(caption(1061) + QStringLiteral(": 0.3 in/s @ 512.0 Hz")));
    EXPECT_TRUE(findText(QStringLiteral("500.0 ms")));

    std::vector<Segment> green;
    for (const Segment &s : segs())
        if (s.color == LightGreen)
            green.push_back(s);
    // Three triangles of three sides each. The count must hold before the loop below takes
    // pointers into the list in steps of three, and that loop relies on each triangle being drawn
    // in one run, base first.
    ASSERT_EQ(green.size(), 9u);
    // Offset of sample 768 inside the trace area, 0.205 W for 3072 samples. The area starts at
    // 0.01 W, so the sample is at 0.215 W, and the bases at 0.21 W start 0.005 W to its left. The
    // third triangle does not follow the sample; it stands in the summary at 0.03 W.
    const double xv = 768 * 0.82 * W / (1024 * 3);
    const double baseLeft[3] = {0.005 * W + xv, 0.005 * W + xv, 0.03 * W};
    const double baseY[3] = {0.28 * H, 0.728 * H,
                             0.26 * H}; // the first hangs from the summary's frame line
    for (int k = 0; k < 3; ++k) {
        const Segment *tri = &green[3 * k];
        EXPECT_NEAR(tri[0].x1, baseLeft[k], 1e-9);
        EXPECT_NEAR(tri[0].y1, baseY[k], 1e-9);
        // Each side starts where the previous ended (read back as whole
        // numbers), and the third ends on the base's start.
        EXPECT_NEAR(tri[1].x1, tri[0].x2, 0.5);
        EXPECT_NEAR(tri[1].y1, tri[0].y2, 0.5);
        EXPECT_NEAR(tri[2].x1, tri[1].x2, 0.5);
        EXPECT_NEAR(tri[2].y1, tri[1].y2, 0.5);
        // Exact, unlike the joints above: a closed triangle has to return to the very coordinates
        // it started from.
        EXPECT_EQ(tri[2].x2, tri[0].x1);
        EXPECT_EQ(tri[2].y2, tri[0].y1);
    }

    common::Settings_Cache.Print_VS = QStringLiteral("N");
    draw();
    EXPECT_TRUE(allWithPrefix(caption(1061)).empty());
    for (const Segment &s : segs())
        EXPECT_NE(s.color, LightGreen);
}

TEST_F(TraceBlock, LeavesTheDocumentStateForThePulsesAndPage)
{
    draw();
    EXPECT_EQ(doc().LineColor(), 0u);
    EXPECT_EQ(doc().DrawWidth(), 3);
    EXPECT_EQ(doc().DrawStyle(), 0);
    EXPECT_EQ(doc().FontSize(), 12); // the pulses' title font
    EXPECT_TRUE(doc().FontBold());
    bool pageRule = false;
    for (const Segment &s : segs())
        pageRule |= near(fracX(s.x1), 0.01, 1e-9) && near(fracX(s.x2), 0.99, 1e-9) &&
                    near(fracY(s.y1), 0.74, 1e-9);
    EXPECT_TRUE(pageRule);
}

// ---- values that would divide by zero ------------------------------------------

TEST_F(TraceBlock, ZeroDivisorsNeverCrashAndDrawNoElement)
{
    // set spoils one input and check looks for what must then be absent or flat. Both run inside
    // the loop below, around a draw, with the test for finite values between them.
    struct Case {
        const char *name;
        std::function<void()> set;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"Sample_Rate", [] { Event_Header.Sample_Rate = 0; },
         [this] {
             EXPECT_TRUE(ticks().empty());
             EXPECT_TRUE(inBand(0.31, Blue).empty());
             for (const auto &x : texts())
                 EXPECT_FALSE(x.text.endsWith(QLatin1String(" ms")));
         }},
        {"Record_Time", [] { Event_Header.Record_Time = 0; },
         [this] {
             EXPECT_TRUE(ticks().empty());
             EXPECT_TRUE(inBand(0.31, Blue).empty());
         }},
        {"Gain_Setting",
         [] {
             Event_Header.Gain_Setting = 0;
             Channel_Data.Channel_R[768] = 500;
         },
         [this] {
             // Zero gain removes only the vector-sum triangles. The trace is scaled from raw
             // counts, so it is still drawn in full.
             for (const Segment &s : segs())
                 EXPECT_NE(s.color, LightGreen);
             EXPECT_EQ(inBand(0.31, Blue).size(), 3072u);
         }},
        {"plot scales",
         [] {
             Event_Header.Seismic_Plot_Scale = 0;
             Event_Header.Air_Plot_Scale = 0;
             Channel_Data.Channel_R[768] = 500;
         },
         [this] {
             // A plot scale of 0 multiplies the counts away, so the 500 at sample 768 must leave
             // the trace on its centre line.
             for (const Segment &s : inBand(0.31, Blue))
                 EXPECT_NEAR(s.y2, 0.36 * H, 1e-9);
         }},
        {"ADC_Counts",
         [] {
             Event_Header.ADC_Counts = 0;
             Channel_Data.Channel_R[768] = 500;
         },
         [this] {
             EXPECT_TRUE(inBand(0.31, Blue).empty());
             EXPECT_TRUE(page().marks().empty());
         }},
        {"Sample_Count + Extra_Samples",
         [] {
             Event_Header.Sample_Count = 0;
             Event_Header.Extra_Samples = 0;
         },
         [this] { EXPECT_TRUE(page().marks().empty()); }},
        {"Print_End = Print_Start",
         [this] {
             analysis.ZoomPrint = true;
             analysis.ZoomLPrint = analysis.ZoomRPrint = QStringLiteral("10");
         },
         [this] { EXPECT_TRUE(inBand(0.31, Blue).empty()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the header before each case, so that a divisor zeroed by the previous one does
        // not carry over. The counts and the zoom flag are reset for the same reason, and set()
        // has to come after all three.
        setKnownEvent();
        Channel_Data = common::ChannelData{};
        analysis.ZoomPrint = false;
        c.set();
        draw();
        EXPECT_TRUE(allFinite(page()));
        c.check();
    }
}

// ---- the event pump -------------------------------------------------------------

TEST_F(TraceBlock, LargestRecordPumpsEventsEveryFewThousandSamples)
{
    auto &h = Event_Header;
    h.Sample_Rate = 1024;
    h.Record_Time = common::MaxSamples / 1024.0;
    h.Extra_Samples = 256;
    // Together with the extra samples this makes exactly MaxSamples, the length that the record
    // time above also stands for at this rate.
    h.Sample_Count = common::MaxSamples - 256;
    // Opened here and not through draw(), so that the hook can be installed between opening the
    // page and drawing and sees only the pumps of the block itself.
    openBlankPage();

    // The sample each pump comes at, from the end of the last line drawn:
    // all-zero traces run on their bands' centre lines.
    const double n = common::MaxSamples;
    long long previous = 0, longest = 0;
    int pumps = 0;
    progress.onPump = [&] {
        // Centre lines lie at 0.36, 0.46, 0.56 and 0.66 H, which gives 0.5, 1.5, 2.5 and 3.5
        // before truncation. Being half a band from either edge, the result is not upset by
        // rounding.
        const int band = int((doc().CurrentY() / H - 0.31) / 0.1);
        // The inverse of xOfSample() for samples 1 to n. Adding the full length of each earlier
        // trace turns it into one running position over all four, so a gap that spans two traces
        // is measured too.
        const double i = (doc().CurrentX() - 0.01 * W) / (0.82 * W) * (n - 1) + 1;
        const long long at = band * common::MaxSamples + std::llround(i);
        longest = std::max(longest, at - previous);
        previous = at;
        ++pumps;
    };
    reports::Draw_Waves_Portrait(*module, W, H);
    // The hook refers to local variables of this test, while progress belongs to the fixture and
    // outlives them.
    progress.onPump = nullptr;
    // Counts the stretch from the last pump to the end of the fourth trace, which no further pump
    // would report.
    longest = std::max(longest, 4LL * common::MaxSamples - previous);
    EXPECT_LE(longest, 5000);
    EXPECT_GE(pumps, 4 * common::MaxSamples / 5000);
    // Reads the recorded operations directly instead of building a list with segments() for a
    // record of this size. A polyline adds one segment per point after its start, and a line kept
    // alone adds one, so the sum does not depend on merging.
    std::size_t radial = 0; // segments of the R trace, counted in place
    for (const auto &op : page().ops()) {
        if (const auto *p = std::get_if<draw::PolylineOp>(&op); p && p->color == Blue)
            radial += p->points.size();
        if (const auto *l = std::get_if<draw::LineOp>(&op); l && l->color == Blue)
            ++radial;
    }
    EXPECT_EQ(radial, std::size_t(common::MaxSamples));
}

} // namespace
} // namespace reporttest
