// The service's waveform pages and their standards charts: the USBM title
// and lines, curves and marks at k x a + 0.01 against closed forms, the
// value labels, the Indian classes, the 60 largest half cycles, acceleration
// events, a standard that cannot be found or read (a whole page, a note and
// a log line, the database never created or changed), the landscape letters
// with colour off and pairs without a value, the landscape lookup's pump,
// the dispatch of "0A" and "0D", and the PDFs through the real writer read
// back with poppler.
#include "tests/marrowby/PageFixture.h"
#include "tests/marrowby/WaveRecord.h"
#include "tests/platform/print/PdfReadBack.h"
#include "tests/reports/StandardsFile.h"
#include "tests/reports/TraceSegments.h"

#include "marrowby/pages/BgReport.h"
#include "marrowby/pages/WavePages.h"

#include "chart/StandardsDb.h"

#include "platform/clock/Clock.h"
#include "platform/db/Database.h"
#include "platform/print/PageClashes.h"
#include "platform/print/PdfSink.h"
#include "platform/vb/Format.h"
#include "platform/vb/ShownNumber.h"
#include "tests/support/NumberForm.h"

#include <QCryptographicHash>
#include <QImage>
#include <QRegularExpression>

#include <numbers>

using namespace marrowby;
using namespace marrowby::pagetest;

namespace {

constexpr double PortraitBoxes[] = {0.1, 0.4, 0.7}; // radial, vertical, transverse
constexpr double TwipsPerLineStep = 5;              // one LineWidth step on paper

using Row = reporttest::StandardRow;
const std::vector<Row> UsbmLine = {{1, 1, 0.1}, {1, 10, 1}, {1, 80, 2}, {1, 120, 3}};

// A half cycle of `length` samples whose middle sample is `peak` counts.
struct HalfCycle {
    int peak, length;
};

// Draws real service pages from a synthetic event and keeps, beside them, the chart mappings in
// closed form. A test changes the globals, calls drawPortrait or drawLandscape, and then looks in
// the page's recorded operations for segments, marks and texts at computed positions. The closed
// forms use the W and H set by the last draw, so they have no meaning before the first one and
// must not be mixed between the two orientations.
class WavePages : public ServicePages {
public:
    void SetUp() override
    {
        // The base fixture goes first: the lines below overwrite parts of the shared event and
        // settings, and another SetUp after them could undo that.
        ServicePages::SetUp();
        BackgroundEvent &e = Event_Record;
        // the record ends with the last half cycle of R and V below
        setWaveformScales(e, 1000, 0.7, 0);
        // The peaks differ per channel, so a value printed for the wrong channel shows up in the
        // text checks. They are set by hand and need not agree with the sample counts put into the
        // channels below.
        e.Peak_R = 1.2, e.Peak_T = 0.5, e.Peak_V = 0.8, e.Peak_Max = 1.2;
        e.Vector_Sum = 1.5;
        Settings_Cache.Units = QStringLiteral("IN");
        Units = QStringLiteral("IN"); // the location's, which the pages follow
        Settings_Cache.FreqPlot = QStringLiteral("USBM RI 8507");
        Settings_Cache.Graphs = QStringLiteral("SS");
        Settings_Cache.Print_VS = QStringLiteral("Y");
        dbPath = dir.filePath(QStringLiteral("KRPBOMI.mdb"));
        // The service is made again here so that pumps are counted and its log lines are kept. The
        // callbacks hold the fixture itself, which is why a test wanting other callbacks has to
        // replace the whole service.
        service = std::make_unique<ServiceReports>(
            window, [this] { ++pumps; }, QIcon(),
            [this](const QString &l) { logLines.push_back(l); });
        // This path belongs to the service just made. Code that builds another ServiceReports has
        // to set it again, as pumpTimes does.
        module().inputs().standardsDbPath = dbPath;
        // The title row and the line's rows share the number 1, which ties the name in FreqPlot to
        // its curve.
        reporttest::writeStandards(dbPath, {{1, "USBM RI 8507", "Appendix B"}}, {{1, UsbmLine}});
        // R: 100 Hz (the first half cycle counts one sample less), 125 Hz (off
        // the chart), 1 Hz, the 100 Hz one again (the selection pads with a
        // row of peak 0) and a last one of 2.7 Hz; V: 70 distinct ones.
        halfCycles(e.Channel_R, {{1000, 6}, {800, 4}, {600, 500}, {1000, 5}, {100, 185}});
        // The lengths of R add up to 6 + 4 + 500 + 5 + 185 = 700 samples, and the 70 cycles of V
        // to 70 x 10 = 700. Both fill the 0.7 s at 1000 samples per second, so no flat tail adds a
        // half cycle of its own.
        std::vector<HalfCycle> many;
        // The peaks run from 100 to 790 in steps of 10. As the charts take the 60 largest, the
        // ones from 100 to 190 drop out and 200 is the smallest kept. Ten samples are half a
        // period, so the frequency is 1000 / (2 x 10) = 50 Hz.
        for (int i = 0; i < 70; ++i)
            many.push_back({100 + 10 * i, 10});
        halfCycles(e.Channel_V, many);
    }

    void TearDown() override
    {
        // Units is a global that SetUp changed; left as it is, it would reach tests of other
        // fixtures in the same program.
        Units.clear();
        ServicePages::TearDown();
    }

    // Writes the cycles one after the other with alternating sign, so each change of sign ends a
    // half cycle. {1000, 6} and then {800, 4} give samples 1 to 6 as 10, 10, 10, 1000, 10, 10 and
    // samples 7 to 10 as -10, -10, -800, -10. The lengths together have to fit into the channel.
    static void halfCycles(SampleArray &channel, const std::vector<HalfCycle> &cycles)
    {
        // n is raised before use, so the first sample goes to index 1 and element 0 stays as it
        // was.
        int n = 0, sign = 1;
        for (const HalfCycle &c : cycles) {
            // The samples around the peak are 10 counts and not 0: they keep the sign of their
            // half cycle, so its length is well defined.
            for (int k = 0; k < c.length; ++k)
                channel[std::size_t(++n)] = sign * (k == c.length / 2 ? c.peak : 10);
            sign = -sign;
        }
    }

    // Draws the portrait page and then takes W and H from the document it made. With margins of
    // 28.35 points on a 612 x 792 sheet, W is 0.95 x 555.3 x 20 = 10550.7 twips and H is 0.9 x
    // 735.3 x 20 = 13235.4 twips.
    void drawPortrait()
    {
        // Tests change Event_Record after SetUp, so the service's event is refreshed before every
        // draw.
        service->event().refresh();
        Print_Portrait_VX300(module(), true, true);
        W = doc().PrintWidth() * 0.95;
        H = doc().PrintHeight() * 0.9;
    }
    // The factors are exchanged against portrait: 0.9 of the width and 0.95 of the height. Because
    // the sheet is turned as well, W and H come out as the portrait values swapped.
    void drawLandscape()
    {
        service->event().refresh();
        Print_Landscape_VX300(module(), true, true);
        W = doc().PrintWidth() * 0.9;
        H = doc().PrintHeight() * 0.95;
    }

