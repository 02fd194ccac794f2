#pragma once
// A window's menu bar over the client area that holds its controls, with no
// margins, as the windows with a menu are laid out.

#include "platform/ui/Form.h"

#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>

namespace ui {

struct MenuFrame {
    QMenuBar* menuBar;
    QWidget* clientArea;
};

inline MenuFrame addMenuFrame(QWidget* window)
{
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* menuBar = makeControl<QMenuBar>(window, QStringLiteral("MenuBar"));
    outer->setMenuBar(menuBar);
    auto* clientArea = makeControl<QWidget>(window, QStringLiteral("ClientArea"));
    outer->addWidget(clientArea, 1);
    return {menuBar, clientArea};
}

}  // namespace ui
