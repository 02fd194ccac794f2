// The terminal window as it opens: its size and place, every control at its
// position with its caption, font and first state, and a screenshot.

#include "portwick/Form1.h"
#include "portwick/TerminalLogic.h"

#include "platform/serial/CommPort.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "support/QtTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points the serial ports at an empty folder during each test, so the window opens without finding
// a port of the machine. The device root is static and outlives the test, so TearDown sets it back
// to /dev, which happens before the member noDevices deletes its folder.
class Form1Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        serial::CommPort::setSettingsApplication(QString::fromLatin1(portwick::SettingsApp));
        // A fatal failure here skips the test body, so the window is not opened with an unusable
        // device folder.
        ASSERT_TRUE(noDevices.isValid());
        serial::CommPort::setDeviceRoot(noDevices.path());
    }
    void TearDown() override { serial::CommPort::setDeviceRoot(QStringLiteral("/dev")); }
    QTemporaryDir noDevices;
};

TEST_F(Form1Window, ControlsSitAtTheirPlacesWithTheirLook)
{
    Form1 &w = Forms::Form1();
    // Shown before the checks, because isVisible() is true for a child only when its window is
    // shown too.
    w.Show();
    EXPECT_EQ(w.Caption(), QStringLiteral("IP Device Configuration"));
    EXPECT_EQ(w.ScaleWidth(), 10470);
    EXPECT_EQ(w.ScaleHeight(), 8070);
    const QRect frame(w.Left(), w.Top(), w.Width(), w.Height());
    // All in twips: the tolerance of three pixels is 45 at 15 twips per pixel.
    EXPECT_NEAR(frame.center().x(), ui::Screen::Width() / 2, 3 * ui::TwipsPerPixelX()) << "centred";
    EXPECT_NEAR(frame.center().y(), ui::Screen::Height() / 2, 3 * ui::TwipsPerPixelY());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowIcon().isNull());

    struct Control {
        const char *name;
        QRect twips;
        const char *caption; // null: no caption to check
        const char *family;
        double points;
        bool bold, italic, enabled, visible;
    };
    // Places are in twips relative to the parent and are compared in pixels: at 15 twips per pixel
    // Command2's {240, 1920, 1335, 495} becomes {16, 128, 89, 33}. The enabled and visible flags
    // are the state right after Show, before any click.
    const Control controls[] = {
        {"Command2", {240, 1920, 1335, 495}, "Connect", "Arial", 9.75, true, false, true, true},
        {"Command1", {1800, 1920, 1215, 495}, "Menu", "Arial", 9.75, true, false, false, true},
        {"Picture1", {3240, 1080, 4095, 615}, nullptr, "Arial", 9.75, false, false, true, true},
        {"Label3",
         {3360, 1800, 3855, 255},
         "Type command, then <enter> or Send",
         "Arial",
         9.75,
         false,
         true,
         false,
         true},
        {"Text2", {3240, 2040, 4095, 390}, "", "Arial", 12, false, false, false, true},
        {"Command3", {7560, 1920, 1215, 495}, "Send", "Arial", 9.75, true, false, false, true},
        {"Label1", {9120, 1800, 1335, 255}, "COM Port", "Arial", 9, true, false, true, true},
        {"Combo1", {9120, 2040, 1095, 330}, nullptr, "Arial", 8.25, false, false, true, true},
        {"Text1",
         {120, 2520, 10215, 5415},
         nullptr,
         "MS Sans Serif",
         8.25,
         false,
         false,
         true,
         true},
        {"Label5",
         {120, 1320, 3015, 255},
         "<<<<<<<<<<<<<<<<<<<<<<<<",
         "Arial",
         9.75,
         false,
         false,
         true,
         false},
        {"Label6",
         {7320, 1320, 3015, 255},
         ">>>>>>>>>>>>>>>>>>>>>>>>",
         "Arial",
         9.75,
         false,
         false,
         true,
         false},
        {"Label2",
         {0, 7920, 2655, 255},
         "Remote Configuration",
         "Arial",
         9.75,
         true,
         false,
         true,
         false},
        {"Label4", {8880, 7920, 1695, 255}, "PORTWICK", "Arial", 9.75, true, false, true, false},
    };
    for (const Control &c : controls) {
        SCOPED_TRACE(c.name);
        auto *widget = testsupport::findChild<QWidget>(&w, QString::fromLatin1(c.name));
        // The checks below use the pointer, so a control that is not found ends the whole test,
        // not just this round.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), ui::toPixels(c.twips));
        // family() is the name asked for, not the font the machine may put in its place, so this
        // holds without Arial installed.
        EXPECT_EQ(widget->font().family(), QString::fromLatin1(c.family));
        EXPECT_DOUBLE_EQ(widget->font().pointSizeF(), c.points);
        EXPECT_EQ(widget->font().bold(), c.bold);
        EXPECT_EQ(widget->font().italic(), c.italic);
        EXPECT_EQ(widget->isEnabled(), c.enabled);
        EXPECT_EQ(widget->isVisible(), c.visible);
        // Null and empty differ: Combo1 skips the text check, while Text2's empty string is
        // compared and the box must be empty.
        if (!c.caption)
            continue;
        const QString caption = QString::fromLatin1(c.caption);
        // Stays empty for a widget of none of the three classes below, so a caption listed for one
        // would fail.
        QString shown;
        if (auto *b = qobject_cast<QPushButton *>(widget))
            shown = b->text();
        if (auto *l = qobject_cast<QLabel *>(widget))
            shown = l->text();
        if (auto *e = qobject_cast<QLineEdit *>(widget))
            shown = e->text();
        EXPECT_EQ(shown, caption);
    }
    EXPECT_FALSE(w.Picture1->pixmap().isNull());
    EXPECT_TRUE(w.Text1->isReadOnly());
    EXPECT_EQ(w.Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(w.Combo1->isEditable());
    EXPECT_NE(w.Label3->alignment() & Qt::AlignHCenter, 0);
    EXPECT_NE(w.Label4->alignment() & Qt::AlignRight, 0);

    const QPixmap shot = w.grab();
    // 10470 / 15 by 8070 / 15 is 698 by 538; a pixmap's size counts device pixels, so this needs a
    // device pixel ratio of 1.
    EXPECT_EQ(shot.size(), ui::toPixels(QRect(0, 0, 10470, 8070)).size());
    const QString file = QDir(QStringLiteral(PORTWICK_SCREENSHOT_DIR))
                             .filePath(QStringLiteral("portwick-window.png"));
    // save() does not create the folder; it returns false when the file cannot be written.
    EXPECT_TRUE(shot.save(file)) << file.toStdString();
}

} // namespace
