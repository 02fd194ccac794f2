/*
 * Turns an instrument's name and a log listing into what is needed to save them: a filtered file
 * name, its full path and the encoded bytes.
 */
#include "quillon/printing/ListingFiles.h"

#include "common/CsvLines.h"
#include "platform/fs/Paths.h"

namespace printing {

namespace {

bool keptInName(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') ||
           c == QLatin1Char('_') || c == QLatin1Char('.');
}

} // namespace

QString logFileName(const QString &instrumentName)
{
    QString name;
    for (const QChar c : instrumentName)
        if (keptInName(c))
            name += c;
    // Runs after the filter, since dropping a character can expose a dot: "/.AB1" becomes ".AB1"
    // and then "AB1LOG.TXT". A name with nothing left gives "LOG.TXT".
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name + QStringLiteral("LOG.TXT");
}

QString logFilePath(const QString &destinationFolder, bool destinationIsDriveRoot,
                    const QString &instrumentName)
{
    using platform::fs::Paths;
    const QString folder = destinationIsDriveRoot ? Paths::programFolder() : destinationFolder;
    return Paths::join(folder, logFileName(instrumentName));
}

QByteArray listingFileBytes(const QString &listing)
{
    QString text = listing;
    // Pairs go first, or their CR would become a second line break. "a\r\nb\rc" becomes "a\nb\nc",
    // then "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return common::latin1Bytes(text + QStringLiteral("\r\n"));
}

} // namespace printing
