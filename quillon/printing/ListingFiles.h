#pragma once
// The files of the summary listing window: where the instrument's log
// listing is saved, and the bytes it is saved as.

#include <QByteArray>
#include <QString>

namespace printing {

// The log file's name: the instrument's name (as it sent it) reduced to
// letters, digits, blanks, "-", "_" and "." with no leading ".", then
// "LOG.TXT". An instrument name can thus never reach another folder.
QString logFileName(const QString &instrumentName);

// The log file's path: the download destination folder, or the program
// folder when that is a drive root, joined with logFileName.
QString logFilePath(const QString &destinationFolder, bool destinationIsDriveRoot,
                    const QString &instrumentName);

// The listing as its text file holds it: every line ended by CR LF, the
// text followed by one CR LF, 8-bit Latin-1.
QByteArray listingFileBytes(const QString &listing);

} // namespace printing
