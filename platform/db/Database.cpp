#include "platform/db/Database.h"

#include <QSqlDatabase>

namespace platform::db {
QString quoteIdentifier(const QString &n) { return '"' + QString(n).replace('"', "\"\"") + '"'; }
QString sqlType(const FieldDef &) { return {}; }
Database::Database() = default;
Database::~Database() = default;
bool Database::open(const QString &, bool) { return false; }
void Database::close() {}
bool Database::isOpen() const { return false; }
QString Database::path() const { return path_; }
QString Database::connectionName() const { return connName_; }
QString Database::lastError() const { return lastError_; }
QSqlDatabase Database::connection() const { return {}; }
QStringList Database::tableNames() const { return {}; }
bool Database::tableExists(const QString &) const { return false; }
QString Database::tableName(const QString &) const { return {}; }
QStringList Database::fieldNames(const QString &) const { return {}; }
bool Database::fieldExists(const QString &, const QString &) const { return false; }
bool Database::createTable(const QString &, const std::vector<FieldDef> &, const QString &) { return false; }
bool Database::addField(const QString &, const FieldDef &) { return false; }
bool Database::createIndex(const QString &, const QString &, const QStringList &, bool) { return false; }
bool Database::dropTable(const QString &) { return false; }
bool Database::execute(const QString &, const QVariantList &) { return false; }
QVariant Database::scalar(const QString &, const QVariantList &) { return {}; }
Recordset Database::openTable(const QString &, const QString &, const QVariantList &, const QString &) { return {}; }
Recordset Database::openSelect(const QString &, const QVariantList &) { return {}; }
bool Database::beginTransaction() { return false; }
bool Database::commit() { return false; }
bool Database::rollback() { return false; }
bool Database::backupTo(const QString &) { return false; }
bool Database::backupFile(const QString &, const QString &, QString *) { return false; }
bool Database::fail(const QString &t) const { lastError_ = t; return false; }
Transaction::Transaction(Database &db) : db_(db) {}
Transaction::~Transaction() {}
bool Transaction::active() const { return active_; }
bool Transaction::commit() { return false; }
void Transaction::rollback() {}
} // namespace platform::db