    // The chart mappings in closed form, in twips.
    double k() const { return Units == QLatin1String("MM") ? 0.254 : 1; }
    // A box is 0.2 W wide and holds two decades: 1 Hz stands on its left edge, 10 Hz in the middle
    // and 100 Hz on the right edge. 120 Hz would be 0.208 W from the left edge, outside the box.
    double portraitX(int box, double f) const
    {
        return W * (PortraitBoxes[box] + 0.1 * std::log10(f));
    }
    // Three decades fill 0.18 H upwards from the bottom edge at 0.96 H, 0.06 H each. The 0.01
    // added to the amplitude keeps the logarithm finite: an amplitude of 0 gives log10(0.01) + 2 =
    // 0 and lands exactly on the bottom edge.
    double portraitY(double a) const
    {
        return 0.78 * H + 0.18 * H - 0.18 * H / 3 * (std::log10(k() * a + 0.01) + 2);
    }
    // The landscape page has one chart for all channels, from 0.6 W at 1 Hz to 0.97 W at 100 Hz,
    // hence no box number here.
    double landscapeX(double f) const { return 0.6 * W + 0.185 * W * std::log10(f); }
    // The same logarithmic scale as in portrait, stretched to 0.4 H and with its bottom edge at
    // 0.95 H.
    double landscapeY(double a) const
    {
        return 0.55 * H + 0.4 * H - 0.4 * H / 3 * (std::log10(k() * a + 0.01) + 2);
    }
    // A peak in counts as the chart's amplitude (in/s for this event).
    static double amplitude(double peak) { return peak / 2048 * (1000.0 / 4) / 100; }

    // Drawn segments from (x1, y1) to (x2, y2), within 1e-9 relative.
    int segmentsBetween(double x1, double y1, double x2, double y2)
    {
        // The tolerance is relative with a floor of 1, so a coordinate of 10000 twips may differ
        // by 0.00001 and one near 0 by 1e-9. The direction counts too: a segment drawn from the
        // second point to the first is not found.
        const auto near = [](double a, double b) {
            return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
        };
        // The count is returned rather than a yes or no, so that a test can demand exactly one and
        // notice a line drawn twice.
        int n = 0;
        for (const auto &l : reporttest::drawnSegments(page()))
            n += near(l.x1, x1) && near(l.y1, y1) && near(l.x2, x2) && near(l.y2, y2);
        return n;
    }
    // Looks at the x of the end point alone, within half a twip, whatever the height. The start
    // has to lie in the lower half of the page, which keeps the segments of the traces above out
    // of the count.
    int segmentsEndingAt(double x)
    {
        int n = 0;
        for (const auto &l : reporttest::drawnSegments(page()))
            n += std::abs(l.x2 - x) < 0.5 && l.y1 > 0.5 * H;
        return n;
    }
    // The whole text has to match, padding blanks included: "  1.00" and "1.00" are different
    // labels.
    int countText(const QString &text)
    {
        int n = 0;
        for (const auto &t : page().texts())
            n += t.text == text;
        return n;
    }
    bool hasTextAt(const QString &text, double x, double y)
    {
        for (const auto &t : page().texts())
            if (t.text == text && std::abs(t.x - x) < 1e-6 * W && std::abs(t.y - y) < 1e-6 * H)
                return true;
        return false;
    }
    // The landscape chart's box caption at 0.58 W, ending on the top of the
    // highest value label left of the chart (above 0.53 H).
    bool hasCaptionOverTheLabels(const QString &caption)
    {
        double highest = H;
        for (const auto &t : page().texts())
            if (t.x < 0.6 * W && t.x > 0.5 * W && t.text.trimmed().front().isDigit())
                highest = std::min(highest, t.y);
        for (const auto &t : page().texts())
            if (t.text == caption && std::abs(t.x - 0.58 * W) < 1e-6 * W &&
                std::abs(t.y + height(caption, t.state.font.size, true, false) - highest) <
                    1e-6 * H)
                return highest < 0.55 * H;
        return false;
    }
    // The chart marks between left and right (the traces have marks of their own above).
    std::vector<draw::MarkOp> marksIn(double left, double right)
    {
        std::vector<draw::MarkOp> out;
        for (const auto &m : page().marks())
            if (m.x >= left - 1e-6 && m.x <= right + 1e-6 && m.y >= 0.78 * H - 1e-6 &&
                m.y <= 0.96 * H + 1e-6)
                out.push_back(m);
        return out;
    }
    // The radius of 20 twips is part of the test, so another kind of mark at the same point is not
    // taken for a chart mark.
    bool hasMarkAt(double x, double y)
    {
        for (const auto &m : page().marks())
            if (std::abs(m.x - x) <= 1e-6 * W && std::abs(m.y - y) <= 1e-6 * H &&
                m.radiusTwips == 20)
                return true;
        return false;
    }

    // The standards database of the running test, in the fixture's temporary folder. Tests rewrite
    // or remove it before they draw.
    QString dbPath;
    // The lines the service logged, in order. They pile up over several draws until a test clears
    // them.
    std::vector<QString> logLines;
};

} // namespace

