// The on-screen dialogs, driven as a user would: each test waits for the box
// to come up, checks it and presses a button.

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest/QTest>

#include <functional>

#include "platform/ui/Form.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "tests/support/QtTestSupport.h"

using namespace ui;

TEST(QtDialogs, MessageBoxShowsTheStyleAndReturnsThePressedButton)
{
    QtDialogs qt;
    // Set up before msgBox, which does not return until the box is closed; the checks run while it
    // is open.
    testsupport::whenModal<QMessageBox>([](QMessageBox *box) {
        EXPECT_EQ(box->windowTitle(), "Save");
        EXPECT_EQ(box->text(), "Overwrite the file?");
        // Plain text keeps a message that contains markup characters from being read as rich text.
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->buttons().size(), 3);
        // The second of Yes, No and Cancel is No, as vbDefaultButton2 asks.
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(qt.msgBox("Overwrite the file?",
                        platform::dialogs::vbYesNoCancel + platform::dialogs::vbExclamation +
                            platform::dialogs::vbDefaultButton2,
                        "Save"),
              platform::dialogs::vbNo);
}

namespace {
// The least a form needs to be shown and become a message box's parent; it has no controls.
class KRPAsking : public ui::Form {
public:
    KRPAsking() : Form("KRPAsking") {}

protected:
    void buildControls() override {}
};
} // namespace

// A message box belongs to the program's active window, not to the window
// the window system still holds active (the one a click came from): closing
// it returns to the window that asked.
TEST(QtDialogs, AMessageBoxBelongsToTheProgramsActiveWindow)
{
    QtDialogs qt;
    QWidget other;
    other.show();
    // Activates a window that is not the asking form, so a box that simply took the system's
    // active window could get the wrong parent.
    other.activateWindow();
    KRPAsking &asking = ui::form<KRPAsking>();
    asking.Show();
    // Names the asking form as the program's active one; the parent check below rests on this.
    ui::Screen::setActiveForm(&asking);
    testsupport::whenModal<QMessageBox>([&asking](QMessageBox *box) {
        EXPECT_EQ(box->parentWidget(), &asking);
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(qt.msgBox("Sorry", platform::dialogs::vbOKOnly, "Quillon"), platform::dialogs::vbOK);
    asking.Unload();
}

// The box has no Cancel button, so Escape has to stand for one of the two answers, and the caller
// gets vbNo.
TEST(QtDialogs, EscapeOnAYesNoBoxMeansNo)
{
    QtDialogs qt;
    testsupport::whenModal<QMessageBox>([](QMessageBox *box) {
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(qt.msgBox("Continue?", platform::dialogs::vbYesNo + platform::dialogs::vbQuestion,
                        "Quillon"),
              platform::dialogs::vbNo);
}

TEST(QtDialogs, MaskedInputBoxHidesTheTextAndCancelGivesNothing)
{
    QtDialogs qt;
    testsupport::whenModal<QInputDialog>([](QInputDialog *d) {
        EXPECT_EQ(d->textEchoMode(), QLineEdit::Password);
        EXPECT_EQ(d->windowTitle(), "Unlock");
        EXPECT_EQ(d->labelText(), "Unlock code");
        // The default text is filled in even when masked; setTextValue then replaces it, so the
        // result must be the new text.
        EXPECT_EQ(d->textValue(), "0000");
        d->setTextValue("4711");
        d->accept();
    });
    EXPECT_EQ(qt.inputBox("Unlock code", "Unlock", "0000", true, {}),
              std::optional<QString>("4711"));
    testsupport::whenModal<QInputDialog>([](QInputDialog *d) {
        EXPECT_EQ(d->textEchoMode(), QLineEdit::Normal);
        d->reject();
    });
    // A cancelled box gives nullopt, which a caller can tell from an empty text that was accepted.
    EXPECT_EQ(qt.inputBox("Name", "Quillon", "", false, {}), std::nullopt);
}

// A left edge asked for moves the box there; the top stays the window
// system's.
TEST(QtDialogs, InputBoxGoesToTheLeftAskedFor)
{
    QtDialogs qt;
    testsupport::whenModal<QInputDialog>([](QInputDialog *d) {
        const QRect screen = d->screen()->geometry();
        // The 1440 is in twips and counts from the left edge of the dialog's own screen, so it is
        // converted to pixels and added to that edge.
        EXPECT_EQ(d->x(), screen.left() + toPixelsX(1440));
        d->reject();
    });
    EXPECT_EQ(qt.inputBox("Notes:", "Add", "", false, {1440.0, std::nullopt}), std::nullopt);
}

TEST(QtDialogs, FileFiltersMatchWithoutRegardToCase)
{
    QtDialogs qt;
    testsupport::whenModal<QFileDialog>([](QFileDialog *d) {
        // Each letter of a pattern becomes a pair such as [vV], while the digit 4 stays as it is,
        // and semicolons become spaces. "All files (*.*)" already names its pattern, so it is not
        // added a second time.
        EXPECT_EQ(d->nameFilters(),
                  QStringList({"Event files (*.[vV][xX][zZ] *.[vV][xX]4)", "All files (*.*)"}));
        d->reject();
    });
    // The filter text alternates descriptions and patterns, divided by bars. Rejecting the dialog
    // gives an empty file name.
    EXPECT_EQ(
        qt.openFile("Open", "Event files|*.vxz;*.vx4|All files (*.*)|*.*", QString(), QString()),
        "");
}
