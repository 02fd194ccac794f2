#pragma once
// A window's menu bar over the client area that holds its controls, with no
// margins, as the windows with a menu are laid out; its named menus and items.

#include "platform/ui/Form.h"
#include "platform/ui/Twips.h"

#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>

namespace ui {

struct MenuFrame {
    QMenuBar *menuBar;
    QWidget *clientArea;
};

inline MenuFrame addMenuFrame(QWidget *window)
{
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *menuBar = makeControl<QMenuBar>(window, QStringLiteral("MenuBar"));
    outer->setMenuBar(menuBar);
    auto *clientArea = makeControl<QWidget>(window, QStringLiteral("ClientArea"));
    outer->addWidget(clientArea, 1);
    return {menuBar, clientArea};
}

// The same, the window sized so that its client area below the menu bar is
// `clientWidth` by `clientHeight` twips.
inline MenuFrame addMenuFrame(QWidget *window, double clientWidth, double clientHeight)
{
    const MenuFrame frame = addMenuFrame(window);
    window->resize(toPixelsX(clientWidth),
                   toPixelsY(clientHeight) + frame.menuBar->sizeHint().height());
    return frame;
}

// A menu of `owner` named `name`, added to `into`: the menu bar, or a menu
// as its submenu; with `into` null it stands alone (a popup menu).
inline QMenu *addNamedMenu(QWidget *owner, QWidget *into, const char *name, const char *caption)
{
    auto *menu = new QMenu(QString::fromUtf8(caption), owner);
    menu->setObjectName(QString::fromLatin1(name));
    if (auto *bar = qobject_cast<QMenuBar *>(into))
        bar->addMenu(menu);
    else if (auto *parent = qobject_cast<QMenu *>(into))
        parent->addMenu(menu);
    return menu;
}

// An item named `name` of a menu, or of the menu bar itself.
inline QAction *addNamedItem(QWidget *menu, const char *name, const char *caption)
{
    QAction *item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

} // namespace ui