TEST_F(WavePages, PortraitChartDrawsTheUsbmStandardAtTheServicesScale)
{
    const struct {
        const char *units;
        // The labels are padded to six characters, so the texts have to be given with their
        // blanks. In MM they are 100 times the values on the inch chart, at the same places.
        std::vector<QString> labels; // 0.1, 1 and 10 decades, then the bottom
    } cases[] = {
        // the bottom line is labelled by its value on the log axis, never 0
        {"IN", {"  0.10", "  1.00", " 10.00", "  0.01"}},
        {"MM", {" 10.00", "100.00", "1000.0", "  1.00"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.units);
        // The units are changed before the draw because k() reads the same global: the page and
        // the closed forms must see one value.
        Units = QString::fromLatin1(c.units);
        drawPortrait();
        const auto title =
            expectText(QStringLiteral("Frequency vs. Amplitude Plot - Appendix B OSMRE (CFR 30)"));
        EXPECT_EQ(title.state.font.size, 12);
        EXPECT_TRUE(title.state.font.bold);
        for (const char *caption : {"Radial ( in/s)", "Vertical ( in/s)", "Transverse ( in/s)"})
            EXPECT_EQ(countText(QString::fromLatin1(caption)), 1) << caption;
        EXPECT_EQ(countText(QStringLiteral("Frequency (Hz)")), 3);
        // each label on each box, at the running value after its decade
        const double labelHeights[] = {portraitY((0.11999999999999998 - 0.01) / k()),
                                       portraitY((1.0999999999999999 - 0.01) / k()),
                                       portraitY((11 - 0.01) / k()), 0.95 * H};
        for (std::size_t i = 0; i < c.labels.size(); ++i) {
            SCOPED_TRACE(c.labels[i].toStdString());
            // Counts the matches and at the same time picks the box for the next one, so the
            // labels have to be drawn from the left box to the right one.
            int found = 0;
            for (const auto &t : page().texts())
                if (t.text == c.labels[i]) {
                    EXPECT_NEAR(t.y, labelHeights[i], 1e-6 * H);
                    // ending clear of the box's edge
                    EXPECT_NEAR(t.x + width(t.text, t.state.font.size, t.state.font.bold,
                                            t.state.font.italic),
                                PortraitBoxes[found] * W - 0.002 * W, 1e-6 * W);
                    ++found;
                }
            EXPECT_EQ(found, 3);
        }
        for (int box = 0; box < 3; ++box) {
            SCOPED_TRACE(box);
            // Goes over the first two of the three lines between the four rows, 1 to 10 Hz and 10
            // to 80 Hz. The third one is checked below as absent.
            for (std::size_t i = 0; i + 1 < 3; ++i)
                EXPECT_EQ(segmentsBetween(
                              portraitX(box, UsbmLine[i].frq), portraitY(UsbmLine[i].amp),
                              portraitX(box, UsbmLine[i + 1].frq), portraitY(UsbmLine[i + 1].amp)),
                          1);
            EXPECT_EQ(segmentsEndingAt(portraitX(box, 120)), 0); // 80 -> 120 Hz is left out
            // These points, 11 Hz at 0.75 up to 30 Hz at 2 and level on to 40 Hz, are not rows of
            // UsbmLine: the chart adds this curve for the USBM standard itself. The Indian
            // standard must not get it.
            EXPECT_EQ(segmentsBetween(portraitX(box, 11), portraitY(0.75), portraitX(box, 30),
                                      portraitY(2)),
                      1);
            EXPECT_EQ(
                segmentsBetween(portraitX(box, 30), portraitY(2), portraitX(box, 40), portraitY(2)),
                1);
        }
        // The next pass draws under other units and needs a fresh document; otherwise its checks
        // could meet the page of this pass.
        module().dropDocument();
    }
}

TEST_F(WavePages, PortraitMarksAreTheLargestHalfCyclesInsideTheirBoxes)
{
    for (const char *colour : {"Y", "N"}) {
        SCOPED_TRACE(colour);
        Settings_Cache.Color = QString::fromLatin1(colour);
        drawPortrait();
        // radial, left box: 100 Hz, 1 Hz and the last one drawn, 125 Hz not,
        // the padded row of peak 0 on the bottom edge
        const auto radial = marksIn(0.1 * W, 0.3 * W);
        // Five half cycles give four marks: 125 Hz is off the chart, the two equal ones at 100 Hz
        // count once, and the row that pads the selection brings a mark of its own. Remaining are
        // 100 Hz, 1 Hz, 2.7 Hz and the padded one.
        ASSERT_EQ(radial.size(), 4u);
        EXPECT_TRUE(hasMarkAt(portraitX(0, 100), portraitY(amplitude(1000))));
        EXPECT_TRUE(hasMarkAt(portraitX(0, 1), portraitY(amplitude(600))));
        // A peak of 0 is an amplitude of 0, which the scale puts on the bottom edge at 0.96 H.
        // Exactly one mark may stand there.
        EXPECT_EQ(std::count_if(radial.begin(), radial.end(),
                                [this](const draw::MarkOp &m) {
                                    return std::abs(m.y - 0.96 * H) < 1e-6 * H;
                                }),
                  1);
        // vertical, middle box: the 60 largest of 70
        const auto vertical = marksIn(0.4 * W, 0.6 * W);
        EXPECT_EQ(vertical.size(), 60u);
        // The largest of the 70 peaks, 790, is in, and 190, the largest of the ten left out, is
        // not. Together with the count of 60 this fixes where the selection cuts.
        EXPECT_TRUE(hasMarkAt(portraitX(1, 50), portraitY(amplitude(790))));
        EXPECT_FALSE(hasMarkAt(portraitX(1, 50), portraitY(amplitude(190))));
        EXPECT_TRUE(marksIn(0.7 * W, 0.9 * W).empty()); // no transverse half cycles
        const bool on = Settings_Cache.Color == QLatin1String("Y");
        for (const auto &m : radial) {
            // With colour off the marks are black (0) but keep the pen width of two line steps, 10
            // twips.
            EXPECT_EQ(m.state.fore, on ? Blue : 0);
            EXPECT_DOUBLE_EQ(m.state.penWidth, 2 * TwipsPerLineStep);
        }
        for (const auto &m : vertical)
            EXPECT_EQ(m.state.fore, on ? Green : 0);
        module().dropDocument();
    }
}

TEST_F(WavePages, LandscapeChartHasItsHeadingLettersAndProgress)
{
    drawLandscape();
    const auto caption = expectText(QStringLiteral("Appendix B OSMRE (CFR 30)"));
    EXPECT_EQ(caption.state.font.size, 11);
    EXPECT_FALSE(caption.state.font.bold);
    const auto heading = expectText(QStringLiteral("Waveform Analysis / Frequency Plot"));
    EXPECT_EQ(heading.state.font.size, 13);
    EXPECT_TRUE(heading.state.font.bold);
    EXPECT_NEAR(heading.y, 0.5 * H, 1e-6);
    // The order of drawing matters as well as the places: the heading has to come directly after
    // the standard's caption.
    const auto order = textsInOrder();
    const auto at = [&order](const QString &s) {
        return std::find(order.begin(), order.end(), s) - order.begin();
    };
    EXPECT_EQ(at(heading.text), at(caption.text) + 1);
    EXPECT_TRUE(
        hasCaptionOverTheLabels(QStringLiteral("Velocity (in/s)"))); // the summary has one too
    // There is one chart on this page, so its bottom label appears once and not three times as in
    // portrait.
    EXPECT_EQ(countText(QStringLiteral("  0.01")), 1);
    EXPECT_EQ(countText(QStringLiteral("  0.00")), 0) << "a log axis has no 0";
    EXPECT_EQ(segmentsBetween(landscapeX(11), landscapeY(0.75), landscapeX(30), landscapeY(2)), 1);
    EXPECT_EQ(segmentsBetween(landscapeX(1), landscapeY(0.1), landscapeX(10), landscapeY(1)), 1);
    // the R of the 100 Hz half cycle: its upright stroke
    const double x = landscapeX(100), y = landscapeY(amplitude(1000));
    EXPECT_EQ(segmentsBetween(x - 10, y - 30, x - 10, y + 30), 1);
    // The assertion guards the iterator arithmetic below, which needs at least three entries.
    ASSERT_GE(window.bars.size(), 3u);
    EXPECT_EQ(std::vector<int>(window.bars.end() - 3, window.bars.end()),
              (std::vector<int>{70, 85, 100}));

    // The bar's values pile up over draws; without clearing, the 85 of the landscape page would
    // still be counted for the portrait one.
    window.bars.clear();
    module().dropDocument();
    drawPortrait();
    EXPECT_EQ(std::count(window.bars.begin(), window.bars.end(), 85),
              0); // the portrait marks leave the bar
}

TEST_F(WavePages, IndianClassesAreDrawnAtTheServicesScale)
{
    Settings_Cache.FreqPlot = QStringLiteral("India dgms");
    // Replaces the database with a staircase: the limit is 5 up to 8 Hz, 10 up to 25 Hz and 15 up
    // to 100 Hz. Two rows share the frequency at every step, so the risers are lines between equal
    // x values.
    reporttest::writeStandards(
        dbPath, {{3, "India dgms", "DGMS (India)"}},
        {{1, {{3, 1, 5}, {3, 8, 5}, {3, 8, 10}, {3, 25, 10}, {3, 25, 15}, {3, 100, 15}}}});
    drawPortrait();
    EXPECT_EQ(countText(QStringLiteral("Frequency (Hz)")), 0);
    EXPECT_TRUE(findText(QStringLiteral("Industrial Buildings")));
    for (int box = 0; box < 3; ++box) {
        SCOPED_TRACE(box);
        const auto line = [&](double f1, double a1, double f2, double a2) {
            return segmentsBetween(portraitX(box, f1), portraitY(a1), portraitX(box, f2),
                                   portraitY(a2));
        };
        EXPECT_EQ(line(1, 5, 8, 5), 1);
        EXPECT_EQ(line(8, 5, 8, 10), 1);
        EXPECT_EQ(line(8, 10, 25, 10), 1);
        EXPECT_EQ(line(25, 10, 25, 15), 1);
        // With log10(15.01) + 2 = 3.18 this line stands at about 0.96 H - 0.06 H x 3.18 = 0.77 H,
        // over the box's upper edge at 0.78 H, and still counts as drawn in full.
        EXPECT_EQ(line(25, 15, 100, 15), 1);
        EXPECT_EQ(
            segmentsBetween(portraitX(box, 11), portraitY(0.75), portraitX(box, 30), portraitY(2)),
            0);
    }
    // one legend stroke per table, in the database's table order, cycling red, blue, black
    platform::db::Database db;
    ASSERT_TRUE(db.openReadOnly(dbPath));
    // The expected number of legend strokes comes from the database and not from a constant, so it
    // follows whatever tables writeStandards creates.
    const QStringList tables = db.tableNames();
    const struct {
        double x1, x2;
        draw::Color colour;
    } cycle[] = {{0.38, 0.44, Red}, {0.08, 0.14, Blue}, {0.68, 0.71, 0}};
    // The legend's strokes are recognised by their height alone, both ends at 0.98 H, which is
    // below the chart boxes that end at 0.96 H.
    std::vector<draw::LineOp> legend;
    for (const auto &l : reporttest::drawnSegments(page()))
        if (std::abs(l.y1 - 0.98 * H) < 1e-6 && std::abs(l.y2 - 0.98 * H) < 1e-6)
            legend.push_back(l);
    ASSERT_EQ(legend.size(), std::size_t(tables.size()));
    for (std::size_t i = 0; i < legend.size(); ++i) {
        // The fourth stroke starts the cycle again and lies on the first one, so colour and place
        // both depend on the index modulo 3.
        EXPECT_NEAR(legend[i].x1, cycle[i % 3].x1 * W, 1e-6);
        EXPECT_NEAR(legend[i].x2, cycle[i % 3].x2 * W, 1e-6);
        EXPECT_EQ(legend[i].color, cycle[i % 3].colour);
    }
}

TEST_F(WavePages, AccelerationHasNoCurvesAndItsMarksStandAtTheirMgLabels)
{
    BackgroundEvent &e = Event_Record;
    // This switches the event to acceleration. The labels follow from 25.6 mg standing where 1
    // stands on the velocity chart: 10, 1, 0.1 and 0.01 become 256, 25.6, 2.56 and 0.256.
    e.Sample_Kind = 51200;
    e.Velocity_Unit = QStringLiteral("MG");
    drawLandscape();
    for (const char *label : {"256.00", " 25.60", "  2.56", " 0.256"})
        EXPECT_EQ(countText(QString::fromLatin1(label)), 1) << label;
    EXPECT_TRUE(hasCaptionOverTheLabels(QStringLiteral("Velocity (mg)")));
    EXPECT_EQ(segmentsBetween(landscapeX(1), landscapeY(0.1), landscapeX(10), landscapeY(1)), 0);
    EXPECT_EQ(segmentsBetween(landscapeX(11), landscapeY(0.75), landscapeX(30), landscapeY(2)), 0);
    // 1000 counts = 1000 / 2048 x 51200 / 4 / 100 = 62.5 mg, at 62.5 / 25.6 + 0.01
    const double mg = 1000.0 / 2048 * 51200 / 4 / 100;
    // 62.5 / 25.6 + 0.01 is 2.451, whose logarithm is 0.389, so the letter stands at 0.95 H -
    // 0.133 H x 2.389 = 0.631 H, between the labels 25.60 and 256.00.
    const double x = landscapeX(100),
                 y = 0.95 * H - 0.4 * H / 3 * (std::log10(mg / 25.6 + 0.01) + 2);
    EXPECT_EQ(segmentsBetween(x - 10, y - 30, x - 10, y + 30), 1);
}

TEST_F(WavePages, AStandardThatCannotBeReadStillGivesAWholePage)
{
    // Neither the file nor its folder exists. Both are looked for again at the end, since opening
    // a database for writing could have created them.
    const QString missing = dir.filePath(QStringLiteral("absent/KRPBOMI.mdb"));
    const struct {
        const char *name;
        QString db;
        QString key;
    } cases[] = {
        {"unknown key", dbPath, QStringLiteral("DIN 4150")},
        {"no database", missing, QStringLiteral("USBM RI 8507")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The two cases fail at different points: the first database can be read and even holds
        // the rows of USBM, but has no title for the key; the second cannot be opened at all. The
        // page has to look the same for both.
        module().inputs().standardsDbPath = c.db;
        Settings_Cache.FreqPlot = c.key;
        for (bool landscape : {false, true}) {
            SCOPED_TRACE(landscape);
            // Cleared for each page, so that exactly one line per draw can be demanded below.
            logLines.clear();
            landscape ? drawLandscape() : drawPortrait();
            const QString note = QStringLiteral("Standard not found: ") + c.key;
            EXPECT_TRUE(findText(
                landscape ? note : QStringLiteral("Frequency vs. Amplitude Plot - ") + note));
            EXPECT_EQ(bool(findText(QStringLiteral("Waveform Analysis / Frequency Plot"))),
                      landscape);
            // The value labels and the 100 of the frequency axis show that the chart's frame is
            // still complete, once in landscape and once per box in portrait.
            EXPECT_EQ(countText(QStringLiteral("  1.00")), landscape ? 1 : 3);
            EXPECT_EQ(countText(QStringLiteral("100")), landscape ? 1 : 3);
            if (landscape) {
                EXPECT_EQ(
                    segmentsBetween(landscapeX(1), landscapeY(0.1), landscapeX(10), landscapeY(1)),
                    0);
                // The standard's line is gone but the event's own marks stay where they are: a
                // failed lookup must not cost the measured data.
                const double x = landscapeX(100), y = landscapeY(amplitude(1000));
                EXPECT_EQ(segmentsBetween(x - 10, y - 30, x - 10, y + 30), 1);
            } else {
                EXPECT_EQ(segmentsBetween(portraitX(0, 1), portraitY(0.1), portraitX(0, 10),
                                          portraitY(1)),
                          0);
                EXPECT_EQ(marksIn(0.1 * W, 0.3 * W).size(), 4u);
            }
            ASSERT_EQ(logLines.size(), 1u);
            EXPECT_TRUE(logLines[0].contains(Current_File));
            EXPECT_TRUE(logLines[0].contains(c.key));
            module().dropDocument();
        }
    }
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("absent"))).exists());
}

