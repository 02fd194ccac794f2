// The landscape waveform page's frequency plot: the standards chart in its
// landscape layout (one frame, ticks on every edge, letter marks, the
// dominant half cycles), the heading with its marks, the filtered-frequency
// row, and the part drawn on a real PDF read back with poppler-utils.
// Standards databases are real SQLite files of the test's own.

#include "tests/reports/ReportFixture.h"
#include "tests/reports/StandardsFile.h"

#include "reports/LandscapeWaveform.h"
#include "reports/StandardsChart.h"

#include "support/DialogCheck.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>
#include <tuple>

namespace {

using reporttest::Blue;
using reporttest::Green;
using reporttest::Red;

// Checks the landscape frequency plot by drawing it on a recorded page and comparing the boxes,
// lines and texts with positions worked out from the chart's logarithmic scales. A test first
// writes a standards database through standards() or usbm(), sets the shared settings and samples,
// and then draws. drawChart() draws the standards chart alone, while drawPlot() draws the plot
// with its heading and filtered-frequency row. Both open a new page, so a test can draw repeatedly
// and read just the latest result. The last test sends the plot through the PDF writer and looks
// at the rendered pixels.
constexpr int LandscapeTickLines =
    2 * 18 + 2 * (10 + 10 + 9); // frequency and value ticks, both edges

using Row = reporttest::StandardRow;

// One half cycle, with its peak in counts and its length in samples. At 1024 samples per second
// its frequency is 1024 / (2 x length), so 25 samples give 20.48 Hz.
struct Cycle {
    int peak, length;
};

class LandscapeChartTest : public reporttest::ReportFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the lines below work on the module and the
        // settings it leaves behind.
        ReportFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        dbPath = dir.filePath("KRPBOMI.mdb");
        module->inputs().standardsDbPath = dbPath;
        common::Settings_Cache.Print_Mode = QStringLiteral("Landscape");
    }

    // A title entry holds the standard's number, its FreqPlot key and its printed title. A line
    // entry pairs a table number with rows of standard number, frequency and amplitude; the
    // standard number ties the rows to their title.
    void standards(std::initializer_list<std::tuple<int, QString, QString>> titles,
                   std::initializer_list<std::pair<int, std::vector<Row>>> lines = {})
    {
        reporttest::writeStandards(dbPath, titles, lines);
    }
    // The default rows are three points inside the frame and so give two curve segments, the 2
    // that the line counts of other tests add to the ticks.
    void usbm(const std::vector<Row> &rows = {{1, 1, 0.1}, {1, 10, 1}, {1, 100, 2}})
    {
        standards({{1, "USBM RI 8507", "USBM Appendix B"}}, {{1, rows}});
    }

    // The whole chart alone, returning the dominant half cycles.
    reports::DominantHalfCycles drawChart()
    {
        openBlankPage(print::OrientationLandscape);
        reports::StandardsChart chart(*module, W, H, reports::landscapeChartLayout());
        // The frame and title step reports false when the standard can't be used. The rest of the
        // chart is then not drawn, and the caller gets a result with all three channels empty.
        if (!chart.drawFramesAndTitle(QString()))
            return {};
        return chart.drawRest();
    }
    void drawPlot()
    {
        openBlankPage(print::OrientationLandscape);
        reports::Draw_Frequency_Plot_Landscape(*module, W, H);
    }

    // Two decades of frequency span the frame's width: 1 Hz falls on 0.6 W, 10 Hz on 0.785 W and
    // 100 Hz on the right edge at 0.97 W.
    double xOf(double f) const { return W * (0.6 + 0.185 * std::log10(f)); }
    // Three decades span the height of 0.4 H, with 0.01 on the bottom line at 0.95 H and 10 on the
    // top line at 0.55 H. The argument is a position on this 0.01 to 10 scale, so values in other
    // units must be scaled to it first.
    double yOf(double a) const { return H * (0.95 - 0.4 / 3 * (std::log10(a) + 2)); }
    double yFrac(double a) const { return 0.95 - 0.4 / 3 * (std::log10(a) + 2); }

    std::vector<draw::LineOp> segments() const { return reporttest::drawnSegments(page()); }

    // Start and end are compared in that order, so a line drawn the other way round isn't found.
    // The half-unit tolerance absorbs rounding of the coordinates.
    std::vector<draw::LineOp> linesBetween(double x1, double y1, double x2, double y2) const
    {
        std::vector<draw::LineOp> out;
        for (const auto &l : segments())
            if (std::abs(l.x1 - x1) < 0.5 && std::abs(l.y1 - y1) < 0.5 &&
                std::abs(l.x2 - x2) < 0.5 && std::abs(l.y2 - y2) < 0.5)
                out.push_back(l);
        return out;
    }
    static int countIn(draw::Color colour, const std::vector<draw::LineOp> &lines)
    {
        return int(std::count_if(lines.begin(), lines.end(),
                                 [colour](const draw::LineOp &l) { return l.color == colour; }));
    }
    bool hasLine(double x1, double y1, double x2, double y2) const
    {
        return !linesBetween(x1, y1, x2, y2).empty();
    }

    // The letter of `channel` at (x, y): every stroke drawn, all in one colour
    // and style; returns the first stroke.
    std::optional<draw::LineOp> letterAt(chart::EventChannel channel, double x, double y) const
    {
        std::optional<draw::LineOp> first;
        for (const auto &s : reports::chartLetterStrokes(channel)) {
            const auto found = linesBetween(x + s.x1, y + s.y1, x + s.x2, y + s.y2);
            // A single missing stroke means the letter is not there. Without this, a stray line or
            // another letter sharing a stroke could pass for the channel's mark.
            if (found.empty())
                return std::nullopt;
            if (!first)
                first = found.front();
            else if (found.front().color != first->color || !(found.front().state == first->state))
                return std::nullopt;
        }
        return first;
    }

    // Half cycles written into a channel array, each `length` samples of
    // alternating sign with its peak in the middle, between two half cycles
    // of 600 samples that fall left of the chart (the first half cycle of a
    // channel counts a sample less, the last runs on to the record's end).
    static void halfCycles(common::ChannelArray &channel, std::initializer_list<Cycle> cycles)
    {
        // The index is raised before each write, so the samples start at entry 1 and entry 0 stays
        // untouched.
        int n = 0, sign = 1;
        const auto put = [&](int peak, int length, int filler) {
            // The peak goes to position length / 2, for example the third of 4 samples. All the
            // others hold the filler, which has to stay below the peak for the peak to be the half
            // cycle's largest value.
            for (int k = 0; k < length; ++k)
                channel[++n] = sign * (k == length / 2 ? peak : filler);
            sign = -sign;
        };
        // 600 samples are 1024 / 1200 = 0.85 Hz, below the 1 Hz left edge, so the two outer half
        // cycles leave no letter on the chart. Their peak of 4 also keeps them from becoming the
        // dominant one.
        put(4, 600, 4);
        for (const Cycle &c : cycles)
            put(c.peak, c.length, 10);
        put(4, 600, 4);
        // n ends on the last index written, and n + 1 also counts entry 0. Half cycles of 25 and 4
        // samples give 600 + 25 + 4 + 600 = 1229, so 1230 is passed.
        common::Channel_Data.touch(n + 1);
    }

    QTemporaryDir dir;
    QString dbPath;
};

} // namespace

