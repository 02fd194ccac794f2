/*
 * Keeps what the sweep must remember across stops in five SQLite tables, and turns each question
 * about it into one statement. open comes first: it creates the tables the other methods name, and
 * until it succeeds they answer with a neutral value or false. Texts pass through bound and file
 * times through stampOf on their way in, for saving and for looking up alike, so that a value
 * saved once is found again by plain comparison. Each table holds one row per primary key, so
 * saving the same thing twice never makes a second row.
 */
#include "marrowby/SweepState.h"

#include "marrowby/Globals.h"

#include "platform/db/Recordset.h"
#include "platform/fs/Paths.h"

#include <QCryptographicHash>

namespace marrowby {

namespace {

// The statements run at each open, and IF NOT EXISTS leaves a table that is already there
// untouched. A new column added to one of these texts would therefore not reach an existing file.
// The index serves hasUnsentAlarm, which looks up by location and report, while the primary key of
// events continues with the serial after the location.
const QStringList &schema()
{
    static const QStringList statements = {
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS events (location TEXT NOT NULL, serial TEXT NOT NULL, "
            "number INTEGER NOT NULL, happened TEXT NOT NULL, report TEXT NOT NULL, "
            "alarm INTEGER NOT NULL, state INTEGER NOT NULL, generation INTEGER NOT NULL, "
            "sms_file TEXT NOT NULL, sms_written INTEGER NOT NULL, "
            "PRIMARY KEY (location, serial, number, happened))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS events_by_report ON events (location, report)"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS sources (location TEXT NOT NULL, report TEXT NOT NULL, "
            "size INTEGER NOT NULL, modified TEXT NOT NULL, crc INTEGER NOT NULL, "
            "PRIMARY KEY (location, report))"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS unreportable (location TEXT NOT NULL, file TEXT NOT NULL, "
            "size INTEGER NOT NULL, modified TEXT NOT NULL, PRIMARY KEY (location, file))"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS unpublished (location TEXT NOT NULL, report TEXT NOT NULL, "
            "PRIMARY KEY (location, report))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS sweep (id INTEGER PRIMARY KEY CHECK (id = 1), "
                       "finished INTEGER NOT NULL)"),
    };
    return statements;
}

// A text as bound: never Null, which the columns refuse.
QString bound(const QString &text)
{
    // Lookups need this as much as inserts: in SQL a comparison with NULL is never true, so a null
    // serial would miss the row saved under an empty one.
    return text.isNull() ? QStringLiteral("") : text;
}

// The order is fixed by its users: the four placeholders in event and the first four columns in
// save.
QVariantList keyValues(const EventKey &key)
{
    return {bound(key.location), bound(key.serial), key.number, bound(key.when)};
}

QString stampOf(const QDateTime &modified)
{
    // Stored times are compared as text, so one instant must give one text: 14:30:05.250 two hours
    // ahead of UTC is written as 12:30:05.250Z, just as it is when given in UTC. Milliseconds are
    // kept so that two writes within one second differ.
    return modified.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

QString alarmMessageId(const EventKey &key, int generation)
{
    // The line breaks keep neighbouring parts apart: serial "12" with number 3 and serial "1" with
    // number 23 would otherwise both read "123". Raising the generation changes the hash, which
    // gives a repeated event a message identity of its own.
    const QByteArray identity = QStringLiteral("%1\n%2\n%3\n%4\n%5")
                                    .arg(key.location, key.serial)
                                    .arg(key.number)
                                    .arg(key.when)
                                    .arg(generation)
                                    .toUtf8();
    // 32 hex digits are the first 16 of the hash's 32 bytes.
    return QString::fromLatin1(
               QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(32)) +
           QStringLiteral("@marrowby");
}

QString SweepState::defaultPath()
{
    return platform::fs::Paths::join(Program_Folder, QStringLiteral("MarrowbyState.db"));
}

bool SweepState::open(const QString &path)
{
    if (!db_.open(path, true)) {
        error_ = QStringLiteral("%1: %2").arg(path, db_.lastError());
        return false;
    }
    // A write-ahead log: each commit is one synced append, not a journal made and removed.
    db_.scalar(QStringLiteral("PRAGMA journal_mode=WAL"));
    for (const QString &statement : schema()) {
        // Closing on failure makes isOpen false, so the other methods fall back to their neutral
        // answers and don't work on a file that lacks a table.
        if (!db_.execute(statement)) {
            error_ = QStringLiteral("%1: %2").arg(path, db_.lastError());
            db_.close();
            return false;
        }
    }
    return true;
}

// A closed file, a failed query and a missing row all give the default state, and known is true
// only when a row was read.
EventState SweepState::event(const EventKey &key)
{
    EventState s;
    if (!isOpen())
        return s;
    auto rs = db_.openSelect(
        QStringLiteral("SELECT * FROM events WHERE location = ? AND serial = ? AND number = ? "
                       "AND happened = ?"),
        keyValues(key));
    if (!rs.isOpen())
        return s;
    rs.MoveFirst();
    if (rs.Eof())
        return s;
    s.known = true;
    s.report = rs.text("report");
    s.alarm = rs.text("alarm").toInt() != 0;
    // The enum is stored as its number, so renumbering AlarmState would change the meaning of rows
    // already saved.
    s.state = AlarmState(rs.text("state").toInt());
    s.generation = rs.text("generation").toInt();
    s.smsFile = rs.text("sms_file");
    s.smsWritten = rs.text("sms_written").toInt() != 0;
    return s;
}

// Replaces the whole row, so the caller passes the complete state, normally one read with event
// and then changed. A fresh EventState would wipe the recorded report, generation and text-message
// file.
bool SweepState::save(const EventKey &key, const EventState &state)
{
    if (!isOpen())
        return false;
    QVariantList values = keyValues(key);
    values << bound(state.report) << int(state.alarm) << int(state.state) << state.generation
           << bound(state.smsFile) << int(state.smsWritten);
    return db_.execute(
        QStringLiteral("INSERT OR REPLACE INTO events (location, serial, number, happened, report, "
                       "alarm, state, generation, sms_file, sms_written) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        values);
}

// Each state but Sent counts, None included, as long as an alarm was decided. If two events share
// a report, one Sent and one Sending, the count is 1 and the answer is true. The report name must
// be spelt as saved, since the comparison heeds letter case.
bool SweepState::hasUnsentAlarm(const QString &location, const QString &reportName)
{
    if (!isOpen())
        return false;
    return db_.scalar(
                  QStringLiteral(
                      "SELECT COUNT(*) FROM events WHERE location = ? AND report = ? AND alarm = 1 "
                      "AND state <> ?"),
                  {bound(location), bound(reportName), int(AlarmState::Sent)})
               .toInt() > 0;
}

std::optional<ReportSource> SweepState::reportSource(const QString &location, const QString &report)
{
    if (!isOpen())
        return std::nullopt;
    auto rs = db_.openSelect(
        QStringLiteral("SELECT size, modified, crc FROM sources WHERE location = ? AND report = ?"),
        {bound(location), bound(report)});
    if (!rs.isOpen())
        return std::nullopt;
    rs.MoveFirst();
    if (rs.Eof())
        return std::nullopt;
    // The CRC is read through 64 bits because its upper half does not fit a signed int: 4294967295
    // is a possible value.
    return ReportSource{rs.text("size").toLongLong(),
                        QDateTime::fromString(rs.text("modified"), Qt::ISODateWithMs),
                        quint32(rs.text("crc").toLongLong())};
}

// Marking a report that is already marked succeeds and leaves the one row.
bool SweepState::markUnpublished(const QString &location, const QString &report)
{
    return isOpen() &&
           db_.execute(
               QStringLiteral("INSERT OR IGNORE INTO unpublished (location, report) VALUES (?, ?)"),
               {bound(location), bound(report)});
}

QStringList SweepState::unpublished(const QString &location)
{
    QStringList reports;
    if (!isOpen())
        return reports;
    auto rs = db_.openSelect(
        QStringLiteral("SELECT report FROM unpublished WHERE location = ? ORDER BY report"),
        {bound(location)});
    if (!rs.isOpen())
        return reports;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        reports << rs.text("report");
    return reports;
}

// Takes no location: the marks of all locations go together.
bool SweepState::clearUnpublished()
{
    return isOpen() && db_.execute(QStringLiteral("DELETE FROM unpublished"), {});
}

bool SweepState::saveReportSource(const QString &location, const QString &report,
                                  const ReportSource &source)
{
    if (!isOpen())
        return false;
    return db_.execute(
        QStringLiteral("INSERT OR REPLACE INTO sources (location, report, size, modified, crc) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {bound(location), bound(report), source.size, stampOf(source.modified),
         qint64(source.crc)});
}

// All four values must match, so a file copied again with another size or time is no longer held
// to be unreportable.
bool SweepState::isUnreportable(const QString &location, const QString &fileName, qint64 size,
                                const QDateTime &modified)
{
    if (!isOpen())
        return false;
    return db_.scalar(QStringLiteral("SELECT COUNT(*) FROM unreportable WHERE location = ? AND "
                                     "file = ? AND size = ? "
                                     "AND modified = ?"),
                      {bound(location), bound(fileName), size, stampOf(modified)})
               .toInt() > 0;
}

bool SweepState::markUnreportable(const QString &location, const QString &fileName, qint64 size,
                                  const QDateTime &modified)
{
    if (!isOpen())
        return false;
    return db_.execute(
        QStringLiteral("INSERT OR REPLACE INTO unreportable (location, file, size, modified) "
                       "VALUES (?, ?, ?, ?)"),
        {bound(location), bound(fileName), size, stampOf(modified)});
}

// A missing row and a closed file both count as finished, so neither asks for a sweep at start-up.
// Only a stored 0 does.
bool SweepState::lastSweepFinished()
{
    if (!isOpen())
        return true;
    const QVariant finished = db_.scalar(QStringLiteral("SELECT finished FROM sweep WHERE id = 1"));
    return finished.isNull() || finished.toInt() != 0;
}

// The fixed id 1 makes each call overwrite the same single row.
bool SweepState::setSweepFinished(bool finished)
{
    if (!isOpen())
        return false;
    return db_.execute(QStringLiteral("INSERT OR REPLACE INTO sweep (id, finished) VALUES (1, ?)"),
                       {int(finished)});
}

} // namespace marrowby
