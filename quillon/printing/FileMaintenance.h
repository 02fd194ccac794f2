#pragma once
// Copying and moving the marked event files from one folder to another, with
// no file ever lost or silently replaced: the names come from the window's
// list (one per line, each ended by CR LF), each must be one file-name
// component, and each is joined only under the chosen folders. A copy reads
// its source and never changes it, goes through a temporary name and
// replaces a file only after the user's Yes; a move never replaces a file.
// Every name that fails is listed with the reason.

#include "platform/fs/Files.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace printing {

enum class FileJob { Copy, Move };

struct FileFailure {
    QString name;
    QString description;
};

// The names of the list: every piece before a line end (CR LF as written,
// LF as the text box gives it back).
QStringList namesOfList(const QString &listText);

// The full path of a name in a folder, one separator between them.
QString pathInFolder(const QString &folder, const QString &name);

// Copies (replacing what the destination holds) or moves (never replacing)
// each name from the source folder to the destination folder, in list order;
// a failure is listed and the next name handled.
std::vector<FileFailure> runFileJob(FileJob job, const QStringList &names,
                                    const QString &sourceFolder, const QString &destinationFolder);

// The error list: description, " ----> ", name and CR LF for each failure.
QString failureList(const std::vector<FileFailure> &failures);

// The word after a job that failed for no file: how many files were copied
// or moved, and where to.
QString fileJobDone(FileJob job, qsizetype count, const QString &destinationFolder);

// A new folder named by the user under `parent`: its path, or "" when the
// name is not one component, the folder exists or it cannot be made.
QString makeFolderIn(const QString &parent, const QString &name);

} // namespace printing