TEST_F(LandscapeChartTest, OneFrameTitleTicksOnEveryEdgeCaptionsAndNumbers)
{
    usbm({{1, 1, 0.1}, {1, 80, 2}, {1, 120, 3}});
    drawChart();

    const auto boxes = page().boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NEAR(boxes[0].x1, 0.6 * W, 1e-6);
    EXPECT_NEAR(boxes[0].y1, 0.55 * H, 1e-6);
    EXPECT_NEAR(boxes[0].x2, 0.97 * W, 1e-6);
    EXPECT_NEAR(boxes[0].y2, 0.95 * H, 1e-6);
    EXPECT_FALSE(boxes[0].filled);

    // The segment that ends at 120 Hz is left out whole.
    EXPECT_EQ(segments().size(), std::size_t(LandscapeTickLines + 1));
    EXPECT_TRUE(hasLine(xOf(1), yOf(0.1), xOf(80), yOf(2)));
    for (double f : {2.0, 30.0, 100.0}) {
        EXPECT_TRUE(hasLine(xOf(f), 0.55 * H, xOf(f), 0.56 * H)) << f;
        EXPECT_TRUE(hasLine(xOf(f), 0.95 * H, xOf(f), 0.94 * H)) << f;
    }
    for (double a : {0.01, 0.5, 9.0}) {
        EXPECT_TRUE(hasLine(0.6 * W, yOf(a), 0.605 * W, yOf(a))) << a;
        EXPECT_TRUE(hasLine(0.97 * W, yOf(a), 0.965 * W, yOf(a))) << a;
    }
    EXPECT_FALSE(hasLine(0.6 * W, yOf(10), 0.605 * W, yOf(10))); // the top edge gets none

    struct Expected {
        QString text;
        double x, y;
        double size;
        bool bold;
    };
    const QString title = "USBM Appendix B";
    doc().setFontSize(11); // measured in the title's font
    doc().setFontBold(false);
    // The position depends on the text's width in the document's current font, so it has to be
    // worked out before the font is changed for the captions below.
    const double titleX = reports::centredX(doc(), W, 0.785, title) / W;
    const double titleY = reports::centredY(doc(), H, 0.525, title) / H;
    doc().setFontSize(10);
    doc().setFontBold(true);
    // the box caption ends on the top value label, the frequency caption on the frame's bottom line
    const QString box = caption(1203) + " (in/s)", frequency = caption(1217) + " (Hz)";
    const auto topLabel = findText(QStringLiteral(" 10.00"));
    ASSERT_TRUE(topLabel);
    // Positions are shares of the page. Since y grows downwards, std::min picks the higher of two
    // places: a caption keeps its usual height unless its text would reach too far down, and is
    // then lifted by its own height.
    const Expected expected[] = {
        {title, titleX, titleY, 11, false},
        {box, 0.58, std::min(0.53, (topLabel->y - doc().TextHeight(box)) / H), 10, true},
        {frequency, reports::centredX(doc(), W, 0.785, frequency) / W,
         std::min(0.97, reports::PageFrameBottom - doc().TextHeight(frequency) / H), 10, true},
        {"1", 0.6, 0.955, 10, true},
        {"10", 0.78, 0.955, 10, true},
        {"100", 0.96, 0.955, 10, true},
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.text.toStdString());
        const auto t = findText(e.text);
        ASSERT_TRUE(t);
        EXPECT_NEAR(fracX(*t), e.x, 1e-9);
        EXPECT_NEAR(fracY(*t), e.y, 1e-9);
        EXPECT_EQ(t->fontSize, e.size);
        EXPECT_EQ(t->state.font.bold, e.bold);
        EXPECT_FALSE(t->state.font.italic);
    }
    EXPECT_EQ(doc().FontSize(), 10);
    EXPECT_TRUE(doc().FontBold());
}

