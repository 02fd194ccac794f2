#include "platform/app/SingleInstance.h"

#include "platform/fs/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace platform::app {

SingleInstance::SingleInstance(const QString &programName, const QString &folder)
{
    const QString dir = folder.isEmpty() ? fs::Paths::workFolder() : folder;
    QString name = programName;
    name.replace('/', '_');
    path_ = fs::Paths::join(dir, name + QStringLiteral(".lock"));
}

SingleInstance::~SingleInstance()
{
    release();
}

bool SingleInstance::tryLock()
{
    if (isLocked())
        return true;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    lock_ = std::make_unique<QLockFile>(path_);
    // Only a lock whose process has ended counts as stale, never one that is merely old.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        fs::Paths::makeOwnerOnly(path_);
        prev_ = false;
        return true;
    }
    prev_ = lock_->error() == QLockFile::LockFailedError;
    lock_.reset();
    return false;
}

bool SingleInstance::PrevInstance() const
{
    return prev_;
}

bool SingleInstance::isLocked() const
{
    return lock_ && lock_->isLocked();
}

void SingleInstance::release()
{
    if (lock_)
        lock_->unlock();
    lock_.reset();
}

QString SingleInstance::lockFilePath() const
{
    return path_;
}

} // namespace platform::app
