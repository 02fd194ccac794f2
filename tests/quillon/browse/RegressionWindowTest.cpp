// The browser's screens over its traces (standards chart, regression chart,
// regression grid) and the regression grid's commands on a folder of
// generated events: the switch as a table of transitions with its geometry,
// captions and progress values, adding, removing, storing and retrieving
// events through scripted dialogs, mark clicks and keys, and a grab of the
// regression chart.

#include "tests/quillon/browse/BrowserWindowFixture.h"

#include "chart/RgrFile.h"
#include "quillon/startup/KRPProgressBar.h"

#include "tests/support/DialogCheck.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QProgressBar>

namespace {

using namespace browsetest;

// Cells in grid order from column 1. Column 5 is W and column 6 is D, so the scaled distances
// D/SQRT[W] are 100/10 = 10, 200/10 = 20 and 400/10 = 40, against velocities 1.0, 0.5 and 0.2. The
// comma and the quotes in the first location and the empty last field of the second row are there
// for the trip through a file.
const QString Example[3][8] = {
    {"1", "01-Mar-21", "10:00:00", "Pit, \"A\"", "100", "100", "1.0", "east"},
    {"2", "02-Mar-21", "10:00:00", "Pit B", "100", "200", "0.5", ""},
    {"3", "03-Mar-21", "10:00:00", "Pit C", "100", "400", "0.2", "west"},
};

class RegressionScreens : public BrowserWithoutCommandLine {
protected:
    // The events are written before the window opens, because the list is expected to hold them as
    // soon as this returns. The kind of event also sets the height of the area: one trace for a
    // bar graph, four for waveforms.
    KRPPresentVX300 &browser(bool bars = false)
    {
        if (bars) {
            fx::BarSpec spec;
            spec.eventNumber = 3;
            put(QStringLiteral("00003.VXZ"), fx::makeBarGraph(spec));
        } else {
            put(QStringLiteral("00001.VXZ"), fx::makeWaveform(waveform(1, {21, 3, 10, 14, 30, 5})));
            put(QStringLiteral("00002.VXZ"), fx::makeWaveform(waveform(2, {21, 3, 11, 9, 0, 0})));
        }
        KRPPresentVX300 &w = open(1200, 800);
        QApplication::processEvents();
        return w;
    }
    // Writes straight into the grid, past its commands. Row 0 holds the headings and column 0 the
    // marks, hence the + 1 on both. Rows below the last one written keep their old text; only the
    // count says that they no longer belong, so fill(w, 2) after fill(w, 3) leaves the third row's
    // cells standing. At most three rows, the length of Example.
    static void fill(KRPPresentVX300 &w, int rows)
    {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 8; ++c)
                w.RGrid->setTextMatrix(r + 1, c + 1, Example[r][c]);
        w.txtRNum->setText(QString::number(rows));
    }
    enum class Screen { Traces, Chart, Regression, Grid };
    // The grid is asked first, since it counts whatever the chart's widgets say. isHidden() tells
    // whether the widget itself was hidden, not whether a parent is, so a grid left unhidden
    // inside a hidden area would still read as Grid here.
    static Screen screen(const KRPPresentVX300 &w)
    {
        if (!w.RGrid->isHidden())
            return Screen::Grid;
        if (w.BOMPIC->isHidden())
            return Screen::Traces;
        return w.regress->isHidden() ? Screen::Chart : Screen::Regression;
    }
};

