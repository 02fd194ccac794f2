/*
 * Two file-level lists carry the script: tests append to choices, and popup(), once installed as
 * the handler, notes the menu's name in shown and takes the front choice. A named choice goes to
 * choose(), which searches the menu tree and plays the menu signals around the trigger.
 * checkPopupsAtEndOfTest() empties both lists, so nothing carries over to the next test.
 */
#include "tests/support/ScriptedPopup.h"

#include "platform/ui/PopupMenu.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>

namespace testsupport {

namespace {

std::deque<std::optional<QString>> choices; // nullopt: dismissed
std::vector<QString> shown;

// The menus from `menu` down to the one that holds the action named `name`.
bool pathTo(QMenu *menu, const QString &name, std::vector<QMenu *> &path, QAction *&found)
{
    // path works as a stack: a menu is pushed before its actions are searched and popped when
    // nothing in it matches. With submenus A (no match) and B (match) it goes root, A, then root,
    // then root, B.
    path.push_back(menu);
    for (QAction *a : menu->actions()) {
        // An action that opens a submenu is never the match itself, even with the right name; its
        // submenu is searched instead.
        if (a->objectName() == name && !a->menu()) {
            found = a;
            return true;
        }
        if (QMenu *sub = a->menu(); sub && pathTo(sub, name, path, found))
            return true;
    }
    path.pop_back();
    return false;
}

void choose(QMenu *menu, const QString &name)
{
    std::vector<QMenu *> path;
    QAction *action = nullptr;
    // The search runs before any aboutToShow, so the action must already be in the menu by then.
    if (!pathTo(menu, name, path, action)) {
        ADD_FAILURE() << "popup " << menu->objectName().toStdString() << " has no action "
                      << name.toStdString();
        return;
    }
    for (QMenu *m : path)
        emit m->aboutToShow();
    const bool reachable =
        std::all_of(path.begin(), path.end(), [](QMenu *m) { return m->isEnabled(); });
    if (!reachable || !action->isEnabled() || !action->isVisible())
        ADD_FAILURE() << "popup action " << name.toStdString()
                      << " cannot be chosen (disabled or hidden)";
    else
        action->trigger(); // the menus emit their triggered themselves
    // Innermost menu first, and also after a refused choice, so each aboutToShow gets its
    // aboutToHide.
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        emit(*it)->aboutToHide();
}

void popup(QMenu *menu)
{
    shown.push_back(menu->objectName());
    if (choices.empty()) {
        ADD_FAILURE() << "unexpected popup " << menu->objectName().toStdString();
        return;
    }
    // Taken off the queue before the action runs: a popup opened by that action then gets the next
    // choice, not this one again.
    const std::optional<QString> choice = choices.front();
    choices.pop_front();
    if (choice) {
        choose(menu, *choice);
        return;
    }
    emit menu->aboutToShow();
    emit menu->aboutToHide();
}

} // namespace

void choosePopupAction(const QString &actionName)
{
    choices.push_back(actionName);
}
void dismissPopup()
{
    choices.push_back(std::nullopt);
}
const std::vector<QString> &popupsShown()
{
    return shown;
}

void installScriptedPopup()
{
    ui::setPopupHandlerForTests(popup);
}

void checkPopupsAtEndOfTest()
{
    if (!choices.empty())
        ADD_FAILURE() << choices.size() << " queued popup choice(s) were never taken";
    choices.clear();
    shown.clear();
}

} // namespace testsupport
