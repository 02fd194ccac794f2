#pragma once
// The configuration and event databases: SQLite files opened through QtSql.
// Table and field names are compared without regard to letter case and always
// quoted as identifiers in backticks (names may hold spaces). Values from outside go in as
// bound parameters only. Each Database owns its own named connection.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <vector>

class QSqlDatabase;

namespace platform::db {

class Recordset;

// The environment variable that sets how long, in ms, a statement waits for
// another connection holding the file (5 s without it): a test that holds the
// file on purpose waits less.
inline constexpr const char *BusyTimeoutVariable = "QUILLON_DB_BUSY_MS";

// Field types the databases need.
enum class FieldType { Text, Integer, Long, Double, Boolean, Date, Memo };

// One field of a table definition; size is the length of a Text field.
struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 50;
    QVariant defaultValue; // null: no default
};

// `name` in backticks, inner backticks doubled: the only way a name enters
// SQL text. Never in double quotes: SQLite reads a double-quoted name that
// matches no column as a text literal, so a dropped column would read as its
// own name on every row instead of failing.
QString quoteIdentifier(const QString &name);

// The declared SQL type of a field type ("VARCHAR(50)", "INTEGER", "BOOLEAN" ...).
QString sqlType(const FieldDef &field);

class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens path; a missing file is created (owner read/write only) when create is true.
    // An existing file that its group or others may use is made owner-only as it opens.
    bool open(const QString &path, bool create = true);
    // Opens an existing file for reading only: nothing is created, written or
    // changed (its permissions neither); a missing file fails.
    bool openReadOnly(const QString &path);
    // Closes and removes the connection; recordsets of it then fail their calls.
    void close();
    bool isOpen() const;
    QString path() const;
    QString connectionName() const;
    // The last error text of this database ("" after a success).
    QString lastError() const;
    // The underlying connection, for models and views.
    QSqlDatabase connection() const;

    QStringList tableNames() const;
    bool tableExists(const QString &table) const;
    // The stored spelling of a table name, "" when absent.
    QString tableName(const QString &table) const;
    QStringList fieldNames(const QString &table) const;
    bool fieldExists(const QString &table, const QString &field) const;

    // Creates a table; primaryKey (a field name) becomes its primary index when not empty.
    bool createTable(const QString &table, const std::vector<FieldDef> &fields,
                     const QString &primaryKey = QString());
    // Adds a field; existing rows take its default.
    bool addField(const QString &table, const FieldDef &field);
    // Creates an index over fields (names from code).
    bool createIndex(const QString &table, const QString &indexName, const QStringList &fields,
                     bool unique = false);
    bool dropTable(const QString &table);

    // Runs one statement written in code with its values bound in order ("?" placeholders).
    bool execute(const QString &sql, const QVariantList &params = {});
    // First column of the first row of a select, null when none or on error.
    QVariant scalar(const QString &sql, const QVariantList &params = {});

    // An editable recordset over a table; where and orderBy are code text with "?"
    // placeholders for params, e.g. openTable("Events", "Serial = ?", {serial}, "EventDate").
    Recordset openTable(const QString &table, const QString &where = QString(),
                        const QVariantList &params = {}, const QString &orderBy = QString());
    // A read-only recordset over a select written in code, values bound.
    Recordset openSelect(const QString &sql, const QVariantList &params = {});

    bool beginTransaction();
    bool commit();
    bool rollback();

    // Copies this open database to target through SQLite's online backup.
    bool backupTo(const QString &targetPath);
    // Copies the database file source to target through SQLite's online backup; the
    // target is created readable by its owner only.
    static bool backupFile(const QString &sourcePath, const QString &targetPath,
                           QString *error = nullptr);

private:
    enum class OpenMode { CreateMissing, Existing, ReadOnly };
    bool openAs(const QString &path, OpenMode mode);
    friend class Recordset;
    bool fail(const QString &text) const;
    QString connName_;
    QString path_;
    mutable QString lastError_;
};

// Begins a transaction; rolls it back at scope end unless commit() was called.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    bool active() const; // began and not yet finished
    bool commit();
    void rollback();

private:
    Database &db_;
    bool active_ = false;
};

} // namespace platform::db

#include "platform/db/Recordset.h"
