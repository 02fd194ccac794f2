// The browser's regression screens on a real display under a window manager,
// at the size the program opens the browser with: the row of buttons, the
// count box and the close icon whole inside the chart area, and the traces'
// scale labels and time axis out of sight while the regression shows.

#include "tests/quillon/browse/BrowserWindowFixture.h"

#include "tests/support/DialogCheck.h"
#include "tests/support/FramedWindow.h"
#include "tests/support/MaximisedWindow.h"
#include "tests/support/QtTestSupport.h"

#include <QApplication>
#include <QImage>

#include <string>

namespace {

using namespace browsetest;

// Ink of a label or axis figure, antialiased as the small fonts are drawn.
bool antialiasedInk(QRgb c)
{
    return qRed(c) < 128 && qGreen(c) < 128 && qBlue(c) < 128;
}

class RegressionOnWindowManager : public BrowserWithoutCommandLine {
protected:
    KRPPresentVX300 &browserOnAnEvent()
    {
        put(QStringLiteral("00001.VXZ"), fx::makeWaveform(waveform(1, {21, 3, 10, 14, 30, 5})));
        put(QStringLiteral("00002.VXZ"), fx::makeWaveform(waveform(2, {21, 3, 11, 9, 0, 0})));
        KRPPresentVX300 &w = open(DefaultWidthPx, DefaultHeightPx);
        // Framed, the window fits its inner area to the opening size with the frame.
        const QSize opening(DefaultWidthPx, DefaultHeightPx);
        EXPECT_TRUE(testsupport::waitForFramed(w) &&
                    testsupport::waitFor(
                        "the browser framed at its opening size",
                        [&] { return w.frameRect().size() == opening; },
                        testsupport::windowSystemDeadlineMs,
                        [&w] {
                            const QSize s = w.frameRect().size();
                            return "frame " + std::to_string(s.width()) + "x" +
                                   std::to_string(s.height());
                        }));
        EXPECT_TRUE(click(w, 1, 2));
        EXPECT_TRUE(testsupport::waitFor("the clicked event read and shown",
                                         [] { return !common::Event_File.isEmpty(); }));
        return w;
    }
    // Rows of the wave pictures that hold the traces' ink: a trace drawn over
    // its samples spans many, a flat one (an event without samples) one or two.
    static std::vector<int> traceInk(KRPPresentVX300 &w)
    {
        std::vector<int> rows;
        for (ui::PictureBox *p : {w.LWave.data(), w.TWave.data(), w.VWave.data(), w.AWave.data()}) {
            const QImage shot = p->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int n = 0;
            for (int y = 0; y < shot.height(); ++y) {
                bool ink = false;
                for (int x = 0; x < shot.width() && !ink; ++x)
                    ink = antialiasedInk(shot.pixel(x, y));
                n += ink;
            }
            rows.push_back(n);
        }
        return rows;
    }
    // The screen switch has shown (or hidden) the control.
    static bool switched(const QWidget *c, bool shown = true)
    {
        return testsupport::waitFor(c->objectName().toStdString() + (shown ? " shown" : " hidden"),
                                    [c, shown] { return c->isVisible() == shown; });
    }
    // Three events of weight 100 at distances 100, 200 and 400, charted from the grid.
    static void showTheRegressionChart(KRPPresentVX300 &w)
    {
        const char *cells[3][3] = {
            {"100", "100", "1.0"}, {"100", "200", "0.5"}, {"100", "400", "0.2"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                w.RGrid->setTextMatrix(r + 1, 5 + c, QString::fromLatin1(cells[r][c]));
        w.txtRNum->setText(QStringLiteral("3"));
        w.RegrFuncs_Click(4);
    }
    // What the pointer meets at the control's centre is the control (or a part of it).
    static bool onTop(const QWidget *c)
    {
        const QWidget *hit = QApplication::widgetAt(c->mapToGlobal(c->rect().center()));
        return hit && (hit == c || c->isAncestorOf(hit));
    }
    // A control's rectangle in the coordinates of another (not only of an ancestor).
    static QRect rectIn(const QWidget *w, const QWidget *in)
    {
        return {w->mapToGlobal(QPoint()) - in->mapToGlobal(QPoint()), w->size()};
    }
    // Dark pixels (text, axis ticks) in the strips left of and under the traces.
    static int darkPixelsAroundTheTraces(KRPPresentVX300 &w)
    {
        const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect traces = rectIn(w.BOMPIC, &w);
        const QRect left(1, traces.top(), traces.left() - 2, traces.height());
        const QRect below(1, traces.bottom() + 1, traces.right() - 1, 24);
        int n = 0;
        for (const QRect &r : {left, below})
            for (int x = r.left(); x <= r.right(); ++x)
                for (int y = r.top(); y <= r.bottom() && y < shot.height(); ++y)
                    n += antialiasedInk(shot.pixel(x, y));
        return n;
    }
};

TEST_F(RegressionOnWindowManager, TheGridsButtonsCountBoxAndCloseIconStandWholeInsideTheChartArea)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    KRPPresentVX300 &w = browserOnAnEvent();
    w.Show_ALT_Screen(QStringLiteral("RGRID"));
    ASSERT_TRUE(switched(w.RGrid));
    const QRect area(QPoint(), w.BOMPIC->size());
    const QRect grid = rectIn(w.RGrid, w.BOMPIC);
    for (const QWidget *c : {static_cast<const QWidget *>(w.RegFrame.data()),
                             static_cast<const QWidget *>(w.txtRNum.data()),
                             static_cast<const QWidget *>(w.BOMIcon.data())}) {
        SCOPED_TRACE(c->objectName().toStdString());
        const QRect r = rectIn(c, w.BOMPIC);
        EXPECT_TRUE(area.contains(r)) << r.bottom() << " below " << area.bottom();
        EXPECT_FALSE(grid.intersects(r))
            << "the grid ends at " << grid.bottom() << ", the control starts at " << r.top();
        EXPECT_TRUE(c->isVisible());
    }
    for (const auto &b : w.RegrFuncs) {
        EXPECT_TRUE(QRect(QPoint(), w.RegFrame->size()).contains(rectIn(b, w.RegFrame)))
            << b->property("Index").toInt();
        EXPECT_TRUE(onTop(b)) << b->property("Index").toInt();
    }
    EXPECT_TRUE(onTop(w.BOMIcon));
    EXPECT_TRUE(onTop(w.txtRNum));

    // On the standards chart the close icon stands inside the area, over the chart's strips.
    w.Show_ALT_Screen(QStringLiteral("BOM"));
    w.Show_ALT_Screen(QStringLiteral("BOM"));
    ASSERT_TRUE(switched(w.BOMPIC));
    EXPECT_TRUE(area.contains(rectIn(w.BOMIcon, w.BOMPIC)));
    EXPECT_TRUE(onTop(w.BOMIcon));
}

// The chart with its scaled-distance strip and axis title stands whole in
// the area, clear of the heading, the legend and the row of buttons; the
// velocity strip beside it.
TEST_F(RegressionOnWindowManager, TheRegressionChartStandsWholeClearOfTheButtonsAndTheLegend)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    KRPPresentVX300 &w = browserOnAnEvent();
    w.Show_ALT_Screen(QStringLiteral("RGRID"));
    showTheRegressionChart(w);
    ASSERT_TRUE(switched(w.regress));
    const QRect area(QPoint(), w.BOMPIC->size());
    const QRect chart = rectIn(w.regress, w.BOMPIC);
    EXPECT_GT(chart.width(), 40);
    for (const QWidget *c : {static_cast<const QWidget *>(w.regress.data()),
                             static_cast<const QWidget *>(w.PictureH[0].data()),
                             static_cast<const QWidget *>(w.PictureV[0].data()),
                             static_cast<const QWidget *>(w.Label3[0].data())}) {
        SCOPED_TRACE(c->objectName().toStdString());
        const QRect r = rectIn(c, w.BOMPIC);
        EXPECT_TRUE(area.contains(r))
            << r.left() << "," << r.top() << " " << r.width() << "x" << r.height();
        EXPECT_FALSE(r.intersects(rectIn(w.RegFrame, w.BOMPIC)));
        EXPECT_FALSE(r.intersects(rectIn(w.BOMFrame[0], w.BOMPIC)));
        if (c != w.PictureV[0].data()) {
            EXPECT_FALSE(r.intersects(rectIn(w.Label1, w.BOMPIC)));
        }
    }
    // The axis title shows whole: "Scaled Distance = D/SQRT[W]".
    EXPECT_GE(w.Label3[0]->width(),
              w.Label3[0]->fontMetrics().horizontalAdvance(w.Label3[0]->text()));
}

// Columns of an image that hold ink near `colour`, and the rows that hold it in each.
std::vector<int> inkRowsPerColumn(const QImage &shot, QRgb colour)
{
    std::vector<int> rows(std::size_t(shot.width()), 0);
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y) {
            const QRgb c = shot.pixel(x, y);
            rows[std::size_t(x)] += std::abs(qRed(c) - qRed(colour)) < 80 &&
                                    std::abs(qGreen(c) - qGreen(colour)) < 80 &&
                                    std::abs(qBlue(c) - qBlue(colour)) < 80;
        }
    return rows;
}

