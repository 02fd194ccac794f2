#pragma once
// How values are stored and read back: booleans as 0/1, dates and times as
// "yyyy-MM-dd HH:mm:ss" text; declared types tell how a stored value reads back.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

struct sqlite3;

namespace platform::db::detail {

// A value as it is bound into a statement.
QVariant toStorage(const QVariant &value);
// A stored value as it reads back for a field of the declared type.
QVariant fromStorage(const QVariant &value, const QString &declaredType);
// A default value written into a table definition as an SQL literal.
QString sqlLiteral(const QVariant &value);
// The value of a plain SQL literal (number, 'text', NULL); null for anything else.
QVariant literalValue(const QString &literal);
// Prepares sql on db and binds params in order; false (and error set) on failure.
bool run(QSqlQuery &query, const QString &sql, const QVariantList &params, QString *error);
// The SQLite handle behind a connection, nullptr when there is none.
sqlite3 *handleOf(const QSqlDatabase &db);
// Declared types of the result columns of a select ("" for computed columns).
QStringList declaredTypes(const QSqlDatabase &db, const QString &sql);

} // namespace platform::db::detail
