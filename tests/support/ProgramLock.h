#pragma once
// Waiting for a started program to hold its single-copy lock
// (platform/app/SingleInstance.h), for the tests that start the built programs.

#include "tests/support/LeftLock.h"
#include "tests/support/QtTestSupport.h"

#include <QProcess>

namespace testsupport {

// Waits until program holds the lock at lockPath (the file names its process); false,
// with a failure, when the program ends first or the deadline passes.
inline bool holdsLock(QProcess &program, const QString &lockPath)
{
    const auto holds = [&] { return pidNamedIn(lockPath) == program.processId(); };
    waitFor(
        "the started program holding its lock",
        [&] { return program.state() != QProcess::Running || holds(); }, windowSystemDeadlineMs,
        [&] { return "lock file naming process " + std::to_string(pidNamedIn(lockPath)); });
    EXPECT_EQ(program.state(), QProcess::Running)
        << "the program ended, exit " << program.exitCode();
    return program.state() == QProcess::Running && holds();
}

// Waits until the take-over guard "<lock>.rmlock" beside lockPath is gone, as the start
// that took the lock over removes it once the lock is its own.
inline bool guardRemoved(const QString &lockPath)
{
    return waitFor("the take-over guard removed",
                   [&] { return !QFile::exists(lockPath + QStringLiteral(".rmlock")); });
}

} // namespace testsupport
