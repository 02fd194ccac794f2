#pragma once
// Running a program and waiting for its end, keeping the windows working: the program
// runs with an argument list, never through a shell, with no window and its output
// dropped; it ends (SIGTERM) when the waiting program ends first, so a killed service
// leaves no run behind. The wait polls for the end with a short pause on the current
// clock, letting pending events run between polls, so it neither spins nor freezes the
// windows.

#include "platform/clock/Clock.h"

#include <QString>
#include <QStringList>

namespace platform::shell {

// The pause between two looks at the process, milliseconds.
inline constexpr int RunPollMs = 100;

struct RunOutcome {
    bool started = false;  // false: the program could not be started (the wait ended at once)
    bool timedOut = false; // the time limit passed: the process was killed
    bool exited = false;   // it ended by itself with exitCode
    int exitCode = -1;
};

// Runs program with arguments and waits until it ends or limitSeconds have passed
// (0: no limit). The limit runs on the clock's steady counter, so a limit that ends
// after midnight ends that many seconds after the start, never before midnight has
// passed. pump runs between polls. At the limit the process is killed and reaped.
RunOutcome runAndWait(const QString &program, const QStringList &arguments, int limitSeconds,
                      const clock::Pump &pump = {});

} // namespace platform::shell
