#pragma once
// The picture of the landscape and portrait previews: it fills the window and
// closes it when it loses the focus.

#include "platform/ui/Form.h"
#include "platform/ui/MouseRelay.h"
#include "platform/ui/PictureBox.h"

#include <QPointer>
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


}  // namespace report
