// Window tests that must fail; platform_ui_test runs them one by one.

#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>

#include "platform/dialogs/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/PopupMenu.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/ScriptedPopup.h"

namespace {

class AskingWindow : public ui::Form {
public:
    AskingWindow() : Form("AskingWindow") {}

protected:
    void buildControls() override { ui::makeControl<QLabel>(this, "Label1"); }
    void Form_Load() override
    {
        if (platform::dialogs::MsgBox("Connect now?",
                                      platform::dialogs::vbYesNo + platform::dialogs::vbQuestion) ==
            platform::dialogs::vbNo)
            Hide();
    }
};

} // namespace

TEST(SelfCheck, UnexpectedMessage)
{
    platform::dialogs::MsgBox("Nobody answers this", platform::dialogs::vbOKOnly);
}

TEST(SelfCheck, AnswerNeverTaken)
{
    testsupport::answerButton(platform::dialogs::vbYes);
}

TEST(SelfCheck, ModalWindowAsksUnexpectedly)
{
    // The box in Form_Load is answered Yes by default and the window hides
    // itself on a timer, so the modal Show ends instead of waiting forever.
    QMetaObject::invokeMethod(
        qApp, [] { ui::form<AskingWindow>().Hide(); }, Qt::QueuedConnection);
    ui::form<AskingWindow>().Show(ui::vbModal);
}

TEST(SelfCheck, UnexpectedPopup)
{
    QMenu menu;
    menu.setObjectName("popmnu");
    ui::popupMenu(&menu);
}

TEST(SelfCheck, PopupChoiceNeverTaken)
{
    testsupport::choosePopupAction("popOpen");
}

TEST(SelfCheck, Clean)
{
    testsupport::answerButton(platform::dialogs::vbNo);
    EXPECT_EQ(platform::dialogs::MsgBox("Continue?", platform::dialogs::vbYesNo),
              platform::dialogs::vbNo);
}
