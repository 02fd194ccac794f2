/*
 * Does the work behind copying, moving and folder making without any window of its own. A list
 * text becomes names, runFileJob() handles them one by one and collects the failures, and the
 * other functions turn the results into text for the user.
 */
#include "quillon/report/FileMaintenance.h"

#include "quillon/browse/FileCommands.h"

#include "common/Texts.h"
#include "platform/fs/Paths.h"

#include <QDir>

namespace report {

QStringList namesOfList(const QString& listText)
{
    // "a\r\nb\r\n" splits into "a", "b" and an empty last piece, which is dropped. The text must
    // therefore end with a line break, or its last name is lost; an empty text gives no names.
    QStringList pieces = QString(listText).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    pieces.removeLast();  // the text after the final CR LF
    return pieces;
}

QString pathInFolder(const QString& folder, const QString& name)
{
    return platform::fs::Paths::join(folder, name);
}

std::vector<FileFailure> runFileJob(FileJob job, const QStringList& names, const QString& sourceFolder,
                                    const QString& destinationFolder)
{
    std::vector<FileFailure> failures;
    for (const QString& name : names) {
        // Starts as a bad-name failure, so a name that is not a single path component is reported
        // without touching a file. A failure does not stop the names after it.
        platform::fs::FileOutcome outcome{platform::fs::FileFault::BadName};
        if (browse::isSingleNameComponent(name)) {
            const QString from = pathInFolder(sourceFolder, name), to = pathInFolder(destinationFolder, name);
            outcome = job == FileJob::Copy ? platform::fs::copyFile(from, to, true) : platform::fs::moveFile(from, to);
        }
        if (!outcome)
            failures.push_back({name, outcome.description()});
    }
    return failures;
}

QString failureList(const std::vector<FileFailure>& failures)
{
    QString text;
    for (const FileFailure& f : failures)
        text += f.description + QStringLiteral(" ----> ") + f.name + QStringLiteral("\r\n");
    return text;
}

QString fileJobDone(FileJob job, qsizetype count, const QString& destinationFolder)
{
    constexpr int Copied = 1656, Moved = 1657;  // "%1 file(s) copied to %2", "... moved to %2"
    return common::LoadResString(job == FileJob::Copy ? Copied : Moved).arg(count).arg(destinationFolder);
}

QString makeFolderIn(const QString& parent, const QString& name)
{
    // Empty means no folder was made: the name was refused, or mkdir failed, as it also does when
    // the folder already exists.
    if (!browse::isSingleNameComponent(name) || !QDir(parent).mkdir(name))
        return {};
    return pathInFolder(parent, name);
}

} // namespace report