// The steps run in order and each starts on the screen the one before left. "BOM" is a toggle, so
// the same call leads to the chart from the traces and to the traces from anywhere else; moving or
// dropping a step changes what the later ones should expect.
TEST_F(RegressionScreens, SwitchBetweenTheScreens)
{
    KRPPresentVX300 &w = browser();
    std::vector<int> progress;
    // QProgressBar signals only a changed value. Starting from 55 makes the first 0 a change, so
    // it is recorded; from a bar already at 0 it would be missing. The connection comes
    // afterwards, so the 55 itself is not in the list.
    Forms::KRPProgressBar().pb->setValue(55);
    QObject::connect(Forms::KRPProgressBar().pb, &QProgressBar::valueChanged,
                     [&](int v) { progress.push_back(v); });
    struct Step {
        // Also the key by which the loop below picks its extra checks: with a reworded caption
        // those checks would be skipped without any failure.
        const char *what;
        std::function<void()> act;
        Screen after;
    };
    const Step steps[] = {
        {"chart from the traces", [&] { w.Show_ALT_Screen("BOM"); }, Screen::Chart},
        {"traces again", [&] { w.Show_ALT_Screen("BOM"); }, Screen::Traces},
        {"an unknown mode", [&] { w.Show_ALT_Screen("bom"); }, Screen::Traces},
        {"grid", [&] { w.Show_ALT_Screen("RGRID"); }, Screen::Grid},
        {"the chart switch with no events", [&] { w.RegrFuncs_Click(4); }, Screen::Grid},
        {"regression chart from the grid",
         [&] {
             // The same command did nothing in the step before, with a count of zero; three events
             // are enough for the fit.
             fill(w, 3);
             w.RegrFuncs_Click(4);
         },
         Screen::Regression},
        {"back to the grid", [&] { w.RegrFuncs_Click(4); }, Screen::Grid},
        {"traces from the grid", [&] { w.Show_ALT_Screen("BOM"); }, Screen::Traces},
        {"regression chart from the traces", [&] { w.Show_ALT_Screen("RGR"); }, Screen::Regression},
        {"traces from the regression chart", [&] { w.Show_ALT_Screen("BOM"); }, Screen::Traces},
        {"chart after the regression", [&] { w.Show_ALT_Screen("BOM"); }, Screen::Chart},
        {"a failing fit ends in the grid",
         [&] {
             // Only the count drops to two, and that is enough to make the fit fail. The answer to
             // its message is queued before the call, as the message comes up inside it.
             fill(w, 2);
             testsupport::answerButton(platform::dialogs::vbOK);
             w.Show_ALT_Screen("RGR");
         },
         Screen::Grid},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(screen(w), s.after);
        // The count box stands beside the grid's buttons and goes with them.
        EXPECT_EQ(w.txtRNum->isVisibleTo(w.BOMPIC), w.RegFrame->isVisibleTo(w.BOMPIC));
        if (s.after == Screen::Chart) {
            EXPECT_FALSE(w.txtRNum->isVisibleTo(w.BOMPIC));
        }
        if (s.after == Screen::Grid) {
            EXPECT_TRUE(w.txtRNum->isVisibleTo(w.BOMPIC));
        }
        if (std::string(s.what) == "chart from the traces") {
            // Only the first three values are fixed; later ones are free. The min keeps the range
            // inside a shorter list, which then fails the comparison instead of being read past
            // its end.
            EXPECT_EQ(
                (std::vector<int>(progress.begin(),
                                  progress.begin() + std::min<std::size_t>(3, progress.size()))),
                (std::vector<int>{0, 10, 20}));
            EXPECT_EQ(Forms::KRPProgressBar().PGText->text(), "Loading Frequency Plot .....");
            EXPECT_FALSE(Forms::KRPProgressBar().isVisible());
        }
        // The regression chart borrows the standards chart's labels and first frame and rewrites
        // them. Of the grid's commands only number 4 stays enabled, being the way back to the
        // grid.
        if (std::string(s.what) == "regression chart from the grid") {
            EXPECT_EQ(w.Label1->text(), "Regression Analysis");
            EXPECT_EQ(w.Label3[0]->text(), "Scaled Distance = D/SQRT[W]");
            EXPECT_EQ(w.Label3[1]->text(), "PPV in/s");
            EXPECT_TRUE(w.Label3[2]->isHidden());
            EXPECT_EQ(w.BOMFrame[0]->title(), "Data");
            for (int i : {0, 1, 2, 3, 5})
                EXPECT_FALSE(w.RegrFuncs[std::size_t(i)]->isEnabled()) << i;
            EXPECT_TRUE(w.RegrFuncs[4]->isEnabled());
        }
        if (std::string(s.what) == "back to the grid") {
            for (int i : {0, 1, 2, 3, 5})
                EXPECT_TRUE(w.RegrFuncs[std::size_t(i)]->isEnabled()) << i;
            // Nothing of the chart stays around the grid: its strips, titles and legend.
            for (const QWidget *c : {static_cast<const QWidget *>(w.BOMFrame[0].data()),
                                     static_cast<const QWidget *>(w.PictureH[0].data()),
                                     static_cast<const QWidget *>(w.PictureV[0].data()),
                                     static_cast<const QWidget *>(w.Label3[0].data()),
                                     static_cast<const QWidget *>(w.Label3[1].data())})
                EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();
        }
        // What the regression chart rewrote or hid must be put back: both axis titles and the
        // third label, which was hidden there.
        if (std::string(s.what) == "chart after the regression") {
            EXPECT_EQ(w.Label3[0]->text(), "Frequency (Hz)");
            EXPECT_EQ(w.Label3[1]->text(), "Frequency (Hz)");
            EXPECT_FALSE(w.Label3[2]->isHidden());
            EXPECT_FALSE(w.Label2->isHidden());
        }
    }
    // One message over the whole table, from the failing fit. The chart switch with no events must
    // therefore stay silent as well.
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0].text, "There are errors in the data at step # 10");
    EXPECT_EQ(testsupport::messages()[0].title, "Please try again");
}

