#pragma once
// For measuring a program's start as a whole process (a benchmark's use,
// never the user's): with the environment variable QUILLON_END_AT_FIRST_PAINT
// set, the program ends with exit code 0 once the first paint of any of its
// windows has run, so the process's run is its start to its first window.
// Without the variable nothing changes.

namespace platform::app {

// Called in main right after the application object exists.
void endAtFirstPaintWhenAsked();

} // namespace platform::app
