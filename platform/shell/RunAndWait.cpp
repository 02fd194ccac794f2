#include "platform/shell/RunAndWait.h"

#include <QProcess>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace platform::shell {
namespace {

constexpr int KillWaitMs = 5000;

// Set in the started process before its program runs: it gets SIGTERM when the waiting
// process ends (also by SIGKILL), and ends at once when that has happened already.
void endWithTheWaiter(QProcess &process)
{
    const pid_t waiter = ::getpid();
    process.setChildProcessModifier([waiter] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != waiter)
            ::_exit(127);
    });
}

// Lets the pause pass on the current clock: real sleeps on the system clock, virtual
// steps on a test's clock.
void pause()
{
    clock::waitSeconds(RunPollMs / 1000.0);
}

} // namespace

RunOutcome runAndWait(const QString &program, const QStringList &arguments, int limitSeconds,
                      const clock::Pump &pump)
{
    RunOutcome out;
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    endWithTheWaiter(process);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return out;
    out.started = true;
    const bool limited = limitSeconds > 0;
    const clock::Deadline limit = clock::Deadline::afterSeconds(limited ? limitSeconds : 0);
    for (;;) {
        if (process.waitForFinished(0) || process.state() == QProcess::NotRunning)
            break;
        if (pump)
            pump();
        if (limited && limit.expired()) {
            process.kill();
            process.waitForFinished(KillWaitMs);
            out.timedOut = true;
            return out;
        }
        pause();
    }
    out.exited = process.exitStatus() == QProcess::NormalExit;
    out.exitCode = out.exited ? process.exitCode() : -1;
    return out;
}

} // namespace platform::shell
