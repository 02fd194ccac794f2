/*
 * Keeps the automatic caller's three tables in one SQLite file: it creates or mends them, reads
 * rows and changes single rows. checkDatabase must have succeeded on a file before the other calls
 * can count on its fields, since those calls open an existing file and never add a table or
 * column. The column lists and the check list drive creation, mending and the defaults of new
 * records, so a field is described once and used by all three. Public calls open their own
 * Database and hand it to the helpers ending in "In", which lets eventStored do two writes on one
 * opening. Failures come back as values holding the engine's text.
 */
#include "common/calldb/CallDb.h"

#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/settings/Settings.h"
#include "platform/vb/Format.h"

#include <QFileInfo>
#include <QVariant>

#include <limits>
#include <set>

namespace calldb {
namespace {

using platform::db::Database;
using platform::db::quoteIdentifier;

const QString None = QStringLiteral("NONE");

// A field as it is created: refusesEmpty puts a CHECK on it, so an empty text is
// refused on save (a null is still accepted: no field is required).
struct Column {
    // Column names also serve as keys in the code: UnlockCode is picked out by this name in
    // createTable and filledValue, so renaming it there would leave the field with its empty list
    // value.
    QString name;
    QString first; // value of the first record
    bool refusesEmpty = false;
    bool notNull = false;
};

// The order matters in two ways. The first entry is the key that completeCreatedFields refuses to
// add, and callFields hands out the names in this order for an INSERT whose values come from
// valuesOf by position. A field added here needs the same place in valuesOf, and a member in
// CallRecord that recordOf fills.
const std::vector<Column> &callColumns()
{
    static const std::vector<Column> c = {
        {"GraphSerial", None, true},
        {"GraphPhone", None, true},
        {"GraphFolder", "C:\\QUILLON.TMP\\TMP", true},
        {"CallFRQ", "<Disabled>", true},
        {"CallDate", "20060101", true},
        {"CallHour", "00", true},
        {"UnlockCode", QString(), true}, // the setting's code, filled at creation
        {"CDelay", "30", true},
        {"TDelay", "60", true},
        {"ModemInit", "AT", true},
        {"DialRetry", "3", true},
        {"Firmware", "Yes", true},
        {"SendHangYN", "Yes"},
        {"EventDelay", "20"},
        {"CustCode", None},
        {"Notifications", None},
        {"NotifPPV", None},
        {"NotifAir", None},
    };
    return c;
}

// CustCode is the only field made NOT NULL. Together with its CHECK this refuses both a null and
// an empty code, whereas the other customer fields accept either.
const std::vector<Column> &customerColumns()
{
    static const std::vector<Column> c = {
        {"CustCode", None, true, true},
        {"CustPassword", None},
        {"CustName", None},
        {"CustEmail", None},
        {"CustEmail2", None},
        {"CustEmail3", None},
        {"CustINMM", None},
    };
    return c;
}

// LocPath stands first because it is the key: stampLastModIn finds a location by it, and a
// Locations table without it fails the checks.
const std::vector<Column> &locationColumns()
{
    static const std::vector<Column> c = {
        {"LocPath", None, true}, {"LocTitle", None},     {"CustCode", None}, {"LocCode", None},
        {"LocPosition1", None},  {"LocPosition2", None}, {"LastMod", None},
    };
    return c;
}

// The checks in their order; an empty field marks a table check (the table is made
// when missing).
enum class Records { First, Every };
// With Records::First only the lowest rowid gets defaultValue and the other rows keep null. With
// Records::Every all rows get it. The choice has no effect on a table check.
struct FieldCheck {
    QString table;
    QString field;
    QString defaultValue;
    Records records = Records::First;
};

// The order is needed: the Locations and Customers table checks come before the field checks on
// those tables, because runFieldCheck fails when its table is missing. "Remote Tremlogs" has no
// table check, so a file that holds other tables but not this one stops at the very first entry.
const std::vector<FieldCheck> &fieldChecks()
{
    static const std::vector<FieldCheck> c = {
        {CallsTable, "EventDelay", "20", Records::Every},
        {CallsTable, "CustCode", ""},
        {LocationsTable, QString(), QString()}, // the Locations table check
        {CustomersTable, QString(), QString()}, // the Customers table check
        {CustomersTable, "CustEmail", ""},
        {CustomersTable, "CustPassword", None},
        {LocationsTable, "LastMod", None},
        {CustomersTable, "CustEmail2", None},
        {CustomersTable, "CustEmail3", None},
        {CustomersTable, "CustINMM", None},
        {CallsTable, "Notifications", None},
        {CallsTable, "NotifPPV", None},
        {CallsTable, "NotifAir", None},
        {CallsTable, "SendHangYN", "Yes"},
        {CallsTable, "LastSuccess", "00/00/00 @ 00:00"},
        {CallsTable, "LeftDL", "0"},
        {CallsTable, "LastDL", "0"},
        {CallsTable, "LastStored", "0"},
        {CallsTable, "FailedDL", ""},
    };
    return c;
}

QString engineError(const QString &path, const Database &db)
{
    return QStringLiteral("%1: %2").arg(path, db.lastError());
}

Result failure(const QString &text)
{
    return {false, text};
}

// Builds the definitions, names and first values in one loop, so the three lists stay in step and
// each "?" receives the value of its own column. The INSERT runs only when the CREATE succeeded. A
// table made here therefore starts with one row, mostly "NONE" values.
bool createTable(Database &db, const QString &table, const std::vector<Column> &columns,
                 const QString &unlockCode)
{
    QStringList defs;
    QStringList names;
    QVariantList first;
    for (const Column &c : columns) {
        QString def = quoteIdentifier(c.name) + QStringLiteral(" TEXT");
        if (c.notNull)
            def += QStringLiteral(" NOT NULL");
        if (c.refusesEmpty)
            def += QStringLiteral(" CHECK (%1 <> '')").arg(quoteIdentifier(c.name));
        defs << def;
        names << quoteIdentifier(c.name);
        // The UnlockCode entry in the static list is empty, and its CHECK would refuse that on
        // INSERT, so the caller's code goes in instead. The tables without such a field pass an
        // empty unlockCode that is not used.
        first << (c.name == QLatin1String("UnlockCode") ? unlockCode : c.first);
    }
    const QString placeholders = QStringList(QList<QString>(names.size(), "?")).join(", ");
    return db.execute(QStringLiteral("CREATE TABLE %1 (%2)")
                          .arg(quoteIdentifier(table), defs.join(", "))) &&
           db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(quoteIdentifier(table), names.join(", "), placeholders),
                      first);
}

bool createCustomers(Database &db)
{
    return createTable(db, CustomersTable, customerColumns(), {}) &&
           db.createIndex(CustomersTable, QStringLiteral("PrimaryKey"), {"CustCode"}, true);
}

// The eighteen created fields of "Remote Tremlogs"; the status fields come from the checks.
bool createAll(Database &db)
{
    return createTable(db, CallsTable, callColumns(), defaultUnlockCode()) && createCustomers(db) &&
           createTable(db, LocationsTable, locationColumns(), {});
}

// On an empty table min(rowid) is null, and a comparison with null matches nothing, so the UPDATE
// built with this writes no row and still succeeds.
QString firstRow(const QString &table)
{
    return QStringLiteral("(SELECT min(rowid) FROM %1)").arg(quoteIdentifier(table));
}

// Adds a missing field with no default (existing rows hold null), then writes the
// check's default into the first record or every record. A present field is left alone,
// and so is one the engine refuses to add (it counts as present).
Result runFieldCheck(Database &db, const FieldCheck &c, const QString &path)
{
    if (!db.tableExists(c.table))
        return failure(QStringLiteral("%1: no table \"%2\"").arg(path, c.table));
    // Leaving a present field untouched is what makes the checks repeatable: on a second start
    // they neither overwrite values that were edited since nor write to the file.
    if (db.fieldExists(c.table, c.field))
        return {true, {}};
    if (!db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT")
                        .arg(quoteIdentifier(c.table), quoteIdentifier(c.field))))
        return {true, {}};
    QString sql = QStringLiteral("UPDATE %1 SET %2 = ?")
                      .arg(quoteIdentifier(c.table), quoteIdentifier(c.field));
    // For example, when LastMod is missing from a Locations table of five rows, the first row gets
    // "NONE" and the other four stay null. A missing EventDelay is set to "20" in all rows,
    // because its entry says Every.
    if (c.records == Records::First)
        sql += QStringLiteral(" WHERE rowid = ") + firstRow(c.table);
    if (!db.execute(sql, {c.defaultValue}))
        return failure(engineError(path, db));
    return {true, {}};
}