TEST_F(WavePages, TheStandardsDatabaseIsNeverChanged)
{
    // a database with BOMTITLES only: Quillon's open would add what it lacks
    QFile::remove(dbPath);
    {
        // The inner block ends this writing connection before the file is hashed; an open one
        // might still change the file afterwards.
        platform::db::Database db;
        ASSERT_TRUE(db.open(dbPath));
        ASSERT_TRUE(
            db.createTable("BOMTITLES", {{"BOMDEX", platform::db::FieldType::Long, 0, {}},
                                         {"BOMSTAND", platform::db::FieldType::Text, 50, {}},
                                         {"BOMTITLE", platform::db::FieldType::Text, 255, {}}}));
        ASSERT_TRUE(db.execute("INSERT INTO `BOMTITLES` VALUES (?, ?, ?)",
                               {1, "USBM RI 8507", "Appendix B"}));
    }
    // The hash covers every byte of the file, so a change that leaves the list of tables alone is
    // noticed too.
    const auto digest = [this] {
        QFile f(dbPath);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    };
    const QByteArray before = digest();
    drawPortrait();
    // The title comes from BOMTITLES and is still printed, although the table with the line's rows
    // is not in the database.
    EXPECT_TRUE(
        findText(QStringLiteral("Frequency vs. Amplitude Plot - Appendix B OSMRE (CFR 30)")));
    module().dropDocument();
    drawLandscape();
    EXPECT_EQ(digest(), before);
    platform::db::Database db;
    ASSERT_TRUE(db.openReadOnly(dbPath));
    // Checked beside the hash because it names the table that was added if the digest ever
    // differs.
    EXPECT_EQ(db.tableNames(), QStringList{QStringLiteral("BOMTITLES")});
}