// At the browser's opening size the chart's axis numbers stand whole in their
// strips ("1000" ends before the right edge, "0.01" above the bottom), and
// each legend line's mark stands apart from its text.
TEST_F(RegressionOnWindowManager, TheChartsNumbersAndLegendMarksStandWholeAtTheOpeningSize)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    KRPPresentVX300 &w = browserOnAnEvent();
    w.Show_ALT_Screen(QStringLiteral("RGRID"));
    showTheRegressionChart(w);
    ASSERT_TRUE(switched(w.regress));
    const QImage under = w.PictureH[0]->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage left = w.PictureV[0]->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int rightEdgeInk = 0, bottomEdgeInk = 0;
    for (int y = 0; y < under.height(); ++y)
        rightEdgeInk += antialiasedInk(under.pixel(under.width() - 1, y));
    for (int x = 0; x < left.width(); ++x)
        bottomEdgeInk += antialiasedInk(left.pixel(x, left.height() - 1));
    EXPECT_EQ(rightEdgeInk, 0) << "a number cut at the distance strip's right edge";
    // The four distance numbers stand apart: inked columns in four groups,
    // two blank columns or more between groups (the digits of a number
    // stand closer).
    int groups = 0;
    for (int x = 0, blanks = 2; x < under.width(); ++x) {
        int ink = 0;
        for (int y = 0; y < under.height(); ++y)
            ink += antialiasedInk(under.pixel(x, y));
        groups += ink > 0 && blanks >= 2;
        blanks = ink > 0 ? 0 : blanks + 1;
    }
    EXPECT_EQ(groups, 4) << "the distance numbers 1, 10, 100 and 1000 apart";
    EXPECT_EQ(bottomEdgeInk, 0) << "a number cut at the velocity strip's bottom edge";

    // The first inked columns of a colour are its mark, a line one pixel
    // high (a glyph of its text joined to them would be taller), then blank
    // columns before the text.
    const QImage legend = w.RBOM->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const QRgb colour : {qRgb(0, 0, 255), qRgb(255, 0, 0), qRgb(0, 255, 0)}) {
        SCOPED_TRACE(std::to_string(colour));
        const std::vector<int> rows = inkRowsPerColumn(legend, colour);
        std::size_t x = 0;
        while (x < rows.size() && rows[x] == 0)
            ++x;
        ASSERT_LT(x, rows.size()) << "the mark drawn";
        for (; x < rows.size() && rows[x] > 0; ++x)
            EXPECT_LE(rows[x], 1) << "column " << x << " of the mark's run";
        std::size_t gap = 0;
        for (; x < rows.size() && rows[x] == 0; ++x)
            ++gap;
        EXPECT_GE(gap, 2u) << "blank columns between the mark and its text";
    }
}