TEST_F(LandscapeChartTest, ValueLabelsAndUnitsByUnitsAndSampleKind)
{
    struct Case {
        const char *units;
        int sampleKind;
        const char *velocityUnit;
        double velFactor;
        std::vector<QString> labels; // L1 (top) to L4
        const char *unit;
        int curveLines;
    };
    const Case cases[] = {
        {"IN", 1000, "", 1, {" 10.00", "  1.00", "  0.10", "  0.01"}, "in/s", 2},
        // true top decade
        {"MM", 1000, "", 25.4, {"1000.0", "100.00", " 10.00", "  1.00"}, "mm/s", 2},
        {"IN", 51200, "MG", 1, {"256.00", " 25.60", "  2.56", " 0.256"}, "mg", 0},
        {"MM", 51200, "MG", 1, {"256.00", " 25.60", "  2.56", " 0.256"}, "mg", 0},
    };
    // The upper three labels are placed 10 percent above their decade value, which on the
    // logarithmic scale is a small fixed lift over the line. The lowest stands at 0.94, just above
    // the frame's bottom line.
    const double heights[] = {yFrac(11), yFrac(1.1), yFrac(0.11), 0.94};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.units) + " " + std::to_string(c.sampleKind));
        usbm();
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        common::Event_Header.Sample_Kind = c.sampleKind;
        common::Velocity_Unit = QString::fromLatin1(c.velocityUnit);
        // The factor turns the standard's in/s into the shown unit. The labels don't simply follow
        // it: in mm/s the top line is 1000, since 10 x 25.4 = 254 lies above the 100 decade.
        common::Unit_Factors.Vel_Factor = c.velFactor;
        drawChart();
        for (std::size_t i = 0; i < 4; ++i) {
            const auto t = findText(c.labels[i]);
            ASSERT_TRUE(t) << c.labels[i].toStdString();
            EXPECT_NEAR(fracX(*t), valueLabelX(*t, 0.6, 0.03), 1e-9);
            EXPECT_NEAR(fracY(*t), heights[i], 1e-9);
            EXPECT_FALSE(t->state.font.bold);
        }
        EXPECT_TRUE(findText(caption(1203) + " (" + c.unit + ")"));
        // Velocity gives 94 + 2 = 96 lines. For acceleration the standard's curves are left out,
        // as its points are velocities, and the 94 ticks remain.
        EXPECT_EQ(segments().size(), std::size_t(LandscapeTickLines + c.curveLines));
    }
}

