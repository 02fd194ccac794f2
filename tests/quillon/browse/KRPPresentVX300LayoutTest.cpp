// The browser fitted to its size and dressed in the user's language.

#include "quillon/browse/BrowserCaptions.h"
#include "quillon/browse/BrowserLayout.h"
#include "quillon/browse/KRPPresentVX300.h"

#include "common/EventRecord.h"
#include "common/Vx300Reader.h"
#include "tests/quillon/browse/BrowserWindowFixture.h"
#include "tests/support/DialogCheck.h"
#include "tests/support/MenuTree.h"
#include "tests/support/QtTestSupport.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QtTest/QTest>

#include <cmath>

#include "tests/quillon/browse/PulsePictures.h"

namespace {

// The browser with no command line.
class BrowserLook : public browsetest::BrowserWithoutCommandLine {};

// The frame a window manager draws: the outer size is the inner one plus this.
const QMargins Frame(4, 30, 4, 4);

int px(double twips)
{
    return int(std::lround(twips / 15));
}

// What the frame takes of the outer width, twips: the pulse pictures end inside it.
constexpr double FrameWidth = (4 + 4) * 15;

// The layout is worked out in fractional twips while a widget sits on whole pixels, so each edge
// and size may differ by one pixel from the rounded place.
void expectAt(const QWidget *w, const browse::Place &p)
{
    // Puts the widget's object name into each failure message below; without it the four checks
    // could not be told apart from one control to the next.
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_NEAR(w->x(), px(p.Left), 1);
    EXPECT_NEAR(w->y(), px(p.Top), 1);
    EXPECT_NEAR(w->width(), px(p.Width), 1);
    EXPECT_NEAR(w->height(), px(p.Height), 1);
}

// Gives windows a fixed, pretended frame, so that outer sizes and the pixels left inside them are
// the same whatever really draws the border.
class BrowserLayoutTest : public BrowserLook {
protected:
    void SetUp() override
    {
        BrowserLook::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be asked
        // for here before going on.
        if (IsSkipped())
            return;
        // Must be set before a test turns outer sizes into inner ones, because resizeOuter
        // subtracts this same frame.
        ui::Form::setFrameMarginsForTests(Frame);
    }
    void TearDown() override
    {
        // The margins and the event type outlive the window, so both are put back here; otherwise
        // the next test would start with this one's frame and event. GoogleTest runs TearDown
        // after a skipped SetUp too, and resetting what was never set does no harm.
        ui::Form::setFrameMarginsForTests(std::nullopt);
        common::Event_Header.Event_Type.clear();
        BrowserLook::TearDown();
    }

    KRPPresentVX300 &shown()
    {
        KRPPresentVX300 &w = Forms::KRPPresentVX300();
        w.Show();
        return w;
    }
    // Resizes the window to an outer size in twips, as the user drags its frame.
    static void resizeOuter(KRPPresentVX300 &w, double width, double height)
    {
        // QWidget::resize takes the size without the frame, so the margins come off first: 11900 x
        // 9465 twips is 793 x 631 pixels outside and 785 x 597 inside.
        w.resize(px(width) - Frame.left() - Frame.right(),
                 px(height) - Frame.top() - Frame.bottom());
        // Lets pending events be handled before the caller measures anything.
        QApplication::processEvents();
    }