// Any table other than Customers is built from the Locations columns, so a table check for a
// further table needs its own branch here. Customers goes through createCustomers to get its index
// as well.
Result runTableCheck(Database &db, const QString &table, const QString &path)
{
    if (db.tableExists(table))
        return {true, {}};
    const bool made = table == CustomersTable ? createCustomers(db)
                                              : createTable(db, table, locationColumns(), {});
    return made ? Result{true, {}} : failure(engineError(path, db));
}

// Both members are references, so whatever they are bound to must outlive the entry. The entries
// in schema() refer to namespace constants and function statics, which last as long as the
// program.
struct TableSchema {
    const QString &table;
    const std::vector<Column> &columns; // the first is the key every row is found by
};

const std::vector<TableSchema> &schema()
{
    static const std::vector<TableSchema> s = {{CallsTable, callColumns()},
                                               {CustomersTable, customerColumns()},
                                               {LocationsTable, locationColumns()}};
    return s;
}

// The value a created field takes in every row of an older file that lacks it.
QString filledValue(const Column &c)
{
    return c.name == QLatin1String("UnlockCode") ? defaultUnlockCode() : c.first;
}

// After the checks: a created field the checks do not add is added now with its
// first-record value in every row, so every field the programs read is there. A table
// without its key field cannot be mended: the start ends naming the file.
Result completeCreatedFields(Database &db, const QString &path)
{
    for (const TableSchema &t : schema()) {
        for (const Column &c : t.columns) {
            if (db.fieldExists(t.table, c.name))
                continue;
            // The test compares addresses, so it is true only for the first column of the list. A
            // key cannot be filled in by default: every row would get the same value and lookups
            // by key would lose their meaning.
            if (&c == &t.columns.front())
                return failure(QStringLiteral("%1: table \"%2\" has no field \"%3\"")
                                   .arg(path, t.table, c.name));
            // The added field is plain TEXT, without the CHECK or NOT NULL that createTable would
            // give it. The UPDATE has no WHERE, so here every row is filled, unlike the field
            // checks that fill the first row only.
            if (!db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT")
                                .arg(quoteIdentifier(t.table), quoteIdentifier(c.name))) ||
                !db.execute(QStringLiteral("UPDATE %1 SET %2 = ?")
                                .arg(quoteIdentifier(t.table), quoteIdentifier(c.name)),
                            {filledValue(c)}))
                return failure(engineError(path, db));
        }
    }
    return {true, {}};
}

