/*
 * Copies the two databases to their backup files, or back, as one pair. jobs chooses the
 * direction, copyBoth checks both sources and writes a ".new" copy of each, and swapIn then
 * renames the copies over the targets. No target is touched until both copies are complete, so the
 * staging must stay ahead of the renaming.
 */
#include "quillon/startup/DatabaseBackup.h"

#include "platform/db/Database.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"

#include <QFile>
#include <QFileInfo>

#include <array>

namespace startup {

namespace {

// Both helper names are built from the target's path, so the files lie in the target's folder and
// can be put in place by a rename.
struct CopyJob {
    QString from, to;
    QString staged() const { return to + QStringLiteral(".new"); }
    QString previous() const { return to + QStringLiteral(".old"); }
};

BackupOutcome failure(const QString &path, const QString &reason)
{
    return {false, QFileInfo(path).fileName(), reason};
}

void removeStaged(const std::array<CopyJob, 2> &jobs)
{
    // QFile::remove just returns false for a file that is not there, so this can run when only
    // some of the files exist.
    for (const CopyJob &j : jobs) {
        QFile::remove(j.staged());
        QFile::remove(j.previous());
    }
}

// Puts the staged copies in place; on a failure the targets already replaced
// get their previous files back.
BackupOutcome swapIn(const std::array<CopyJob, 2> &jobs)
{
    for (size_t i = 0; i < jobs.size(); ++i) {
        const CopyJob &j = jobs[i];
        const bool had = QFile::exists(j.to);
        // QFile::rename does not overwrite, so an existing target has to move aside first. On a
        // first backup there is no target and this step is skipped.
        bool ok = !had || QFile::rename(j.to, j.previous());
        ok = ok && QFile::rename(j.staged(), j.to);
        if (!ok) {
            for (size_t k = 0; k <= i; ++k) {
                if (QFile::exists(jobs[k].previous())) {
                    QFile::remove(jobs[k].to);
                    QFile::rename(jobs[k].previous(), jobs[k].to);
                }
            }
            removeStaged(jobs);
            return failure(j.to, QStringLiteral("the file cannot be replaced"));
        }
    }
    removeStaged(jobs);
    return {true, {}, {}};
}

BackupOutcome copyBoth(const std::array<CopyJob, 2> &jobs)
{
    // Both sources are checked before anything is written, so a missing second file does not leave
    // a staged copy of the first.
    for (const CopyJob &j : jobs)
        if (!platform::fs::fileExists(j.from))
            return failure(j.from, QStringLiteral("the file does not exist"));
    for (const CopyJob &j : jobs) {
        // A copy left behind by an interrupted run is cleared before the new one is written.
        QFile::remove(j.staged());
        QString error;
        if (!platform::db::Database::backupFile(j.from, j.staged(), &error)) {
            removeStaged(jobs);
            return failure(j.from, error);
        }
    }
    return swapIn(jobs);
}

std::array<CopyJob, 2> jobs(bool restore)
{
    const QString config = programFile(QStringLiteral("krpconfig.mdb"));
    const QString configCopy = programFile(QStringLiteral("krpconfig.sav"));
    const QString standards = programFile(QStringLiteral("krpbomi.mdb"));
    const QString standardsCopy = programFile(QStringLiteral("krpbomi.sav"));
    if (restore)
        return {CopyJob{configCopy, config}, CopyJob{standardsCopy, standards}};
    return {CopyJob{config, configCopy}, CopyJob{standards, standardsCopy}};
}

} // namespace

QString programFile(const QString &name)
{
    const QString folder = platform::fs::Paths::programFolder();
    // The first match is returned with its spelling on disk. Without a match the joined path still
    // serves, for example as the target of a first backup.
    for (const QString &found : platform::fs::listFiles(folder, name))
        return platform::fs::Paths::join(folder, found);
    return platform::fs::Paths::join(folder, name);
}

BackupOutcome backupDatabases()
{
    return copyBoth(jobs(false));
}

BackupOutcome restoreDatabases()
{
    return copyBoth(jobs(true));
}

} // namespace startup