// Maximised while the chart shows, the row of buttons moves with the close
// icon to the bottom of the larger area, clear of the chart and its legend.
TEST_F(RegressionOnWindowManager, MaximisedOnTheChartTheRowOfButtonsStaysAtTheBottom)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    KRPPresentVX300 &w = browserOnAnEvent();
    w.Show_ALT_Screen(QStringLiteral("RGRID"));
    showTheRegressionChart(w);
    w.showMaximized();
    ASSERT_TRUE(testsupport::waitForMaximised(w)); // the layout follows the new size
    ASSERT_TRUE(w.regress->isVisible());
    const QRect row = rectIn(w.RegFrame, w.BOMPIC);
    EXPECT_EQ(row.top(), rectIn(w.BOMIcon, w.BOMPIC).top());
    EXPECT_TRUE(QRect(QPoint(), w.BOMPIC->size()).contains(row));
    for (const QWidget *c : {static_cast<const QWidget *>(w.regress.data()),
                             static_cast<const QWidget *>(w.BOMFrame[0].data()),
                             static_cast<const QWidget *>(w.PictureH[0].data()),
                             static_cast<const QWidget *>(w.Label3[0].data())})
        EXPECT_FALSE(row.intersects(rectIn(c, w.BOMPIC))) << c->objectName().toStdString();
    EXPECT_TRUE(onTop(w.RegrFuncs[4]));
    EXPECT_EQ(darkPixelsAroundTheTraces(w), 0);

    // Back to the grid: it covers the larger area down to the row.
    w.RegrFuncs_Click(4);
    ASSERT_TRUE(switched(w.RGrid));
    const QRect grid = rectIn(w.RGrid, w.BOMPIC);
    EXPECT_EQ(grid.topLeft(), QPoint(0, 0));
    EXPECT_EQ(grid.width(), w.BOMPIC->width());
    EXPECT_NEAR(grid.bottom() + 1, row.top(), 1);
}

