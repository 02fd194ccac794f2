/*
 * Reads and writes the dial and network records of the address book in the configuration database.
 * Each write is a function run by inTransaction, which opens the database, starts a transaction
 * and commits only when the function's result is ok. Reads go through readRows, which picks the
 * wanted records in memory. The tables are tied by phone number: a network row's NKeyPhone matches
 * a dial row's PhoneNumber, and that dial row's GraphNet is set while network rows belong to it.
 * So writeNetwork, editDial and deleteNetwork touch both tables.
 */
#include "quillon/comms/AddressBookStore.h"

#include "platform/db/Database.h"
#include "quillon/startup/ConfigDatabase.h"
#include "texts/Texts.h"

#include <QHash>
#include <QRegularExpression>
#include <QVariantList>

#include <optional>
#include <utility>

namespace comms::addressbook {

namespace {

using platform::db::Database;
using platform::db::quoteIdentifier;
using platform::db::Recordset;
using platform::db::Transaction;

QString dialTable()
{
    return quoteIdentifier(QString::fromUtf8(startup::AddressBookTable));
}
QString networkTable()
{
    return quoteIdentifier(QString::fromUtf8(startup::NetworkTable));
}

// The order must match dialValues, since columns and values are paired by position in the
// statements and in tooLong.
const QStringList &dialColumns()
{
    static const QStringList columns{QStringLiteral("GraphNet"), QStringLiteral("Company"),
                                     QStringLiteral("Location"), QStringLiteral("PhoneNumber")};
    return columns;
}

// The order must match networkValues in the same way.
const QStringList &networkColumns()
{
    static const QStringList columns{QStringLiteral("NKeyPhone"), QStringLiteral("NSerial"),
                                     QStringLiteral("NLocation"), QStringLiteral("NCallAddress"),
                                     QStringLiteral("NUnlock"),   QStringLiteral("NEscape")};
    return columns;
}

QString columnList(const QStringList &columns)
{
    QStringList quoted;
    for (const QString &c : columns)
        quoted << quoteIdentifier(c);
    return quoted.join(QStringLiteral(", "));
}

QVariantList dialValues(const DialRow &row)
{
    return {row.graphNet, row.company, row.location, row.phoneNumber};
}

QVariantList networkValues(const NetworkRow &row)
{
    return {row.keyPhone, row.serial, row.location, row.callAddress, row.unlock, row.escape};
}

WriteResult databaseError(const QString &what, const QString &reason)
{
    return {Outcome::DatabaseError, startup::configDatabaseMessage(what, reason)};
}

QString cannotSave()
{
    return texts::LoadResString(1493);
}

WriteResult saveFailed(Database &db)
{
    return databaseError(cannotSave(), db.lastError());
}

// For input that breaks a rule; unlike saveFailed, the reason comes from the caller and not from
// the database.
WriteResult refused(const QString &reason)
{
    return {Outcome::Refused, startup::configDatabaseMessage(cannotSave(), reason)};
}

WriteResult recordNotFound()
{
    return {Outcome::RecordNotFound, recordNotFoundMessage()};
}

// Opens KRPCONFIG.mdb; the message names the file and the reason.
std::optional<WriteResult> openFailure(Database &db)
{
    QString error;
    if (startup::openConfigDatabase(db, &error))
        return std::nullopt;
    return WriteResult{Outcome::DatabaseError, error};
}

// "Record not found." when table has no record rowid, the reason when it cannot be read.
std::optional<WriteResult> missingRecord(Database &db, const QString &table, qint64 rowid)
{
    // SELECT 1 gives a value for any existing record, whatever its fields hold, so a null result
    // means either no record or a failed query; the last error tells the two apart.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?").arg(table), {rowid}).isNull())
        return std::nullopt;
    return db.lastError().isEmpty() ? recordNotFound() : saveFailed(db);
}

// The declared text sizes of a table's columns ("VARCHAR(100)" gives 100).
QHash<QString, int> columnSizes(Database &db, const char *table)
{
    // Takes the first number that stands alone in parentheses; a type without one gets no entry
    // and so no limit.
    static const QRegularExpression size(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    QHash<QString, int> sizes;
    Recordset rs = db.openSelect(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"),
                                 {QString::fromUtf8(table)});
    for (; rs.isOpen() && !rs.Eof(); rs.MoveNext()) {
        const QRegularExpressionMatch m = size.match(rs.text(QStringLiteral("type")));
        // Names are stored in upper case, and tooLong looks them up the same way, so the letter
        // case used in the file does not matter.
        if (m.hasMatch())
            sizes.insert(rs.text(QStringLiteral("name")).toUpper(), m.captured(1).toInt());
    }
    return sizes;
}

// The first column whose value is longer than the file allows, as a reason.
std::optional<WriteResult> tooLong(Database &db, const char *table, const QStringList &columns,
                                   const QVariantList &values)
{
    const QHash<QString, int> sizes = columnSizes(db, table);
    for (int i = 0; i < columns.size(); ++i) {
        // -1 stands for a column without a declared size, which is not checked. With a size of 50,
        // a text of 50 characters passes and one of 51 is refused.
        const int size = sizes.value(columns[i].toUpper(), -1);
        if (size >= 0 && values[i].typeId() == QMetaType::QString &&
            values[i].toString().size() > size)
            return refused(texts::LoadResString(1498).arg(columns[i]).arg(size));
    }
    return std::nullopt;
}

// Inserts values and returns the new rowid, 0 on failure.
qint64 insertRow(Database &db, const QString &table, const QStringList &columns,
                 const QVariantList &values)
{
    QStringList marks;
    // One placeholder per column; the values are bound and never become part of the statement's
    // text.
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    if (!db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, columnList(columns), marks.join(QStringLiteral(", "))),
                    values))
        return 0;
    // SQLite keeps this number per connection, so it must be asked on the same db and before
    // another insert.
    return db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

bool updateRow(Database &db, const QString &table, const QStringList &columns, QVariantList values,
               qint64 rowid)
{
    QStringList sets;
    for (const QString &c : columns)
        sets << quoteIdentifier(c) + QStringLiteral(" = ?");
    // The rowid goes last because its placeholder follows those of the SET list. The list was
    // passed by value, so the caller's copy does not grow.
    values << rowid;
    return db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                          .arg(table, sets.join(QStringLiteral(", "))),
                      values);
}

// Rowids of the records whose column matches key, in table order.
std::vector<qint64> rowidsWithKey(Database &db, const QString &table, const QString &column,
                                  const QString &key, bool *ok)
{
    std::vector<qint64> rowids;
    // The keys are compared here and not in SQL because SQLite's own upper() changes only ASCII
    // letters, while sameKey also matches others such as "ä" and "Ä". The rowids are collected
    // before returning, so callers can update the table without a record set still open on it.
    Recordset rs =
        db.openSelect(QStringLiteral("SELECT rowid AS id, %1 AS k FROM %2 ORDER BY rowid")
                          .arg(quoteIdentifier(column), table));
    *ok = rs.isOpen();
    for (; rs.isOpen() && !rs.Eof(); rs.MoveNext())
        if (sameKey(rs.text(QStringLiteral("k")), key))
            rowids.push_back(rs.value(QStringLiteral("id")).toLongLong());
    return rowids;
}

// Sets GraphNet of the first dial row numbered key; gatewayMissing when none.
bool markGateway(Database &db, const QString &key, bool mark, WriteResult &result)
{
    bool ok = false;
    const std::vector<qint64> gateways =
        rowidsWithKey(db, dialTable(), QStringLiteral("PhoneNumber"), key, &ok);
    // A false return means the database failed; a missing dial row is no failure and is reported
    // through result instead.
    if (!ok)
        return false;
    if (gateways.empty()) {
        // The result stays ok, so the network change is still committed and the caller can tell
        // the user about the missing entry.
        result.gatewayMissing = true;
        return true;
    }
    // When several dial rows share the number, the one with the lowest rowid is marked and the
    // others keep their value.
    return updateRow(db, dialTable(), {QStringLiteral("GraphNet")}, {mark}, gateways.front());
}

// Runs before the length check and the write, so the placeholder text is checked and stored like
// typed text. A text of blanks is not empty and stays.
void fillNotAvailable(DialRow &row)
{
    for (QString *text : {&row.company, &row.location, &row.phoneNumber})
        if (text->isEmpty())
            *text = QString::fromUtf8(NotAvailable);
}

// Serial, call address and escape are required and tested in that order, so the user gets the
// first reason that applies. The other fields may be empty; their length is still checked.
std::optional<WriteResult> checkNetworkRow(Database &db, const NetworkRow &row)
{
    if (row.serial.isEmpty())
        return refused(texts::LoadResString(1495));
    if (row.callAddress.isEmpty())
        return refused(texts::LoadResString(1496));
    if (row.escape.isEmpty())
        return refused(texts::LoadResString(1497));
    return tooLong(db, startup::NetworkTable, networkColumns(), networkValues(row));
}

// Runs write inside one transaction on an open KRPCONFIG.mdb.
template <typename Write> WriteResult inTransaction(Write write)
{
    // Declared before the transaction, so it is destroyed after it and the transaction always ends
    // on an open database.
    Database db;
    if (auto failure = openFailure(db))
        return *failure;
    Transaction t(db);
    if (!t.active())
        return saveFailed(db);
    WriteResult result = write(db);
    // A refusal, a missing record or a database error skips the commit, so a function may return
    // early after some of its writes without storing half of them.
    if (result.ok() && !t.commit())
        return saveFailed(db);
    return result;
}

// Shared by addNetwork and editNetwork. The order matters: the row is checked first, then its
// record is looked for when editing, and only then is anything written.
WriteResult writeNetwork(NetworkRow &row, const QString &selectedPhone, bool isNew)
{
    return inTransaction([&](Database &db) {
        // The work is done on a copy, so a refused row goes back to the caller as it was entered.
        NetworkRow stored = row;
        // The row is filed under the selected number, whatever key the caller's row held; editing
        // can therefore move it to another number.
        stored.keyPhone = selectedPhone;
        if (auto refusal = checkNetworkRow(db, stored))
            return *refusal;
        // A new row has no record yet, so the search applies to edits alone.
        if (auto missing = isNew ? std::nullopt : missingRecord(db, networkTable(), row.rowid))
            return *missing;
        if (isNew) {
            stored.rowid = insertRow(db, networkTable(), networkColumns(), networkValues(stored));
            if (stored.rowid == 0)
                return saveFailed(db);
        } else if (!updateRow(db, networkTable(), networkColumns(), networkValues(stored),
                              row.rowid)) {
            return saveFailed(db);
        }
        WriteResult result;
        // Rows under the local key belong to no dial entry, so there is no gateway to mark.
        if (selectedPhone != QString::fromUtf8(LocalNetworkKey) &&
            !markGateway(db, selectedPhone, true, result))
            return saveFailed(db);
        // Hands the stored key and, for a new row, its rowid back to the caller, who needs the
        // rowid for a later edit or delete.
        row = stored;
        return result;
    });
}

// The common path of both reads: fromRecord builds a row from the current record and wanted
// decides with key whether it is kept. An empty table gives no rows and no error, so the caller
// must look at error to tell that from a failed read.
template <typename Row>
Rows<Row> readRows(const QString &select, Row (*fromRecord)(const Recordset &),
                   bool (*wanted)(const Row &, const QString &), const QString &key)
{
    Rows<Row> result;
    Database db;
    if (!startup::openConfigDatabase(db, &result.error))
        return result;
    Recordset rs = db.openSelect(select);
    if (!rs.isOpen()) {
        result.error = startup::configDatabaseMessage(texts::LoadResString(1494), rs.lastError());
        return result;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        Row row = fromRecord(rs);
        if (wanted(row, key))
            result.rows.push_back(std::move(row));
    }
    return result;
}

// The values fill DialRow by position, so their order must follow its members. The "id" column is
// the alias that selectAll gives to rowid.
DialRow dialFromRecord(const Recordset &rs)
{
    return {rs.value(QStringLiteral("id")).toLongLong(),
            rs.value(QStringLiteral("GraphNet")).toBool(), rs.text(QStringLiteral("Company")),
            rs.text(QStringLiteral("Location")), rs.text(QStringLiteral("PhoneNumber"))};
}

// Filled by position like dialFromRecord.
NetworkRow networkFromRecord(const Recordset &rs)
{
    return {rs.value(QStringLiteral("id")).toLongLong(), rs.text(QStringLiteral("NKeyPhone")),
            rs.text(QStringLiteral("NSerial")),          rs.text(QStringLiteral("NLocation")),
            rs.text(QStringLiteral("NCallAddress")),     rs.text(QStringLiteral("NUnlock")),
            rs.text(QStringLiteral("NEscape"))};
}

QString selectAll(const QString &table, const QStringList &columns)
{
    // rowid is selected under a name of its own because the record functions fetch fields by name;
    // ordering by it keeps the rows in a stable order.
    return QStringLiteral("SELECT rowid AS id, %1 FROM %2 ORDER BY rowid")
        .arg(columnList(columns), table);
}

FieldSizes fieldSizesOf(const char *table)
{
    FieldSizes result;
    Database db;
    // When the database cannot be opened, the sizes stay empty and the error holds the reason.
    if (startup::openConfigDatabase(db, &result.error))
        result.sizes = columnSizes(db, table);
    return result;
}

} // namespace

