// The VX200 browser and the analysis window on a real display under a window
// manager: the VX200 browser's panel with no control over another and every
// text whole in its design fonts, and the analysis window whole at the
// smallest size it takes.

#include "tests/quillon/browse/BrowserWindowFixture.h"

#include "quillon/analysis/KRPAnalyzeVX300.h"
#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/startup/StartupValues.h"
#include "vxfile/fixture/Vx200Fixture.h"

#include "common/LinkBuffers.h"
#include "platform/ui/Screen.h"
#include "tests/support/FramedWindow.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TextFit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>

namespace {

using namespace browsetest;

// Puts the browser fixture under the system's own window activation. The activation switch and the
// start-up work area are static and outlive a test, so TearDown puts both back. It also does so
// after a skipped SetUp, because GoogleTest still calls TearDown then.
class WindowFit : public BrowserWithoutCommandLine {
protected:
    void SetUp() override
    {
        BrowserWithoutCommandLine::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be asked
        // for here before any more state is changed.
        if (IsSkipped())
            return;
        ui::Forms::setFollowSystemActivation(true);
    }
    void TearDown() override
    {
        startup::Work_Area_Width = startup::Work_Area_Height = 0;
        ui::Forms::setFollowSystemActivation(false);
        BrowserWithoutCommandLine::TearDown();
    }
};

TEST_F(WindowFit, TheVx200BrowsersPanelControlsStandApartWithTheirTextsWhole)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    const std::string event = fx::vx200Text(fx::numberedVx200Event(3));
    fx::writeFile(path(QStringLiteral("EVENT0003")).toStdString(),
                  fx::Bytes(event.begin(), event.end()));
    common::Settings_Cache.VXType = QStringLiteral("VX200");
    common::Settings_Cache.Folder = folder;
    KRPPresentVX200 &w = Forms::KRPPresentVX200();
    w.Move(0, 0, ui::toTwipsX(DefaultWidthPx), ui::toTwipsY(DefaultHeightPx));
    w.Show();
    ASSERT_TRUE(testsupport::waitForFramed(w));
    // The panel is measured only once it has an event's values, since empty boxes would make the
    // text check below meaningless.
    ASSERT_TRUE(testsupport::waitFor("the event's peaks in the panel",
                                     [&w] { return !w.VText->text().isEmpty(); }));

    // isVisible needs the window on screen, so the list is gathered after the waits. Direct
    // children share one parent, so their geometries are in the same coordinates and can be
    // compared as they are.
    std::vector<QWidget *> panel;
    for (QWidget *c : w.FDetail->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (c->isVisible() && (qobject_cast<QLabel *>(c) || qobject_cast<QLineEdit *>(c) ||
                               qobject_cast<QPushButton *>(c)))
            panel.push_back(c);
    // A floor on the count, so that the pair check cannot pass on an empty or half-built panel.
    ASSERT_GE(panel.size(), 17u);
    std::vector<std::string> crossed;
    // Starting j at i + 1 takes each pair once and never a control with itself: 17 controls give
    // 136 pairs. Rectangles that merely touch share no pixel and do not count as crossing.
    for (std::size_t i = 0; i < panel.size(); ++i)
        for (std::size_t j = i + 1; j < panel.size(); ++j)
            if (panel[i]->geometry().intersects(panel[j]->geometry()))
                crossed.push_back(panel[i]->objectName().toStdString() + " " +
                                  testsupport::geometryText(panel[i]->geometry()) + " over " +
                                  panel[j]->objectName().toStdString() + " " +
                                  testsupport::geometryText(panel[j]->geometry()));
    EXPECT_TRUE(crossed.empty()) << ::testing::PrintToString(crossed);
    const auto cuts = testsupport::textCuts(*w.FDetail);
    EXPECT_TRUE(cuts.empty()) << testsupport::describe(cuts).toStdString();
}

// The analysis window, made as small as 700 x 450 by the window system, stays
// at the least size it takes: every trace, peak box and label of its strip,
// and the time axis under the last trace, inside it.
TEST_F(WindowFit, TheAnalysisWindowMadeSmallKeepsItsTracesAndStripWhole)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    // The work area as the start-up window reads it, which the window fits.
    const QRect area = ui::Screen::workArea();
    startup::Work_Area_Width = float(area.width());
    startup::Work_Area_Height = float(area.height());
    put(QStringLiteral("00001.VXZ"), fx::makeWaveform(waveform(1, {21, 3, 10, 14, 30, 5})));
    KRPPresentVX300 &w = open(DefaultWidthPx, DefaultHeightPx);
    ASSERT_TRUE(testsupport::waitForActive(w));
    QWidget *analyze = w.Toolbar1->widgetForAction(w.Toolbar1Button(1));
    ASSERT_NE(analyze, nullptr);
    ASSERT_TRUE(testsupport::clickAt(*analyze));
    // The window is looked up as loaded before its accessor is called, so waiting for it does not
    // go through the accessor too early.
    ASSERT_TRUE(testsupport::waitFor("the analysis window opened by Analyze", [] {
        return ui::formIfLoaded<KRPAnalyzeVX300>() && Forms::KRPAnalyzeVX300().isVisible();
    }));
    KRPAnalyzeVX300 &a = Forms::KRPAnalyzeVX300();
    ASSERT_TRUE(testsupport::waitForFramed(a));
    ASSERT_TRUE(testsupport::waitFor("the analysis window's peaks shown",
                                     [&a] { return !a.VText->text().isEmpty(); }));