    // Compares the whole window with one computed layout. The fixed areas and the traces are
    // checked for place and size, the controls inside the detail panel for position only.
    static void expectLayout(KRPPresentVX300 &w, const browse::BrowserLayout &l)
    {
        expectAt(w.KRPDataDetail, l.grid);
        expectAt(w.FFiles, l.files);
        expectAt(w.lstfolders, l.folders);
        expectAt(w.FDetail, l.detail);
        for (const browse::PanelControl &p : browse::Vx300PanelControls) {
            // The position in the table is the distance from its first entry, which works because
            // p is a reference into the array and not a copy. The third control gives 2 and is
            // compared with panelLefts[2].
            const std::size_t i = std::size_t(&p - browse::Vx300PanelControls.data());
            const QWidget *c = w.FDetail->findChild<QWidget *>(QString::fromLatin1(p.name));
            // A missing control ends this helper, not the calling test, so the trace checks below
            // are left out for that call.
            ASSERT_NE(c, nullptr) << p.name;
            EXPECT_NEAR(c->x(), px(l.panelLefts[i]), 1) << p.name;
            EXPECT_NEAR(c->y(), px(p.top), 1) << p.name;
        }
        // Both arrays keep the order L, T, V, A, which must match the order of l.waves and l.cals,
        // since one index serves all four.
        const std::array<ui::PictureBox *, 4> waves{w.LWave, w.TWave, w.VWave, w.AWave},
            cals{w.LCal, w.TCal, w.VCal, w.ACal};
        for (std::size_t i = 0; i < 4; ++i) {
            expectAt(waves[i], l.waves[i]);
            expectAt(cals[i], l.cals[i]);
        }
    }
};

// The window after a row of resizes sits where the layout's arithmetic puts
// it, the traces' top carried from one resize to the next.
TEST_F(BrowserLayoutTest, ControlsFollowTheArithmeticThroughResizes)
{
    KRPPresentVX300 &w = shown();
    // The sizes change width alone, height alone and both, growing as well as shrinking, so a
    // value carried over wrongly shows up in a later step.
    const std::pair<double, double> sizes[] = {
        {11900, 9465}, {15000, 9465}, {15000, 12000}, {15000, 11000}, {13000, 11000}, {12000, 7000},
    };
    // The first resize has no earlier one to follow, so the chain starts from the designed trace
    // top.
    double previousTop = browse::DesignTraceTop;
    for (const auto &[width, height] : sizes) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(width).arg(height).toStdString());
        resizeOuter(w, width, height);
        // Whole pixels cannot hold every twip size: 11900 becomes 793 pixels, or 11895 twips. One
        // pixel of slack allows for that.
        ASSERT_NEAR(w.Width(), width, 15);
        ASSERT_NEAR(w.Height(), height, 15);
        // Uses the size the window reports, not the one asked for, so that rounding in the resize
        // does not count as a layout error.
        const browse::BrowserLayout l = browse::browserLayout(
            w.Width(), w.Height(), previousTop, false, browse::Vx300Design, FrameWidth);
        expectLayout(w, l);
        // Taken only after the comparison, because this step's layout needs the top left by the
        // step before.
        previousTop = l.waves[0].Top;
    }
    // The window's own surface lies under everything, over the whole area below the menu bar.
    EXPECT_EQ(w.FormSurface->pos(), QPoint(0, 0));
    // The surface fills its parent, and the next check puts that parent's top edge right at the
    // lower edge of the menu bar.
    EXPECT_EQ(w.FormSurface->size(), w.FormSurface->parentWidget()->size());
    EXPECT_EQ(w.FormSurface->parentWidget()->y(), w.MenuBar->height());
}

TEST_F(BrowserLayoutTest, WindowKeepsItsMinimumSize)
{
    KRPPresentVX300 &w = shown();
    // Both sizes lie below the minimum, so the window should stop at 11900 x 6800 and be laid out
    // for that size.
    resizeOuter(w, 11000, 6000);
    EXPECT_NEAR(w.Width(), 11900, 15);
    EXPECT_NEAR(w.Height(), 6800, 15);
    expectLayout(w, browse::browserLayout(11900, 6800, browse::DesignTraceTop, false,
                                          browse::Vx300Design, FrameWidth));
    // A worked value independent of browserLayout: at the minimum height a trace is 533.75 twips
    // high, about 36 pixels.
    EXPECT_NEAR(w.LWave->height(), px(533.75), 1);
}

