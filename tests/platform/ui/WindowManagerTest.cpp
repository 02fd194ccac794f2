// The window-manager harness itself: a test of this kind runs on a real X
// display under openbox, where a shown window gets a frame around its client
// area and xdotool's keys reach the focused widget.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "tests/support/QtTestSupport.h"

TEST(WindowManager, WindowsGetFramesAndRealKeysReachTheFocusedBox) {
    ASSERT_TRUE(testsupport::onWindowManager());
    QLineEdit box;
    box.resize(200, 24);
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box, 5000));
    QTest::qWait(100);
    EXPECT_GT(box.frameGeometry().height(), box.geometry().height());  // a title bar

    ASSERT_TRUE(testsupport::xdotool({"type", "--delay", "20", "ab1"}));
    QTRY_COMPARE_WITH_TIMEOUT(box.text(), QStringLiteral("ab1"), 3000);
}

// A list box completes what the user types with real keys, and typing goes on
// after the completion (the boxes the program fills show their start, which
// must not pull the cursor back while the user types).
TEST(WindowManager, AListBoxKeepsWhatTheUserTypesOverItsCompletion) {
    ASSERT_TRUE(testsupport::onWindowManager());
    QComboBox list;
    list.setEditable(true);
    list.addItems({"<Disabled>", "Hourly", "Daily"});
    list.resize(200, 24);
    list.show();
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list, 5000));
    list.setFocus();
    for (const char* typed : {"Hourly", "Daily", "Dai"}) {
        ASSERT_TRUE(testsupport::xdotool({"key", "ctrl+a"}));
        ASSERT_TRUE(testsupport::xdotool({"type", "--delay", "60", typed}));
        QTest::qWait(100);
        EXPECT_EQ(list.currentText().toStdString(), std::string(typed).size() < 4 ? "Daily" : typed);
    }
}
