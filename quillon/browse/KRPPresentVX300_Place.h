#pragma once
// Places a control at a position and size in twips, in its parent.

#include "quillon/browse/BrowserLayout.h"

#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"

#include <QWidget>

namespace browse {

inline void placeTwips(QWidget* w, const Place& p)
{
    w->setGeometry(ui::toPixelsX(p.Left), ui::toPixelsY(p.Top), ui::toPixelsX(p.Width), ui::toPixelsY(p.Height));
}

// A picture keeps its twips as they are given.
inline void placeTwips(ui::PictureBox* picture, const Place& p) { picture->Move(p.Left, p.Top, p.Width, p.Height); }

} // namespace browse
