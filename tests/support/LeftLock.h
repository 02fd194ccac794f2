#pragma once
// What a kill or a power cut leaves of a program's single-copy lock
// (platform/app/SingleInstance.h), for the tests that start the built programs over it:
// the lock file, dated two hours back, empty (killed between its creation and its
// write) or naming a process that has ended, with or without the empty take-over guard
// "<lock>.rmlock" that a start killed in its take-over has just left.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

struct LeftLock {
    const char *what;
    QByteArray lines; // the lock file's content
    bool guard;       // an empty "<lock>.rmlock" beside it
};

// The number of a process that has ended.
inline qint64 endedProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// A lock file's lines as a copy of the program whose program file is named program
// writes them, naming process pid.
inline QByteArray lockLines(qint64 pid, const QString &program)
{
    return QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n';
}

// The states, for the lock of the program whose program file is named program.
inline std::vector<LeftLock> leftLocks(const QString &program)
{
    return {{"an empty lock file", {}, false},
            {"an empty lock file beside an empty guard", {}, true},
            {"an ended process's lock file beside an empty guard",
             lockLines(endedProcess(), program), true}};
}

inline void writeDated(const QString &path, const QByteArray &bytes, const QDateTime &when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// Leaves the lock at lockPath as left says.
inline void leave(const QString &lockPath, const LeftLock &left)
{
    const QDateTime now = QDateTime::currentDateTime();
    writeDated(lockPath, left.lines, now.addSecs(-7200));
    if (left.guard)
        writeDated(lockPath + QStringLiteral(".rmlock"), {}, now);
    else
        QFile::remove(lockPath + QStringLiteral(".rmlock"));
}

// The process number a lock file names; 0 when it names none.
inline qint64 pidNamedIn(const QString &lockPath)
{
    QFile f(lockPath);
    return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed().toLongLong() : 0;
}

} // namespace testsupport