// Fields in both lists get the check's value, because the checks run first and
// completeCreatedFields then finds them present. A calls table lacking CustCode thus gets "" in
// its first row and null in the others, not the "NONE" of callColumns. The first failure ends the
// run.
Result runChecks(Database &db, const QString &path)
{
    for (const FieldCheck &c : fieldChecks()) {
        const Result r =
            c.field.isEmpty() ? runTableCheck(db, c.table, path) : runFieldCheck(db, c, path);
        if (!r.ok)
            return r;
    }
    return completeCreatedFields(db, path);
}

CallRecord recordOf(const platform::db::Recordset &rs)
{
    CallRecord r;
    r.GraphSerial = rs.text("GraphSerial");
    r.GraphPhone = rs.text("GraphPhone");
    r.GraphFolder = rs.text("GraphFolder");
    r.CallFRQ = rs.text("CallFRQ");
    r.CallDate = rs.text("CallDate");
    r.CallHour = rs.text("CallHour");
    r.UnlockCode = rs.text("UnlockCode");
    r.CDelay = rs.text("CDelay");
    r.TDelay = rs.text("TDelay");
    r.ModemINIT = rs.text("ModemINIT");
    r.DialRetry = rs.text("DialRetry");
    r.Firmware = rs.text("Firmware");
    r.SendHangYN = rs.text("SendHangYN");
    r.EventDelay = rs.text("EventDelay");
    r.CustCode = rs.text("CustCode");
    r.Notifications = rs.text("Notifications");
    r.NotifPPV = rs.text("NotifPPV");
    r.NotifAir = rs.text("NotifAir");
    return r;
}