TEST_F(LandscapeChartTest, CurvePointsScaleWithTheUnitFactor)
{
    usbm({{1, 1, 0.1}, {1, 10, 2}});
    // In mm/s the top line stands for 1000 instead of 10, so a value is multiplied by 25.4 and
    // divided by 100 to get its place: 0.1 becomes 0.0254 and 2 becomes 0.508.
    common::Settings_Cache.Units = QStringLiteral("MM");
    drawChart();
    // 2 in/s sits at a = 0.508, between the decade lines labelled 10.00 and 100.00.
    EXPECT_TRUE(hasLine(xOf(1), yOf(0.0254), xOf(10), yOf(0.508)));
}

TEST_F(LandscapeChartTest, LettersMarkTheHalfCyclesInsideTheFrameInTheChannelColours)
{
    usbm();
    // R: 25 samples at 1024 /s (20.48 Hz) and 4 samples (128 Hz, outside) with
    // the largest peak; T: 10 samples; V: nothing.
    halfCycles(common::Channel_Data.Channel_R, {{400, 25}, {900, 4}});
    halfCycles(common::Channel_Data.Channel_T, {{300, 10}});
    // Cleared so that the 100 checked at the end can only come from this draw.
    progress.bar = 0;
    const reports::DominantHalfCycles dominant = drawChart();

    const double k =
        1.0 / 1024 * 1000 / 4 / 100; // in/s per count: 1 / (ADC / 2) x Sample_Kind / gain / 100
    // A half cycle of 25 samples belongs to a full cycle of 50, hence 1024 / 50. The height is 400
    // x 0.00244 = 0.977 in/s, just under the line for 1.
    const auto r = letterAt(chart::EventChannel::R, xOf(1024.0 / 50), yOf(400 * k));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->color, Blue);
    const auto t = letterAt(chart::EventChannel::T, xOf(1024.0 / 20), yOf(300 * k));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->color, Red);
    // 900 counts are about 2.2 in/s, well within the value range, so it is the frequency of 128 Hz
    // alone that keeps this letter off the chart.
    EXPECT_FALSE(letterAt(chart::EventChannel::R, xOf(128), yOf(900 * k))); // outside: not drawn
    EXPECT_TRUE(page().marks().empty());

    // The running maximum counts the mark outside the frame.
    EXPECT_EQ(dominant.R, 4.0);
    EXPECT_EQ(dominant.T, 10.0);
    EXPECT_FALSE(dominant.V);
    EXPECT_EQ(progress.bar, 100);
    EXPECT_EQ(doc().LineColor(), Green); // the vertical channel's colour, set last
}

TEST_F(LandscapeChartTest, AccelerationMarksSitAtMgOver256InEitherUnitSetting)
{
    for (const char *units : {"IN", "MM"}) {
        SCOPED_TRACE(units);
        usbm();
        common::Settings_Cache.Units = QString::fromLatin1(units);
        common::Event_Header.Sample_Kind = 51200;
        common::Velocity_Unit = QStringLiteral("MG");
        // 2048 counts: 2048 / 1024 x 51200 / 4 / 100 = 256 mg, on the top line.
        halfCycles(common::Channel_Data.Channel_V, {{2048, 32}, {256, 16}});
        drawChart();
        // 256 mg divided by 25.6 is 10, exactly the top line, so a mark on the frame's edge still
        // counts as inside. The 32 samples of this half cycle give 1024 / 64 = 16 Hz.
        EXPECT_TRUE(letterAt(chart::EventChannel::V, xOf(16), 0.55 * H));
        EXPECT_TRUE(letterAt(chart::EventChannel::V, xOf(32), yOf(32 / 25.6)));
        EXPECT_EQ(segments().size(),
                  std::size_t(LandscapeTickLines + 2 * 2)); // two letters, no curves
    }
}

