// The mail account window's additional setup panel on a real display under a
// window manager, driven by the real pointer and keys (xdotool): it slides in
// over "Add'tl Setup", and a click beside its boxes, Escape or the pointer on
// the server frame hides it, after which OK is reached again.
#include "marrowby/Globals.h"
#include "marrowby/ui/frmEmail.h"
#include "platform/settings/Settings.h"

#include "tests/support/QtTestSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

class MailPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::onWindowManager());
        // a valid reply address: leaving it for OK passes its check
        platform::settings::SaveSetting(marrowby::SettingsApp, QStringLiteral("Startup"),
                                        QStringLiteral("Mail Reply"),
                                        QStringLiteral("ops@example.com"));
        frmEmail &w = Forms::frmEmail();
        w.Show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 5000));
        QTest::qWait(200);
        window = &w;
    }
    void TearDown() override { ui::Forms::unloadAll(); }

    // The real pointer moved to a point of a control (its centre by default).
    static void pointTo(const QWidget *w, QPoint at = {-1, -1})
    {
        const QPoint p = w->mapToGlobal(at.x() < 0 ? w->rect().center() : at);
        ASSERT_TRUE(
            testsupport::xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())}));
        QTest::qWait(150);
    }
    static void click()
    {
        ASSERT_TRUE(testsupport::xdotool({"click", "1"}));
        QTest::qWait(150);
    }
    bool panelShown() const { return window->Frame3->isVisible(); }
    // Over "Add'tl Setup" from outside it: the panel slides in.
    void slideIn()
    {
        pointTo(window->Text7);
        pointTo(window->Label2);
        ASSERT_TRUE(QTest::qWaitFor([this] { return panelShown(); }, 3000)) << "slid in";
    }

    frmEmail *window = nullptr;
};

TEST_F(MailPanel, AClickBesideItsBoxesHidesItUntilThePointerComesBack)
{
    slideIn();
    click(); // where "Add'tl Setup" lies under the panel
    EXPECT_FALSE(panelShown());
    pointTo(window->Label2, window->Label2->rect().center() + QPoint(3, 0));
    EXPECT_FALSE(panelShown()) << "still over the label: not shown again at once";
    slideIn();
}

TEST_F(MailPanel, EscapeAndThePointerOnTheServerFrameHideIt)
{
    slideIn();
    ASSERT_TRUE(testsupport::xdotool({"key", "Escape"}));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !panelShown(); }, 3000));
    EXPECT_TRUE(window->isVisible()) << "Escape hides the panel, not the window";

    slideIn();
    pointTo(window->Frame1, {20, 40}); // the frame's own surface above the panel
    EXPECT_TRUE(QTest::qWaitFor([this] { return !panelShown(); }, 3000));
}

TEST_F(MailPanel, OkIsReachedAgainOnceThePanelIsHidden)
{
    slideIn();
    QPushButton *ok = window->Command1[2];
    pointTo(ok); // under the panel
    click();
    EXPECT_FALSE(panelShown());
    click();
    EXPECT_TRUE(QTest::qWaitFor([] { return !ui::formIfLoaded<frmEmail>(); }, 3000))
        << "OK closed the window";
}

} // namespace
