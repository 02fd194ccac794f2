#pragma once
// Places a control at a position and size in twips, in its parent; makes a
// named control so placed.

#include "quillon/browse/BrowserLayout.h"

#include "platform/ui/Form.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"

#include <QWidget>

namespace browse {

inline void placeTwips(QWidget *w, const Place &p)
{
    w->setGeometry(ui::toPixelsX(p.Left), ui::toPixelsY(p.Top), ui::toPixelsX(p.Width),
                   ui::toPixelsY(p.Height));
}

// A picture keeps its twips as they are given.
inline void placeTwips(ui::PictureBox *picture, const Place &p)
{
    picture->Move(p.Left, p.Top, p.Width, p.Height);
}

// A new control of `parent` named `name`, placed at `p`.
template <class T> T *placedControl(QWidget *parent, const char *name, const Place &p)
{
    T *w = ui::makeControl<T>(parent, QString::fromLatin1(name));
    placeTwips(w, p);
    return w;
}

} // namespace browse
