// The standards chart of the portrait waveform page: frames, title, labels,
// limit curves (ordinary and the Indian classes with their cycle), the event
// marks, and the failures that end the chart after its frames. Standards
// databases are real SQLite files of the test's own.

#include "tests/reports/ReportFixture.h"
#include "tests/reports/StandardsFile.h"

#include "reports/Pages.h"
#include "reports/StandardsChart.h"

#include "platform/db/Database.h"
#include "support/DialogCheck.h"

#include <QFile>

#include <cmath>

using platform::db::Database;
using platform::db::FieldType;

namespace {

// Checks the standards chart on its own. A test writes a small standards database, sets the shared
// event and settings records, draws onto a blank page and reads back the recorded segments, texts
// and marks. Expected positions come from the chart's logarithmic scales, rebuilt here from W and
// H, and expected line totals are sums of frame, tick and curve lines. W and H get their values
// when a page is opened, so positions can be worked out only after that. Cases in a loop draw a
// new document each time, so their counts belong to the latest drawing alone.
constexpr int FrameLines = 12;
// 18 is nine ticks for each of the two frequency decades (1 to 100 Hz), 27 is nine for each of the
// three value decades, which gives 135 lines for the three boxes.
constexpr int TickLines = 3 * (18 + 27); // frequency and value ticks of three boxes
// Fractions of W. With a tenth of W per decade, 100 Hz in the first box lies at 0.1 + 0.1 x 2 =
// 0.3.
constexpr double BoxLeft[] = {0.1, 0.4, 0.7};

using Segment = draw::LineOp;
using Row = reporttest::StandardRow;

class StandardsChartTest : public reporttest::ReportFixture {
protected:
    // The base set-up must run first because it creates the module whose inputs are changed here.
    // No database exists yet at this path; each test makes the one it needs.
    void SetUp() override
    {
        ReportFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        dbPath = dir.filePath("KRPBOMI.mdb");
        module->inputs().standardsDbPath = dbPath;
    }

    // An ASSERT that fails in the writer ends only the writer, not the calling test. Without
    // `lines` the three point tables still exist, but empty.
    void standards(std::initializer_list<std::tuple<int, QString, QString>> titles,
                   std::initializer_list<std::pair<int, std::vector<Row>>> lines = {})
    {
        reporttest::writeStandards(dbPath, titles, lines);
    }

    void draw(const QString &markText = QString())
    {
        openBlankPage();
        reports::Draw_Chart_Portrait(*module, W, H, markText);
    }

    // Chart coordinates of box b (0..2), in twips.
    double xOf(int box, double f) const { return W * (BoxLeft[box] + 0.1 * std::log10(f)); }
    // The value axis spans three decades of 0.06 H each: 0.01 lies at 0.96 H, 1 at 0.84 H and 10
    // at 0.78 H. The argument must be above zero.
    double yOf(double v) const { return H * (0.96 - 0.06 * (std::log10(v) + 2)); }

    // Lines come first and polyline pieces after them, so the list is not in drawing order. Tests
    // may count and search it, but must not rely on neighbours.
    std::vector<Segment> segments() const { return reporttest::drawnSegments(page()); }

    // Compares the start point only, within half a recorded unit, so a segment drawn in the
    // opposite direction is not found.
    std::vector<Segment> linesFrom(double x, double y) const
    {
        std::vector<Segment> out;
        for (const auto &l : segments())
            if (std::abs(l.x1 - x) < 0.5 && std::abs(l.y1 - y) < 0.5)
                out.push_back(l);
        return out;
    }

    std::vector<Segment> linesBetween(double x1, double y1, double x2, double y2) const
    {
        std::vector<Segment> out;
        for (const auto &l : linesFrom(x1, y1))
            if (std::abs(l.x2 - x2) < 0.5 && std::abs(l.y2 - y2) < 0.5)
                out.push_back(l);
        return out;
    }
    int countLines(double x1, double y1, double x2, double y2) const
    {
        return int(linesBetween(x1, y1, x2, y2).size());
    }

    int countText(const QString &text) const
    {
        int n = 0;
        for (const auto &t : texts())
            n += t.text == text;
        return n;
    }

    // The state after a failed lookup: the twelve frame lines are there, but no tick, text or
    // event mark.
    void expectOnlyFrames()
    {
        EXPECT_EQ(segments().size(), std::size_t(FrameLines));
        EXPECT_TRUE(texts().empty());
        EXPECT_TRUE(page().marks().empty());
    }