    // expandedTo takes the larger value for width and height separately: a minimum of 640 x 480,
    // for instance, would make 700 x 480 the expected size.
    const QSize asked(700, 450), expected = asked.expandedTo(a.minimumSize());
    a.resize(asked);
    // The window system answers a resize later, so the size is polled until the deadline. The last
    // function gives the size reached for the failure text.
    ASSERT_TRUE(testsupport::waitFor(
        "the analysis window at " + testsupport::geometryText(expected),
        [&] { return a.size() == expected; }, testsupport::windowSystemDeadlineMs,
        [&a] { return testsupport::geometryText(a.size()); }));
    const QRect inside = a.rect();
    std::vector<std::string> cut;
    // Takes rectangles already mapped to the window, because inside is the window's own rect.
    // Hidden controls are passed over, and what replaces the object name for something that is
    // drawn rather than a widget.
    const auto expectInside = [&](const QWidget *c, QRect r, const char *what = nullptr) {
        if (c->isVisible() && !inside.contains(r))
            cut.push_back((what ? std::string(what) : c->objectName().toStdString()) + " " +
                          testsupport::geometryText(r));
    };
    // The casts give the braced list one element type, which the range loop needs for its
    // deduction.
    for (const QWidget *c : {static_cast<QWidget *>(a.LWave), static_cast<QWidget *>(a.TWave),
                             static_cast<QWidget *>(a.VWave), static_cast<QWidget *>(a.AWave),
                             static_cast<QWidget *>(a.LCal), static_cast<QWidget *>(a.TCal),
                             static_cast<QWidget *>(a.VCal), static_cast<QWidget *>(a.ACal)})
        expectInside(c, QRect(c->mapTo(&a, QPoint(0, 0)), c->size()));
    for (const QWidget *c : a.FDetail->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        expectInside(c, QRect(c->mapTo(&a, QPoint(0, 0)), c->size()));
    // The time axis: a line of labels under the last trace.
    const QRect wave(a.AWave->mapTo(&a, QPoint(0, 0)), a.AWave->size());
    // The axis is no widget of its own, so its room is taken as the trace's rectangle grown
    // downwards by two lines of the application font: a 16 px font height adds 32 px.
    expectInside(a.AWave, wave.adjusted(0, 0, 0, 2 * QFontMetrics(QApplication::font()).height()),
                 "the time axis");
    EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut) << " in "
                             << testsupport::geometryText(a.size());
}

} // namespace
