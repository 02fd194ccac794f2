#pragma once
// Keeps one running copy of a program: the first start holds a lock file in the work
// folder; a second start finds it held and ends at once. A lock left by a process that
// no longer runs is taken over.

#include <QString>

#include <memory>

class QLockFile;

namespace platform::app {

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
    bool isLocked() const;
    void release();
    QString lockFilePath() const;

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool prev_ = false;
};

} // namespace platform::app
