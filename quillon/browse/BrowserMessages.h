#pragma once
// The messages the browsers' Help and event commands show: the about box, the
// maker's contact details and the details of the event in memory, each an OK
// box through the dialogs of platform core, and its text for the tests.

#include <QString>

namespace browse {

// The about box: text 1319, the program's version and its comments.
void Show_About();
QString aboutText();
// The maker's contact details.
void Show_Contact();
QString contactText();
// The details of the event in memory.
void Show_Event_Info();
QString eventInfoText();

} // namespace browse
