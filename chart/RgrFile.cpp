/*
 * Turns event rows into quoted, comma-separated text and back, and carries that text to and from
 * disk. Storing goes from the rows through writeRgr into an atomic file write; reading goes from
 * the file's bytes through parseRgr, which splits them into lines and hands each non-blank one to
 * rgrLineFields. Failure has two levels: an unreadable file gives no result at all, while a
 * malformed line gives a result with badLine set.
 */
#include "chart/RgrFile.h"

#include "platform/fs/Files.h"

#include <QFile>
#include <QFileInfo>

namespace chart {

namespace {

constexpr QChar Quote = QLatin1Char('"');
constexpr QChar Comma = QLatin1Char(',');

QString quoted(const QString &text)
{
    QString doubled = text;
    doubled.replace(Quote, QStringLiteral("\"\""));
    return Quote + doubled + Quote;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The fields of one line; none when a quoted field is not closed or text
// follows its closing quote.
std::optional<std::vector<QString>> rgrLineFields(const QString &line)
{
    std::vector<QString> fields;
    qsizetype i = 0;
    const qsizetype end = line.size();
    while (true) {
        while (i < end && isBlank(line[i]))
            ++i;
        QString field;
        if (i < end && line[i] == Quote) {
            bool closed = false;
            // A quote is judged together with the character after it: a pair adds one quote and
            // skips both, a lone one closes the field. So "6"" pipe" reads as 6" pipe.
            for (++i; i < end; ++i) {
                if (line[i] != Quote) {
                    field += line[i];
                } else if (i + 1 < end && line[i + 1] == Quote) {
                    field += Quote;
                    ++i;
                } else {
                    closed = true;
                    ++i;
                    break;
                }
            }
            while (i < end && isBlank(line[i]))
                ++i;
            if (!closed || (i < end && line[i] != Comma))
                return std::nullopt;
        } else {
            const qsizetype comma = line.indexOf(Comma, i);
            const qsizetype stop = comma < 0 ? end : comma;
            field = line.mid(i, stop - i);
            // Only unquoted text loses its trailing blanks; blanks inside quotes belong to the
            // field.
            while (!field.isEmpty() && isBlank(field.back()))
                field.chop(1);
            i = stop;
        }
        fields.push_back(field);
        if (i >= end)
            return fields;
        // A comma at the very end of the line leads to one more turn that adds an empty field, so
        // a,b, gives three fields.
        ++i; // the comma
    }
}

} // namespace

QByteArray writeRgr(const std::vector<RgrRow> &rows)
{
    QString text;
    for (const RgrRow &row : rows) {
        for (int c = 0; c < RgrFields; ++c) {
            if (c > 0)
                text += Comma;
            text += quoted(row[std::size_t(c)]);
        }
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

RgrParse parseRgr(const QByteArray &bytes)
{
    RgrParse result;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (qsizetype number = 0; number < lines.size(); ++number) {
        QString line = lines[number];
        // Left in place, the CR would count as text after the last closing quote and the line
        // would be refused. Lines ended by LF alone pass as well.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Skipped lines still advance number, so badLine matches the line count of the file. The
        // empty piece after the final line end is dropped here too.
        if (line.trimmed().isEmpty())
            continue;
        const auto fields = rgrLineFields(line);
        if (!fields || fields->size() != std::size_t(RgrFields)) {
            // The rows before the bad line stay in the result, so a caller has to look at badLine
            // before taking rows as the whole file.
            result.badLine = int(number) + 1;
            return result;
        }
        RgrRow row;
        std::copy(fields->begin(), fields->end(), row.begin());
        result.rows.push_back(row);
    }
    return result;
}

std::optional<RgrParse> readRgrFile(const QString &path)
{
    QFile file;
    if (!platform::fs::openForReading(file, path))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll has no failure result of its own, so a read that broke off shows only in the file's
    // error state.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return parseRgr(bytes);
}

bool storeRgrFile(const QString &path, const std::vector<RgrRow> &rows)
{
    return platform::fs::writeFileAtomic(path, writeRgr(rows));
}

QString withRgrExtension(const QString &name)
{
    // Any extension counts, not just .rgr: "blast" becomes "blast.rgr", "blast.txt" stays as it
    // is.
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    return name + QStringLiteral(".rgr");
}

QString rgrFilter()
{
    return QStringLiteral("Quillon Regression Files") + QStringLiteral(" (*.RGR) |") +
           QStringLiteral("*.RGR");
}

} // namespace chart
