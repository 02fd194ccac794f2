#pragma once
// A window's captions from a list of assignments (BrowserCaptions.h).

#include "quillon/browse/BrowserCaptions.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace browse {

// Gives each named control of the window its text: menus and menu entries
// (MenuCaption), toolbar buttons by their names (ButtonToolTip), labels,
// frames and buttons (LabelCaption); names the window does not have are left
// out.
inline void applyCaptions(QWidget &window, const std::vector<CaptionAssignment> &captions)
{
    for (const CaptionAssignment &a : captions) {
        if (a.property == CaptionProperty::ButtonToolTip) {
            if (auto *button = window.findChild<QAction *>(a.control))
                button->setToolTip(a.text);
        } else if (a.property == CaptionProperty::MenuCaption) {
            if (auto *menu = window.findChild<QMenu *>(a.control))
                menu->setTitle(a.text);
            else if (auto *item = window.findChild<QAction *>(a.control))
                item->setText(a.text);
        } else if (auto *label = window.findChild<QLabel *>(a.control)) {
            label->setText(a.text);
        } else if (auto *frame = window.findChild<QGroupBox *>(a.control)) {
            frame->setTitle(a.text);
        } else if (auto *button = window.findChild<QAbstractButton *>(a.control)) {
            button->setText(a.text);
        }
    }
}

} // namespace browse