    // Half cycles of `length` samples and peak `peak` in Channel_R, then silence.
    void radialHalfCycles(std::initializer_list<std::pair<int, int>> cycles)
    {
        // The sample index is raised before each write, so sample 0 stays silent. {50, 20}
        // followed by {400, 5} fills samples 1 to 20 with the peak at 11, then 21 to 25 with -400
        // at 23.
        int n = 0, sign = 1;
        for (const auto &[peak, length] : cycles) {
            for (int k = 0; k < length; ++k)
                common::Channel_Data.Channel_R[++n] = sign * (k == length / 2 ? peak : 10);
            sign = -sign;
        }
        common::Channel_Data.touch(n + 1);
    }

    QTemporaryDir dir;
    QString dbPath;
};

// The first number of each row equals the BOMDEX of the title it belongs to. The last point lies
// beyond the 100 Hz edge on purpose.
const std::vector<Row> UsbmLine = {{1, 1, 0.1}, {1, 10, 1}, {1, 100, 2}, {1, 120, 3}};

} // namespace

TEST_F(StandardsChartTest, OrdinaryStandardDrawsTitlesLabelsAndCurvesUpTo100Hz)
{
    for (const char *units : {"IN", "MM"}) {
        SCOPED_TRACE(units);
        QFile::remove(dbPath);
        standards({{1, "USBM RI 8507", "USBM Appendix B"}}, {{1, UsbmLine}});
        common::Settings_Cache.Units = QString::fromLatin1(units);
        draw();

        ASSERT_TRUE(findText(caption(1198) + " - USBM Appendix B"));
        // The unit stays in/s in the MM pass too, because it goes by Vel_Factor and not by Units.
        EXPECT_EQ(allWithPrefix(caption(1192) + " ( in/s)").size(), 1u);
        EXPECT_EQ(allWithPrefix(caption(1217) + " (Hz)").size(), 3u);
        EXPECT_EQ(countText("1"), 3);
        EXPECT_EQ(countText("10"), 3);
        EXPECT_EQ(countText("100"), 3);

        // In MM the axis labels are a hundred times those of IN, so 1 in/s = 25.4 mm/s is plotted
        // where 25.4 / 100 = 0.254 lies on the inch scale.
        const double k = units == QLatin1String("MM") ? 0.254 : 1;
        EXPECT_EQ(segments().size(), std::size_t(FrameLines + TickLines + 2 * 3));
        for (int box = 0; box < 3; ++box) {
            EXPECT_EQ(countLines(xOf(box, 1), yOf(0.1 * k), xOf(box, 10), yOf(k)), 1);
            EXPECT_EQ(countLines(xOf(box, 10), yOf(k), xOf(box, 100), yOf(2 * k)), 1);
            EXPECT_TRUE(linesFrom(xOf(box, 100), yOf(2 * k)).empty()); // the segment to 120 Hz
        }
    }
}

TEST_F(StandardsChartTest, ValueLabelsFollowUnitsAndAccelerationTitlesFollowVelFactor)
{
    struct Case {
        const char *units;
        int sampleKind;
        double velFactor;
        std::vector<QString> labels; // top to bottom
        const char *unit;
    };
    // Units moves the velocity labels by two decades, while Vel_Factor changes only the unit in
    // the titles. For acceleration the top label is 51200 / 200 = 256 whatever Units says.
    const Case cases[] = {
        {"IN", 1000, 1, {" 10.00", "  1.00", "  0.10", "  0.01"}, " in/s"},
        {"MM", 1000, 1, {"1000.0", "100.00", " 10.00", "  1.00"}, " in/s"}, // the true top decade
        {"IN", 1000, 25.4, {" 10.00", "  1.00", "  0.10", "  0.01"}, " mm/s"},
        {"IN", 51200, 1, {"256.00", " 25.60", "  2.56", " 0.256"}, " in/s"},
        {"MM", 51200, 25.4, {"256.00", " 25.60", "  2.56", " 0.256"}, " mm/s"},
    };
    // The upper three labels sit slightly above their decade line, at 1.1 times its value: 11
    // gives about 0.7775 H against 0.78 H for the line at 10. The lowest has a fixed height. The
    // heights are the same in every case.
    const double heights[] = {0.96 - 0.06 * (std::log10(11.0) + 2),
                              0.96 - 0.06 * (std::log10(1.1) + 2),
                              0.96 - 0.06 * (std::log10(0.11) + 2), 0.95};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.units) + " " + std::to_string(c.sampleKind));
        QFile::remove(dbPath);
        standards({{1, "USBM RI 8507", "USBM"}}, {{1, UsbmLine}});
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        common::Event_Header.Sample_Kind = c.sampleKind;
        common::Unit_Factors.Vel_Factor = c.velFactor;
        draw();
        for (std::size_t i = 0; i < 4; ++i) {
            const auto all = allWithPrefix(c.labels[i]);
            ASSERT_EQ(all.size(), 3u) << c.labels[i].toStdString();
            EXPECT_NEAR(fracX(all[0]), valueLabelX(all[0], 0.1, 0.043), 1e-9);
            EXPECT_NEAR(fracY(all[0]), heights[i], 1e-9);
        }
        EXPECT_TRUE(findText(caption(1193) + " (" + c.unit + ")"));
        // Acceleration: axes and marks, no limit curves.
        const int curveLines = c.sampleKind == 51200 ? 0 : 2 * 3;
        EXPECT_EQ(segments().size(), std::size_t(FrameLines + TickLines + curveLines));
    }
}

