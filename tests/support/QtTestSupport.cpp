/*
 * Drives windows under test and waits for what the window system does with them. Waits run the
 * event loop until a condition holds or a deadline passes, and a missed deadline is recorded as a
 * failure of the running test as well as returned. Real pointer input goes through xdotool: a
 * click first waits until xwininfo and the toolkit agree on the window's place, then moves the
 * pointer there. Grid clicks and modal windows are handled inside the toolkit instead.
 */
#include "tests/support/QtTestSupport.h"

#include "platform/ui/VbTimer.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include "platform/ui/FlexGrid.h"

namespace testsupport {

void advanceTimers(int ms)
{
    ui::VbTimer::advanceAll(ms);
}

bool clickCell(ui::FlexGrid &grid, int row, int col, Qt::MouseButton button, bool dbl)
{
    QRect rect;
    QWidget *surface = grid.cellSurface(row, col, &rect);
    // The click needs a visible grid and a cell with some area; otherwise the test fails here and
    // no mouse event is sent.
    if (!surface || !grid.isVisible() || rect.isEmpty()) {
        ADD_FAILURE() << "grid cell (" << row << ", " << col << ") is not shown";
        return false;
    }
    const QPoint at = rect.center();
    QTest::mouseClick(surface, button, {}, at);
    if (dbl) { // as Qt delivers it: the second press comes as the double click
        QTest::mouseDClick(surface, button, {}, at);
        QTest::mouseRelease(surface, button, {}, at);
    }
    return true;
}

bool onWindowManager()
{
    return qgetenv("QT_QPA_PLATFORM") == "xcb" && !qEnvironmentVariableIsEmpty("DISPLAY");
}

bool waitFor(const std::string &what, const std::function<bool()> &done, int deadlineMs,
             const std::function<std::string()> &seen)
{
    const QDeadlineTimer deadline(deadlineMs);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // deadline of 0, and one that comes true during the last wait still counts.
    while (!done()) {
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "waited " << deadlineMs << " ms for " << what << " in vain"
                          << (seen ? "; seen: " + seen() : std::string());
            return false;
        }
        // qWait processes events while it waits, which lets timers and window events bring the
        // condition about.
        QTest::qWait(10);
    }
    return true;
}

namespace {

std::string nameOf(const QWidget &window)
{
    const QString name = window.objectName().isEmpty() ? window.windowTitle() : window.objectName();
    return (name.isEmpty() ? QStringLiteral("(unnamed)") : name).toStdString();
}

// xdotool run to its end within the deadline, events processed meanwhile;
// what went wrong, or nothing.
std::optional<std::string> runXdotool(const QStringList &args, int deadlineMs)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), args);
    if (!tool.waitForStarted(deadlineMs))
        return "does not start";
    // Waiting through the event loop keeps the windows under test answering while the tool runs.
    // The start and the run each get the full deadlineMs.
    if (!QTest::qWaitFor([&tool] { return tool.state() == QProcess::NotRunning; }, deadlineMs)) {
        tool.kill();
        tool.waitForFinished(5000);
        return "has not ended within " + std::to_string(deadlineMs) + " ms";
    }
    QApplication::processEvents();
    // The error text may be empty, but the returned optional still holds a value, so callers must
    // test for its presence and not its content.
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return tool.readAllStandardError().toStdString();
    return std::nullopt;
}

} // namespace

bool waitForExposed(QWidget &window, int deadlineMs)
{
    const bool exposed = QTest::qWaitForWindowExposed(&window, deadlineMs);
    if (!exposed)
        ADD_FAILURE() << "window " << nameOf(window) << " not exposed within " << deadlineMs
                      << " ms";
    return exposed;
}

bool waitForActive(QWidget &window, int deadlineMs)
{
    const bool active = QTest::qWaitForWindowActive(&window, deadlineMs);
    if (!active)
        ADD_FAILURE() << "window " << nameOf(window) << " not active within " << deadlineMs
                      << " ms";
    return active;
}

bool activate(QWidget &window, int deadlineMs)
{
    const QDeadlineTimer deadline(deadlineMs);
    // The first round asks only through the toolkit; later rounds also ask the window manager
    // through xdotool, whose result is ignored because the wait below decides. Each wait lasts at
    // most 1000 ms, so the request is repeated: with 2500 ms the waits are up to 1000, 1000 and
    // 500 ms, less the time xdotool takes.
    for (int request = 0;; ++request) {
        window.activateWindow();
        if (request > 0 && onWindowManager() && window.isVisible()) // refused or not, ask again
            runXdotool({"windowactivate", QString::number(window.winId())},
                       int(std::max<qint64>(1, deadline.remainingTime())));
        if (QTest::qWaitForWindowActive(&window,
                                        int(std::min<qint64>(1000, deadline.remainingTime()))))
            return true;
        if (deadline.hasExpired())
            break;
    }
    ADD_FAILURE() << "window " << nameOf(window) << " not active within " << deadlineMs << " ms";
    return false;
}