TEST_F(LandscapeChartTest, IndianClassesKeepTheirStyleForMarksWithColourOff)
{
    // The step curves of the class walk, the legend and the strokes; the
    // key in small letters.
    standards({{5, "india-dgms", "DGMS India"}},
              {{1, {{5, 1, 5}, {5, 8, 5}, {5, 8, 10}, {5, 25, 10}, {5, 25, 15}, {5, 100, 15}}},
               {2, {{5, 1, 5}, {5, 8, 5}, {5, 20, 10}, {5, 50, 20}, {5, 100, 20}, {5, 120, 20}}}});
    common::Settings_Cache.FreqPlot = QStringLiteral("india-dgms");
    // Written once before the loop, as the samples stay in place for both colour settings.
    halfCycles(common::Channel_Data.Channel_R, {{400, 25}});
    for (const char *colour : {"N", "Y"}) {
        SCOPED_TRACE(colour);
        common::Settings_Cache.Color = QString::fromLatin1(colour);
        openBlankPage(print::OrientationLandscape);
        // Starts each round from a solid line, so the style 1 found afterwards is one the chart
        // has set and not a leftover of the round before.
        doc().setDrawStyle(0);
        reports::StandardsChart chart(*module, W, H, reports::landscapeChartLayout());
        ASSERT_TRUE(chart.drawFramesAndTitle(QString()));
        chart.drawRest();

        const std::vector<std::pair<Row, Row>> steps = {
            {{0, 1, 5}, {0, 8, 5}},     {{0, 8, 5}, {0, 8, 10}},     {{0, 8, 10}, {0, 25, 10}},
            {{0, 25, 10}, {0, 25, 15}}, {{0, 25, 15}, {0, 100, 15}},
        };
        for (const auto &[a, b] : steps) {
            EXPECT_EQ(countIn(Red, linesBetween(xOf(a.frq), yOf(a.amp), xOf(b.frq), yOf(b.amp))), 1)
                << a.frq << "-" << b.frq; // BOMSET 1: style 1 in red
        }
        // The table also has a point at 20 Hz with 10, but it lies exactly on the way: 20 is the
        // geometric mean of 8 and 50, and 10 that of 5 and 20. On logarithmic axes it is no
        // corner, and one line from 8 to 50 Hz is expected.
        const std::vector<std::pair<Row, Row>> slope = {
            {{0, 1, 5}, {0, 8, 5}}, {{0, 8, 5}, {0, 50, 20}}, {{0, 50, 20}, {0, 100, 20}}};
        for (const auto &[a, b] : slope)
            EXPECT_EQ(countIn(Blue, linesBetween(xOf(a.frq), yOf(a.amp), xOf(b.frq), yOf(b.amp))),
                      1)
                << a.frq << "-" << b.frq; // BOMSET 2: style 2 in blue

        // Four tables (BOMTITLES last): styles 1, 2, 0, 1 with their strokes;
        // no frequency caption.
        EXPECT_TRUE(hasLine(0.61 * W, 0.98 * H, 0.65 * W, 0.98 * H));
        EXPECT_TRUE(hasLine(0.61 * W, 0.96 * H, 0.65 * W, 0.96 * H));
        EXPECT_TRUE(hasLine(0.85 * W, 0.97 * H, 0.89 * W, 0.97 * H));
        EXPECT_FALSE(findPrefix(caption(1217)));
        struct Legend {
            const char *text;
            double x, y;
            draw::Color colour;
        };
        for (const Legend &l : {Legend{"Industrial Buildings", 0.65, 0.95, Blue},
                                Legend{"Domestic houses/structures", 0.65, 0.97, Red},
                                Legend{"Historic object, sensitive structures", 0.8, 0.97, 0}}) {
            const auto t = findText(l.text);
            ASSERT_TRUE(t) << l.text;
            EXPECT_NEAR(fracX(*t), l.x, 1e-9);
            EXPECT_NEAR(fracY(*t), l.y, 1e-9);
            // Checked in both rounds: the legends keep their class colours even when the colour
            // setting is N.
            EXPECT_EQ(textColour(*t), l.colour);
        }

        const auto r =
            letterAt(chart::EventChannel::R, xOf(1024.0 / 50), yOf(400.0 / 1024 * 1000 / 4 / 100));
        ASSERT_TRUE(r);
        // With colour off the marks are given no channel colour and take over the pen the class
        // curves and legend left behind. The marks therefore depend on being drawn after the
        // classes, and on which class comes last.
        if (colour[0] == 'N') {
            EXPECT_EQ(r->color, Red); // the last class: style 1 in red
            EXPECT_EQ(doc().DrawStyle(), 1);
        } else {
            EXPECT_EQ(r->color, Blue);
        }
    }
}