// The values are bound by position to the names of callFields, so this order must equal that of
// callColumns. Since every field is text, two swapped entries would be stored in each other's
// field without an error.
QVariantList valuesOf(const CallRecord &r)
{
    return {r.GraphSerial, r.GraphPhone, r.GraphFolder, r.CallFRQ,       r.CallDate,  r.CallHour,
            r.UnlockCode,  r.CDelay,     r.TDelay,      r.ModemINIT,     r.DialRetry, r.Firmware,
            r.SendHangYN,  r.EventDelay, r.CustCode,    r.Notifications, r.NotifPPV,  r.NotifAir};
}

// A record for an instrument that called in without one.
CallRecord unknownCallerRecord(const QString &serial)
{
    CallRecord r;
    r.GraphSerial = serial;
    r.GraphPhone = QStringLiteral("N/A");
    r.GraphFolder = QStringLiteral("c:\\quillon.tmp\\tmp");
    r.CallFRQ = QStringLiteral("<Disabled>");
    r.CallDate = QStringLiteral("0000000000");
    r.CallHour = QStringLiteral("00");
    r.UnlockCode = defaultUnlockCode();
    r.CDelay = QStringLiteral("20");
    r.TDelay = QStringLiteral("60");
    r.ModemINIT = QStringLiteral("AT");
    r.DialRetry = QStringLiteral("1");
    r.Firmware = QStringLiteral("Yes");
    r.SendHangYN = QStringLiteral("Yes");
    r.EventDelay = QStringLiteral("20");
    r.CustCode = r.Notifications = r.NotifPPV = r.NotifAir = None;
    return r;
}

// The second argument of open forbids creating the file, so a missing database is reported as an
// error and no empty one appears in its place.
Result openExisting(Database &db, const QString &path = databasePath())
{
    if (!db.open(path, false))
        return failure(db.lastError());
    return {true, {}};
}

// Sets field = value in the first row of table where key matches, case ignored or not,
// in the open database.
WriteResult writeFirstMatchIn(Database &db, const QString &table, const QString &keyField,
                              const QString &key, bool ignoreCase, const QStringList &fields,
                              const QVariantList &values)
{
    QStringList sets;
    for (const QString &f : fields)
        sets << quoteIdentifier(f) + QStringLiteral(" = ?");
    // The inner SELECT picks one rowid, so duplicates of a key beyond the first row are never
    // touched. NOCASE folds only the letters A to Z: "be12" finds "BE12", but accented letters
    // must match exactly.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT rowid FROM %1 WHERE "
                                       "%3 = ?%4 ORDER BY rowid LIMIT 1)")
                            .arg(quoteIdentifier(table), sets.join(", "), quoteIdentifier(keyField),
                                 ignoreCase ? QStringLiteral(" COLLATE NOCASE") : QString());
    // The "?" marks of the SET list come before the one in the WHERE, so the key has to be bound
    // last. The values must be as many as the fields and in the same order.
    QVariantList params = values;
    params << key;
    if (!db.execute(sql, params))
        return {Write::Failed, engineError(db.path(), db)};
    // changes() reports the last write on this same connection, so no other write may come
    // between. It counts matched rows even when the new value equals the old one, so 0 here means
    // that no row had the key.
    const int changed = db.scalar(QStringLiteral("SELECT changes()")).toInt();
    return {changed > 0 ? Write::Written : Write::NoRow, {}};
}

// writeFirstMatchIn on the database at path, opened for this write.
WriteResult writeFirstMatch(const QString &table, const QString &keyField, const QString &key,
                            bool ignoreCase, const QStringList &fields, const QVariantList &values,
                            const QString &path = databasePath())
{
    Database db;
    const Result opened = openExisting(db, path);
    if (!opened.ok)
        return {Write::Failed, opened.error};
    return writeFirstMatchIn(db, table, keyField, key, ignoreCase, fields, values);
}

// LocPath is compared as text, not as a path: apart from letter case, folder has to be spelled as
// stored, including any trailing backslash.
WriteResult stampLastModIn(Database &db, const QString &folder, const QDateTime &when)
{
    return writeFirstMatchIn(db, LocationsTable, QStringLiteral("LocPath"), folder, true,
                             {"LastMod"}, {stampText(when)});
}

