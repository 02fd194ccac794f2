#pragma once
// Keeps one running copy of a program: the first start holds a lock file in the work
// folder (its process number, program and host, and a native lock on the open file
// while the copy runs); a second start finds it held and ends. A lock file that names
// no live process of this program is stale whatever its age and is taken over: one
// left empty or unreadable by a kill between its creation and its write, or naming a
// process that has ended (also before a power cut: the number may be this very start's
// after the reboot). A running holder's native lock keeps its file from being taken
// even then. Take-overs go one at a time through "<lock>.rmlock"; one that a kill left
// is waited out for TakeOverWaitMs, then judged the same way.

#include <QString>

#include <memory>

class QLockFile;

namespace platform::app {

// The exit status of a start refused because another copy runs, and of one whose lock
// cannot be taken at all.
inline constexpr int AnotherCopyExitCode = 2;
inline constexpr int LockFailedExitCode = 1;
// How long another start's take-over ("<lock>.rmlock") is waited for before the guard
// is judged as the lock is.
inline constexpr int TakeOverWaitMs = 3000;

class SingleInstance {
public:
    // programName names the lock file ("<programName>.lock"); folder defaults to the
    // work folder (platform::fs::Paths::workFolder()).
    explicit SingleInstance(const QString &programName, const QString &folder = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // Takes the lock; true when this is the only running copy.
    bool tryLock();
    // True when another running copy holds the lock (after tryLock() failed).
    bool PrevInstance() const;
    // The process number of that copy as its lock file names it; 0 when it names none.
    qint64 holderPid() const;
    // Why tryLock() failed, for the program's log: "Another copy of Marrowby runs
    // (process 4711), this start ends", or that the lock file cannot be taken.
    QString refusal(const QString &program) const;
    // AnotherCopyExitCode or LockFailedExitCode, after tryLock() failed.
    int refusalExitCode() const;
    bool isLocked() const;
    void release();
    QString lockFilePath() const;

private:
    bool taken();
    bool heldBy(qint64 pid);
    bool failed();

    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool prev_ = false;
    qint64 holder_ = 0;
};

} // namespace platform::app
