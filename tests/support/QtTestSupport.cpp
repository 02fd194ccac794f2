#include "tests/support/QtTestSupport.h"

#include "platform/ui/VbTimer.h"

#include <QProcess>
#include <QtTest/QTest>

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

bool xdotool(const QStringList &args)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), args);
    if (!tool.waitForStarted(5000)) {
        ADD_FAILURE() << "xdotool does not start";
        return false;
    }
    while (tool.state() != QProcess::NotRunning)
        QTest::qWait(5);
    QApplication::processEvents();
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        ADD_FAILURE() << "xdotool " << args.join(' ').toStdString() << ": "
                      << tool.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

} // namespace testsupport