TEST_F(StandardsChartTest, ClassCycleStartsFromTheDocumentsDrawStyle)
{
    // Each point table holds one plateau of the standard at its own amplitude.
    std::initializer_list<std::pair<int, std::vector<Row>>> lines = {{1, {{5, 1, 1}, {5, 100, 1}}},
                                                                     {2, {{5, 1, 2}, {5, 100, 2}}},
                                                                     {3, {{5, 1, 3}, {5, 100, 3}}}};
    struct Case {
        int startStyle;
        std::vector<std::pair<int, long>> tables; // style and colour of BOMSET 1..3
        int strokes;
        int endStyle;
    };
    const long previous = 0x123456;
    // Each table is drawn in the current style, then the style moves on through 0, 1, 2. From 0,
    // BOMTITLES moves it to 1, the tables use 1, 2 and 0, and it ends at 1: four steps and four
    // strokes. Style 3 stays outside the cycle and keeps the previous colour.
    const Case cases[] = {
        {0, {{1, 255}, {2, 16711680}, {0, 0}}, 4, 1}, // BOMTITLES advances the cycle too
        {1, {{2, 16711680}, {0, 0}, {1, 255}}, 4, 2},
        {3, {{3, previous}, {3, previous}, {3, previous}}, 0, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.startStyle);
        QFile::remove(dbPath);
        standards({{5, "india-dgms", "DGMS India"}}, lines);
        common::Settings_Cache.FreqPlot = "india-dgms";
        openBlankPage();
        // Style and colour belong to the document, so they must be set between opening the page
        // and drawing. That is why draw(), which does both at once, is not used here.
        doc().setDrawStyle(c.startStyle);
        doc().setLineColor(previous);
        common::Event_Header.Sample_Kind = 1000;
        reports::Draw_Chart_Portrait(*module, W, H, QString());

        for (int t = 0; t < 3; ++t) {
            // The plateaus at 1, 2 and 3 lie at different heights, so the height alone tells which
            // table a line came from.
            const auto line = linesBetween(xOf(0, 1), yOf(t + 1.0), xOf(0, 100), yOf(t + 1.0));
            ASSERT_EQ(line.size(), 1u);
            if (c.startStyle != 3) { // style 3 draws solid
                EXPECT_EQ(line[0].state.drawStyle, c.tables[t].first) << "BOMSET " << t + 1;
            }
            EXPECT_EQ(line[0].color, c.tables[t].second) << "BOMSET " << t + 1;
        }
        int strokes = 0;
        // The cycle's strokes are horizontal lines below the boxes, whose lower edge is at 0.96 H.
        for (const auto &l : segments())
            strokes += std::abs(l.y1 - 0.98 * H) < 0.5 && std::abs(l.y2 - 0.98 * H) < 0.5;
        EXPECT_EQ(strokes, c.strokes);
        EXPECT_EQ(doc().DrawStyle(), c.endStyle);

        // The legend in place of the frequency captions, in any letter case of the key.
        EXPECT_TRUE(allWithPrefix(caption(1217) + " (Hz)").empty());
        const auto legend = findText("Industrial Buildings");
        ASSERT_TRUE(legend);
        EXPECT_EQ(legend->state.text.value_or(legend->state.fore), 16711680);
        EXPECT_NEAR(fracX(*legend), 0.15, 1e-9);
        EXPECT_TRUE(findText("Domestic houses/structures"));
        EXPECT_TRUE(findText("Historic object, sensitive structures"));
    }
}

// The Indian key removes the frequency captions and acceleration removes the legend and the
// curves, so the total is 12 + 135 = 147 lines even though BOMSET 1 has points.
TEST_F(StandardsChartTest, IndianStandardWithAccelerationHasNeitherCaptionsNorLegend)
{
    standards({{5, "INDIA", "DGMS"}}, {{1, {{5, 1, 1}, {5, 100, 1}}}});
    common::Settings_Cache.FreqPlot = "INDIA";
    common::Event_Header.Sample_Kind = 51200;
    draw();
    EXPECT_TRUE(findPrefix(caption(1198)));
    EXPECT_TRUE(allWithPrefix(caption(1217) + " (Hz)").empty());
    EXPECT_FALSE(findText("Industrial Buildings"));
    EXPECT_EQ(segments().size(), std::size_t(FrameLines + TickLines));
}