// The failed numbers of the first record of serial, changed as updateFailedDownloads says,
// in the open database.
FailedDownloads updateFailedDownloadsIn(Database &db, const QString &serial,
                                        const std::vector<int> &add, const std::vector<int> &remove,
                                        int highest)
{
    FailedDownloads out;
    auto rs = db.openSelect(
        QStringLiteral("SELECT rowid AS row, `FailedDL` FROM %1 WHERE `GraphSerial` = ? COLLATE "
                       "NOCASE ORDER BY rowid LIMIT 1")
            .arg(quoteIdentifier(CallsTable)),
        {serial});
    if (!rs.isOpen()) {
        out.write = {Write::Failed, QStringLiteral("%1: %2").arg(db.path(), rs.lastError())};
        return out;
    }
    rs.MoveFirst();
    if (rs.Eof()) {
        out.write = {Write::NoRow, {}};
        return out;
    }
    out.previous = failedDownloadNumbers(rs.text("FailedDL"));
    std::set<int> numbers(out.previous.begin(), out.previous.end());
    numbers.insert(add.begin(), add.end());
    // Removal follows the adding, so a number given in both lists ends up off the list.
    for (int n : remove)
        numbers.erase(n);
    // upper_bound finds the first number strictly greater than highest, so highest itself stays.
    // erase returns the next iterator, which keeps the loop valid while the set shrinks.
    for (auto it = numbers.upper_bound(highest); it != numbers.end(); it = numbers.erase(it))
        out.dropped.push_back(*it);
    out.numbers.assign(numbers.begin(), numbers.end());
    // Set before the comparison, so an unchanged list also reports Written although no UPDATE
    // runs. The comparison is between parsed numbers: a stored text with odd words or another
    // order is left as it stands when the numbers are the same.
    out.write = {Write::Written, {}};
    if (out.numbers == out.previous)
        return out;
    if (!db.execute(QStringLiteral("UPDATE %1 SET `FailedDL` = ?, `LeftDL` = ? WHERE rowid = ?")
                        .arg(quoteIdentifier(CallsTable)),
                    {failedDownloadsText(out.numbers), QString::number(out.numbers.size()),
                     rs.value("row")}))
        out.write = {Write::Failed, engineError(db.path(), db)};
    return out;
}

} // namespace

QString databasePath()
{
    return platform::fs::Paths::join(platform::fs::Paths::programFolder(),
                                     QStringLiteral("DUNMERE.mdb"));
}

QString readSmsPath()
{
    return platform::settings::GetSetting(CallerSettingsApp, CallerSettingsSection, SmsPathKey);
}

QString defaultUnlockCode()
{
    return platform::settings::GetSetting(CallerSettingsApp, CallerSettingsSection,
                                          QStringLiteral("DefaultUnlockCode"),
                                          QStringLiteral("6194"));
}

QString stampText(const QDateTime &when)
{
    return vb::Format(when, QStringLiteral("Short Date")) + QStringLiteral(" @ ") +
           vb::Format(when, QStringLiteral("Long Time"));
}

// The names come from the static list, not from the open file. The status fields that only the
// checks add are not among them, so an INSERT built from these names leaves those fields null.
const QStringList &callFields()
{
    static const QStringList names = [] {
        QStringList n;
        for (const Column &c : callColumns())
            n << c.name;
        return n;
    }();
    return names;
}

// Answers from callColumns. A name that is not in that list, such as the status field LastDL,
// gives false.
bool refusesEmpty(const QString &field)
{
    for (const Column &c : callColumns())
        if (c.name.compare(field, Qt::CaseInsensitive) == 0)
            return c.refusesEmpty;
    return false;
}

QVariantMap newCallRecordValues()
{
    QVariantMap values;
    for (const Column &c : callColumns())
        values.insert(c.name, filledValue(c));
    // Skipping the names already in callFields keeps the created defaults from being overwritten:
    // CustCode stays "NONE" and does not become the "" of its check. What is left to add is
    // LastSuccess, LeftDL, LastDL, LastStored and FailedDL.
    for (const FieldCheck &c : fieldChecks())
        if (c.table == CallsTable && !callFields().contains(c.field, Qt::CaseInsensitive))
            values.insert(c.field, c.defaultValue);
    return values;
}

