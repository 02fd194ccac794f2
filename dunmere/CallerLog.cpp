/*
 * Keeps the log in two places, a box in memory with the newest entry first and a file with the
 * oldest first. CallerLog::log changes the box, then Write_Log reads the first line back from it
 * and appends that to the file. The call list block and the erasing go straight to the file
 * through appendBytes and leave the box alone.
 */
#include "dunmere/CallerLog.h"

#include "platform/app/UserDates.h"
#include "platform/clock/Clock.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"

#include <QDir>
#include <QFile>

namespace dunmere {
namespace {

using platform::fs::Paths;

bool appendBytes(const QByteArray &bytes, bool truncate = false)
{
    // The folder is made first, as the file cannot be created without it; mkpath also succeeds
    // when it exists.
    return QDir().mkpath(callerTmpFolder()) &&
           platform::fs::appendFileOwnerOnly(logFilePath(), bytes, truncate);
}

} // namespace

QString callerTmpFolder()
{
    return Paths::join(Paths::workFolder(), QStringLiteral("TMP"));
}

QString logFilePath()
{
    return Paths::join(callerTmpFolder(), QStringLiteral("dunmere.log"));
}

QString logReadCopyPath()
{
    return Paths::join(callerTmpFolder(), QStringLiteral("dunmereread.txt"));
}

QString timeNow()
{
    return platform::app::longTimeText(platform::clock::Now().time());
}

QString dateAtTime()
{
    // The clock is read once, so date and time belong together even at midnight.
    const QDateTime now = platform::clock::Now();
    return platform::app::shortDateText(now.date()) + QStringLiteral(" @ ") +
           platform::app::longTimeText(now.time());
}

QString dateTimeText(const QDateTime &when)
{
    return platform::app::shortDateText(when.date()) + QLatin1Char(' ') +
           platform::app::longTimeText(when.time());
}

QString clockText(const QDateTime &now)
{
    return platform::app::longDateText(now.date()) + QStringLiteral(" @ ") +
           platform::app::shortTimeText(now.time());
}

bool appendLogLine(const QString &text)
{
    return appendBytes((text + CrLf).toLatin1());
}

bool writeCallListBlock(const QStringList &serials)
{
    QString block = CrLf + QStringLiteral("Current Call List:") + CrLf + CrLf;
    for (const QString &s : serials)
        block += s + CrLf + CrLf;
    return appendBytes(block.toLatin1());
}

bool copyLogToReadCopy()
{
    return platform::fs::fileExists(logFilePath()) &&
           platform::fs::copyFile(logFilePath(), logReadCopyPath(), true);
}

bool eraseLogFile()
{
    return appendBytes({}, true);
}

void CallerLog::log(const QString &text)
{
    const QString entry = text + CrLf;
    // The new entry must be in front before Write_Log runs, as that takes the box's first line. Of
    // a text with several lines only the first reaches the file.
    text_.prepend(entry);
    entries_.push_front(entry.size());
    while (int(entries_.size()) > MaxEntries) {
        // The oldest entry is the end of text_, so its stored length, CR LF included, is what to
        // cut. entries_ and text_ must change together or the cut falls inside an entry.
        text_.chop(entries_.back());
        entries_.pop_back();
    }
    Write_Log();
    // An empty std::function throws when called, hence the test.
    if (changed_)
        changed_();
}

void CallerLog::clear()
{
    text_.clear();
    entries_.clear();
    if (changed_)
        changed_();
}

bool CallerLog::Write_Log() const
{
    const qsizetype end = text_.indexOf(CrLf);
    return appendLogLine(end < 0 ? QString() : text_.left(end));
}

} // namespace dunmere
