// The mail account window's additional setup panel on a real display under a
// window manager, driven by the real pointer and keys (xdotool): it slides in
// over "Add'tl Setup", and a click beside its boxes, Escape or the pointer on
// the server frame hides it, after which OK is reached again.
#include "marrowby/Globals.h"
#include "marrowby/ui/frmEmail.h"
#include "platform/settings/Settings.h"

#include "tests/support/FramedWindow.h"
#include "tests/support/QtTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The pointer events the window system gives the program's windows: the
// last move's place and the button releases.
class PointerEvents : public QObject {
public:
    PointerEvents() { qApp->installEventFilter(this); }
    ~PointerEvents() override { qApp->removeEventFilter(this); }

    QPoint lastMove{-1, -1}; // global, pixels
    int releases = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (!o->isWindowType()) // each event once, as the window gets it
            return false;
        if (e->type() == QEvent::MouseMove)
            lastMove = static_cast<QMouseEvent *>(e)->globalPosition().toPoint();
        releases += e->type() == QEvent::MouseButtonRelease;
        return false;
    }
};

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
        ASSERT_TRUE(testsupport::activate(w));
        ASSERT_TRUE(testsupport::waitForFramed(w)); // placed: its controls' places are known
        window = &w;
    }
    void TearDown() override { ui::Forms::unloadAll(); }

    // The real pointer moved to a point of a control (its centre by default),
    // the move handled by the window under it.
    void pointTo(const QWidget *w, std::optional<QPoint> at = std::nullopt)
    {
        const QPoint before = QCursor::pos();
        const std::optional<QPoint> moved = testsupport::pointTo(*w, at);
        ASSERT_TRUE(moved);
        const QPoint p = *moved;
        if (p == before)
            return; // there already: the move made no motion to wait for
        ASSERT_TRUE(testsupport::waitFor(
            "the pointer's move to " + testsupport::geometryText(p) + " handled",
            [this, p] { return pointer.lastMove == p; }, testsupport::windowSystemDeadlineMs,
            [this] {
                return "the last move handled to " + testsupport::geometryText(pointer.lastMove);
            }));
    }
    // A click where the pointer is, handled to its release.
    void click()
    {
        const int before = pointer.releases;
        ASSERT_TRUE(testsupport::xdotool({"click", "1"}));
        ASSERT_TRUE(testsupport::waitFor("the click handled to its release by the mail window",
                                         [this, before] { return pointer.releases > before; }));
    }
    bool panelShown() const { return window->Frame3->isVisible(); }
    // Over "Add'tl Setup" from outside it: the panel slides in.
    void slideIn()
    {
        pointTo(window->Text7);
        pointTo(window->Label2);
        ASSERT_TRUE(testsupport::waitFor("the panel slid in", [this] { return panelShown(); }));
    }

    PointerEvents pointer;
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
    EXPECT_TRUE(testsupport::waitFor("Escape to hide the panel", [this] { return !panelShown(); }));
    EXPECT_TRUE(window->isVisible()) << "Escape hides the panel, not the window";

    slideIn();
    pointTo(window->Frame1, QPoint(20, 40)); // the frame's own surface above the panel
    EXPECT_TRUE(testsupport::waitFor("the pointer on the server frame to hide the panel",
                                     [this] { return !panelShown(); }));
}

TEST_F(MailPanel, OkIsReachedAgainOnceThePanelIsHidden)
{
    slideIn();
    QPushButton *ok = window->Command1[2];
    pointTo(ok); // under the panel
    click();
    EXPECT_FALSE(panelShown());
    click();
    EXPECT_TRUE(testsupport::waitFor("OK to close the window",
                                     [] { return !ui::formIfLoaded<frmEmail>(); }));
}

} // namespace
