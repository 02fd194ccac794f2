/*
 * Runs a copy or move over a list of file names and reports the ones that failed. namesOfList cuts
 * the window's text into names, runFileJob handles them as one batch, and failureList or
 * fileJobDone words the result. A file counts as done only after the batch is committed, since a
 * commit can still fail files that were copied or moved without error.
 */
#include "quillon/printing/FileMaintenance.h"

#include "quillon/browse/FileCommands.h"

#include "platform/fs/Paths.h"
#include "texts/Texts.h"

#include <QDir>
#include <QHash>

#include <vector>

namespace printing {

QStringList namesOfList(const QString &listText)
{
    QStringList pieces = QString(listText).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    // "A", CR LF, "B", CR LF splits into "A", "B" and an empty piece, which is dropped. Empty text
    // gives one empty piece, so there is always one to remove.
    pieces.removeLast(); // the text after the final CR LF
    return pieces;
}

QString pathInFolder(const QString &folder, const QString &name)
{
    return platform::fs::Paths::join(folder, name);
}

std::vector<FileFailure> runFileJob(FileJob job, const QStringList &names,
                                    const QString &sourceFolder, const QString &destinationFolder)
{
    // One batch: the files' data and their folders are synced once for the job.
    platform::fs::FileBatch batch;
    // Each name starts as BadName, so one skipped by the check below is reported without further
    // code.
    std::vector<platform::fs::FileOutcome> outcomes(
        std::size_t(names.size()), platform::fs::FileOutcome{platform::fs::FileFault::BadName});
    // Leads from a destination path, by which the commit names its failures, back to the name's
    // place in the list.
    QHash<QString, std::size_t> indexOfTarget;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &name = names[i];
        if (!browse::isSingleNameComponent(name))
            continue;
        const QString from = pathInFolder(sourceFolder, name),
                      to = pathInFolder(destinationFolder, name);
        outcomes[std::size_t(i)] =
            job == FileJob::Copy ? batch.copy(from, to, true) : batch.move(from, to);
        indexOfTarget.insert(to, std::size_t(i));
    }
    for (const platform::fs::FileBatch::Failure &f : batch.commitFailures())
        outcomes[indexOfTarget.value(f.path)] = f.outcome;
    std::vector<FileFailure> failures;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (!outcomes[std::size_t(i)])
            failures.push_back({names[i], outcomes[std::size_t(i)].description()});
    return failures;
}

QString failureList(const std::vector<FileFailure> &failures)
{
    QString text;
    for (const FileFailure &f : failures)
        text += f.description + QStringLiteral(" ----> ") + f.name + QStringLiteral("\r\n");
    return text;
}

QString fileJobDone(FileJob job, qsizetype count, const QString &destinationFolder)
{
    constexpr int Copied = 1603, Moved = 1604; // "%1 file(s) copied to %2", "... moved to %2"
    // The folder is filled in last, so a "%1" within its own name is not taken for a place marker.
    return texts::LoadResString(job == FileJob::Copy ? Copied : Moved)
        .arg(count)
        .arg(destinationFolder);
}

QString makeFolderIn(const QString &parent, const QString &name)
{
    // mkdir makes one level only: it fails when the parent does not exist or the name is already
    // taken.
    if (!browse::isSingleNameComponent(name) || !QDir(parent).mkdir(name))
        return {};
    return pathInFolder(parent, name);
}

} // namespace printing
