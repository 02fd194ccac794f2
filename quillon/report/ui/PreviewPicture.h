#pragma once
// The picture of the landscape and portrait previews: it fills the window and
// closes it when it loses the focus.

#include "platform/ui/Form.h"
#include "platform/ui/MouseRelay.h"
#include "platform/ui/PictureBox.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace report {

template <class Window>
inline void buildPreview(Window& w, QPointer<ui::PictureBox>& picture, int width, int height)
{
    w.setCaption(QStringLiteral("Quillon - Print Preview"));
    picture = ui::makeControl<ui::PictureBox>(&w, QStringLiteral("Picture1"));
    auto* layout = new QVBoxLayout(&w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    picture->setFocusPolicy(Qt::StrongFocus);
    ui::onMouseEvent(picture, QEvent::FocusOut, [&w] { w.Hide(); });  // any event type relays
    w.resize(width, height);
}

// The window unloads when its picture loses the focus, once the focus
// event has returned (the picture is not destroyed inside its own event),
// unless that picture is gone by then (the window unloaded, perhaps loaded
// anew) or has the focus back. The picture is the first in the tab order,
// so it has the focus when the window shows.
template <class Window>
inline void unloadOnFocusLoss(Window& w, ui::PictureBox* picture)
{
    picture->setFocusPolicy(Qt::StrongFocus);
    QPointer<ui::PictureBox> lost(picture);
    ui::onMouseEvent(picture, QEvent::FocusOut, [&w, lost] {  // any event type relays
        QTimer::singleShot(0, &w, [&w, lost] {
            if (lost && !lost->hasFocus()) w.Unload();
        });
    });
}

}  // namespace report