// The chart's and the grid's places by fractions of the area, which is one
// trace high for a bar-graph event and four for a waveform.
void expectFractions(KRPPresentVX300 &w, bool bars)
{
    // Needs a window still on its traces, because "BOM" toggles; from a chart this call would lead
    // away from it.
    w.Show_ALT_Screen("BOM");
    // Positions are compared in twips, with a tolerance of 15, one pixel at 96 dots per inch. Qt's
    // own x(), y() and height() are in pixels, so the lambdas convert them first.
    const double W = w.BOMPIC->Width(), H = w.BOMPIC->Height(), px = 15;
    const auto x = [](const QWidget *c) { return ui::toTwipsX(c->x()); };
    const auto y = [](const QWidget *c) { return ui::toTwipsY(c->y()); };
    const auto h = [](const QWidget *c) { return ui::toTwipsY(c->height()); };
    EXPECT_NEAR(H, (bars ? 1 : 4) * w.LWave->Height(), px);
    EXPECT_NEAR(W, w.LWave->Width() + w.LCal->Width(), px);
    EXPECT_NEAR(w.BOMPIC->Top(), w.LWave->Top(), px);
    // The three frames start at 10, 40 and 70 percent of the width and fill the middle half of the
    // height. The right edge of each vertical strip meets the left edge of its frame.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(x(w.BOMFrame[i]), (0.1 + 0.3 * double(i)) * W, px) << i;
        EXPECT_NEAR(y(w.BOMFrame[i]), 0.25 * H, px) << i;
        EXPECT_NEAR(h(w.BOMFrame[i]), 0.5 * H, px) << i;
        EXPECT_NEAR(w.PictureV[i]->Left() + w.PictureV[i]->Width(), x(w.BOMFrame[i]), px) << i;
    }
    EXPECT_NEAR(w.RBOM->Height(), 0.9 * h(w.BOMFrame[0]), px);
    // Nine tenths down, or as high as the close icon, and on the grid screen
    // the row of buttons, needs to fit.
    EXPECT_NEAR(w.BOMIcon->Top(), std::min(0.9 * H, H - w.BOMIcon->Height()), px);

    w.Show_ALT_Screen("RGRID");
    // The taller of the button frame and the icon decides. In an area 6000 high with buttons of
    // 900, nine tenths would be 5400, but the row must start at 6000 - 900 = 5100 to fit. The grid
    // ends where the row begins.
    const double rowTop =
        std::min(0.9 * H, H - std::max(double(h(w.RegFrame)), w.BOMIcon->Height()));
    EXPECT_NEAR(w.BOMIcon->Top(), rowTop, px);
    EXPECT_NEAR(ui::toTwipsY(w.RGrid->height()), rowTop, px);
    EXPECT_NEAR(y(w.RegFrame), rowTop, px);
    EXPECT_NEAR(x(w.RegFrame), 0.2 * W, px);
    EXPECT_EQ(w.txtRNum->text(), "0");
}

TEST_F(RegressionScreens, PlacesAWaveformsScreensByFractions)
{
    expectFractions(browser(false), false);
}
TEST_F(RegressionScreens, PlacesABarGraphsScreensByFractions)
{
    expectFractions(browser(true), true);
}