FieldSizes dialFieldSizes()
{
    return fieldSizesOf(startup::AddressBookTable);
}
FieldSizes networkFieldSizes()
{
    return fieldSizesOf(startup::NetworkTable);
}

QString recordNotFoundMessage()
{
    return QStringLiteral("Record not found.");
}
QString gatewayMissingMessage()
{
    return QStringLiteral("Main Addressbook entry not found.");
}

// Ignores letter case but not blanks: "Ab1" matches "aB1", while "Ab1 " does not.
bool sameKey(const QString &a, const QString &b)
{
    return a.toUpper() == b.toUpper();
}

Rows<DialRow> readDialRows()
{
    // Every record is wanted here, so the key is not looked at.
    return readRows<DialRow>(
        selectAll(dialTable(), dialColumns()), dialFromRecord,
        [](const DialRow &, const QString &) { return true; }, QString());
}

Rows<NetworkRow> readNetworkRows(const QString &key)
{
    return readRows<NetworkRow>(
        selectAll(networkTable(), networkColumns()), networkFromRecord,
        [](const NetworkRow &row, const QString &k) { return sameKey(row.keyPhone, k); }, key);
}

WriteResult addDial(DialRow &row)
{
    return inTransaction([&](Database &db) {
        DialRow stored = row;
        // Filling comes before the check because the filled texts are what gets stored.
        fillNotAvailable(stored);
        if (auto refusal =
                tooLong(db, startup::AddressBookTable, dialColumns(), dialValues(stored)))
            return *refusal;
        stored.rowid = insertRow(db, dialTable(), dialColumns(), dialValues(stored));
        // insertRow reports failure as 0, so that value cannot be used as a record's number.
        if (stored.rowid == 0)
            return saveFailed(db);
        row = stored;
        return WriteResult{};
    });
}