TEST_F(BrowserLayoutTest, MinimisedWindowStaysAsItIs)
{
    KRPPresentVX300 &w = shown();
    resizeOuter(w, 15000, 12000);
    // Copies of the geometry at 15000 x 12000, to compare with after the resize made while
    // minimised.
    const QRect grid = w.KRPDataDetail->geometry(), wave = w.LWave->geometry();
    w.setVbWindowState(ui::vbMinimized);
    // Asks for a layout directly as well, so that the minimised state is tried both by a call and
    // by a resize.
    w.Customize_Display();
    resizeOuter(w, 12000, 8000);
    // The geometry is compared only if the window still reports itself minimised after the resize;
    // otherwise a new layout would be in order.
    if (w.WindowState() == ui::vbMinimized) {
        EXPECT_EQ(w.KRPDataDetail->geometry(), grid);
        EXPECT_EQ(w.LWave->geometry(), wave);
    }
    w.setVbWindowState(ui::vbNormal);
    resizeOuter(w, 12500, 8500);
    // The previous trace top is the one belonging to the height of 12000, not to the 8000 sent
    // while minimised, so that resize must leave nothing behind in the carried value.
    expectLayout(w, browse::browserLayout(w.Width(), w.Height(), browse::TraceTopShare * 12000,
                                          false, browse::Vx300Design, FrameWidth));
}

// A chart on show is placed again over the pictures at their new size.
TEST_F(BrowserLayoutTest, ChartAreaFollowsTheTraces)
{
    struct Case {
        const char *mode;
        const char *eventType;
        bool regression, grid; // what shows besides BOMPIC
        double heights;        // BOMPIC's height in LWave heights
    };
    const Case cases[] = {
        {"BOM", "0A", false, false, 4},
        {"BOM", "0B", false, false, 1},
        {"RGR", "0A", false, true, 4}, // an empty grid cannot be fitted: back to the grid
        {"RGRID", "0A", false, true, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.eventType);
        // The folder's one event, of the case's kind, on show.
        QFile::remove(path(QStringLiteral("00001.VXZ")));
        // An event type of 0B needs a bar graph file; the other cases get a recorded waveform.
        put(QStringLiteral("00001.VXZ"),
            std::string(c.eventType) == "0B"
                ? browsetest::fx::makeBarGraph({})
                : browsetest::fx::makeWaveform(browsetest::waveform(1, {21, 3, 10, 14, 30, 5})));
        KRPPresentVX300 &w = open();
        // Makes sure the file opened as the intended kind, since the expected chart height depends
        // on it: four trace heights for 0A, one for 0B.
        ASSERT_EQ(common::Event_Header.Event_Type, QString::fromLatin1(c.eventType));
        // The answer has to be waiting before Show_ALT_Screen runs, because the message box comes
        // up inside that call.
        if (std::string(c.mode) == "RGR")
            testsupport::answerButton(platform::dialogs::vbOK);
        w.Show_ALT_Screen(QString::fromLatin1(c.mode));
        // Resized after the chart is shown, so the checks below see it placed anew and not as
        // first drawn.
        resizeOuter(w, 14000, 11500);
        EXPECT_FALSE(w.BOMPIC->isHidden());
        // isHidden tells whether the widget itself was hidden, whatever the state of its parents,
        // which isVisible would mix in.
        EXPECT_EQ(!w.regress->isHidden(), c.regression);
        EXPECT_EQ(!w.RGrid->isHidden(), c.grid);
        EXPECT_DOUBLE_EQ(w.BOMPIC->Left(), w.LWave->Left());
        EXPECT_DOUBLE_EQ(w.BOMPIC->Top(), w.LWave->Top());
        // The chart covers the trace and the pulse picture beside it, hence the sum of both
        // widths.
        EXPECT_DOUBLE_EQ(w.BOMPIC->Width(), w.LWave->Width() + w.LCal->Width());
        EXPECT_DOUBLE_EQ(w.BOMPIC->Height(), c.heights * w.LWave->Height());
        // The icon is placed by shares of the chart, a tenth across and nine tenths down, within
        // one pixel.
        EXPECT_NEAR(w.BOMIcon->Left(), 0.1 * w.BOMPIC->Width(), 15);
        EXPECT_NEAR(w.BOMIcon->Top(), 0.9 * w.BOMPIC->Height(), 15);
        // Each case needs a newly built window; w must not be used after this.
        ui::Forms::destroyAll();
    }
    // The regression grid stays when asked for again.
    KRPPresentVX300 &w = shown();
    w.Show_ALT_Screen(QStringLiteral("RGRID"));
    // The second request must not act as a switch that turns the grid off.
    w.Show_ALT_Screen(QStringLiteral("RGRID"));
    EXPECT_FALSE(w.BOMPIC->isHidden());
    EXPECT_FALSE(w.RGrid->isHidden());
}