TEST_F(StandardsChartTest, MarksInsideTheBoxIncludingItsEdgeAndProgressPerBox)
{
    standards({{1, "USBM RI 8507", "USBM"}}, {{1, UsbmLine}});
    common::Event_Header.Sample_Rate = 1000; // 5 samples: 100 Hz, on the edge; 4: 125 Hz
    // A half cycle of n samples is rate / (2n): 5 samples give 100 Hz, 50 give 10 Hz and the 19
    // counted ones 1000 / 38 = 26 Hz. The marks are not expected in sample order: peak 400 comes
    // first and 200 second, although peak 50 leads the channel.
    radialHalfCycles({{50, 20}, {400, 5}, {300, 4}, {200, 50}}); // the first counts 19
    progress.bar = 0;
    draw();

    const auto marks = page().marks();
    ASSERT_EQ(marks.size(), 3u);                    // 100 Hz, 10 Hz and 26 Hz; 125 Hz is outside
    // About 0.977 in/s, just under the line at 1.
    const double a = 400.0 / 1024 * 1000 / 4 / 100; // p / (ADC / 2) x Sample_Kind / gain / 100
    EXPECT_NEAR(marks[0].x, xOf(0, 100), 1e-6);
    EXPECT_NEAR(marks[0].y, yOf(a), 1e-6);
    EXPECT_NEAR(marks[1].x, xOf(0, 10), 1e-6);
    for (const auto &m : marks) {
        EXPECT_EQ(m.radiusTwips, 20);
        EXPECT_EQ(m.color, 16711680); // radial: the first print colour
    }
    EXPECT_EQ(progress.bar, 100);
    EXPECT_EQ(doc().LineColor(), 2263842); // the vertical box's colour, drawn last
    EXPECT_EQ(doc().DrawWidth(), 2);
}

TEST_F(StandardsChartTest, AMissingOrUnreadableStandardEndsAfterTheFrames)
{
    struct Case {
        const char *name;
        std::function<void()> make;
    };
    // The settings ask for "USBM RI 8507" in each case. A key that is only its beginning, or
    // differs in letter case, must not match.
    const Case cases[] = {
        {"unknown FreqPlot",
         [this] {
             standards({{1, "USBM", "USBM"}});
         }},
        {"key in another letter case",
         [this] {
             standards({{1, "usbm ri 8507", "USBM"}});
         }},
        {"not a database",
         [this] {
             QFile f(dbPath);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(4096, 'x'));
         }},
        {"titles without their fields",
         [this] {
             // A database that opens and has BOMTITLES, but without the fields for key, index and
             // title.
             Database db;
             ASSERT_TRUE(db.open(dbPath));
             ASSERT_TRUE(db.createTable("BOMTITLES", {{"NAME", FieldType::Text, 50, {}}}));
         }},
        {"database in a folder that cannot exist",
         [this] {
             // A plain file takes the place of the folder, so no database can be opened or created
             // beneath it.
             QFile f(dir.filePath("file"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             module->inputs().standardsDbPath = dir.filePath("file/KRPBOMI.mdb");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dbPath);
        // A case may point the module at another path; setting it again keeps the cases
        // independent of their order.
        module->inputs().standardsDbPath = dbPath;
        c.make();
        // The answer is set before drawing because the message box comes up during it.
        testsupport::answerButton(platform::dialogs::vbOK);
        draw();
        // One message for the whole chart, not one for each of the three boxes.
        ASSERT_EQ(testsupport::messages().size(), 1u);
        EXPECT_EQ(testsupport::messages()[0].text, caption(1327));
        expectOnlyFrames();
        testsupport::clearMessages();
    }
}

TEST_F(StandardsChartTest, TitleLeavesOutMarkTextOnlyForAnExactAWeightingFilterShown)
{
    standards({{1, "USBM RI 8507", "USBM"}}, {{1, UsbmLine}});
    struct Case {
        bool shown;
        const char *type;
        bool marked;
    };
    // The filter type only has to contain "A-Weighting", but in exactly this letter case, and it
    // counts only while the filtered view is shown. The type is not a translated text, so both
    // languages give the same results.
    const Case cases[] = {
        {true, "A-Weighting", false}, {true, "Band Pass A-Weighting", false},
        {true, "a-weighting", true},  {false, "A-Weighting", true},
        {true, "Low Pass", true},
    };
    for (texts::Language language : {texts::Language::English, texts::Language::German}) {
        setLanguage(language);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.type);
            analysis.FilterMode = c.shown;
            common::Filter_Settings.Filter_Type = QString::fromLatin1(c.type);
            draw(" (Filtered)");
            const QString marks = c.marked ? " (Filtered)" : "";
            const auto title = findText(caption(1198) + marks + " - USBM");
            ASSERT_TRUE(title);
            EXPECT_EQ(title->fontSize, 12);
            EXPECT_NEAR(fracY(*title), 0.745, 1e-9);
        }
    }
}
