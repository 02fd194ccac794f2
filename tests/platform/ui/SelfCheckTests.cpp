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
    void Form_Load() override {
        if (ui::MsgBox("Connect now?", ui::vbYesNo + ui::vbQuestion) == ui::vbNo)
            Hide();
    }
};

}  // namespace

TEST(SelfCheck, UnexpectedMessage) { ui::MsgBox("Nobody answers this", ui::vbOKOnly); }

TEST(SelfCheck, AnswerNeverTaken) { testsupport::answerButton(ui::vbYes); }

TEST(SelfCheck, ModalWindowAsksUnexpectedly) {
    // The box in Form_Load is answered Yes by default and the window hides
    // itself on a timer, so the modal Show ends instead of waiting forever.
    QMetaObject::invokeMethod(qApp, [] { ui::form<AskingWindow>().Hide(); }, Qt::QueuedConnection);
    ui::form<AskingWindow>().Show(ui::vbModal);
}

TEST(SelfCheck, UnexpectedPopup) {
    QMenu menu;
    menu.setObjectName("popmnu");
    ui::popupMenu(&menu);
}

TEST(SelfCheck, PopupChoiceNeverTaken) { testsupport::choosePopupAction("popOpen"); }

TEST(SelfCheck, Clean) {
    testsupport::answerButton(ui::vbNo);
    EXPECT_EQ(ui::MsgBox("Continue?", ui::vbYesNo), ui::vbNo);
}