TEST_F(WavePages, LandscapeLettersKeepTheLineColourAndPairsWithoutAValueDrawNone)
{
    // the letter strokes inside the chart's frame, by colour
    const auto chartStrokes = [this](draw::Color colour) {
        int n = 0;
        for (const auto &l : reporttest::drawnSegments(page()))
            n += l.color == colour && std::min(l.x1, l.x2) >= 0.6 * W - 40 &&
                 std::max(l.x1, l.x2) <= 0.97 * W + 40 && std::min(l.y1, l.y2) >= 0.55 * H - 40 &&
                 std::max(l.y1, l.y2) <= 0.95 * H + 40 &&
                 std::hypot(l.x2 - l.x1, l.y2 - l.y1) <= 70;
        return n;
    };
    drawLandscape();
    // Computed once and used again after the second landscape draw: both pages have the same size,
    // so the R must stand at the same point with colour on and off.
    const double x = landscapeX(100), y = landscapeY(amplitude(1000));
    EXPECT_GT(chartStrokes(Blue), 0);
    EXPECT_GT(chartStrokes(Green), 0);
    module().dropDocument();

    // colour off: the letters in the colour the traces left, black
    Settings_Cache.Color = QStringLiteral("N");
    drawLandscape();
    EXPECT_EQ(segmentsBetween(x - 10, y - 30, x - 10, y + 30), 1);
    EXPECT_EQ(chartStrokes(Blue) + chartStrokes(Green), 0);
    module().dropDocument();

    // a gain of 0: no amplitude, no mark, and the page whole
    Settings_Cache.Color = QStringLiteral("Y");
    // The gain goes into the scale from counts to units, so 0 leaves no usable amplitude. The page
    // must not take over infinite or undefined coordinates from it.
    Event_Record.Gain_Setting = 0;
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape);
        landscape ? drawLandscape() : drawPortrait();
        EXPECT_TRUE(reporttest::allFinite(page()));
        if (landscape) {
            EXPECT_EQ(chartStrokes(Blue) + chartStrokes(Green), 0);
            EXPECT_TRUE(findText(QStringLiteral("Waveform Analysis / Frequency Plot")));
        } else {
            // The range from 0.1 W to 0.9 W covers all three boxes, so neither the usual marks nor
            // the padded one may appear.
            EXPECT_TRUE(marksIn(0.1 * W, 0.9 * W).empty());
            EXPECT_EQ(countText(QStringLiteral("Frequency (Hz)")), 3);
        }
        module().dropDocument();
    }
}

// A clock whose steady counter moves 20 ms on at every reading.
class SteppingClock : public platform::clock::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2024, 1, 1), QTime(12, 0)); }
    // Reading the counter is what moves it, although the method is const; hence the mutable
    // member.
    qint64 steadyMs() const override { return steady_ += 20; }
    void idle() override { steady_ += 20; }
    // Tells the time without moving it on. The pump callback uses it, because steadyMs there would
    // add 20 ms for every pump and distort the gaps being measured.
    qint64 reading() const { return steady_; }

private:
    mutable qint64 steady_ = 0;
};

TEST_F(WavePages, TheLandscapeLookupPumpsBetweenRowsAtMostEvery50Ms)
{
    // the key after `before` other rows of BOMTITLES
    const auto pumpTimes = [this](int before, bool landscape) {
        reporttest::writeStandards(dbPath, {}, {{1, UsbmLine}});
        {
            platform::db::Database db;
            EXPECT_TRUE(db.open(dbPath));
            // One transaction for all the rows spares a commit for each of the 301 inserts. The
            // database is closed at the end of this block, before the page reads it.
            platform::db::Transaction rows(db);
            for (int i = 0; i < before; ++i)
                EXPECT_TRUE(db.execute(
                    "INSERT INTO \"BOMTITLES\" VALUES (?, ?, ?)",
                    {100 + i, QStringLiteral("OTHER %1").arg(i), QStringLiteral("Other")}));
            EXPECT_TRUE(db.execute("INSERT INTO \"BOMTITLES\" VALUES (?, ?, ?)",
                                   {1, "USBM RI 8507", "Appendix B"}));
            EXPECT_TRUE(rows.commit());
        }
        SteppingClock clock;
        platform::clock::ScopedClock installed(clock);
        std::vector<qint64> times;
        service =
            std::make_unique<ServiceReports>(window, [&] { times.push_back(clock.reading()); });
        module().inputs().standardsDbPath = dbPath;
        landscape ? drawLandscape() : drawPortrait();
        EXPECT_TRUE(findText(
            landscape
                ? QStringLiteral("Appendix B OSMRE (CFR 30)")
                : QStringLiteral("Frequency vs. Amplitude Plot - Appendix B OSMRE (CFR 30)")));
        module().dropDocument();
        // The callback of the service above refers to the local clock and times, so that service
        // must be gone before the function returns.
        service = std::make_unique<ServiceReports>(window,
                                                   [this] { ++pumps; }); // no pump into this scope
        return times;
    };
    // The run with no other rows gives the pumps that the rest of the page makes. What the 300
    // rows add is measured against it.
    const std::vector<qint64> few = pumpTimes(0, true), many = pumpTimes(300, true);
    // about one pump for every three rows read at 20 ms a row, never two within 50 ms
    EXPECT_GE(many.size(), few.size() + 300 / 4);
    // With 20 ms a row, 50 ms are reached after the third row at 60 ms, which gives about 300 / 3
    // = 100 more pumps. The limits of 75 and 150 leave room for further clock readings on the way.
    EXPECT_LE(many.size(), few.size() + 300 / 2);
    // Looks at all neighbouring pumps of the page, not just those of the lookup, so the pause also
    // holds where one step of the page passes to the next.
    for (std::size_t i = 1; i < many.size(); ++i)
        EXPECT_GE(many[i] - many[i - 1], 50) << i;
    // the portrait lookup does not pump
    EXPECT_EQ(pumpTimes(300, false).size(), pumpTimes(0, false).size());
}

// Through the dispatch and the real writer, read back with poppler.
class WavePdf : public WavePages {
protected:
    QString pdfText(const QStringList &options)
    {
        return poppler(QStringLiteral("pdftotext"), PDFName, options);
    }
};

TEST_F(WavePdf, BothTypesGoToTheirPageByPrintMode)
{
    const struct {
        const char *type, *mode, *size;
    } cases[] = {
        {"0A", "Portrait", "612 x 792 pts"},
        {"0D", "Portrait", "612 x 792 pts"},
        {"0A", "Landscape", "792 x 612 pts"},
        {"0D", "", "792 x 612 pts"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.mode);
        Event_Record.Event_Type = QString::fromLatin1(c.type);
        Settings_Cache.Print_Mode = QString::fromLatin1(c.mode);
        // A PDF left from the case before would otherwise pass the check if this case wrote
        // nothing.
        QFile::remove(PDFName);
        ASSERT_EQ(Print_This_VX300(module(), true, true, 0).outcome, ReportOutcome::Finished);
        expectOnePage(PDFName, QString::fromLatin1(c.size));
    }
    // All four kinds have to be filled in, the bar pages included, which the cases above do not
    // reach.
    const PageProcedures pages = servicePages();
    for (PageKind kind :
         {PageKind::Portrait, PageKind::Landscape, PageKind::BarPortrait, PageKind::BarLandscape})
        EXPECT_TRUE(bool(pages.of(kind)));
    // A type without a page has to be reported as NoPage and not as Finished.
    Event_Record.Event_Type = QStringLiteral("0C");
    EXPECT_EQ(Print_This_VX300(module(), true, true, 0).outcome, ReportOutcome::NoPage);
}

// The service's portrait page read back from the PDF: the header's texts
// under the title (the record facts with their calibration line among them)
// stand clear of each other and of the rule under them.
TEST_F(WavePdf, HeaderTextsStandClearOfEachOtherAndOfTheRule)
{
    Event_Record.Event_Type = QStringLiteral("0A");
    Settings_Cache.Print_Mode = QStringLiteral("Portrait");
    drawPortrait();
    QStringList inHeader;
    // Takes the position out of the clash's own text, written as (x, y) in points. A text without
    // such a pair yields 0 for y and falls outside the range tested below.
    static const QRegularExpression at(QStringLiteral("\\(([\\d.]+), ([\\d.]+)\\)"));
    for (const QString &c : pdfcheck::documentClashes(doc().pages(), QStringLiteral("header")))
        if (const double y = at.match(c).captured(2).toDouble(); y > 48 && y < 130)
            inHeader << c; // under the title, above the summary band
    EXPECT_TRUE(inHeader.isEmpty()) << inHeader.join(QLatin1Char('\n')).toStdString();
}

