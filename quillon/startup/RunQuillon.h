#pragma once
// The main program's start: the start-up window runs the start sequence,
// counts down and hands over to the main window; the program runs until the
// last main window closes.

class QApplication;

namespace startup {

// Runs the program in app; returns its exit code: 1 when start-up stopped on a
// failure, platform::app::AnotherCopyExitCode for a second copy that ended at
// once (saying so, with the running copy's process number, on standard error).
int runQuillon(QApplication &app);

} // namespace startup