void whenModal(const char *kind, const std::function<bool(QWidget *)> &takes, int deadlineMs)
{
    // The call returns at once and the timer fires later, inside the event loop the modal window
    // runs, so it must be set up before that window opens. The timer has no parent and deletes
    // itself on either way out. kind is kept as a pointer and must stay valid until then.
    auto *poll = new QTimer;
    poll->setInterval(5);
    const QDeadlineTimer deadline(deadlineMs);
    QObject::connect(poll, &QTimer::timeout, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        // A window that takes refuses by returning false is offered again at the next tick, so
        // takes may be called many times.
        if (modal && takes(modal)) {
            poll->stop();
            poll->deleteLater();
            return;
        }
        if (!deadline.hasExpired())
            return;
        poll->stop();
        poll->deleteLater();
        ADD_FAILURE() << "no " << kind << " became the modal window within " << deadlineMs
                      << " ms; modal window: "
                      << (modal
                              ? std::string(modal->metaObject()->className()) + " " + nameOf(*modal)
                              : std::string("none"));
        // Closing the unexpected window lets a blocking call that shows it return, so the test can
        // go on to report the failure.
        if (modal)
            modal->close();
    });
    poll->start();
}

bool xdotool(const QStringList &args, int deadlineMs)
{
    const std::optional<std::string> error = runXdotool(args, deadlineMs);
    if (error)
        ADD_FAILURE() << "xdotool " << args.join(' ').toStdString() << ": " << *error;
    return !error;
}

namespace {

// The window's inner area's top left on the screen as the window system has
// it: xwininfo's absolute place (that of xdotool getwindowgeometry is off by
// the frame's offset once the window is framed). Null when xwininfo fails.
std::optional<QPoint> systemPlace(const QWidget &window)
{
    QProcess tool;
    tool.start(QStringLiteral("xwininfo"),
               {QStringLiteral("-id"), QString::number(window.winId())});
    if (!tool.waitForFinished(windowSystemDeadlineMs) || tool.exitCode() != 0)
        return std::nullopt;
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    // The sign is optional because a window may lie partly left of or above the screen's origin:
    // "-12" is read as -12.
    const QRegularExpression x(QStringLiteral("Absolute upper-left X:\\s*(-?\\d+)"));
    const QRegularExpression y(QStringLiteral("Absolute upper-left Y:\\s*(-?\\d+)"));
    const QRegularExpressionMatch mx = x.match(text), my = y.match(text);
    if (!mx.hasMatch() || !my.hasMatch())
        return std::nullopt;
    return QPoint(mx.captured(1).toInt(), my.captured(1).toInt());
}

std::string placeText(std::optional<QPoint> p)
{
    return p ? geometryText(*p) : std::string("unknown");
}

} // namespace

bool waitForPlaced(const QWidget &window, int deadlineMs)
{
    // Both lambdas share this, so the failure message shows the place last compared without
    // running xwininfo again.
    std::optional<QPoint> seen;
    return waitFor(
        "window " + nameOf(window) + " placed by the window system where the toolkit has it",
        [&] {
            seen = systemPlace(window);
            // An empty optional never equals a point, so a failed xwininfo call counts as not yet
            // placed and is tried again.
            return seen == window.mapToGlobal(QPoint(0, 0));
        },
        deadlineMs,
        [&] {
            return "the window system's place " + placeText(seen) + ", the toolkit's " +
                   placeText(window.mapToGlobal(QPoint(0, 0)));
        });
}

std::optional<QPoint> pointTo(const QWidget &control, std::optional<QPoint> at,
                              const QStringList &then)
{
    // The pointer is sent to the toolkit's coordinates, which hit the control only once the window
    // system has the window at that same place.
    if (!waitForPlaced(*control.window()))
        return std::nullopt;
    // The point at is relative to the control; without one its centre is used.
    const QPoint p = control.mapToGlobal(at.value_or(control.rect().center()));
    // The further commands join the same xdotool call, as in "mousemove 300 200 click 1", so they
    // run after the move.
    if (!xdotool(QStringList{"mousemove", QString::number(p.x()), QString::number(p.y())} + then))
        return std::nullopt;
    return p;
}

bool clickAt(const QWidget &control)
{
    return pointTo(control, std::nullopt, {"click", "1"}).has_value();
}

} // namespace testsupport
