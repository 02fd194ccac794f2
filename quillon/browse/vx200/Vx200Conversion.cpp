#include "quillon/browse/vx200/Vx200Conversion.h"

#include "common/Texts.h"
#include "common/Vx200Reader.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"

#include <QFile>

namespace browse::vx200 {

bool isPackedEventName(const QString &name) { return name.right(4).toUpper() == QLatin1String(".VXB"); }

QString convertedFileName(const QString &packedName)
{
    QString name = (QStringLiteral("Event") + packedName).toUpper();
    name.replace(QLatin1String(".VXB"), QLatin1String(".ETB"));
    return name;
}

ConversionStatus convertPackedFile(const QString &inputPath, const QString &outputPath)
{
    QFile in;
    if (!platform::fs::openForReading(in, inputPath))
        return ConversionStatus::Unreadable;
    const QByteArray record = in.read(common::VxbRecordSize);
    const bool readOk = in.error() == QFileDevice::NoError;
    in.close();
    // A record that lost bytes would unpack into another event's text.
    if (!readOk || record.size() < common::VxbRecordSize)
        return ConversionStatus::Unreadable;
    const QByteArray text = common::unpackVxbRecord(record) + QByteArrayLiteral("\r\n");
    return platform::fs::writeFileAtomic(outputPath, text) ? ConversionStatus::Converted
                                                           : ConversionStatus::NotWritten;
}

ConversionCounts convertPackedFiles(const QString &inputFolder, const QStringList &names,
                                    const QString &outputFolder)
{
    ConversionCounts counts;
    for (const QString &name : names) {
        const QString in = platform::fs::Paths::join(inputFolder, name);
        const QString out = platform::fs::Paths::join(outputFolder, convertedFileName(name));
        if (convertPackedFile(in, out) == ConversionStatus::Converted) {
            ++counts.converted;
        } else {
            ++counts.failed;
            counts.failedNames << name;
        }
    }
    return counts;
}

QString conversionReport(const ConversionCounts &counts, const QString &outputFolder)
{
    QString text = QStringLiteral("Completed. Your (EVENT*.ETB) files can be found in ") + outputFolder;
    text += QStringLiteral("\n\n") + common::LoadResString(1531) + QLatin1Char(' ') + QString::number(counts.converted);
    text += QLatin1Char('\n') + common::LoadResString(1532) + QLatin1Char(' ') + QString::number(counts.failed);
    for (const QString &name : counts.failedNames)
        text += QLatin1Char('\n') + name;
    return text;
}

}  // namespace browse::vx200
