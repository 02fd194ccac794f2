#include "platform/app/SingleInstance.h"

#include "platform/fs/Paths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

#include <cerrno>
#include <climits>
#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::app {
namespace {

constexpr int TakeOverPollMs = 50;

std::unique_ptr<QLockFile> lockFileAt(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path);
    // Judged by the process the file names, never by its age (SingleInstance.h).
    lock->setStaleLockTime(0);
    return lock;
}

// The file name of a process's program, "" when it cannot be read; a program file
// replaced since the process started still counts as its own.
QString programNameOf(qint64 pid)
{
    char target[PATH_MAX];
    const QByteArray link = QStringLiteral("/proc/%1/exe").arg(pid).toLatin1();
    const ssize_t n = ::readlink(link.constData(), target, sizeof target);
    if (n <= 0 || n >= ssize_t(sizeof target))
        return {};
    QString path = QFile::decodeName(QByteArray(target, int(n)));
    const QString replaced = QStringLiteral(" (deleted)");
    if (path.endsWith(replaced))
        path.chop(replaced.size());
    return QFileInfo(path).fileName();
}

// The process a lock file names; 0 when it names none (missing, empty, unreadable).
qint64 pidNamedIn(const QString &path)
{
    qint64 pid = 0;
    return QLockFile(path).getLockInfo(&pid, nullptr, nullptr) ? pid : 0;
}

// Whether pid is a running process of this program other than this one.
bool isOtherLiveCopy(qint64 pid)
{
    if (pid <= 0 || pid == qint64(::getpid()))
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    // A process whose program cannot be told (another user's) counts as a copy.
    const QString name = programNameOf(pid);
    return name.isEmpty() || name == programNameOf(::getpid());
}

// The live copy a lock file names; 0 when it names none.
qint64 liveCopyNamedIn(const QString &path)
{
    const qint64 pid = pidNamedIn(path);
    return isOtherLiveCopy(pid) ? pid : 0;
}

// Whether a running process holds the file's native lock.
bool heldNatively(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// Takes the take-over guard. Another start holding it is waited for; a guard that
// names no live copy once the wait is over (a kill left it) is removed and taken.
bool takeGuard(QLockFile &guard)
{
    const QDeadlineTimer wait(TakeOverWaitMs);
    for (;;) {
        if (guard.tryLock(0))
            return true;
        if (guard.error() != QLockFile::LockFailedError)
            return false;
        if (wait.hasExpired()) {
            if (liveCopyNamedIn(guard.fileName()) != 0)
                return false;
            guard.removeStaleLockFile();
            return guard.tryLock(0);
        }
        QThread::msleep(TakeOverPollMs);
    }
}

} // namespace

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
    prev_ = false;
    holder_ = 0;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    lock_ = lockFileAt(path_);
    if (lock_->tryLock(0))
        return taken();
    if (lock_->error() != QLockFile::LockFailedError)
        return failed();
    if (const qint64 pid = liveCopyNamedIn(path_))
        return heldBy(pid);
    // Left by a copy that no longer runs: taken over, one start at a time.
    const std::unique_ptr<QLockFile> guard = lockFileAt(path_ + QStringLiteral(".rmlock"));
    if (!takeGuard(*guard))
        return heldBy(liveCopyNamedIn(guard->fileName()));
    if (liveCopyNamedIn(path_) == 0)
        lock_->removeStaleLockFile(); // refused while a running process holds it natively
    if (lock_->tryLock(0))
        return taken();
    if (lock_->error() == QLockFile::LockFailedError && heldNatively(path_))
        return heldBy(pidNamedIn(path_));
    return failed();
}

bool SingleInstance::taken()
{
    fs::Paths::makeOwnerOnly(path_);
    return true;
}

bool SingleInstance::heldBy(qint64 pid)
{
    prev_ = true;
    holder_ = pid;
    lock_.reset();
    return false;
}

bool SingleInstance::failed()
{
    lock_.reset();
    return false;
}

bool SingleInstance::PrevInstance() const
{
    return prev_;
}

qint64 SingleInstance::holderPid() const
{
    return holder_;
}

QString SingleInstance::refusal(const QString &program) const
{
    if (!prev_)
        return QStringLiteral("The lock file %1 cannot be taken, this start ends").arg(path_);
    if (holder_ == 0)
        return QStringLiteral("Another copy of %1 runs, this start ends").arg(program);
    return QStringLiteral("Another copy of %1 runs (process %2), this start ends")
        .arg(program)
        .arg(holder_);
}

int SingleInstance::refusalExitCode() const
{
    return prev_ ? AnotherCopyExitCode : LockFailedExitCode;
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