// Saves the dial row and, when its number changed, moves the network rows of the old number to the
// new one in the same transaction, so that neither change is stored without the other.
WriteResult editDial(DialRow &row)
{
    return inTransaction([&](Database &db) {
        DialRow stored = row;
        fillNotAvailable(stored);
        if (auto refusal =
                tooLong(db, startup::AddressBookTable, dialColumns(), dialValues(stored)))
            return *refusal;
        // Must run before the update, which overwrites the old number. coalesce turns an empty
        // field into '', so a null result can only mean that the record is missing or the query
        // failed.
        const QVariant oldNumber =
            db.scalar(QStringLiteral("SELECT coalesce(%1, '') FROM %2 WHERE rowid = ?")
                          .arg(quoteIdentifier(QStringLiteral("PhoneNumber")), dialTable()),
                      {row.rowid});
        if (oldNumber.isNull())
            return db.lastError().isEmpty() ? recordNotFound() : saveFailed(db);
        if (!updateRow(db, dialTable(), dialColumns(), dialValues(stored), row.rowid))
            return saveFailed(db);
        // This comparison heeds letter case although sameKey does not, so a change of case alone
        // is carried over to the network rows too.
        if (stored.phoneNumber != oldNumber.toString()) {
            bool ok = false;
            const QString key = QStringLiteral("NKeyPhone");
            // ok is set while the list is built. A failed read gives an empty list, so the loop
            // does nothing and the test after it reports the error.
            for (qint64 id : rowidsWithKey(db, networkTable(), key, oldNumber.toString(), &ok))
                if (!updateRow(db, networkTable(), {key}, {stored.phoneNumber}, id))
                    return saveFailed(db);
            if (!ok)
                return saveFailed(db);
        }
        row = stored;
        return WriteResult{};
    });
}

