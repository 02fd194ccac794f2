#pragma once
// The popup seam: shows a popup menu at the pointer and returns once the
// chosen action's handler has run (or the menu was dismissed), as QMenu::exec
// does. Tests install a scripted handler (tests/support/ScriptedPopup.h)
// that triggers a named action synchronously, emitting aboutToShow of every
// submenu on the way.

#include <functional>

class QMenu;

namespace ui {

void popupMenu(QMenu *menu);
using PopupHandler = std::function<void(QMenu *menu)>;
void setPopupHandlerForTests(PopupHandler handler); // empty: the real popup again

} // namespace ui
