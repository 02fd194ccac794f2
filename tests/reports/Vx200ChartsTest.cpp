// The portrait VX200 page's three standards charts: titles, ticks, labels,
// the chosen standard's curves from crafted standards files, and the
// event's points from the VX200 scan. Positions in page units, checked
// against the chart mapping computed here with the exact constants.

#include "tests/reports/Vx200PageFixture.h"

#include "platform/db/Database.h"
#include "reports/PrintColors.h"
#include "support/DialogCheck.h"

#include <cmath>

namespace {

using namespace vx200pagetest;
using reports::PageVariant;
using Row = reporttest::StandardRow;

// Left edges of the three chart boxes in page units, in the order longitudinal, transverse,
// vertical. Each box is 20 units wide, so the next one starts 10 units after the last one ends.
constexpr double ChartBoxes[] = {10, 40, 70};

// The frequency axis is logarithmic with 10 units to a decade: 1 Hz falls on the left edge x0, 10
// Hz in the middle and 100 Hz on the right edge at x0 + 20. A frequency of 0 has no position, so
// callers pass positive values.
double chartX(double x0, double f)
{
    return x0 + 10 * (std::log(f) / std::log(10.0));
}
// Three decades of amplitude share the 20 units of height, and y grows downwards: 0.01 gives 95,
// the bottom edge, 1 gives 81.67 and 10 gives 75, the top edge. The amplitude is in in/s and must
// be above 0.
double chartY(double a)
{
    return 95 - (20.0 / 3) * (std::log(a) / std::log(10.0) + 2);
}

// A segment 0.4 units long, across or down, inside the charts' band.
bool isTick(const Segment &s)
{
    // The other direction must have no extent at all, so a short slanted piece of a curve does not
    // count as a tick. The pen width is left out here and checked separately by the test that
    // counts the ticks.
    const double dx = std::abs(s.x2 - s.x1), dy = std::abs(s.y2 - s.y1);
    const bool across = std::abs(dx - 0.4) < 1e-3 && dy < 1e-6;
    const bool down = std::abs(dy - 0.4) < 1e-3 && dx < 1e-6;
    return (across || down) && s.y1 >= 74.9 && s.y1 <= 95.1;
}

class Vx200Charts : public Vx200Portrait {
protected:
    // Each title carries the index that its rows repeat as their first value, followed by
    // frequency and amplitude. The number in front of a list of rows selects the table they go to,
    // so two numbers make two tables.
    void standards(std::initializer_list<std::tuple<int, QString, QString>> titles,
                   std::initializer_list<std::pair<int, std::vector<Row>>> lines)
    {
        reporttest::writeStandards(dbPath, titles, lines);
    }

    // The segments drawn at the curves' pen (5 steps of 5 twips).
    std::vector<Segment> curveSegments(const draw::RecordingSurface &page) const
    {
        // Only the pen width tells a curve from ticks and frames, which use 15. Segments keep the
        // order in which they were drawn and are converted from twips to page units, so they
        // compare directly with chartX and chartY.
        std::vector<Segment> out;
        for (const auto &l : page.lines())
            if (l.state.penWidth == 25)
                out.push_back({unitsX(l.x1), unitsY(l.y1), unitsX(l.x2), unitsY(l.y2)});
        return out;
    }

    // One event with `r` on the radial channel, the rest silent.
    int loadRadial(std::vector<int> r, int recordSeconds = 3, const std::string &serial = "1234567")
    {
        // The first three sample lists feed the charts at 10, 40 and 70, so with this event just
        // the left chart can receive points. The record length also sets the sampling rate: 3
        // seconds gives 1024 per second, 10 seconds gives 512.
        fx::Vx200Event e = fx::numberedVx200Event(12);
        e.recordSeconds = recordSeconds;
        e.serial = serial;
        e.samples = {std::move(r), {}, {}, {}};
        return loadVx200(e);
    }