// Captions ------------------------------------------------------------------------

QString textOf(KRPPresentVX300 &w, const browse::CaptionAssignment &a)
{
    using P = browse::CaptionProperty;
    // Each kind of caption is read back from a different class and property. Controls are found by
    // object name, except toolbar and command buttons, which go by index.
    switch (a.property) {
    case P::MenuCaption:
        // A menu caption may belong to a submenu or to a plain item, so a QMenu of that name is
        // tried first and a QAction after it.
        if (auto *menu = w.findChild<QMenu *>(a.control))
            return menu->title();
        return w.findChild<QAction *>(a.control)->text();
    case P::ButtonToolTip:
        return w.Toolbar1Button(a.index)->toolTip();
    case P::LabelCaption:
        return w.findChild<QLabel *>(a.control)->text();
    case P::PictureToolTip:
        return w.findChild<ui::PictureBox *>(a.control)->ToolTipText();
    case P::CommandButtonToolTip:
        return w.RegrFuncs[std::size_t(a.index)]->toolTip();
    }
    return {};
}

TEST_F(BrowserLook, CaptionsComeFromTheLanguageTable)
{
    for (const auto language : {texts::Language::English, texts::Language::German}) {
        // Set before the window is built, and the window is destroyed at the end of each pass, so
        // that both languages are seen on a new one.
        texts::setTableLanguage(language);
        KRPPresentVX300 &w = Forms::KRPPresentVX300();
        for (const browse::CaptionAssignment &a : browse::browserCaptions())
            EXPECT_EQ(textOf(w, a), a.text) << a.control.toStdString() << " " << a.index;
        // Texts of the window definition in every language.
        EXPECT_EQ(w.PDPDF->title(), QStringLiteral("PDF"));
        EXPECT_EQ(w.Command1->text(), QStringLiteral("dB"));
        EXPECT_EQ(w.Label9->text(), QStringLiteral("T"));
        EXPECT_EQ(w.Toolbar1Button(14)->toolTip(), texts::LoadResString(1664));
        EXPECT_EQ(w.Toolbar1Button(3)->text(), QStringLiteral("FFT"));
        // The frame, the lists' tooltips and the toolbar's captions from the tables.
        EXPECT_EQ(w.FDetail->title(), texts::LoadResString(1634));
        EXPECT_EQ(w.lstdrives->toolTip(), texts::LoadResString(1630));
        EXPECT_EQ(w.lstfiles->toolTip(), texts::LoadResString(1632));
        EXPECT_EQ(w.mnuModDetails->text(), texts::LoadResString(1015));
        EXPECT_EQ(w.Toolbar1Button(8)->text(), texts::LoadResString(1008));
        EXPECT_EQ(w.Toolbar1Button(1)->text(), texts::LoadResString(1606));
        EXPECT_TRUE(w.Toolbar1Button(7)->toolTip().startsWith(QStringLiteral("PDF (")));
        EXPECT_FALSE(w.windowIcon().isNull());
        ui::Forms::destroyAll();
    }
    texts::setTableLanguage(texts::Language::German);
    KRPPresentVX300 &w = Forms::KRPPresentVX300();
    // The loop compares the window with the same tables it is filled from; this literal German
    // text also pins down what the table holds.
    EXPECT_EQ(w.Toolbar1Button(6)->toolTip(),
              QStringLiteral("Druckvorschau (Drucke diesen oder ausgewählte Ereignisse)"));
    EXPECT_EQ(w.Label7->text(), texts::LoadResString(1687) + QStringLiteral(": "));
}