Result checkDatabase(const QString &path)
{
    Database db;
    // Only a missing file is created; anything that exists must open as a database.
    if (!db.open(path, !QFileInfo::exists(path)))
        return failure(db.lastError());
    // Creation and all checks share this transaction, and the only commit is at the end, so every
    // earlier return gives up the changes made so far.
    platform::db::Transaction t(db);
    if (!t.active())
        return failure(engineError(path, db));
    // No table at all: a new (or empty) file gets the three tables.
    if (db.tableNames().isEmpty() && !createAll(db))
        return failure(engineError(path, db));
    // New files need this too: createAll makes only the created fields, and the checks then add
    // the status fields and write their defaults into the first record.
    const Result checked = runChecks(db, path);
    if (!checked.ok)
        return checked;
    if (!t.commit())
        return failure(engineError(path, db));
    return {true, {}};
}

Result Check_DB()
{
    return checkDatabase(databasePath());
}

CallRows readCallRecords()
{
    return readCallRecords(databasePath());
}

CallRows readCallRecords(const QString &path)
{
    CallRows out;
    Database db;
    out.result = openExisting(db, path);
    if (!out.result.ok)
        return out;
    auto rs = db.openSelect(
        QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoteIdentifier(CallsTable)));
    if (!rs.isOpen()) {
        out.result = failure(QStringLiteral("%1: %2").arg(db.path(), rs.lastError()));
        return out;
    }
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        out.rows.push_back(recordOf(rs));
    return out;
}

// Test result before found: a failed open or query also leaves found false, while a code that
// simply has no row gives an ok result. In a newly created file the code "NONE" does match, since
// the first customer record carries it.
CustomerLookup readCustomer(const QString &custCode, const QString &path)
{
    CustomerLookup out;
    Database db;
    out.result = openExisting(db, path);
    if (!out.result.ok)
        return out;
    auto rs = db.openSelect(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ? COLLATE NOCASE ORDER BY rowid LIMIT 1")
            .arg(quoteIdentifier(CustomersTable), quoteIdentifier(QStringLiteral("CustCode"))),
        {custCode});
    if (!rs.isOpen()) {
        out.result = failure(QStringLiteral("%1: %2").arg(db.path(), rs.lastError()));
        return out;
    }
    rs.MoveFirst();
    if (rs.Eof())
        return out;
    out.found = true;
    out.customer = {rs.text("CustName"), rs.text("CustEmail"), rs.text("CustEmail2"),
                    rs.text("CustEmail3"), rs.text("CustINMM")};
    return out;
}

QString cleanSerial(const QString &serial)
{
    // indexOf gives -1 when there is no NUL, and then the whole serial is kept.
    QString s =
        serial.left(serial.indexOf(QChar(0)) < 0 ? serial.size() : serial.indexOf(QChar(0)));
    for (QChar &c : s) {
        // The limit of 128 is needed because isLetterOrNumber also accepts accented letters and
        // other scripts. "AB 12/3" becomes "AB_12_3", and "é" becomes "_". Replacing and not
        // deleting keeps the length, though different serials can end up as the same key.
        const bool keep = (c.unicode() < 128 && c.isLetterOrNumber()) || c == '-' || c == '_';
        if (!keep)
            c = '_';
    }
    return s;
}

EntryLookup Create_Missing_Graph_Entry(QString &serial)
{
    EntryLookup out;
    serial = cleanSerial(serial);
    // Taken before the replacement by "EMPTY", so the caller can still tell from currentSerial
    // that the instrument sent no serial, while serial and the record hold "EMPTY".
    out.currentSerial = serial;
    if (serial.isEmpty())
        serial = QStringLiteral("EMPTY");
    Database db;
    out.result = openExisting(db);
    if (!out.result.ok)
        return out;
    const QString table = quoteIdentifier(CallsTable);
    auto rs = db.openSelect(
        QStringLiteral(
            "SELECT * FROM %1 WHERE `GraphSerial` = ? COLLATE NOCASE ORDER BY rowid LIMIT 1")
            .arg(table),
        {serial});
    if (!rs.isOpen()) {
        out.result = failure(QStringLiteral("%1: %2").arg(db.path(), rs.lastError()));
        return out;
    }
    if (!rs.Eof()) {
        out.record = recordOf(rs);
        return out;
    }
    out.record = unknownCallerRecord(serial);
    QStringList names;
    for (const QString &f : callFields())
        names << quoteIdentifier(f);
    const QString placeholders = QStringList(QList<QString>(names.size(), "?")).join(", ");
    if (!db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, names.join(", "), placeholders),
                    valuesOf(out.record))) {
        out.result = failure(engineError(db.path(), db));
        return out;
    }
    out.created = true;
    return out;
}

