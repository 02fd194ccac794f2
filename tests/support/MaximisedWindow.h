#pragma once
// Window-manager tests (quillon_add_test ... WM): a window maximised by the
// window manager, the state the layout for the maximised size follows from.

#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "tests/support/QtTestSupport.h"

#include <string>

namespace testsupport {

// The window maximised by the window manager within the deadline: its inner
// area inside its screen's free area and its frame over all of it (the state
// alone is set as soon as the program asks; the window manager's geometry
// comes later, in steps, and the frame the window system reports may stay a
// little larger than the one drawn); else a failure naming the window and the
// frame seen.
inline bool waitForMaximised(ui::Form &window)
{
    const auto frameSeen = [&window] {
        const QRect f = window.frameRect(), area = ui::availableAreaFor(f);
        return "frame " + std::to_string(f.x()) + "," + std::to_string(f.y()) + " " +
               std::to_string(f.width()) + "x" + std::to_string(f.height()) + " over a free area " +
               std::to_string(area.width()) + "x" + std::to_string(area.height()) +
               (window.isMaximized() ? ", maximised" : ", not maximised");
    };
    return waitFor(
        "window " + window.objectName().toStdString() + " maximised over the free area",
        [&window] {
            const QRect frame = window.frameRect(), area = ui::availableAreaFor(frame);
            return window.isMaximized() && area.contains(window.geometry()) && frame.contains(area);
        },
        windowSystemDeadlineMs, frameSeen);
}

} // namespace testsupport
