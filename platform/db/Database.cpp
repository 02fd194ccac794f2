/*
 * Opens SQLite files through QtSql, builds the statements that define tables, and runs statements
 * with bound values. The open calls meet in openAs, which registers a uniquely named Qt
 * connection; a non-empty connName_ marks the database as open, and later calls look the
 * connection up by that name. Failures pass through fail(), which stores the text for lastError()
 * and returns false. Backups bypass QtSql and use the SQLite handle directly, writing a side file
 * that is renamed over the target. Transaction ties a begun transaction to a scope.
 */
#include "platform/db/Database.h"

#include "platform/db/SqlValues.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace platform::db {
namespace {

// Numbers the connection names. Qt keeps connections in one process-wide registry, where a
// repeated name would replace an earlier connection.
QAtomicInteger<quint64> connectionCounter;

constexpr int BackupRetries = 100; // busy source: tries, 50 ms apart
// How long a statement waits for another program holding the file: 5 s, or
// BusyTimeoutVariable's value.
int busyTimeoutMs()
{
    // An unset variable, a text that is not a number, zero and negative values all give 5000.
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue(BusyTimeoutVariable, &ok);
    return ok && fromEnvironment > 0 ? fromEnvironment : 5000;
}

// Creates an empty file readable and writable by its owner only.
bool createPrivateFile(const QString &path)
{
    // O_EXCL makes the call fail when the path already exists, so an existing file is never taken
    // over. The mode is given at creation, so there is no moment at which others could open the
    // file.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// A database holds codes and passwords: one that its group or others may read or write
// is made its owner's alone (a file of another owner is left as it is).
void tightenAccess(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Only regular files with some group or other bit set are changed, and only the owner's bits
    // survive: 0664 becomes 0600. A failing chmod is ignored, so opening goes on.
    struct stat st {};
    if (::stat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
        (st.st_mode & (S_IRWXG | S_IRWXO)))
        ::chmod(name.constData(), st.st_mode & S_IRWXU);
}

// Copies source into target with the online backup; both handles open.
int backupHandles(sqlite3 *source, sqlite3 *target)
{
    // The backup object belongs to the target connection, so a failed start is reported there and
    // not on the source.
    sqlite3_backup *b = sqlite3_backup_init(target, "main", source, "main");
    if (!b)
        return sqlite3_errcode(target);
    int rc = SQLITE_OK;
    for (int tries = 0; tries < BackupRetries; ++tries) {
        // A step of -1 copies all remaining pages in one call. Busy and locked are passing states,
        // tried again after a pause, up to about 5 s of pauses in all; any other result ends the
        // loop.
        rc = sqlite3_backup_step(b, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        sqlite3_sleep(50);
    }
    // Finish must run after a failed copy too, as it releases the backup object. Its own result
    // counts only when the copy reached SQLITE_DONE; otherwise the step's code tells the caller
    // more.
    const int finish = sqlite3_backup_finish(b);
    return rc == SQLITE_DONE ? finish : rc;
}

// Writes a backup of source to a temporary name beside targetPath (owner-only) and renames
// it into place, so a failed backup leaves the previous one untouched.
bool backupToFile(sqlite3 *source, const QString &targetPath, QString *error)
{
    const QString part = targetPath + QStringLiteral(".part");
    // A side file left by an interrupted backup would make the exclusive creation below fail.
    QFile::remove(part);
    if (!createPrivateFile(part)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(part);
        return false;
    }
    sqlite3 *target = nullptr;
    // Opened without the create flag, so SQLite fills the owner-only file made above and does not
    // make one with default permissions.
    int rc = sqlite3_open_v2(QFile::encodeName(part).constData(), &target, SQLITE_OPEN_READWRITE,
                             nullptr);
    if (rc == SQLITE_OK)
        rc = backupHandles(source, target);
    // The message is read before the close, because its text belongs to the handle.
    if (rc != SQLITE_OK && error)
        *error = QString::fromUtf8(target ? sqlite3_errmsg(target) : sqlite3_errstr(rc));
    // SQLite can hand out a handle even when opening fails, so it is closed on both paths; closing
    // a null handle does nothing. It is closed before the rename so that the finished file is what
    // moves into place.
    sqlite3_close(target);
    if (rc != SQLITE_OK) {
        QFile::remove(part);
        return false;
    }
    // rename() replaces an existing target in one step, whereas QFile::rename refuses to
    // overwrite. The side file lies in the same directory, so the move stays within one file
    // system.
    if (std::rename(QFile::encodeName(part).constData(),
                    QFile::encodeName(targetPath).constData()) != 0) {
        QFile::remove(part);
        if (error)
            *error = QStringLiteral("cannot replace %1").arg(targetPath);
        return false;
    }
    return true;
}

QString typeName(FieldType t, int size)
{
    switch (t) {
    case FieldType::Text:
        // Only Text uses size; zero or a negative size becomes VARCHAR(255).
        return QStringLiteral("VARCHAR(%1)").arg(size > 0 ? size : 255);
    case FieldType::Integer:
        return QStringLiteral("SMALLINT");
    case FieldType::Long:
        return QStringLiteral("INTEGER");
    case FieldType::Double:
        return QStringLiteral("DOUBLE");
    case FieldType::Boolean:
        return QStringLiteral("BOOLEAN");
    case FieldType::Date:
        return QStringLiteral("DATETIME");
    case FieldType::Memo:
        return QStringLiteral("LONGTEXT");
    }
    return QStringLiteral("TEXT");
}

QString columnDefinition(const FieldDef &f)
{
    QString def = quoteIdentifier(f.name) + ' ' + sqlType(f);
    // The default is written into the SQL as a literal, since a column definition cannot take
    // bound parameters. A null default adds no clause.
    if (!f.defaultValue.isNull() && f.defaultValue.isValid())
        def += QStringLiteral(" DEFAULT ") + detail::sqlLiteral(f.defaultValue);
    return def;
}

} // namespace

QString quoteIdentifier(const QString &name)
{
    QString n = name;
    // A name such as a`b becomes `a``b`, so a backtick inside it cannot end the identifier.
    return '`' + n.replace('`', QStringLiteral("``")) + '`';
}

QString sqlType(const FieldDef &field)
{
    return typeName(field.type, field.size);
}

Database::Database() = default;

Database::~Database()
{
    close();
}

bool Database::open(const QString &path, bool create)
{
    return openAs(path, create ? OpenMode::CreateMissing : OpenMode::Existing);
}

bool Database::openReadOnly(const QString &path)
{
    return openAs(path, OpenMode::ReadOnly);
}

bool Database::openAs(const QString &path, OpenMode mode)
{
    // The earlier connection is given up first, so a failed open leaves this object closed and not
    // on its former file.
    close();
    lastError_.clear();
    if (path.isEmpty())
        return fail(QStringLiteral("no database file named"));
    if (!QFileInfo::exists(path)) {
        if (mode != OpenMode::CreateMissing)
            return fail(QStringLiteral("database file not found: %1").arg(path));
        // The file is made here and not left to SQLite, so that it starts with owner-only
        // permissions. SQLite accepts an empty file as a new database.
        if (!createPrivateFile(path))
            return fail(QStringLiteral("cannot create database file: %1").arg(path));
    }
    const QString name = QStringLiteral("platform-db-%1").arg(++connectionCounter);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs());
        if (mode == OpenMode::ReadOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        bool ok = db.open();
        QString error = ok ? QString() : db.lastError().text();
        if (ok) {
            // Opening is lazy: reading the schema shows whether the file is a database.
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            if (!ok)
                error = q.lastError().text();
        }
        if (!ok) {
            db.close();
            // removeDatabase needs every QSqlDatabase copy and query of the connection gone. The
            // query ended with its block, and this assignment lets go of the last local copy.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            return fail(QStringLiteral("cannot open %1: %2").arg(path, error));
        }
    }
    if (mode != OpenMode::ReadOnly)
        tightenAccess(path);
    // The members are set only after the schema could be read, so a failed open never looks open.
    connName_ = name;
    path_ = path;
    return true;
}

void Database::close()
{
    if (connName_.isEmpty())
        return;
    {
        // The inner scope destroys this copy before removeDatabase runs, or Qt would warn that the
        // connection is still in use. The false argument keeps the lookup from opening it again.
        // path_ is kept, so path() still names the last opened file.
        QSqlDatabase db = QSqlDatabase::database(connName_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connName_);
    connName_.clear();
}

bool Database::isOpen() const
{
    return !connName_.isEmpty() && QSqlDatabase::database(connName_, false).isOpen();
}

QString Database::path() const
{
    return path_;
}

QString Database::connectionName() const
{
    return connName_;
}

QString Database::lastError() const
{
    return lastError_;
}

QSqlDatabase Database::connection() const
{
    return connName_.isEmpty() ? QSqlDatabase() : QSqlDatabase::database(connName_, false);
}

bool Database::fail(const QString &text) const
{
    lastError_ = text;
    return false;
}

QStringList Database::tableNames() const
{
    QStringList names;
    if (!isOpen())
        return names;
    QSqlQuery q(connection());
    // The underscore is a wildcard in LIKE, so it is escaped: only names that begin with sqlite_
    // are left out, while a table called sqliteData is listed.
    q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                          "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QString Database::tableName(const QString &table) const
{
    // Reads the table list from the file at each call, so tables made or dropped by other means
    // are seen. A closed database has an empty list and gives "".
    for (const QString &t : tableNames())
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return t;
    return {};
}

bool Database::tableExists(const QString &table) const
{
    return !tableName(table).isEmpty();
}

QStringList Database::fieldNames(const QString &table) const
{
    QStringList names;
    const QString stored = tableName(table);
    if (stored.isEmpty())
        return names;
    QSqlQuery q(connection());
    q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(stored)));
    // Column 1 of a table_info row is the field's name; column 0 is its position.
    while (q.next())
        names << q.value(1).toString();
    return names;
}

bool Database::fieldExists(const QString &table, const QString &field) const
{
    for (const QString &f : fieldNames(table))
        if (f.compare(field, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool Database::createTable(const QString &table, const std::vector<FieldDef> &fields,
                           const QString &primaryKey)
{
    if (fields.empty())
        return fail(QStringLiteral("a table needs at least one field"));
    QStringList columns;
    for (const FieldDef &f : fields)
        columns << columnDefinition(f);
    // The key becomes a table constraint after the columns, as in CREATE TABLE `T` (`Id` INTEGER,
    // PRIMARY KEY (`Id`)). It must name one of the fields, or SQLite rejects the statement.
    if (!primaryKey.isEmpty())
        columns << QStringLiteral("PRIMARY KEY (%1)").arg(quoteIdentifier(primaryKey));
    return execute(QStringLiteral("CREATE TABLE %1 (%2)")
                       .arg(quoteIdentifier(table), columns.join(QStringLiteral(", "))));
}

bool Database::addField(const QString &table, const FieldDef &field)
{
    return execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                       .arg(quoteIdentifier(table), columnDefinition(field)));
}

bool Database::createIndex(const QString &table, const QString &indexName,
                           const QStringList &fields, bool unique)
{
    QStringList cols;
    // Each field is quoted on its own, so an entry can be a plain name only, with no sort
    // direction.
    for (const QString &f : fields)
        cols << quoteIdentifier(f);
    return execute(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                       .arg(unique ? QStringLiteral("UNIQUE ") : QString(),
                            quoteIdentifier(indexName), quoteIdentifier(table),
                            cols.join(QStringLiteral(", "))));
}

bool Database::dropTable(const QString &table)
{
    return execute(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(table)));
}

bool Database::execute(const QString &sql, const QVariantList &params)
{
    if (!isOpen())
        return fail(QStringLiteral("database not open"));
    QSqlQuery q(connection());
    QString error;
    if (!detail::run(q, sql, params, &error))
        return fail(error);
    lastError_.clear();
    return true;
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    if (!isOpen()) {
        fail(QStringLiteral("database not open"));
        return {};
    }
    QSqlQuery q(connection());
    QString error;
    if (!detail::run(q, sql, params, &error)) {
        fail(error);
        return {};
    }
    lastError_.clear();
    // A select without rows and a failed one both give a null value; lastError() tells them apart,
    // being empty after the former.
    return q.next() ? q.value(0) : QVariant();
}

bool Database::beginTransaction()
{
    // fail() returns false, so the expression stores the driver's message and yields the failure
    // in one go.
    return isOpen() ? (connection().transaction() || fail(connection().lastError().text()))
                    : fail(QStringLiteral("database not open"));
}

bool Database::commit()
{
    return isOpen() ? (connection().commit() || fail(connection().lastError().text()))
                    : fail(QStringLiteral("database not open"));
}

bool Database::rollback()
{
    return isOpen() ? (connection().rollback() || fail(connection().lastError().text()))
                    : fail(QStringLiteral("database not open"));
}

bool Database::backupTo(const QString &targetPath)
{
    // The backup runs on the connection's own SQLite handle, so a null handle is taken to mean
    // that nothing is open.
    sqlite3 *h = detail::handleOf(connection());
    if (!h)
        return fail(QStringLiteral("database not open"));
    QString error;
    if (!backupToFile(h, targetPath, &error))
        return fail(error);
    lastError_.clear();
    return true;
}

bool Database::backupFile(const QString &sourcePath, const QString &targetPath, QString *error)
{
    if (!QFileInfo(sourcePath).isFile()) {
        if (error)
            *error = QStringLiteral("database file not found: %1").arg(sourcePath);
        return false;
    }
    // The source gets a read-only connection of its own, outside Qt's registry, so no Database
    // object is needed.
    sqlite3 *source = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(sourcePath).constData(), &source,
                             SQLITE_OPEN_READONLY, nullptr);
    bool ok = rc == SQLITE_OK;
    if (ok) {
        // The Qt connect options do not reach this handle, so the wait for a busy file is set
        // here.
        sqlite3_busy_timeout(source, busyTimeoutMs());
        ok = backupToFile(source, targetPath, error);
    } else if (error) {
        *error = QString::fromUtf8(sqlite3_errstr(rc));
    }
    sqlite3_close(source);
    return ok;
}

Transaction::Transaction(Database &db) : db_(db)
{
    // When the begin fails, for instance because a transaction is already running on the
    // connection, active_ stays false. This object then neither commits nor rolls back, and the
    // outer transaction is left alone.
    active_ = db_.beginTransaction();
}

Transaction::~Transaction()
{
    rollback();
}

bool Transaction::active() const
{
    return active_;
}

bool Transaction::commit()
{
    if (!active_)
        return false;
    active_ = false;
    return db_.commit();
}

void Transaction::rollback()
{
    if (active_)
        db_.rollback();
    // Clearing the flag makes a second call, or the destructor after an explicit rollback, do
    // nothing.
    active_ = false;
}

} // namespace platform::db