Found Find_Graph_Serial(const QString &serial)
{
    Found out;
    Database db;
    out.result = openExisting(db);
    if (!out.result.ok)
        return out;
    // The query selects the constant 1, so a null result means no row. A failed query could look
    // the same, which is why lastError is tested before found is set.
    const QVariant hit =
        db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE `GraphSerial` = ? COLLATE NOCASE LIMIT 1")
                      .arg(quoteIdentifier(CallsTable)),
                  {serial});
    if (!db.lastError().isEmpty()) {
        out.result = failure(engineError(db.path(), db));
        return out;
    }
    out.found = !hit.isNull();
    return out;
}

WriteResult Save_Last_Success(const QString &serial, const QDateTime &when)
{
    return writeFirstMatch(CallsTable, QStringLiteral("GraphSerial"), serial, true, {"LastSuccess"},
                           {stampText(when)});
}

WriteResult stampLastMod(const QString &folder, const QDateTime &when, const QString &path)
{
    Database db;
    const Result opened = openExisting(db, path);
    if (!opened.ok)
        return {Write::Failed, opened.error};
    return stampLastModIn(db, folder, when);
}

QString failedDownloadsText(const std::vector<int> &numbers)
{
    QStringList out;
    for (int n : numbers)
        out << QString::number(n);
    return out.join(QLatin1Char(' '));
}

// The set both sorts and removes duplicates: "39 38 x 0 38" gives 38 and 39. A word too large for
// an int fails the conversion and is left out like any other word that is no number.
std::vector<int> failedDownloadNumbers(const QString &text)
{
    std::set<int> numbers;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = word.toInt(&ok);
        if (ok && n > 0)
            numbers.insert(n);
    }
    return {numbers.begin(), numbers.end()};
}

FailedDownloads updateFailedDownloads(const QString &serial, const std::vector<int> &add,
                                      const std::vector<int> &remove, int highest)
{
    Database db;
    const Result opened = openExisting(db);
    if (!opened.ok) {
        FailedDownloads out;
        out.write = {Write::Failed, opened.error};
        return out;
    }
    return updateFailedDownloadsIn(db, serial, add, remove, highest);
}

// The stamp comes first, and if it fails the number stays on the failed list. A folder without a
// location row gives NoRow, which does not stop the second step.
WriteResult eventStored(const QString &folder, const QDateTime &when, const QString &serial,
                        int number)
{
    Database db;
    const Result opened = openExisting(db);
    if (!opened.ok)
        return {Write::Failed, opened.error};
    const WriteResult stamped = stampLastModIn(db, folder, when);
    if (stamped.write == Write::Failed)
        return stamped;
    // The largest int as highest means nothing is dropped for being too high; only number is taken
    // off.
    const FailedDownloads off =
        updateFailedDownloadsIn(db, serial, {}, {number}, std::numeric_limits<int>::max());
    // NoRow from either step is turned into Written, so callers see only Written or Failed from
    // this function.
    return off.write.write == Write::Failed ? off.write : WriteResult{Write::Written, {}};
}

// LeftDL is stored as given and not counted from FailedDL. updateFailedDownloadsIn writes the same
// field when the list changes, so the later of the two calls decides its value.
WriteResult saveCallStatus(const QString &serial, const QDateTime &when, const QString &leftDL,
                           const QString &lastDL, const QString &lastStored)
{
    QStringList fields = {"LastSuccess", "LeftDL", "LastDL"};
    QVariantList values = {stampText(when), leftDL, lastDL};
    if (!lastStored.isEmpty()) {
        fields << QStringLiteral("LastStored");
        values << lastStored;
    }
    return writeFirstMatch(CallsTable, QStringLiteral("GraphSerial"), serial, true, fields, values);
}

// Unlike the other writes by serial, this one passes ignoreCase as false: "be12" does not match a
// record "BE12", and the result is then NoRow with nothing written.
WriteResult saveCallTime(const QString &serial, const QString &callDate, const QString &callHour)
{
    return writeFirstMatch(CallsTable, QStringLiteral("GraphSerial"), serial, false,
                           {"CallDate", "CallHour"}, {callDate, callHour});
}

} // namespace calldb