    // The lower limit on y keeps out the markers of the peak value column near the top of the
    // page. The edges of the box count as inside, which a point at exactly 1 Hz needs.
    std::vector<draw::MarkOp> marksIn(const draw::RecordingSurface &page, double x0) const
    {
        std::vector<draw::MarkOp> out;
        for (const auto &m : page.marks())
            if (unitsX(m.x) >= x0 - 1e-6 && unitsX(m.x) <= x0 + 20 + 1e-6 && unitsY(m.y) >= 74.9)
                out.push_back(m);
        return out;
    }
};

// A half cycle of `length` samples peaking at `peak` after a leading zero.
std::vector<int> halfCycle(int length, int peak)
{
    // The zeros at both ends bound the run, so its length is exactly `length`. For example
    // halfCycle(8, 100) gives 0, 1, 1, 1, 1, 100, 1, 1, 1, 0, ten samples with a run of eight.
    std::vector<int> s{0};
    for (int i = 0; i < length; ++i)
        s.push_back(i == length / 2 ? peak : 1);
    s.push_back(0);
    return s;
}

TEST_F(Vx200Charts, TitleCaptionsAndTheGridOfExactly141Ticks)
{
    const auto &page = drawn();
    // The lookup matches the beginning of a text, so the full wording has to be compared
    // afterwards to cover the part that names the standard.
    const auto title = drawnText(QStringLiteral("Frequency vs. Amplitude Plot"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, QStringLiteral("Frequency vs. Amplitude Plot - USBM Appendix B"));
    EXPECT_NEAR(unitsY(title->y), 71, 1e-6);
    EXPECT_TRUE(title->state.font.bold);
    EXPECT_EQ(title->state.font.size, 12);
    // The captions do not sit at a common offset from their boxes: they start 3, 5 and 4 units in,
    // so each position is listed by itself.
    const struct {
        QString text;
        double x;
    } captions[] = {
        {"Longitudinal ( in/s)", 13}, {"Transverse ( in/s)", 45}, {"Vertical ( in/s)", 74}};
    for (const auto &c : captions) {
        const auto t = drawnText(c.text);
        ASSERT_TRUE(t) << c.text.toStdString();
        EXPECT_NEAR(unitsX(t->x), c.x, 1e-6);
        EXPECT_NEAR(unitsY(t->y), 73, 1e-6);
        EXPECT_TRUE(t->state.font.bold);
    }
    const auto frequency = drawnTexts(QStringLiteral("Frequency (Hz)"));
    ASSERT_EQ(frequency.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(unitsX(frequency[i].x), ChartBoxes[i] + 5, 1e-6);
        EXPECT_NEAR(unitsY(frequency[i].y), 97, 1e-6);
        EXPECT_FALSE(frequency[i].state.font.bold);
    }

    // The total of 141 is 47 for each of the three boxes, with ticks that lie on top of each other
    // counted separately.
    std::vector<Segment> ticks;
    for (const Segment &s : segments(page))
        if (isTick(s))
            ticks.push_back(s);
    EXPECT_EQ(ticks.size(), 141u);
    for (const auto &l : page.lines())
        if (isTick({unitsX(l.x1), unitsY(l.y1), unitsX(l.x2), unitsY(l.y2)})) {
            EXPECT_EQ(l.state.penWidth, 15);
        }
    // The top left tick at 9, and the doubled ones at 0.1 and 1 in each box.
    for (double x0 : ChartBoxes) {
        EXPECT_TRUE(hasSegment(ticks, {x0, chartY(9), x0 + 0.4, chartY(9)}));
        // The left edge has no tick at 10 in/s, which would lie on the box's top line at 75; the
        // highest one is at 9, at about 75.3.
        EXPECT_FALSE(hasSegment(ticks, {x0, 75, x0 + 0.4, 75}));
        for (double v : {0.1, 1.0}) {
            // Comparing the start point is enough to find both copies, which begin on the left
            // edge at 88.33 for 0.1 and at 81.67 for 1.
            const auto n = std::count_if(ticks.begin(), ticks.end(), [&](const Segment &s) {
                return std::abs(s.x1 - x0) < 1e-6 && std::abs(s.y1 - chartY(v)) < 1e-4;
            });
            EXPECT_EQ(n, 2) << x0 << " " << v;
        }
        EXPECT_TRUE(hasSegment(ticks, {x0 + 20, 94.6, x0 + 20, 95})); // 100 Hz on the right edge
    }
    // Since the lookup goes by the beginning, "1" also finds "10" and "100" and other texts that
    // start with that digit. Hence the lower bound of one per chart instead of an exact count.
    for (const char *n : {"1", "10", "100"})
        EXPECT_EQ(drawnTexts(QString::fromLatin1(n)).size() >= 3, true);
}

// The labels by the file's unit and the velocity factor; the captions name
// the page's velocity unit, in/s for Units "IN" exactly, else mm/s.
TEST_F(Vx200Charts, LabelsFollowTheFileUnitsAndTheVelocityFactor)
{
    struct Case {
        const char *fileUnits, *units;
        std::vector<QString> labels;
        const char *caption;
    };
    const Case cases[] = {
        {"IN", "IN", {" 10.00", "  1.00", "  0.10", "  0.01"}, "Longitudinal ( in/s)"},
        {"IN", "MM", {"254.00", " 25.40", "  2.54", "  0.25"}, "Longitudinal ( mm/s)"},
        {"MM", "MM", {"254.00", " 25.40", "  2.54", "  0.25"}, "Longitudinal ( mm/s)"},
        {"MM", "IN", {" 10.00", "  1.00", "  0.10", "  0.01"}, "Longitudinal ( in/s)"},
    };
    // The labels have their own heights and are not computed from the chart mapping: the decades
    // lie at 75, 81.67, 88.33 and 95, the texts at 74, 81, 88 and 94.
    const double tops[] = {74, 81, 88, 94};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.fileUnits) + " shown in " + c.units);
        // The display unit is set before the event is loaded, so reading and drawing both work
        // with it. The label figures follow from it: 10 in/s is 254 mm/s, and 0.01 in/s is 0.254
        // mm/s, printed as 0.25.
        common::Settings_Cache.Units = QString::fromLatin1(c.units);
        fx::Vx200Event e = fx::numberedVx200Event(12);
        e.units = c.fileUnits;
        ASSERT_EQ(loadVx200(e), 0);
        for (PageVariant variant :
             {PageVariant::Main, PageVariant::SpectrumWindow}) { // the same labels
            drawn(variant);
            for (std::size_t i = 0; i < 4; ++i) {
                std::vector<draw::TextOp> at;
                for (const auto &t : drawnTexts(c.labels[i]))
                    if (t.text == c.labels[i] && std::abs(unitsY(t.y) - tops[i]) < 1e-6)
                        at.push_back(t);
                ASSERT_EQ(at.size(), 3u) << c.labels[i].toStdString();
                // At 4 left of the box, or further left to end before its line
                // (the whole page's read-back, WholePagesTest, holds the end).
                for (std::size_t k = 0; k < 3; ++k)
                    EXPECT_LE(unitsX(at[k].x), ChartBoxes[k] - 4 + 1e-6);
            }
        }
        // The loop above ends on the spectrum window's page, which has other captions, so the main
        // page has to be drawn again before its caption is looked up.
        drawn();
        EXPECT_TRUE(drawnText(QString::fromLatin1(c.caption))) << c.caption;
    }
}

