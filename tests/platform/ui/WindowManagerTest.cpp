// The window-manager harness itself: a test of this kind runs on a real X
// display under openbox, where a shown window gets a frame around its client
// area and xdotool's keys reach the focused widget.

#include <QApplication>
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