TEST_F(BrowserLook, OtherModelKeepsTheBuiltInTexts)
{
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    // German is chosen on purpose: the English texts expected below can then only be the built-in
    // ones, not the table's.
    texts::setTableLanguage(texts::Language::German);
    KRPPresentVX300 &w = Forms::KRPPresentVX300();
    EXPECT_EQ(w.PDEdit->title(), QStringLiteral("Edit"));
    EXPECT_EQ(w.MTE->text(), QStringLiteral("Mail this event"));
    EXPECT_EQ(w.OPTCS->text(), QStringLiteral("Create Summary"));
    EXPECT_EQ(w.mnucopy->text(), QStringLiteral("Copy"));
    EXPECT_EQ(w.PDTSE->text(), QStringLiteral("This/Selected Events"));
    EXPECT_EQ(w.PDDISP->text(), QStringLiteral("Displacement Graph"));
    EXPECT_EQ(w.Label8->text(), QStringLiteral("Acoustic Trigger:"));
    EXPECT_EQ(w.Label7->text(), QStringLiteral("Sample Rate:"));
}

// The View menu and the three print submenus, each a choice of events, as built.
TEST_F(BrowserLook, ViewAndPrintingMenusHoldTheirItemsInOrder)
{
    common::Settings_Cache.VXType = QStringLiteral("VX200"); // keeps the built-in texts
    KRPPresentVX300 &w = Forms::KRPPresentVX300();
    EXPECT_EQ(testsupport::menuTree(w.PDView), testsupport::browserViewMenu());
    // The tree is a flat list of name and caption: a submenu's items follow its own entry without
    // any mark of depth, and a separator is a dash with an empty caption.
    const testsupport::MenuTree printing = {{"PDPrint", "Print"},
                                            {"PDTSE", "This/Selected Events"},
                                            {"PDPAE", "All Events"},
                                            {"-", ""},
                                            {"PDPreview", "Print Preview"},
                                            {"PDPRTSE", "This/Selected Events"},
                                            {"PDPRAll", "All Events"},
                                            {"-", ""},
                                            {"PDPDF", "PDF"},
                                            {"PDFTSE", "This/Selected Events"},
                                            {"PDFAll", "All Events"},
                                            {"-", ""},
                                            {"PDSP", "Setup Printer"}};
    EXPECT_EQ(testsupport::menuTree(w.PDP), printing);
}

// The reader shows the combined-recording button for such an event only.
TEST_F(BrowserLook, ReaderShowsOrHidesTheComboButton)
{
    KRPPresentVX300 &w = Forms::KRPPresentVX300();
    // isVisible is true only when the window is on screen too, so without this the checks for a
    // hidden button would pass for the wrong reason.
    w.Show();
    EXPECT_FALSE(w.Toolbar1Button(KRPPresentVX300::ComboButton)->isVisible());
    EXPECT_EQ(w.Toolbar1->actions().size(), KRPPresentVX300::ToolbarButtons);
    common::Current_File = QStringLiteral("missing.VX4");
    common::Summary_Only = QStringLiteral("No");
    // Shown by hand first, so that finding it hidden afterwards can only be the work of the read,
    // even though the file does not exist.
    w.Toolbar1Button(KRPPresentVX300::ComboButton)->setVisible(true);
    common::Read_VX300_Event(); // every read starts by hiding it
    EXPECT_FALSE(w.Toolbar1Button(KRPPresentVX300::ComboButton)->isVisible());
}

} // namespace

// In a framed window as wide as the screen, each pulse picture lies inside
// the window at its designed width and shows the whole pulse.
TEST_F(BrowserLayoutTest, PulsePicturesShowWholeInsideTheWindow)
{
    common::Settings_Cache.Folder = folder;
    put(QStringLiteral("12.VXZ"),
        browsetest::fx::makeWaveform(browsetest::waveform(12, {21, 3, 10, 14, 30, 5})));
    KRPPresentVX300 &w = shown();
    // 24000 x 15000 twips is 1600 x 1000 pixels outside and 1592 x 966 within the frame.
    resizeOuter(w, 24000, 15000);
    // The event must really be selected before the pictures are examined, so a failed click ends
    // the test here.
    ASSERT_TRUE(click(w, 1, 1));
    browsetest::expectPulsesShowWhole(w, {w.LCal, w.TCal, w.VCal, w.ACal}, browse::DesignCalWidth);
}