TEST_F(WavePdf, PortraitChartTextsPositionsAndColours)
{
    Settings_Cache.Print_Mode = QStringLiteral("Portrait");
    ASSERT_EQ(Print_This_VX300(module(), true, true, 0).outcome, ReportOutcome::Finished);
    // The raw option keeps the order in which the texts were drawn instead of sorting them by
    // their place on the page. That makes the sequence itself testable.
    expectInOrder(pdfText({QStringLiteral("-raw")}),
                  {"Frequency vs. Amplitude Plot - Appendix B OSMRE (CFR 30)", "Radial ( in/s)",
                   "Vertical ( in/s)", "Transverse ( in/s)", "Frequency (Hz)", "Frequency (Hz)",
                   "Frequency (Hz)"});
    // the title's first word where it was drawn: (28.35 + x / 20, 28.35 + y / 20) points
    const double W = 0.95 * (612 - 2 * 28.35) * 20, H = 0.9 * (792 - 2 * 28.35) * 20;
    const QString bbox = pdfText({QStringLiteral("-bbox")});
    // OSMRE belongs to the suffix of the title and stands on the title's line, so the top of this
    // word is the top of the title. Searching with the angle brackets finds it as a whole word.
    const qsizetype word = bbox.indexOf(QStringLiteral(">OSMRE<"));
    ASSERT_GE(word, 0);
    const qsizetype open = bbox.lastIndexOf(QStringLiteral("<word"), word);
    const QString tag = bbox.mid(open, word - open);
    const qsizetype yMin = tag.indexOf(QStringLiteral("yMin=\""));
    // The 6 is the length of yMin=" and leads to the first digit; the number ends at the next
    // quote. The expected value is 28.35 + 0.745 x 661.77 = 521.4 points.
    EXPECT_NEAR(tag.mid(yMin + 6, tag.indexOf(QLatin1Char('"'), yMin + 6) - yMin - 6).toDouble(),
                28.35 + 0.745 * H / 20, 2.0);

    // in the charts' band, blue (the radial marks) only in the left box
    const QImage image = renderAt72(PDFName, dir.path());
    ASSERT_FALSE(image.isNull());
    // At 72 dpi one pixel is one point, so the conversion from twips gives the pixel directly. The
    // radial box runs from x = 81 to x = 186.
    const auto px = [](double twips) { return int(28.35 + twips / 20); };
    int dark = 0, blueInLeft = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    // A blank or nearly blank picture would pass the colour checks below without showing anything.
    EXPECT_GT(dark, 1000);
    for (int y = px(0.78 * H) - 1; y <= px(0.96 * H) + 1; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The limits take saturated blue and leave out grey and the pale pixels at the edges
            // of smoothed lines.
            if (c.blue() > 150 && c.red() < 100 && c.green() < 100) {
                EXPECT_GE(x, px(0.1 * W) - 2) << x << "," << y;
                EXPECT_LE(x, px(0.3 * W) + 2) << x << "," << y;
                ++blueInLeft;
            }
        }
    EXPECT_GT(blueInLeft, 0);
}

