#pragma once
// The scripted popup of the window tests. The Qt test main installs it
// (ui::setPopupHandlerForTests): each ui::popupMenu takes the next queued
// choice. A choice names an action by its objectName, anywhere in the menu
// or its submenus; the script emits aboutToShow of the menu and of every
// submenu on the way, triggers the action synchronously (after the
// aboutToShow handlers, so they may still enable or rename it); the menus
// on the way emit triggered, as with a real popup. A popup with no
// queued choice fails the test, and so, at the end of a test, does a choice
// that no popup took.

#include <QString>

#include <vector>

namespace testsupport {

void choosePopupAction(const QString &actionName); // the next popup chooses this action
void dismissPopup();                               // the next popup closes without a choice
const std::vector<QString> &popupsShown();         // objectName of each menu popped up, in order

// For the test main.
void installScriptedPopup();
void checkPopupsAtEndOfTest(); // fails on choices left over; forgets everything

} // namespace testsupport
