#pragma once
// Window tests: the scripted dialogs (tests/support/DialogCheck.h), virtual
// time for timers, and finding controls by name.
//
// The Qt test main (quillon_test_qt_main) creates the QApplication on the
// offscreen platform, installs platform::dialogs::ScriptedDialogs and manual timer time,
// lets only Form::Show and Screen::setActiveForm change the active window (the
// offscreen platform's own activation comes late and in no fixed order), and
// fails the running test on any message nobody queued an answer for, and at
// the end of a test on any queued answer that no message took. After each
// test it unloads and deletes every window and forgets every record.

#include <QApplication>
#include <QWidget>

#include "tests/support/DialogCheck.h"

namespace ui {
class FlexGrid;
}

namespace testsupport {

void advanceTimers(int ms); // manual time of every VbTimer

// Clicks a grid cell as the user does (a heading cell in its heading strip):
// press and release, or with dbl the double click after it. The grid must be
// shown; false (and a test failure) when the cell is not on screen.
bool clickCell(ui::FlexGrid &grid, int row, int col, Qt::MouseButton button = Qt::LeftButton,
               bool dbl = false);

// The descendant of root with this objectName (and type T), or null.
template <class T = QWidget> T *findChild(QObject *root, const QString &name)
{
    return root ? root->findChild<T *>(name) : nullptr;
}

// A test of the window-manager kind (quillon_add_test ... WM) runs on a real X
// display with openbox (cmake/wm-session.sh): windows get frames and real
// placement, and xdotool sends real key and pointer events.
bool onWindowManager();

// Runs xdotool with these arguments on the test's display, processing events
// while it runs; false (and a test failure) when it cannot run or fails.
bool xdotool(const QStringList &args);

} // namespace testsupport
