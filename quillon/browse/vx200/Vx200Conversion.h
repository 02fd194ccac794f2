#pragma once
// Vx200Conversion: packed VX200 events (.VXB) into event text files (.ETB).
//
// Each marked packed file "name" becomes "EVENT" + name upper-cased with
// ".VXB" replaced by ".ETB" (the file name only; the folder is kept as
// chosen), holding the unpacked record (common::unpackVxbRecord, which ends
// it with 255, 170, 26) and CR LF. A packed file is opened read-only and
// never created; the event text is written under a temporary name and renamed
// (a batch of files made durable once, before the conversion reports).

#include <QString>
#include <QStringList>

namespace browse::vx200 {

// A file list entry the conversion lists: its last four characters, upper-cased, are ".VXB".
bool isPackedEventName(const QString &name);

// The event text's name for a packed file's name.
QString convertedFileName(const QString &packedName);

enum class ConversionStatus { Converted, Unreadable, NotWritten };

// Converts the packed file at inputPath into outputPath (native paths).
ConversionStatus convertPackedFile(const QString &inputPath, const QString &outputPath);

struct ConversionCounts {
    int converted = 0;
    int failed = 0;
    QStringList failedNames;
};

// Converts the named files of inputFolder into outputFolder (native paths).
ConversionCounts convertPackedFiles(const QString &inputFolder, const QStringList &names,
                                    const QString &outputFolder);

// The "Task Status" message: the completion text with the output folder
// (as the folder list shows it), then the counts converted and failed and
// the names that failed.
QString conversionReport(const ConversionCounts &counts, const QString &outputFolder);

} // namespace browse::vx200
