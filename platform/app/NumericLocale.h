#pragma once
// The start-up rule of every program: numbers in the C library stay in the "C" form.
// Qt's application object sets the C library's locale from the environment, so under a
// decimal-comma locale printf-family calls would write "1,5" and strtod would stop at
// the ".". Every main calls this right after its application object exists; messages,
// month names and sorting (LC_MESSAGES, LC_TIME, LC_COLLATE) still follow the user, and
// the numbers a window shows with the user's separator go through vb::FormatShown.

namespace platform::app {

void keepCNumericLocale();

} // namespace platform::app