TEST_F(RegressionScreens, MillimetreHeaders)
{
    // Set before the window opens, since the velocity factor is expected to be in place right
    // afterwards.
    common::Settings_Cache.Units = QStringLiteral("MM");
    KRPPresentVX300 &w = browser();
    ASSERT_EQ(common::Unit_Factors.Vel_Factor, 25.4);
    w.Show_ALT_Screen("RGRID");
    EXPECT_EQ(w.RGrid->TextMatrix(0, 7), "PPV(mm/s)");
    EXPECT_EQ(w.RGrid->TextMatrix(0, 0), "XX");
    EXPECT_EQ(w.RGrid->ColWidth(0), 300);
    EXPECT_GE(w.RGrid->ColWidth(8), 7500);
    // The velocities become 25.4, 12.7 and 5.08. A common factor moves a line on logarithmic axes
    // but leaves its slope alone.
    for (int r = 0; r < 3; ++r) // the event list's velocities in mm/s
        for (int c = 0; c < 8; ++c)
            w.RGrid->setTextMatrix(r + 1, c + 1,
                                   c == 6 ? QString::number(Example[r][c].toDouble() * 25.4)
                                          : Example[r][c]);
    w.txtRNum->setText("3");
    w.RegrFuncs_Click(4);
    EXPECT_EQ(w.Label3[1]->text(), "PPV mm/s");
    EXPECT_EQ(screen(w), Screen::Regression); // the same fit as in inches
}

TEST_F(RegressionScreens, AddsTheMarkedWaveformEvents)
{
    fx::BarSpec bar;
    bar.eventNumber = 7;
    put(QStringLiteral("00007.VXZ"), fx::makeBarGraph(bar));
    KRPPresentVX300 &w = browser();
    ASSERT_EQ(common::Event_List_Count, 3);
    // All three events are marked, the bar graph too, so that leaving it out is the command's
    // doing and not the marks'.
    for (int r = 1; r <= 3; ++r)
        w.KRPDataDetail->setTextMatrix(r, 0, "X");
    w.Show_ALT_Screen("RGRID");
    w.RegrFuncs_Click(0);
    EXPECT_EQ(w.txtRNum->text(), "2");
    // Counts waveforms only, so the grid's rows are compared in list order with no gap where the
    // bar graph stands. The check after the loop makes sure that two were really compared.
    int row = 0;
    for (int r = 1; r <= 3; ++r) {
        if (w.KRPDataDetail->TextMatrix(r, 1) != "W")
            continue;
        ++row;
        EXPECT_EQ(w.RGrid->TextMatrix(row, 1), w.KRPDataDetail->TextMatrix(r, 3));
        EXPECT_EQ(w.RGrid->TextMatrix(row, 7), w.KRPDataDetail->TextMatrix(r, 8));
    }
    EXPECT_EQ(row, 2);
    EXPECT_EQ(w.RGrid->TextMatrix(1, 4), "North Quarry");
    EXPECT_EQ(w.RGrid->TextMatrix(1, 6), "305");
    EXPECT_EQ(w.RGrid->TextMatrix(1, 8), "Synthetic event");

    // With 24 events only one more goes in.
    w.txtRNum->setText("24");
    // Two waveforms are still marked but the grid holds 25 events: the first takes the last place
    // and the second is dropped.
    w.RegrFuncs_Click(0);
    EXPECT_EQ(w.txtRNum->text(), "25");
}

TEST_F(RegressionScreens, MarksKeysAndRemove)
{
    KRPPresentVX300 &w = browser();
    w.Show_ALT_Screen("RGRID");
    fill(w, 2);
    ui::FlexGrid &g = *w.RGrid;
    g.scrollToTop();
    QApplication::processEvents();
    // The click itself arrives, hence true, but row 3 lies beyond the count of two and takes no
    // mark.
    EXPECT_TRUE(testsupport::clickCell(g, 3, 0)); // beyond the count
    EXPECT_EQ(g.TextMatrix(3, 0), "");
    EXPECT_TRUE(testsupport::clickCell(g, 2, 0));
    EXPECT_EQ(g.TextMatrix(2, 0), "X");

    // Typing, unlike marking, also works in a row beyond the count.
    g.setRow(3);
    g.setCol(5);
    for (const char *key : {"1", "5", "0", "{"}) {
        // The key code is 0, so the text alone carries the character. The three digits go in and
        // the brace is refused, which leaves 150.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(key));
        QApplication::sendEvent(&g, &press);
    }
    EXPECT_EQ(g.TextMatrix(3, 5), "150");
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    QApplication::sendEvent(&g, &back);
    EXPECT_EQ(g.TextMatrix(3, 5), "15");

    // Removes the marked row 2: the first event stays in its place, the freed row is emptied and
    // the headings survive.
    w.RegrFuncs_Click(1);
    EXPECT_EQ(w.txtRNum->text(), "1");
    EXPECT_EQ(g.TextMatrix(1, 4), Example[0][3]);
    EXPECT_EQ(g.TextMatrix(2, 4), "");
    EXPECT_EQ(g.TextMatrix(0, 1), "Event #");
    EXPECT_FALSE(g.isHidden());

    // Clears every event without asking and stays on the grid.
    w.RegrFuncs_Click(5);
    EXPECT_EQ(w.txtRNum->text(), "0");
    EXPECT_EQ(g.TextMatrix(1, 4), "");
    EXPECT_EQ(screen(w), Screen::Grid);
}

