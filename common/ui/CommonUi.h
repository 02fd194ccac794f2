#pragma once
// Connects the event data's message and printer hooks to the windows layer:
// messages become message boxes, the printer probe asks for the default printer.

namespace common::ui {

void installCommonUi();

} // namespace common::ui
