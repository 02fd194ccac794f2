/*
 * Converts packed VX200 events to text files, singly or as a batch. Both ways read and unpack
 * through eventTextOf, so they reject a file by the same rule. They differ in the writing: the
 * single call writes its file at once, while the batch finishes its files together in commit. A
 * batch file can therefore fail at two points, and both kinds of failure end in one list of names.
 */
#include "quillon/browse/vx200/Vx200Conversion.h"

#include "common/Vx200Reader.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "texts/Texts.h"

#include <QFile>
#include <QMultiHash>

#include <optional>

namespace browse::vx200 {

bool isPackedEventName(const QString &name)
{
    return name.right(4).toUpper() == QLatin1String(".VXB");
}

QString convertedFileName(const QString &packedName)
{
    // Upper-casing comes first because replace() is case-sensitive: "ab12.vxb" becomes
    // "EVENTAB12.VXB" and then "EVENTAB12.ETB".
    QString name = (QStringLiteral("Event") + packedName).toUpper();
    name.replace(QLatin1String(".VXB"), QLatin1String(".ETB"));
    return name;
}

namespace {

// The event text of the packed file at inputPath; none when it cannot be read or
// is shorter than one record (a record that lost bytes would unpack into another event).
std::optional<QByteArray> eventTextOf(const QString &inputPath)
{
    QFile in;
    if (!platform::fs::openForReading(in, inputPath))
        return std::nullopt;
    const QByteArray record = in.read(common::VxbRecordSize);
    // The error state is taken before close(), which can reset it.
    const bool readOk = in.error() == QFileDevice::NoError;
    in.close();
    if (!readOk || record.size() < common::VxbRecordSize)
        return std::nullopt;
    return common::unpackVxbRecord(record) + QByteArrayLiteral("\r\n");
}

} // namespace

ConversionStatus convertPackedFile(const QString &inputPath, const QString &outputPath)
{
    const std::optional<QByteArray> text = eventTextOf(inputPath);
    if (!text)
        return ConversionStatus::Unreadable;
    return platform::fs::writeFileAtomic(outputPath, *text) ? ConversionStatus::Converted
                                                            : ConversionStatus::NotWritten;
}

ConversionCounts convertPackedFiles(const QString &inputFolder, const QStringList &names,
                                    const QString &outputFolder)
{
    ConversionCounts counts;
    platform::fs::FileBatch batch;
    QMultiHash<QString, QString> packedOf; // two packed names may give one event text name
    for (const QString &name : names) {
        const QString out = platform::fs::Paths::join(outputFolder, convertedFileName(name));
        const std::optional<QByteArray> text =
            eventTextOf(platform::fs::Paths::join(inputFolder, name));
        if (text && batch.write(out, *text))
            packedOf.insert(out, name);
        else
            counts.failedNames << name;
    }
    // take() removes the pair it returns, so an output name shared by two packed files and
    // reported twice yields a different packed name each time.
    for (const QString &out : batch.commit())
        counts.failedNames << packedOf.take(out);
    counts.failed = int(counts.failedNames.size());
    // Derived by subtraction, so the two counts add up to the names given: five names with two
    // failures give three converted.
    counts.converted = int(names.size()) - counts.failed;
    return counts;
}

QString conversionReport(const ConversionCounts &counts, const QString &outputFolder)
{
    QString text =
        QStringLiteral("Completed. Your (EVENT*.ETB) files can be found in ") + outputFolder;
    text += QStringLiteral("\n\n") + texts::LoadResString(1531) + QLatin1Char(' ') +
            QString::number(counts.converted);
    text += QLatin1Char('\n') + texts::LoadResString(1532) + QLatin1Char(' ') +
            QString::number(counts.failed);
    for (const QString &name : counts.failedNames)
        text += QLatin1Char('\n') + name;
    return text;
}

} // namespace browse::vx200