TEST_F(LandscapeChartTest, DominantHalfCycleIsTheFirstOfTheLargestPeaks)
{
    struct Case {
        const char *name;
        // Each entry is a peak followed by a length, so the expected result is the second number
        // of the winning entry.
        common::PointList points; // entry 0 unused
        int count;
        std::optional<double> length;
    };
    // A later peak wins only if it is larger, so of two peaks of 500 the first, with length 4, is
    // kept. A peak of 0 never wins, and a count of 60 on a list with one usable entry has to stop
    // at the list's end.
    const Case cases[] = {
        {"largest first", {{0, 0}, {500, 4}, {300, 10}}, 2, 4.0},
        {"first among equals", {{0, 0}, {300, 10}, {500, 4}, {500, 8}}, 3, 4.0},
        {"beyond count ignored", {{0, 0}, {300, 10}, {900, 2}}, 1, 10.0},
        {"fillers of peak 0", {{0, 0}, {0, 5}, {0, 6}}, 2, std::nullopt},
        {"empty", {{0, 0}}, 0, std::nullopt},
        {"count past the list", {{0, 0}, {200, 7}}, 60, 7.0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(reports::dominantHalfCycle(c.points, c.count), c.length) << c.name;
}

TEST_F(LandscapeChartTest, HeadingMarksFollowTheWorkedTable)
{
    struct Case {
        bool fv, zoom, zp, airOnly, aWeighting;
        const char *heading;
    };
    // Every row of the table, with each "any" taken both ways.
    std::vector<Case> cases;
    // b1 and b2 stand for the columns that make no difference to a row. In the unfiltered rows
    // they are the air-only and A-weighting flags; in the dBA rows b1 is the zoom and b2 the
    // air-only flag.
    for (bool b1 : {false, true})
        for (bool b2 : {false, true}) {
            cases.push_back({false, false, false, b1, b2, "Waveform Analysis / Frequency Plot"});
            for (bool zp : {false, true})
                cases.push_back(
                    {false, true, zp, b1, b2, "Waveform Analysis (Zoom) / Frequency Plot (CUT)"});
            cases.push_back(
                {false, false, true, b1, b2, "Waveform Analysis (Zoom) / Frequency Plot (CUT)"});
            for (bool zp : {false, true})
                cases.push_back(
                    {true, b1, zp, b2, true, "Waveform Analysis (dBA) / Frequency Plot"});
        }
    cases.push_back({true, false, false, false, false,
                     "Waveform Analysis (Filtered) / Frequency Plot (Filtered)"});
    cases.push_back({true, false, true, false, false,
                     "Waveform Analysis (Filtered) (Zoom) / Frequency Plot (Filtered) (CUT)"});
    for (bool zp : {false, true}) {
        cases.push_back({true, true, zp, false, false,
                         "Waveform Analysis (Filtered) (CUT) / Frequency Plot (Filtered) (CUT)"});
        // An air-only filter doesn't touch the seismic channels in the frequency plot, so that
        // half of the heading drops the filter word and keeps just the cut mark.
        cases.push_back({true, true, zp, true, false,
                         "Waveform Analysis (Filtered) (CUT) / Frequency Plot (CUT)"});
    }
    for (const Case &c : cases) {
        const reports::HeadingState s{c.fv, c.zoom, c.zp, c.airOnly, c.aWeighting};
        const reports::HeadingMarks m = reports::headingMarks(s, QStringLiteral("Filtered"));
        EXPECT_EQ(
            ("Waveform Analysis" + m.waveform + " / Frequency Plot" + m.frequency).toStdString(),
            c.heading)
            << "FV " << c.fv << " zoom " << c.zoom << " ZP " << c.zp << " air " << c.airOnly
            << " A " << c.aWeighting;
    }
}

TEST_F(LandscapeChartTest, HeadingStandsBetweenTheChartTitleAndItsLabelsInEitherLanguage)
{
    usbm();
    analysis.FilterMode = true;
    common::Analysis_Zoomed = true;
    for (texts::Language l : {texts::Language::English, texts::Language::German}) {
        // The language has to be set before drawing, and the expected text is built under the same
        // one, as caption() follows the current language.
        setLanguage(l);
        drawPlot();
        const QString filtered = " (" + caption(1467) + ")";
        const QString heading =
            caption(1019) + filtered + " (CUT) / " + caption(1020) + filtered + " (CUT)";
        const auto t = findText(heading);
        ASSERT_TRUE(t) << heading.toStdString();
        doc().setFontSize(13); // measured in the heading's font
        doc().setFontBold(true);
        EXPECT_NEAR(t->x, reports::absoluteCentredX(doc(), W, heading), 1e-9);
        EXPECT_NEAR(fracY(*t), 0.5, 1e-9);
        EXPECT_EQ(t->fontSize, 13);
        EXPECT_TRUE(t->state.font.bold);
        // Texts are recorded in drawing order, so this pins the sequence: the chart title first,
        // the heading straight after it, and the axis labels later.
        const auto all = texts();
        ASSERT_GE(all.size(), 2u);
        EXPECT_EQ(all[0].text, "USBM Appendix B");
        EXPECT_EQ(all[1].text, heading);
    }
}

TEST_F(LandscapeChartTest, FilteredFrequencyRowOnlyForASeismicFilterInItsColour)
{
    usbm();
    // R: dominant 25 samples, T: 16; V has no half cycle and gets an empty field.
    halfCycles(common::Channel_Data.Channel_R, {{400, 25}});
    halfCycles(common::Channel_Data.Channel_T, {{300, 16}});
    struct Case {
        bool filterShown, airOnly;
        const char *filterType, *colour;
        bool row;
        draw::Color rowColour;
    };
    // The row needs a shown filter that is neither air-only nor A-weighting. The second case
    // differs from the first in the colour setting alone, which turns the row from red to black.
    const Case cases[] = {
        {true, false, "Low-Pass", "Y", true, Red}, {true, false, "Low-Pass", "N", true, 0},
        {true, true, "Low-Pass", "Y", false, 0},   {true, false, "A-Weighting", "Y", false, 0},
        {false, false, "Low-Pass", "Y", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.filterType) + " air " + std::to_string(c.airOnly) + " colour " +
                     c.colour);
        analysis.FilterMode = c.filterShown;
        module->Air_Only_Filter = c.airOnly;
        common::Filter_Settings.Filter_Type = QString::fromLatin1(c.filterType);
        common::Settings_Cache.Color = QString::fromLatin1(c.colour);
        drawPlot();
        const auto label = findText(caption(1467) + " (Hz)");
        ASSERT_EQ(label.has_value(), c.row);
        if (!c.row)
            continue;
        const auto r = findText("20.48"), t = findText("32.00");
        ASSERT_TRUE(r);
        ASSERT_TRUE(t);
        for (const auto &[text, cx] :
             {std::pair{*label, 0.125}, std::pair{*r, 0.275}, std::pair{*t, 0.385}}) {
            EXPECT_NEAR(text.x, reports::centredX(doc(), W, cx, text.text), 1e-9)
                << text.text.toStdString();
            EXPECT_NEAR(text.y, reports::centredY(doc(), H, 0.435, text.text), 1e-9);
            EXPECT_EQ(textColour(text), c.rowColour);
            EXPECT_TRUE(text.state.font.bold);
        }
        // Nothing in the vertical channel's field.
        for (const auto &x : texts())
            EXPECT_FALSE(std::abs(fracY(x) - 0.435) < 0.02 && fracX(x) > 0.44 && fracX(x) < 0.55)
                << x.text.toStdString();
    }
    // A missing half cycle and a length of 0 both give an empty text; 0 can't be turned into a
    // frequency because it would be the divisor.
    EXPECT_EQ(reports::filteredFrequencyTexts({25.0, std::nullopt, 0.0}, 1024),
              (std::array<QString, 3>{"20.48", "", ""}));
}

TEST_F(LandscapeChartTest, AMissingOrUnopenableStandardEndsAfterTheFrameWithoutTheHeading)
{
    struct Case {
        const char *name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"unknown FreqPlot",
         [this] {
             standards({{1, "USBM", "USBM"}});
         }},
        {"not a database",
         [this] {
             // The valid database of the case before is removed, and 4096 bytes without an SQLite
             // header take its place, so the file exists but can't be read as one.
             QFile::remove(dbPath);
             QFile f(dbPath);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(4096, 'x'));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        // The answer has to be set up before drawing, because the message box appears during the
        // draw.
        testsupport::answerButton(platform::dialogs::vbOK);
        drawPlot();
        ASSERT_EQ(testsupport::messages().size(), 1u);
        EXPECT_EQ(testsupport::messages()[0].text, caption(1327));
        EXPECT_EQ(page().boxes().size(), 1u);
        EXPECT_TRUE(segments().empty());
        EXPECT_TRUE(texts().empty());
        // Without this the next case would find two messages and fail its count of one.
        testsupport::clearMessages();
    }
}

namespace {

// The limits leave room for the blended pixels at the edge of a stroke, while pale mixtures with
// the white page, black text and grey lines fall through.
bool isBlue(QRgb c)
{
    return qBlue(c) > 180 && qRed(c) < 90 && qGreen(c) < 90;
}
bool isRed(QRgb c)
{
    return qRed(c) > 180 && qBlue(c) < 90 && qGreen(c) < 90;
}
// Green is judged by its lead of 50 over red and blue with a low floor of 100, so that a dark
// green is recognised too.
bool isGreen(QRgb c)
{
    return qGreen(c) > 100 && qGreen(c) > qRed(c) + 50 && qGreen(c) > qBlue(c) + 50;
}

// A program that doesn't start gives an empty text, and the caller's checks on the content then
// fail.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

} // namespace

// Through the real PDF writer: a Letter landscape page whose coloured
// letters lie in the chart frame, and the heading and caption in the text.
TEST_F(LandscapeChartTest, PdfPageKeepsTheLettersInsideTheChartFrame)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    usbm();
    // All lengths used here, from 10 to 64 samples, give 51.2 down to 8 Hz, so every one of these
    // letters belongs inside the frame.
    halfCycles(common::Channel_Data.Channel_R, {{400, 25}, {200, 40}, {150, 12}});
    halfCycles(common::Channel_Data.Channel_T, {{300, 16}, {600, 30}});
    halfCycles(common::Channel_Data.Channel_V, {{800, 10}, {500, 20}, {100, 64}});
    drawPlot();
    const QString pdf = dir.filePath("landscape.pdf");
    doc().PdfFileName(pdf);
    // The file name must be set before closing, and the tools below can read the file only once
    // the document is closed.
    ASSERT_TRUE(doc().CloseDocument().ok);

    EXPECT_TRUE(run("pdfinfo", {pdf}).contains(QRegularExpression("Page size:\\s+792 x 612 pts")));
    const QString text = run("pdftotext", {"-raw", pdf, "-"});
    EXPECT_TRUE(text.contains("USBM Appendix B"));
    EXPECT_TRUE(text.contains("Waveform Analysis / Frequency Plot"));
    // With -raw the text comes in the order it was written to the page, so this compares drawing
    // order and not position.
    EXPECT_LT(text.indexOf("USBM Appendix B"), text.indexOf("Waveform Analysis"));

    const QString stem = dir.filePath("page");
    // At 72 dots per inch one pixel is one point, so the image is 792 wide and pixel positions
    // need no scaling. -singlefile keeps the page number out of the file name, giving page.ppm.
    run("pdftoppm", {"-r", "72", "-singlefile", pdf, stem});
    const QImage image(stem + ".ppm");
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), 792);
    constexpr double Margin = 566.929 / 20, Wpt = (792 - 2 * Margin) * 0.9,
                     Hpt = (612 - 2 * Margin) * 0.95;
    // 2 points are about 0.003 of the 661.8 point width. The same share of the 527.5 point height
    // is still 1.6 points, enough for the 1.5 the letters reach out.
    constexpr double Slack = 2.0 / Wpt; // the letters reach 30 twips (1.5 pt) past their point
    for (const auto &[name, colour] :
         {std::pair{"blue", &isBlue}, std::pair{"red", &isRed}, std::pair{"green", &isGreen}}) {
        int inside = 0, outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (!colour(image.pixel(x, y)))
                    continue;
                // Half a pixel is added to measure from the pixel's centre, then the margin is
                // taken off to get the same page shares the chart is laid out in.
                const double fx = (x + 0.5 - Margin) / Wpt, fy = (y + 0.5 - Margin) / Hpt;
                const bool in = fx >= 0.6 - Slack && fx <= 0.97 + Slack && fy >= 0.55 - Slack &&
                                fy <= 0.95 + Slack;
                ++(in ? inside : outside);
            }
        // Shows that letters of this colour were really found; on a page without them the check
        // for none outside would pass by itself.
        EXPECT_GT(inside, 5) << name;
        EXPECT_EQ(outside, 0) << name;
    }
}
