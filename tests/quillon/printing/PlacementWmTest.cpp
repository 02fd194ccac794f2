// Windows placed by their frames on a real display: a main window opened
// while another is maximised keeps its title bar on the screen, its panel's
// caption clear of the panel's controls, and a preview is centred by its
// frame, not by its client area.

#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/printing/PPLandscape.h"
#include "quillon/printing/PPPortrait.h"
#include "quillon/startup/KRPCONFIG_Browsers.h"
#include "tests/quillon/printing/PreviewWindowFixture.h"
#include "tests/quillon/startup/StartupFixture.h"

#include "platform/ui/Screen.h"
#include "support/FramedWindow.h"
#include "support/QtTestSupport.h"
#include "texts/Texts.h"

#include <QGroupBox>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using testsupport::frameAndFreeArea;
using testsupport::frameOnTheFreeArea;
using testsupport::waitForFramed;

class MainWindowPlacement : public startuptest::StartupTest {};

TEST_F(MainWindowPlacement, TheVx200WindowOpenedOverAMaximisedBrowserKeepsItsTitleBarOnTheScreen)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    QDir().mkpath(platform::fs::Paths::workFolder());
    common::Settings_Cache.VXType = QStringLiteral("VX300");
    KRPPresentVX300 &browser = Forms::KRPPresentVX300();
    browser.setVbWindowState(ui::vbMaximized);
    browser.Show(ui::vbModeless);
    ASSERT_TRUE(waitForFramed(browser));
    ASSERT_TRUE(testsupport::waitFor(
        "the browser maximised over the free area",
        [&browser] {
            const QRect frame = browser.frameRect();
            return browser.isMaximized() && frame == ui::availableAreaFor(frame);
        },
        testsupport::windowSystemDeadlineMs, [&browser] { return frameAndFreeArea(browser); }));

    common::Settings_Cache.VXType = QStringLiteral("VX200");
    startup::showBrowserOf(QStringLiteral("VX200"));
    KRPPresentVX200 &vx200 = Forms::KRPPresentVX200();
    ASSERT_TRUE(waitForFramed(vx200));
    // framed, or within the second in which the window looks at its frame again
    EXPECT_TRUE(testsupport::waitFor(
        "the VX200 window's frame wholly on the free area",
        [&vx200] { return frameOnTheFreeArea(vx200); }, testsupport::windowSystemDeadlineMs,
        [&vx200] { return frameAndFreeArea(vx200); }));
    vx200.Unload();
    browser.Unload();
}

// The panel's frame caption ("Event", the German "Ereignis" with its
// descender) stands whole above the panel's controls, none over its foot or
// under the frame's top line, in both browsers.
template <class Browser> void expectPanelCaptionClearOfItsControls(const char *model)
{
    common::Settings_Cache.VXType = QString::fromLatin1(model);
    for (const texts::Language l : {texts::Language::English, texts::Language::German}) {
        SCOPED_TRACE(std::string(model) + " language " + std::to_string(int(l)));
        texts::setTableLanguage(l);
        Browser &w = ui::form<Browser>();
        w.Show(ui::vbModeless);
        ASSERT_TRUE(waitForFramed(w));
        QGroupBox &frame = *w.FDetail;
        ASSERT_EQ(frame.title(), texts::LoadResString(1634));
        QStyleOptionGroupBox option;
        option.initFrom(&frame);
        option.text = frame.title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.textAlignment = frame.alignment();
        QRect label = frame.style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                    QStyle::SC_GroupBoxLabel, &frame);
        // the text's whole height in its font, descenders included
        const QFontMetrics metrics(frame.font());
        EXPECT_GE(label.height(), metrics.ascent() + metrics.descent());
        label.setLeft(0);
        label.setRight(frame.width()); // the top line runs on at the caption's middle
        for (const QWidget *c : frame.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (c->isVisible()) {
                EXPECT_FALSE(c->geometry().intersects(label))
                    << c->objectName().toStdString() << " at " << c->y()
                    << " over the caption's band to " << label.bottom();
            }
        // Closing a browser ends the program: its windows go on the event
        // loop before the next browser comes.
        QPointer<Browser> ended(&w);
        w.Unload();
        ASSERT_TRUE(
            testsupport::waitFor("the ended program's windows to go", [&ended] { return !ended; }));
    }
    texts::setTableLanguage(texts::Language::English);
}

TEST_F(MainWindowPlacement, ThePanelsCaptionStandsClearOfItsControls)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    QDir().mkpath(platform::fs::Paths::workFolder());
    expectPanelCaptionClearOfItsControls<KRPPresentVX200>("VX200");
    expectPanelCaptionClearOfItsControls<KRPPresentVX300>("VX300");
}

class PreviewPlacement : public previewtest::PreviewWindowFixture {
protected:
    void SetUp() override
    {
        PreviewWindowFixture::SetUp();
        common::Settings_Cache.VXType = QStringLiteral("VX200");
        common::Settings_Cache.Units = QStringLiteral("IN");
        loadVx200Event();
    }
};

template <class Preview> void expectCentredByItsFrame(Preview &w)
{
    w.Show(ui::vbModeless);
    ASSERT_TRUE(waitForFramed(w));
    // Centred anew once framed: to the pixel, but for the halves of an odd difference.
    const QPoint centre = QRect(QPoint(), ui::Screen::pixelSize()).center();
    EXPECT_TRUE(testsupport::waitFor(
        "the preview centred on the screen by its frame",
        [&w, centre] {
            const QPoint off = w.frameRect().center() - centre;
            return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
        },
        testsupport::windowSystemDeadlineMs, [&w] { return frameAndFreeArea(w); }));
    EXPECT_TRUE(frameOnTheFreeArea(w)) << frameAndFreeArea(w);
    w.Unload();
}

TEST_F(PreviewPlacement, BothPreviewsAreCentredByTheirFrames)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    {
        SCOPED_TRACE("landscape");
        expectCentredByItsFrame(Forms::PPLandscape());
    }
    {
        SCOPED_TRACE("portrait");
        expectCentredByItsFrame(Forms::PPPortrait());
    }
}

} // namespace
