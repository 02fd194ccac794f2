/*
 * Finds preview windows by walking the application's top-level widgets, so a test needs no pointer
 * to a window that a command opened.
 */
#pragma once
// The print preview windows a test's command showed, and their closing.

#include "platform/print/ui/PreviewWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <vector>

namespace reporttest {

inline std::vector<print::PreviewWindow *> shownPreviews()
{
    std::vector<print::PreviewWindow *> out;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<print::PreviewWindow *>(top); p && p->isVisible())
            out.push_back(p);
    return out;
}

inline void closePreviews()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<print::PreviewWindow *>(top))
            p->close();
    // A close can leave a deletion queued through deleteLater; this runs the queued ones before
    // returning, with no event loop needed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace reporttest