TEST_F(RegressionScreens, StoresAndRetrievesFiles)
{
    KRPPresentVX300 &w = browser();
    w.Show_ALT_Screen("RGRID");
    fill(w, 3);
    // Marked before storing, so that the empty cell after retrieving shows that the mark was not
    // written.
    w.RGrid->setTextMatrix(1, 0, "X");
    const QString file = path("blast");

    testsupport::answerCancel(); // a cancelled dialog does nothing
    w.RegrFuncs_Click(2);
    EXPECT_FALSE(QFile::exists(file + ".rgr"));

    // The name is given without an extension, and the command must add .rgr itself.
    testsupport::answerPath(file);
    w.RegrFuncs_Click(2);
    ASSERT_TRUE(QFile::exists(file + ".rgr"));
    EXPECT_EQ(testsupport::messages().back().title, "Regression - Store Database");
    EXPECT_EQ(testsupport::messages().back().filter, "Quillon Regression Files (*.RGR) |*.RGR");

    // Replacing asks first; No keeps the file.
    fill(w, 2);
    // Two answers for two dialogs in turn: the file name, then No to replacing. The grid now
    // counts two events, so three rows read back prove that the old file was kept.
    testsupport::answerPath(file + ".rgr");
    testsupport::answerButton(platform::dialogs::vbNo);
    w.RegrFuncs_Click(2);
    EXPECT_EQ(chart::readRgrFile(file + ".rgr")->rows.size(), 3u);
    EXPECT_TRUE(testsupport::messages().back().text.contains("already exists"));

    // Empties the grid first, so that everything compared below can only have come from the file.
    w.RegrFuncs_Click(5);
    testsupport::answerPath(file + ".rgr");
    w.RegrFuncs_Click(3);
    EXPECT_EQ(w.txtRNum->text(), "3");
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(w.RGrid->TextMatrix(r + 1, c + 1), Example[r][c]) << r << c;
    EXPECT_EQ(w.RGrid->TextMatrix(1, 0), ""); // marks are not kept
    EXPECT_EQ(screen(w), Screen::Grid);
    // The second star also catches a leftover beside the file, such as blast.rgr.tmp.
    EXPECT_EQ(QDir(folder).entryList({"*.rgr*"}, QDir::Files), QStringList{"blast.rgr"});
}