// Removes the dial record alone; network rows filed under its number stay.
WriteResult deleteDial(qint64 rowid)
{
    return inTransaction([&](Database &db) {
        // A DELETE that matches no record still succeeds in SQL, so the search is what makes a
        // vanished record known to the caller.
        if (auto missing = missingRecord(db, dialTable(), rowid))
            return *missing;
        if (!db.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(dialTable()), {rowid}))
            return saveFailed(db);
        return WriteResult{};
    });
}

WriteResult addNetwork(NetworkRow &row, const QString &selectedPhone)
{
    return writeNetwork(row, selectedPhone, true);
}

WriteResult editNetwork(NetworkRow &row, const QString &selectedPhone)
{
    return writeNetwork(row, selectedPhone, false);
}

// Deletes one network row and clears the gateway mark of selectedPhone once no network row is left
// under that number.
WriteResult deleteNetwork(qint64 rowid, const QString &selectedPhone)
{
    return inTransaction([&](Database &db) {
        if (auto missing = missingRecord(db, networkTable(), rowid))
            return *missing;
        if (!db.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(networkTable()),
                        {rowid}))
            return saveFailed(db);
        bool ok = false;
        // Counted after the delete, so the removed row no longer holds the mark. A failed read
        // looks empty as well, which is why ok is tested before empty is used.
        const bool empty =
            rowidsWithKey(db, networkTable(), QStringLiteral("NKeyPhone"), selectedPhone, &ok)
                .empty();
        if (!ok)
            return saveFailed(db);
        WriteResult result;
        if (empty) {
            if (!markGateway(db, selectedPhone, false, result))
                return saveFailed(db);
            // True only when a dial row was found and its mark reset; with no such row,
            // gatewayMissing is set instead.
            result.gatewayCleared = !result.gatewayMissing;
        }
        return result;
    });
}

} // namespace comms::addressbook