TEST_F(WavePdf, ChartsSpeakFrenchAndItalianAndOtherwiseEnglish)
{
    const struct {
        texts::Language language;
        const char *mode;
        QStringList texts;
    } cases[] = {
        {texts::Language::French,
         "Portrait",
         {"Courbe fréquence / amplitude - Appendix B OSMRE (CFR 30)", "Radial ( in/s)",
          "Fréquence (Hz)"}},
        {texts::Language::Italian,
         "Landscape",
         {"Appendix B OSMRE (CFR 30)", "Analisi della forma d'onda / Grafico di frequenza",
          "Velocità (in/s)", "Frequenza (Hz)"}},
        {texts::Language::German,
         "Portrait",
         {"Frequency vs. Amplitude Plot - Appendix B OSMRE (CFR 30)", "Radial ( in/s)",
          "Frequency (Hz)"}},
        {texts::Language::French, "Landscape", {"Norme introuvable: DIN"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        texts::setTableLanguage(c.language);
        Settings_Cache.Print_Mode = QString::fromLatin1(c.mode);
        // The expected text decides the key: for the French note a standard is chosen that the
        // database does not have, so the note itself has to be translated.
        Settings_Cache.FreqPlot = c.texts.front().startsWith(QStringLiteral("Norme"))
                                      ? QStringLiteral("DIN")
                                      : QStringLiteral("USBM RI 8507");
        QFile::remove(PDFName);
        ASSERT_EQ(Print_This_VX300(module(), true, true, 0).outcome, ReportOutcome::Finished);
        expectInOrder(pdfText({QStringLiteral("-raw")}), c.texts);
    }
}

namespace {

// A word of pdftotext -bbox, in points.
struct PdfWord {
    QString text;
    double xMin, yMin, xMax, yMax;
};

// Reads the words in the order of the file. Captures 1 to 4 are the box and 5 is the text, which
// is left in its HTML form, so > stays &gt; and comparisons have to escape their side.
std::vector<PdfWord> pdfWords(const QString &bbox)
{
    std::vector<PdfWord> words;
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

// The first word of the first run of words that spells `phrase`.
std::optional<PdfWord> findPhrase(const std::vector<PdfWord> &words, const QString &phrase)
{
    const QStringList parts = phrase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Written as a sum on the left so that a phrase longer than the list ends the loop at once; a
    // subtraction from the unsigned size would wrap around.
    for (std::size_t i = 0; i + parts.size() <= words.size(); ++i) {
        bool all = true;
        for (qsizetype k = 0; k < parts.size() && all; ++k)
            all = words[i + std::size_t(k)].text == parts[k].toHtmlEscaped();
        if (all)
            return words[i];
    }
    return std::nullopt;
}

// A rectangle of the page as fractions of W and H.
struct Area {
    double x1, y1, x2, y2;
};

} // namespace

// The whole waveform page through the real writer: every text of the page
// start, the summary, the traces and the chart in drawing order; the texts
// where they were drawn, (28.35 + x / 20, 28.35 + y / 20) points; and the
// channel colours only where their channel is drawn.
TEST_F(WavePdf, EveryTextInDrawingOrderAtItsPlaceAndColoursInTheirAreas)
{
    BackgroundEvent &e = Event_Record;
    // Three different frequencies, so that displacement and acceleration come out different for
    // each channel and a swapped column is noticed.
    e.Freq_R = 10.0, e.Freq_T = 16.0, e.Freq_V = 30.0;
    e.Air_Peak = 0.00222, e.Air_dB = QStringLiteral("118"), e.Air_Freq = 12.5;
    e.Seismic_Trigger = 0.02, e.Air_Trigger = 120.0;
    // The scaled distance is the distance over the square root of the charge: 400 / sqrt(100) =
    // 40.0, as both pages print it.
    e.Blast_Distance = QStringLiteral("400"), e.Charge_Weight = QStringLiteral("100");
    // Standard gravity in inches per second squared, about 386.09, because the velocities are in
    // in/s. For the radial channel the acceleration is 2 x pi x 10 x 1.2 / 386.09 = 0.1953 g and
    // the displacement 1.2 / (2 x pi x 10) = 0.0191 in.
    const double g = 9.80665 / 0.0254;
    constexpr double Pi = std::numbers::pi;
    const auto fmt = [](double v, const char *p) { return vb::Format(v, QString::fromLatin1(p)); };
    const QString file = Current_File;
    const QStringList pageStart = {"Created by Marrowby", "Vexal Dizudivizede, Inc."};
    // Undoes the setting in its destructor, so Units is cleared even when an ASSERT leaves the
    // test early.
    struct ImperialUnits {
        ImperialUnits() { Units = QStringLiteral("IN"); }
        ~ImperialUnits() { Units.clear(); }
    } imperial; // the scaled distance follows the service's Units
    // Written without the padding of the drawn labels, because the PDF's text is simplified to
    // single blanks before the comparison.
    const QStringList chart = {"0.10", "1.00", "10.00", "0.01"};

    const struct Case {
        bool landscape;
        QStringList texts;
        QStringList placed; // texts whose first word is checked against where it was drawn
        // Where strong blue (radial) and strong red (transverse) may appear, in the order trace
        // band, summary, chart. In landscape both colours have the same third area, since all
        // channels share one chart.
        std::vector<Area> blue, red;
    } cases[] = {
        {false,
         QStringList{"Report"} + pageStart +
             QStringList{"Telephone: 555-0100",
                         "File: " + file,
                         "Company: Tremlog Test Co",
                         "Location: North Quarry",
                         "Operator: J. Smith",
                         "Notes: Synthetic event",
                         "10-Mar-21 at 14:30:05 Event # 12",
                         "Graph: 3456",
                         "Last Calibration: 01Feb21",
                         "Record Duration: 0.7 sec",
                         "Sample Rate: 1000/sec",
                         "Amplitudes / Frequencies",
                         "Trigger >>> Peak",
                         "Scales / Triggers",
                         "Charge / Distance",
                         "Wgt. Per Delay: 100 lb",
                         "Distance: 400 ft",
                         "Scaled Distance: 40.0",
                         "Radial: 1.200 in/s @ 10 Hz",
                         "Transverse: 0.500 in/s @ 16 Hz",
                         "Vertical: 0.800 in/s @ 30 Hz",
                         "Air: 118 dBL @ 12.5Hz / .00222 psi",
                         "Air Scale: .00922 psi/div.",
                         "Seismic Scale: 1.25 in/s/div.",
                         "Air Trigger (dBL): 120 dBL",
                         "Seismic Trigger: .02 in/s",
                         "Waveform Analysis",
                         "0s",
                         vb::shownNumberText("Vector Sum: 1.5"),
                         "ms",
                         "Calibration",
                         "Frequency vs. Amplitude Plot - Appendix B OSMRE (CFR 30)",
                         "Radial ( in/s)",
                         "Vertical ( in/s)",
                         "Transverse ( in/s)",
                         "Frequency (Hz)",
                         "Frequency (Hz)",
                         "Frequency (Hz)"} +
             chart + QStringList{"1 10 100 1 10 100 1 10 100"},
         {"Graph: 3456", "Wgt. Per Delay:", "Radial: 1.200",
          "Air Scale:", "Seismic Trigger:", "Waveform Analysis", "Vector Sum:", "Calibration",
          "Frequency vs. Amplitude", "Transverse ( in/s)"},
         // the radial band, the radial summary line, the radial chart box
         {{0.0, 0.31, 0.83, 0.41}, {0.05, 0.18, 0.33, 0.2}, {0.1, 0.78, 0.3, 0.96}},
         {{0.0, 0.41, 0.83, 0.51}, {0.05, 0.2, 0.33, 0.22}, {0.7, 0.78, 0.9, 0.96}}},
        {true,
         pageStart +
             QStringList{"Report",
                         "Channel Radial Transverse Vertical Measurement Value dBL Hz psi",
                         "Telephone: 555-0100",
                         "Company: Tremlog Test Co",
                         "Location: North Quarry",
                         "Operator: J. Smith",
                         "Notes: Synthetic event",
                         "Unit #: 3456",
                         "10-Mar-21 at 14:30:05 Event # 12",
                         "Seismic",
                         "Air",
                         "Sample Rate: 1000/sec",
                         "Last Calibration: 01Feb21",
                         "Distance: 400 ft",
                         "Wgt. Per Delay: 100 lb",
                         "Scaled Distance: 40.0",
                         "Velocity (in/s)",
                         "1.200",
                         "0.500",
                         "0.800",
                         "Frequency (Hz)",
                         "10.00",
                         "16.00",
                         "30.00",
                         "Displacement (in)",
                         fmt(1.2 / (20 * Pi), "0.0000"),
                         fmt(0.5 / (32 * Pi), "0.0000"),
                         fmt(0.8 / (60 * Pi), "0.0000"),
                         "Acceleration (g's)",
                         fmt(20 * Pi * 1.2 / g, "0.0000"),
                         fmt(32 * Pi * 0.5 / g, "0.0000"),
                         fmt(60 * Pi * 0.8 / g, "0.0000"),
                         "Trigger >>> Peak",
                         "Trigger >>> Peak",
                         "Gain: 2",
                         "Trigger: .02 in/s",
                         "Gain: 1",
                         "Trigger: 120 dBL",
                         ".00222",
                         "12.5",
                         "118",
                         "R",
                         "T",
                         "V",
                         "A",
                         "Seismic Scale: 1.25 in/s/div.",
                         "Air Scale: .00922 psi/div.",
                         "Record Duration: 0.7 sec",
                         "0s",
                         vb::shownNumberText("Vector Sum: 1.5 in/s"),
                         "Appendix B OSMRE (CFR 30)",
                         "Waveform Analysis / Frequency Plot"} +
             chart + QStringList{"Velocity (in/s)", "Frequency (Hz)", "1 10 100"},
         {"Distance: 400 ft", "Unit #: 3456", "Gain: 2", "Trigger: 120 dBL",
          "Seismic Scale:", "Air Scale:", "Record Duration:", "Vector Sum:", "Appendix B",
          "Waveform Analysis / Frequency Plot"},
         // the radial band, the radial cells, the chart's frame
         {{0.03, 0.55, 0.5, 0.65}, {0.22, 0.333, 0.33, 0.45}, {0.6, 0.55, 0.97, 0.95}},
         {{0.03, 0.65, 0.5, 0.75}, {0.33, 0.333, 0.44, 0.45}, {0.6, 0.55, 0.97, 0.95}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.landscape ? "landscape" : "portrait");
        c.landscape ? drawLandscape() : drawPortrait();
        // A copy of the drawn texts, taken while the document is at hand, for the comparison after
        // the printout is finished.
        const std::vector<draw::TextOp> drawn = page().texts();
        ASSERT_TRUE(Finish_Printout(module(), true).ok);
        expectOnePage(PDFName, c.landscape ? QStringLiteral("792 x 612 pts")
                                           : QStringLiteral("612 x 792 pts"));
        expectInOrder(pdfText({QStringLiteral("-raw")}).simplified(), c.texts);
        // The service's numbers have the period, whatever the locale.
        testsupport::expectOneNumberForm(pdfText({QStringLiteral("-raw")}), QLatin1Char('.'));

        const std::vector<PdfWord> words = pdfWords(pdfText({QStringLiteral("-bbox")}));
        for (const QString &phrase : c.placed) {
            SCOPED_TRACE(phrase.toStdString());
            // Takes the first drawn text that begins with the phrase, while findPhrase takes the
            // first one in the PDF. A phrase in placed therefore has to be long enough to mean the
            // same text in both.
            const auto op = std::find_if(drawn.begin(), drawn.end(), [&](const draw::TextOp &t) {
                return t.text.startsWith(phrase);
            });
            ASSERT_NE(op, drawn.end());
            const auto word = findPhrase(words, phrase);
            ASSERT_TRUE(word);
            EXPECT_NEAR(word->xMin, 28.35 + op->x / 20, 2.0);
            EXPECT_NEAR(word->yMin, 28.35 + op->y / 20, 2.0);
        }

        // at 72 dpi a pixel is a point: strong blue and red only in their channel's
        // areas, and the blue title of the page start
        const QImage image = renderAt72(PDFName, dir.path());
        ASSERT_FALSE(image.isNull());
        const auto title = findPhrase(words, QStringLiteral("Report"));
        ASSERT_TRUE(title);
        // Turns an area into pixels and widens it by 2 on each side, for rounding and for the
        // thickness of the lines.
        const auto inside = [&](int x, int y, const Area &a) {
            return x >= int(28.35 + a.x1 * W / 20) - 2 && x <= int(28.35 + a.x2 * W / 20) + 2 &&
                   y >= int(28.35 + a.y1 * H / 20) - 2 && y <= int(28.35 + a.y2 * H / 20) + 2;
        };
        const auto inTitle = [&](int x, int y) {
            return x >= title->xMin - 1 && x <= title->xMax + 1 && y >= title->yMin - 1 &&
                   y <= title->yMax + 1;
        };
        int dark = 0, outside = 0;
        QString firstOutside;
        std::vector<int> blueIn(c.blue.size()), redIn(c.red.size());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                dark += qGray(p.rgb()) < 128;
                const bool blue = p.blue() > 150 && p.red() < 100 && p.green() < 100;
                const bool red = p.red() > 200 && p.green() < 80 && p.blue() < 80;
                // The word Report is drawn in blue outside the radial areas, so its box is
                // excused. Red has no such exception.
                if ((!blue && !red) || (blue && inTitle(x, y)))
                    continue;
                const std::vector<Area> &areas = blue ? c.blue : c.red;
                std::vector<int> &counts = blue ? blueIn : redIn;
                bool found = false;
                // Goes on after a match, so a pixel in two areas would count for both of them.
                for (std::size_t k = 0; k < areas.size(); ++k)
                    if (inside(x, y, areas[k])) {
                        ++counts[k];
                        found = true;
                    }
                // Keeps the place of the first stray pixel alone: one position is enough to find
                // the fault, and a wrong line would otherwise give thousands of messages.
                if (!found && outside++ == 0)
                    firstOutside =
                        QStringLiteral("%1 at %2,%3").arg(blue ? "blue" : "red").arg(x).arg(y);
            }
        EXPECT_EQ(outside, 0) << firstOutside.toStdString();
        EXPECT_GT(dark, 1000);
        for (std::size_t k = 0; k < blueIn.size(); ++k)
            EXPECT_GT(blueIn[k], 0) << "blue area " << k;
        // The chart is left out for red: this event has no transverse half cycles, so nothing red
        // need stand there. The trace band or the summary has to show some.
        EXPECT_GT(redIn[0] + redIn[1], 0);
    }
}

// The header's instrument lines (graph, calibration, duration, sample rate)
// stand above the header's bottom rule and clear of one another, in each
// language of the service's pages.
TEST_F(WavePdf, PortraitHeaderLinesStandAboveTheHeaderRule)
{
    for (const auto language :
         {texts::Language::English, texts::Language::German, texts::Language::French}) {
        SCOPED_TRACE(int(language));
        texts::setTableLanguage(language);
        module().dropDocument();
        drawPortrait();
        const auto texts = page().texts();
        // Found by the unit's number at the end, since the words before it change with the
        // language. The calibration, duration and sample rate lines have to be drawn directly
        // after it.
        const auto graph = std::find_if(texts.begin(), texts.end(), [](const draw::TextOp &t) {
            return t.text.endsWith(QStringLiteral(": 3456"));
        });
        // Fails when the graph line is not found or fewer than three texts follow it, before the
        // loop below runs past the end.
        ASSERT_LE(graph + 4, texts.end());
        QStringList lines;
        for (auto t = graph; t != graph + 4; ++t)
            lines << t->text;
        EXPECT_TRUE(lines.last().endsWith(QStringLiteral("1000/sec")))
            << lines.join('|').toStdString();
        const QString pdf = dir.filePath(QStringLiteral("header.pdf"));
        ASSERT_TRUE(print::writePdf(doc().pages(), pdf).ok);
        // the event line above keeps its place; only its font's descent
        // reaches the graph line's ascent
        auto words = pdfcheck::words(pdf);
        const auto event = std::find_if(texts.begin(), texts.end(), [](const draw::TextOp &t) {
            return t.text.contains(QStringLiteral(" # 12"));
        });
        ASSERT_NE(event, texts.end());
        // Takes the words of the event line out by their text, so its overlap with the graph line
        // is not reported. Only clashes involving the four header lines remain of interest.
        std::erase_if(words, [&](const pdfcheck::Word &w) {
            return event->text.split(' ').contains(w.text);
        });
        const QStringList clashes =
            pdfcheck::clashes(words, pdfcheck::pageLines(doc().pages().pages[0]), 0, lines);
        EXPECT_TRUE(clashes.isEmpty()) << clashes.join('\n').toStdString();
    }
}

// The shipped standards' default, USBM RI 8507 with its long title and the
// service's suffix: the chart's title stands inside the frame and clear of
// the heading and the box caption, in portrait and landscape, in each
// language of the service's pages.
TEST_F(WavePdf, TheDefaultStandardsTitleStandsInsideTheFrameAndClearOfTheCaptions)
{
    // The fixture's small database has to go first: the shipped standards are written when
    // openStandardsDb finds no file at the path.
    QFile::remove(dbPath);
    {
        platform::db::Database db;
        ASSERT_TRUE(chart::openStandardsDb(db, dbPath)); // a new database: the shipped standards
    }
    for (const auto language :
         {texts::Language::English, texts::Language::German, texts::Language::French}) {
        for (const bool landscape : {false, true}) {
            SCOPED_TRACE(std::to_string(int(language)) + (landscape ? " landscape" : " portrait"));
            texts::setTableLanguage(language);
            module().dropDocument();
            landscape ? drawLandscape() : drawPortrait();
            const auto texts = page().texts();
            // The title is searched by the part that is the same in all languages; the words
            // before it are translated.
            const auto title = std::find_if(texts.begin(), texts.end(), [](const draw::TextOp &t) {
                return t.text.contains(
                    QStringLiteral("USBM RI 8507 Appendix B (drywall / plaster) OSMRE (CFR 30)"));
            });
            ASSERT_NE(title, texts.end());
            const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
            ASSERT_TRUE(print::writePdf(doc().pages(), pdf).ok);
            // the title's words on its own line (its first words recur in the axis captions)
            const print::Pages pages = doc().pages();
            const print::Page &sheet = pages.pages[0];
            // From the title's place in twips, margin included, to points on the sheet, the
            // measure in which poppler gives its words.
            const double top = (sheet.marginTop + title->y) / 20;
            auto words = pdfcheck::words(pdf);
            // Words that also occur in the title but stand more than 4 points off its line are
            // dropped; otherwise they could be taken for parts of the title and yield clashes that
            // are not there.
            std::erase_if(words, [&](const pdfcheck::Word &w) {
                return title->text.split(' ').contains(w.text) && std::abs(w.yMin - top) > 4;
            });
            const QStringList clashes =
                pdfcheck::clashes(words, pdfcheck::pageLines(sheet), 0, {title->text});
            EXPECT_TRUE(clashes.isEmpty()) << clashes.join('\n').toStdString();
        }
    }
}

// The service's whole waveform pages with the shipped default standard, read
// back from their PDFs in English, German and French: no text over a line or
// over another text.
TEST_F(WavePdf, WholePagesStandClearInEveryLanguage)
{
    QFile::remove(dbPath);
    {
        platform::db::Database db;
        ASSERT_TRUE(chart::openStandardsDb(db, dbPath));
    }
    for (const auto language :
         {texts::Language::English, texts::Language::German, texts::Language::French}) {
        for (const bool landscape : {false, true}) {
            const std::string tag =
                std::to_string(int(language)) + (landscape ? " landscape" : " portrait");
            SCOPED_TRACE(tag);
            texts::setTableLanguage(language);
            module().dropDocument();
            landscape ? drawLandscape() : drawPortrait();
            // the fixture's R and V traces swing from their first sample, through their letters
            QStringList clashes = pdfcheck::documentClashes(
                doc().pages(), QStringLiteral("service-%1-%2").arg(int(language)).arg(landscape));
            // Drops the clashes of the R and V letters alone. The transverse channel has no such
            // swings, so its letter stays under the check along with all other texts.
            clashes.removeIf([](const QString &c) {
                return c.contains(QLatin1String("\"R\" (")) || c.contains(QLatin1String("\"V\" ("));
            });
            EXPECT_TRUE(clashes.isEmpty()) << clashes.join('\n').toStdString();
        }
    }
}
