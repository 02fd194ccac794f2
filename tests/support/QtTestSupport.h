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
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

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

// The time a window test gives the window system for one round trip (a map,
// a frame, an exposure, a focus change, a placement) on a machine busy with
// other work: long, as it is spent only when the awaited state never comes.
constexpr int windowSystemDeadlineMs = 30000;

// Processes events until done() holds, and says true. When the deadline
// passes first: a test failure naming what was awaited (and what seen()
// tells of the state then), and false. Every wait of a test for a state of a
// window, a process or a file goes through here or has a deadline of its own.
bool waitFor(const std::string &what, const std::function<bool()> &done,
             int deadlineMs = windowSystemDeadlineMs,
             const std::function<std::string()> &seen = {});

// The window shown (exposed) or active on the screen within the deadline;
// else a failure naming the window (its objectName, else its title).
bool waitForExposed(QWidget &window, int deadlineMs = windowSystemDeadlineMs);
bool waitForActive(QWidget &window, int deadlineMs = windowSystemDeadlineMs);
// A test's own window made active, as a user clicks it: activation is asked
// for again each second until the window is active (a window manager still
// starting on a busy machine lets the first request go), within the deadline.
// From the second request on it is also asked for as a pager or task bar asks
// (xdotool windowactivate), which a window manager's focus-stealing
// prevention lets through where it may hold back a program's own request.
bool activate(QWidget &window, int deadlineMs = windowSystemDeadlineMs);

// Acts on the next dialog of type D once it is the active modal window, as a
// user answers a box. When none is within the deadline: a test failure naming
// the kind of box and the modal window seen instead, which is closed, so the
// exec that waits for it returns.
void whenModal(const char *kind, const std::function<bool(QWidget *)> &takes,
               int deadlineMs = windowSystemDeadlineMs);
template <class D>
void whenModal(const std::function<void(D *)> &act, int deadlineMs = windowSystemDeadlineMs)
{
    whenModal(
        D::staticMetaObject.className(),
        [act](QWidget *modal) {
            auto *d = qobject_cast<D *>(modal);
            if (d)
                act(d);
            return d != nullptr;
        },
        deadlineMs);
}

// Runs xdotool with these arguments on the test's display, processing events
// while it runs; false (and a test failure) when it cannot run, fails or has
// not ended within the deadline (a --sync command waits until the window
// system has done what it asks).
bool xdotool(const QStringList &args, int deadlineMs = windowSystemDeadlineMs);

// A place, a size and a rectangle in pixels: "x,y", "wxh" and "x,y wxh".
inline std::string geometryText(QPoint p)
{
    return std::to_string(p.x()) + "," + std::to_string(p.y());
}
inline std::string geometryText(QSize s)
{
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}
inline std::string geometryText(const QRect &r)
{
    return geometryText(r.topLeft()) + " " + geometryText(r.size());
}

// The window's inner area where the toolkit has it on the screen, as the
// window system has placed it (xwininfo), within the deadline; else a
// failure naming the window and both places. The toolkit takes a move at
// once, the window system some time later: until then a real pointer sent
// to one of its controls reaches whatever lies there now.
bool waitForPlaced(const QWidget &window, int deadlineMs = windowSystemDeadlineMs);

// The real pointer moved to a point of a control, in the control's own
// coordinates (its centre when none is given), once its window is placed
// (waitForPlaced); then the further xdotool commands given ({"click", "1"}).
// The point on the screen it went to; none (and a test failure) when either
// fails.
std::optional<QPoint> pointTo(const QWidget &control, std::optional<QPoint> at = std::nullopt,
                              const QStringList &then = {});
// A click of the real pointer on a control's centre.
bool clickAt(const QWidget &control);

} // namespace testsupport