TEST_F(RegressionScreens, FaultyFilesLeaveTheGridAsItWas)
{
    KRPPresentVX300 &w = browser();
    w.Show_ALT_Screen("RGRID");
    fill(w, 2);
    // One event more than the grid's 25.
    std::vector<chart::RgrRow> many;
    for (int i = 1; i <= 26; ++i)
        many.push_back(
            {QString::number(i), "d", "t", "l", "100", QString::number(100 * i), "0.5", ""});
    ASSERT_TRUE(chart::storeRgrFile(path("many.rgr"), many));
    // The first line is good and the second is a field short. A loader that filled the grid while
    // reading would already have replaced row 1, which the check of its location would show.
    putBytes("short.rgr", "\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\"\r\n\"1\",\"2\",\"3\","
                          "\"4\",\"5\",\"6\",\"7\"\r\n");

    testsupport::answerPath(path("short.rgr"));
    testsupport::answerButton(platform::dialogs::vbOK);
    w.RegrFuncs_Click(3);
    EXPECT_EQ(testsupport::messages().back().text,
              "Line 2 of the regression file " + path("short.rgr") +
                  " does not hold eight fields. Nothing was loaded.");
    EXPECT_EQ(w.txtRNum->text(), "2");
    EXPECT_EQ(w.RGrid->TextMatrix(1, 4), Example[0][3]);

    testsupport::answerPath(path("missing.rgr"));
    testsupport::answerButton(platform::dialogs::vbOK);
    w.RegrFuncs_Click(3);
    EXPECT_EQ(testsupport::messages().back().text,
              "The regression file could not be read: " + path("missing.rgr"));
    EXPECT_EQ(w.txtRNum->text(), "2");

    // Too many events are no reason to refuse: unlike the two files before, this one does replace
    // the grid, and the message tells how much was left out.
    testsupport::answerPath(path("many.rgr"));
    testsupport::answerButton(platform::dialogs::vbOK);
    w.RegrFuncs_Click(3);
    EXPECT_EQ(testsupport::messages().back().text,
              "The regression file holds 26 events: the first 25 were loaded.");
    EXPECT_EQ(w.txtRNum->text(), "25");
    EXPECT_EQ(w.RGrid->TextMatrix(25, 1), "25");
}

TEST_F(RegressionScreens, RegressionChartShowsItsFourLines)
{
    KRPPresentVX300 &w = browser();
    w.Show_ALT_Screen("RGRID");
    fill(w, 3);
    w.RegrFuncs_Click(4);
    ASSERT_EQ(screen(w), Screen::Regression);
    QApplication::processEvents();
    // In this format each pixel reads back opaque, as qRgb() makes its colours, so the two can be
    // compared exactly.
    const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Set to a file name, the variable keeps the grab for a look at the chart.
    if (qEnvironmentVariableIsSet("QUILLON_KEEP_GRAB"))
        shot.save(qEnvironmentVariable("QUILLON_KEEP_GRAB"));

    // Each line's colour on its own line, half way across the chart (S = 31.6).
    const ui::PictureBox &chart = *w.regress;
    // log10(S) is 1.5, which the 0.5 below takes as the middle of the logarithmic axis. The
    // vertical axis spans four decades from 0.01 at the bottom to 100 at the top: v = 1 gives sh -
    // 2 * sh / 4, half way up.
    const double S = std::sqrt(1000.0), sh = chart.ScaleHeight();
    const auto yOf = [&](double v) { return sh - (std::log10(v) + 2) * sh / 4; };
    const auto onWindow = [&](double v) {
        return chart.mapTo(&w, QPoint(int(std::lround(0.5 * chart.width())),
                                      int(std::lround(yOf(v) / sh * chart.height()))));
    };
    // The fit of Example, worked out apart from the program. The slope is log(0.2 / 1.0) / log(40
    // / 10) = -1.161. The mean of log10(v) is -1/3 and that of log10(S) is 1.301, so log10(K) =
    // -0.333 + 1.161 * 1.301 = 1.177 and K = 15.04.
    const double b = -1.160964047443680, K = 15.03542526484071, K95 = 17.46615952127211,
                 K975 = 17.97462657674965;
    struct Line {
        const char *what;
        double v;
        QRgb colour;
    };
    // At this S the values are about 0.637, 0.317, 0.326 and 0.273. The 95 % and 97.5 % lines lie
    // only 0.3 percent of the height apart, under two pixels on a chart 600 high, so it is the
    // colour that tells them apart.
    const Line lines[] = {{"comparison", 160 * std::pow(S, -1.6), qRgb(0, 255, 0)},
                          {"95 %", K95 * std::pow(S, b), qRgb(255, 0, 0)},
                          {"97.5 %", K975 * std::pow(S, b), qRgb(0, 0, 255)},
                          {"fit", K * std::pow(S, b), qRgb(0, 0, 0)}};
    for (const Line &l : lines) {
        const QPoint at = onWindow(l.v);
        bool found = false;
        // Allows two pixels up or down and one sideways for rounding, but the colour must match
        // exactly. Points outside the grab are skipped.
        for (int dy = -2; dy <= 2 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx)
                found =
                    shot.valid(at + QPoint(dx, dy)) && shot.pixel(at + QPoint(dx, dy)) == l.colour;
        EXPECT_TRUE(found) << l.what << " at " << at.x() << ", " << at.y();
    }
}

} // namespace
