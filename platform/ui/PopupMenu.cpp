/*
 * Shows a menu through one replaceable function, and falls back to a blocking QMenu::exec at the
 * pointer while that function is empty.
 */
#include "platform/ui/PopupMenu.h"

#include <QCursor>
#include <QMenu>

namespace ui {

namespace {

PopupHandler &handler()
{
    static PopupHandler h;
    return h;
}

} // namespace

void popupMenu(QMenu *menu)
{
    if (!menu)
        return;
    if (handler())
        handler()(menu);
    else
        menu->exec(QCursor::pos());
}

void setPopupHandlerForTests(PopupHandler h)
{
    handler() = std::move(h);
}

} // namespace ui