TEST_F(RegressionOnWindowManager,
       TheTracesLabelsHideWhileTheRegressionShowsAndComeBackWithTheTraces)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    KRPPresentVX300 &w = browserOnAnEvent();
    ASSERT_GT(darkPixelsAroundTheTraces(w), 20); // the scale labels and the time axis

    w.Show_ALT_Screen(QStringLiteral("RGRID"));
    ASSERT_TRUE(switched(w.RGrid));
    EXPECT_EQ(darkPixelsAroundTheTraces(w), 0) << "the grid";

    showTheRegressionChart(w);
    ASSERT_TRUE(switched(w.regress));
    EXPECT_EQ(darkPixelsAroundTheTraces(w), 0) << "the regression chart";

    w.Show_ALT_Screen(QStringLiteral("BOM")); // back to the traces
    ASSERT_TRUE(switched(w.BOMPIC, false));
    EXPECT_GT(darkPixelsAroundTheTraces(w), 20) << "the traces again";

    w.Show_ALT_Screen(QStringLiteral("RGRID"));
    w.BOMIcon_Click(); // the close icon
    ASSERT_TRUE(switched(w.BOMPIC, false));
    EXPECT_GT(darkPixelsAroundTheTraces(w), 20) << "closed by the icon";
}

// The marked events added to the regression (read for their summaries,
// which leaves no event in memory), charted, the window maximised over the
// chart, then the close icon clicked: the event on show comes back in memory
// and drawn as a fresh selection of its row draws it.
TEST_F(RegressionOnWindowManager, TheCloseIconBringsBackTheEventOnShowDrawn)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    KRPPresentVX300 &w = browserOnAnEvent();
    const QString shown = common::Event_File;
    for (int r = 1; r <= common::Event_List_Count; ++r)
        w.KRPDataDetail->setTextMatrix(r, 0, QStringLiteral("X"));
    ASSERT_TRUE(testsupport::clickAt(*w.Toolbar1->widgetForAction(w.Toolbar1Button(15))));
    ASSERT_TRUE(switched(w.RGrid));
    ASSERT_TRUE(testsupport::clickAt(*w.RegrFuncs[0]));
    ASSERT_TRUE(testsupport::waitFor("the marked events added to the regression",
                                     [&w] { return w.txtRNum->text() == QStringLiteral("2"); }));
    showTheRegressionChart(w);
    ASSERT_TRUE(switched(w.regress));
    w.showMaximized();
    ASSERT_TRUE(testsupport::waitForMaximised(w)); // the layout follows the new size

    ASSERT_TRUE(testsupport::clickAt(*w.BOMIcon));
    ASSERT_TRUE(switched(w.BOMPIC, false));
    EXPECT_EQ(common::Event_File.toStdString(), shown.toStdString())
        << "the event on show in memory again";
    const std::vector<int> afterClose = traceInk(w);
    EXPECT_TRUE(click(w, 2, 2) && click(w, 1, 2));
    ASSERT_TRUE(testsupport::waitFor("row 1 selected again and read",
                                     [&] { return common::Event_File == shown; }));
    const std::vector<int> fresh = traceInk(w);
    for (int rows : fresh)
        ASSERT_GT(rows, 10) << "the traces of a fresh selection";
    EXPECT_EQ(afterClose, fresh);
}

} // namespace
