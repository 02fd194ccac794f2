#pragma once
// Window-manager tests (quillon_add_test ... WM): a window shown and framed by
// the window manager, the state its placement and its layout follow from, and
// its geometry as a failure message tells it.

#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "tests/support/QtTestSupport.h"

#include <QRect>

#include <string>

namespace testsupport {

// The window exposed on the screen, framed by the window manager (its frame
// known) and placed where the toolkit has it, within the deadline; else a
// failure naming the window.
inline bool waitForFramed(ui::Form &window)
{
    return waitForExposed(window) &&
           waitFor("window " + window.objectName().toStdString() + " framed by the window manager",
                   [&window] { return !window.frameMargins().isNull(); }) &&
           waitForPlaced(window);
}

// The window's frame wholly on the free area of its screen.
inline bool frameOnTheFreeArea(const ui::Form &window)
{
    const QRect frame = window.frameRect();
    return ui::availableAreaFor(frame).contains(frame);
}

// "frame x,y wxh on x,y wxh": the window's frame and its screen's free area.
inline std::string frameAndFreeArea(const ui::Form &window)
{
    const QRect frame = window.frameRect();
    return "frame " + geometryText(frame) + " on " + geometryText(ui::availableAreaFor(frame));
}

} // namespace testsupport
