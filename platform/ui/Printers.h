#pragma once
// The system's printers, as Qt's printer list knows them.

namespace ui {

// True when the system has a default printer.
bool hasDefaultPrinter();

} // namespace ui