TEST_F(Vx200Charts, CurvesAreTheStandardsRunsUpTo100HzInStoredOrder)
{
    struct Seg {
        double f1, a1, f2, a2;
    };
    struct Case {
        const char *name;
        // The function writes the standards file just before its case is drawn, so each case
        // replaces the file of the one before it.
        std::function<void()> make;
        std::vector<Seg> drawn;
    };
    const Case cases[] = {
        {"points at 50, 80, 100 and 125 Hz: segments to 100 Hz only",
         [this] {
             // The row at 125 Hz lies beyond the right edge and ends the curve at the last row
             // within it. No shortened segment from 100 Hz to the edge is expected.
             standards({{7, "USBM RI 8507", "T"}},
                       {{1, {{7, 50, 1}, {7, 80, 2}, {7, 100, 2}, {7, 125, 3}}}});
         },
         {{50, 1, 80, 2}, {80, 2, 100, 2}}},
        {"two runs separated by another standard",
         [this] {
             // The row of standard 8 breaks the run, so there must be no segment from 4 Hz to 6 Hz
             // although both of those rows belong to standard 7.
             standards({{7, "USBM RI 8507", "T"}, {8, "OTHER", "O"}},
                       {{1, {{7, 2, 0.1}, {7, 4, 0.2}, {8, 5, 5}, {7, 6, 0.3}, {7, 8, 0.4}}}});
         },
         {{2, 0.1, 4, 0.2}, {6, 0.3, 8, 0.4}}},
        {"rows in two tables are two polylines",
         [this] {
             standards({{7, "USBM RI 8507", "T"}},
                       {{1, {{7, 2, 0.1}, {7, 4, 0.2}}}, {2, {{7, 6, 0.3}, {7, 8, 0.4}}}});
         },
         {{2, 0.1, 4, 0.2}, {6, 0.3, 8, 0.4}}},
        {"a table named \"bomset 9\" is not read",
         [this] {
             standards({{7, "USBM RI 8507", "T"}}, {{1, {{7, 2, 0.1}, {7, 4, 0.2}}}});
             platform::db::Database db;
             // A failed ASSERT inside this lambda leaves just the lambda; the test itself goes on
             // to draw and compare.
             ASSERT_TRUE(db.open(dbPath));
             using platform::db::FieldType;
             ASSERT_TRUE(db.createTable("bomset 9", {{"Index", FieldType::Long, 0, {}},
                                                     {"FRQ", FieldType::Double, 0, {}},
                                                     {"AMP", FieldType::Double, 0, {}}}));
             // These rows carry the chosen index 7 and would add a segment from 10 Hz to 20 Hz if
             // the table were read.
             ASSERT_TRUE(db.execute("INSERT INTO \"bomset 9\" VALUES (7, 10, 1), (7, 20, 2)", {}));
         },
         {{2, 0.1, 4, 0.2}}},
        {"AMP 0 rows draw nothing",
         [this] {
             // Zero has no logarithm and so no place on the amplitude axis. The index is still
             // found, and therefore no message is expected either.
             standards({{7, "USBM RI 8507", "T"}}, {{1, {{7, 2, 0}, {7, 4, 0}, {7, 8, 0}}}});
         },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const auto curves = curveSegments(drawn());
        // The same curve appears in all three charts, hence three times the listed segments. The
        // exact count also catches a segment too many, which the lookups below would not notice.
        ASSERT_EQ(curves.size(), 3 * c.drawn.size());
        for (const Seg &s : c.drawn)
            for (double x0 : ChartBoxes)
                EXPECT_TRUE(hasSegment(
                    curves, {chartX(x0, s.f1), chartY(s.a1), chartX(x0, s.f2), chartY(s.a2)}))
                    << x0 << " " << s.f1;
        for (const auto &l : drawn().lines())
            if (l.state.penWidth == 25) {
                EXPECT_EQ(l.color, 0);
            }
        EXPECT_TRUE(testsupport::messages().empty());
    }
}

TEST_F(Vx200Charts, AMissingStandardTellsOnceAndDrawsTheRestWithoutCurve)
{
    struct Case {
        const char *name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a key differing in letter case",
         [this] {
             standards({{7, "usbm ri 8507", "T"}}, {{1, {{7, 2, 0.1}, {7, 4, 0.2}}}});
         }},
        {"no BOMTITLES",
         [this] {
             // The database opens and holds a table, but not the one with the titles. This
             // separates a missing table from a file that cannot be opened.
             QFile::remove(dbPath);
             platform::db::Database db;
             ASSERT_TRUE(db.open(dbPath));
             ASSERT_TRUE(db.execute("CREATE TABLE other (a INTEGER)", {}));
         }},
        {"a file that cannot be opened",
         [this] {
             // "file" becomes an ordinary file, so a path that uses it as a directory can neither
             // be opened nor created.
             QFile::remove(dbPath);
             QFile f(dir.filePath("file"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             module->inputs().standardsDbPath = dir.filePath("file/KRPBOMI.mdb");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The last case points the module to another path, so the usual one is restored before
        // each case.
        module->inputs().standardsDbPath = dbPath;
        c.make();
        // The answer must be in place before drawing, because the message appears while the page
        // is being drawn.
        testsupport::answerButton(platform::dialogs::vbOK);
        ASSERT_EQ(loadRadial(halfCycle(8, 100)), 0);
        const auto &page = drawn();
        ASSERT_EQ(testsupport::messages().size(), 1u);
        EXPECT_EQ(testsupport::messages()[0].text, caption(1327));
        // Cleared so that the next case counts its own message alone.
        testsupport::clearMessages();
        EXPECT_TRUE(drawnText(QStringLiteral("Frequency vs. Amplitude Plot")));
        // The prefix lookup would also accept the longer title. The exact comparison shows that
        // the standard's name is left off when there is no curve.
        EXPECT_EQ(drawnText(QStringLiteral("Frequency vs. Amplitude Plot"))->text,
                  QStringLiteral("Frequency vs. Amplitude Plot"));
        EXPECT_TRUE(curveSegments(page).empty());
        std::size_t ticks = 0;
        for (const Segment &s : segments(page))
            ticks += isTick(s);
        EXPECT_EQ(ticks, 141u);
        EXPECT_EQ(drawnTexts(QStringLiteral(" 10.00")).size(), 3u);
        // The event's own point is drawn without the standard: the run of 8 samples gives one mark
        // in the radial chart.
        EXPECT_EQ(marksIn(page, 10).size(), 1u);
    }
}

TEST_F(Vx200Charts, PointsOfTheScanAtTheirChartPositions)
{
    struct Case {
        const char *name;
        std::vector<int> samples;
        int recordSeconds; // 3: 1024/s, 10: 512/s
        std::string serial;
        std::vector<std::pair<double, double>> at; // f, a
    };
    // The frequency is the sampling rate over twice the run length, so 8 samples at 1024 per
    // second give 64 Hz. The amplitude is the peak times 4/512 in/s times the gain, so 100 gives
    // 0.78. At the limits, 513 samples give 0.998 Hz, 5 give 102.4 Hz and a peak of 1 gives 0.0078
    // in/s, all outside the box and dropped, not moved to its edge.
    const Case cases[] = {
        {"8 samples, peak 100 at 1024/s", halfCycle(8, 100), 3, "1234567", {{64, 100 * 4.0 / 512}}},
        {"at gain 2", halfCycle(8, 100), 3, "1234567/H", {{64, 2 * 100 * 4.0 / 512}}},
        {"at 512/s", halfCycle(8, 100), 10, "1234567", {{32, 100 * 4.0 / 512}}},
        {"length 512 is 1 Hz on the left edge",
         halfCycle(512, 100),
         3,
         "1234567",
         {{1, 100 * 4.0 / 512}}},
        {"length 513 is left of the box", halfCycle(513, 100), 3, "1234567", {}},
        {"length 5 is right of the box", halfCycle(5, 100), 3, "1234567", {}},
        {"peak 1 is below the box", halfCycle(8, 1), 3, "1234567", {}},
        {"peak 2 is inside", halfCycle(8, 2), 3, "1234567", {{64, 2 * 4.0 / 512}}},
        {"3, 6, 8, 6, 3, -2, -5, -4, 0, 0 at 512/s: (8, 5) and (5, 3)",
         {0, 3, 6, 8, 6, 3, -2, -5, -4, 0, 0},
         10,
         "1234567",
         {{512.0 / 10, 8 * 4.0 / 512}, {512.0 / 6, 5 * 4.0 / 512}}},
        {"no samples: no point", {}, 3, "1234567", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(loadRadial(c.samples, c.recordSeconds, c.serial), 0);
        const auto marks = marksIn(drawn(), 10);
        ASSERT_EQ(marks.size(), c.at.size());
        // The marks are compared by index, so the points must also be drawn in the order of their
        // half cycles in the record.
        for (std::size_t i = 0; i < marks.size(); ++i) {
            EXPECT_NEAR(unitsX(marks[i].x), chartX(10, c.at[i].first), 1e-4);
            EXPECT_NEAR(unitsY(marks[i].y), chartY(c.at[i].second), 1e-4);
            // The radius is 0.1 page units, one unit being a hundredth of the print width.
            EXPECT_NEAR(marks[i].radiusTwips, 0.1 * PrintW / 100, 1e-6);
            EXPECT_EQ(marks[i].state.penWidth, 25);
        }
        EXPECT_TRUE(marksIn(drawn(), 40).empty());
        EXPECT_TRUE(marksIn(drawn(), 70).empty());
    }
}

TEST_F(Vx200Charts, ColoursOnlyOnTheMainPageAndTheWindowsCaptions)
{
    common::Settings_Cache.Color = QStringLiteral("Y");
    fx::Vx200Event e = fx::numberedVx200Event(12);
    e.recordSeconds = 3;
    e.serial = "1234567/H"; // gain 2
    e.samples = {halfCycle(8, 50), halfCycle(8, 50), halfCycle(8, 50), {}};
    ASSERT_EQ(loadVx200(e), 0);
    // Copied, not held by reference, because the spectrum window's page is drawn later and both
    // sets of marks are compared. The scale text is taken now for the same reason.
    const auto main = drawn();
    const QString seismicScale = drawnText(QStringLiteral("Seismic Scale"))->text;
    long colours[3];
    bool on = false;
    reports::Get_Print_Colors(common::Settings_Cache, on, colours[0], colours[1], colours[2]);
    ASSERT_TRUE(on);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto marks = marksIn(main, ChartBoxes[i]);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0].color, draw::Color(colours[i]));
        // The colour must differ from black, or the check that the window's page has no colours
        // would prove nothing.
        EXPECT_NE(marks[0].color, 0);
    }

    const auto &window = drawn(PageVariant::SpectrumWindow);
    for (const auto &m : window.marks())
        EXPECT_EQ(m.color, 0);
    for (const auto &l : window.lines())
        EXPECT_EQ(l.color, 0);
    for (const auto &t : window.texts())
        EXPECT_EQ(t.state.text, 0) << t.text.toStdString();
    // The positions are compared exactly, without a tolerance, since both pages are to compute
    // them from the same event in the same way.
    for (std::size_t i = 0; i < 3; ++i) { // the same positions as the main page's
        const auto a = marksIn(main, ChartBoxes[i]), b = marksIn(window, ChartBoxes[i]);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(a[0].x, b[0].x);
        EXPECT_EQ(a[0].y, b[0].y);
    }
    // The numbers of the main page: the seismic scale with the gain.
    EXPECT_EQ(drawnText(QStringLiteral("Seismic Scale"))->text, seismicScale);
    // The window's captions have a colon and two spaces where the main page has a bracket. The
    // check after them makes sure that the main page's form is not drawn as well.
    for (const char *c : {"Longitudinal:  in/s", "Transverse:  in/s", "Vertical:  in/s"})
        EXPECT_TRUE(drawnText(QString::fromLatin1(c))) << c;
    EXPECT_FALSE(drawnText(QStringLiteral("Longitudinal (")));
}

} // namespace
