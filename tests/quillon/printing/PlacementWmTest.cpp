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

#include "common/Texts.h"
#include "platform/ui/Screen.h"
#include "support/QtTestSupport.h"

#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Shown and framed by the window manager.
bool framed(ui::Form &w)
{
    if (!QTest::qWaitForWindowExposed(&w, 5000))
        return false;
    return QTest::qWaitFor([&w] { return !w.frameMargins().isNull(); }, 3000);
}

void expectWhollyOnTheFreeArea(const ui::Form &w)
{
    const QRect frame = w.frameGeometry();
    const QRect area = ui::availableAreaFor(frame);
    EXPECT_TRUE(area.contains(frame))
        << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
        << frame.height() << " on " << area.x() << "," << area.y() << " " << area.width() << "x"
        << area.height();
}

class MainWindowPlacement : public startuptest::StartupTest {};

TEST_F(MainWindowPlacement, TheVx200WindowOpenedOverAMaximisedBrowserKeepsItsTitleBarOnTheScreen)
{
    ASSERT_TRUE(testsupport::onWindowManager());
    QDir().mkpath(platform::fs::Paths::workFolder());
    common::Settings_Cache.VXType = QStringLiteral("VX300");
    KRPPresentVX300 &browser = Forms::KRPPresentVX300();
    browser.setVbWindowState(ui::vbMaximized);
    browser.Show(ui::vbModeless);
    ASSERT_TRUE(framed(browser));
    QTest::qWait(200);

    common::Settings_Cache.VXType = QStringLiteral("VX200");
    startup::showBrowserOf(QStringLiteral("VX200"));
    KRPPresentVX200 &vx200 = Forms::KRPPresentVX200();
    ASSERT_TRUE(framed(vx200));
    // within the second in which the window looks at its frame again
    (void)QTest::qWaitFor(
        [&vx200] {
            return ui::availableAreaFor(vx200.frameGeometry()).contains(vx200.frameGeometry());
        },
        2000);
    expectWhollyOnTheFreeArea(vx200);
    vx200.Unload();
    browser.Unload();
}

// The panel's frame caption ("Event", the German "Ereignis" with its
// descender) stands whole above the panel's controls, none over its foot or
// under the frame's top line, in both browsers.
template <class Browser> void expectPanelCaptionClearOfItsControls(const char *model)
{
    common::Settings_Cache.VXType = QString::fromLatin1(model);
    for (const common::Language l : {common::Language::English, common::Language::German}) {
        SCOPED_TRACE(std::string(model) + " language " + std::to_string(int(l)));
        common::setTableLanguage(l);
        Browser &w = ui::form<Browser>();
        w.Show(ui::vbModeless);
        ASSERT_TRUE(framed(w));
        QGroupBox &frame = *w.FDetail;
        ASSERT_EQ(frame.title(), common::LoadResString(1634));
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
            if (c->isVisible())
                EXPECT_FALSE(c->geometry().intersects(label))
                    << c->objectName().toStdString() << " at " << c->y()
                    << " over the caption's band to " << label.bottom();
        w.Unload();
        QTest::qWait(100); // the window goes before the next one comes
    }
    common::setTableLanguage(common::Language::English);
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
    ASSERT_TRUE(framed(w));
    QTest::qWait(300);
    const QRect frame = w.frameGeometry();
    const QRect screen = QRect(QPoint(), ui::Screen::pixelSize());
    expectWhollyOnTheFreeArea(w);
    // Centred to the pixel, but for the halves of an odd difference.
    EXPECT_NEAR(frame.center().x(), screen.center().x(), 1);
    EXPECT_NEAR(frame.center().y(), screen.center().y(), 1);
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
