#pragma once
// The running processes a test's programs started, found by an argument of theirs in
// /proc (a helper program such as the FTP runner, started by the program under test).

#include <QDir>
#include <QFile>

#include <sys/types.h>

#include <vector>

namespace testsupport {

// The processes whose command line holds argument as one of its words.
inline std::vector<pid_t> processesWithArgument(const QString &argument)
{
    std::vector<pid_t> pids;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (pid.toLongLong() > 0 && cmdline.open(QIODevice::ReadOnly) &&
            cmdline.readAll().split('\0').contains(QFile::encodeName(argument)))
            pids.push_back(pid_t(pid.toLongLong()));
    }
    return pids;
}

} // namespace testsupport
