/*
 * Reads and changes the call, location and customer records behind an editor, and prepares its
 * folder and notification inputs. The functions that run SQL open their own connection through
 * openCallDb and drop it on return, so no transaction spans two calls. Stored texts are matched
 * without regard to case, and where a key occurs in several rows, updateFirst changes the one with
 * the lowest rowid. A database that cannot be opened shows as false, nullopt, a default result or
 * an error text.
 */
#include "dunmere/CallEditor.h"

#include "common/calldb/CallDb.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/fs/Paths.h"
#include "texts/Texts.h"

#include <QDir>
#include <QFileInfo>

namespace dunmere {
namespace {

using platform::db::Database;
using platform::db::quoteIdentifier;

// The call database, opened for one step; null when it cannot be opened.
std::unique_ptr<Database> openCallDb()
{
    auto db = std::make_unique<Database>();
    if (!db->open(calldb::databasePath(), false))
        return nullptr;
    return db;
}

// "UPPER(field) = UPPER(?)", the editor's way of matching a stored text.
QString matches(const QString &field)
{
    return QStringLiteral("UPPER(%1) = UPPER(?)").arg(quoteIdentifier(field));
}

// Restricts an update to the matching row with the lowest rowid. With no match, min gives NULL,
// which equals nothing, so no row changes.
QString firstRowOf(const QString &table, const QString &field)
{
    return QStringLiteral("rowid = (SELECT min(rowid) FROM %1 WHERE %2)")
        .arg(quoteIdentifier(table), matches(field));
}

bool updateFirst(const QString &table, const QString &keyField, const QString &key,
                 const QString &field, const QString &value)
{
    auto db = openCallDb();
    return db && db->execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                                 .arg(quoteIdentifier(table), quoteIdentifier(field),
                                      firstRowOf(table, keyField)),
                             {value, key});
}

} // namespace

QString correctFolder(const QString &typed, const std::function<bool(const QString &)> &exists)
{
    const QChar colon(QLatin1Char(':'));
    QString t = typed;
    if (t.isEmpty()) {
        t = EmptyFolderText;
    } else {
        // A path without an existing drive goes under C: with its colons removed: "Q:\vx" becomes
        // "C:\Q\vx" when Q: does not exist, and a network path "\\srv\vx" ends as "C:\srv\vx" once
        // the doubled backslashes collapse.
        if (t.size() < 2 || t[1] != colon || !exists(t.left(2)))
            t = QStringLiteral("C:\\") + QString(t).remove(colon);
        // Keeps only the drive's colon: "D:\a:b" becomes "D:\ab".
        while (t.indexOf(colon, 2) >= 0)
            t = t.left(1) + colon + t.mid(1).remove(colon);
        t.replace(QLatin1Char('/'), QLatin1Char('\\'));
        // Repeated because one replacement turns four backslashes into two.
        while (t.contains(QStringLiteral("\\\\")))
            t.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    }
    // Adds a missing root backslash: "D:" becomes "D:\" and "D:data" becomes "D:\data".
    if (t.size() < 3 || t[2] != QLatin1Char('\\'))
        t = t.left(2) + QLatin1Char('\\') + t.mid(2);
    return t;
}

QString refusalText(const QString &field, const QString &value)
{
    static const std::pair<const char *, const char *> captions[] = {
        {"GraphSerial", "Serial #:"},
        {"GraphPhone", "Phone #:"},
        {"GraphFolder", "Events stored to folder:"},
        {"CallFRQ", "Call Frequency:"},
        {"CallDate", "Next Call:"},
        {"CallHour", "On Hour:"},
        {"UnlockCode", "Unlock Code:"},
        {"CDelay", "Communications Delay:"},
        {"TDelay", "Timeout Delay:"},
        {"ModemINIT", "Modem Init String:"},
        {"DialRetry", "Dial Retries:"},
        {"Firmware", "Download New Events only"}};
    // An empty result means the value is accepted. Below, a field without a listed caption is
    // named by its own field name.
    if (!value.isEmpty() || !calldb::refusesEmpty(field))
        return {};
    QString caption = field;
    for (const auto &[name, text] : captions)
        if (field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            caption = QString::fromLatin1(text);
    return texts::LoadResString(1580).arg(caption);
}

QString firstFreePlaceholderSerial()
{
    for (int n = 0;; ++n) {
        const QString candidate = None + QString::number(n);
        const calldb::Found f = calldb::Find_Graph_Serial(candidate);
        // With the numbers 0 and 1 taken, the result ends in 2. A failed lookup also returns the
        // candidate, which keeps an unreadable database from making this loop endless.
        if (!f.found || !f.result.ok)
            return candidate;
    }
}

NotificationView viewNotifications(const QString &stored, const QString &customer)
{
    NotificationView v;
    if (stored.isEmpty() || stored == None) {
        v.code = QStringLiteral("XX");
        return v;
    }
    v.code = stored;
    // The first letter carries web posting and the last the message kind: "WS" turns on webPosting
    // and sms, while "NX" turns on none of the three.
    v.webPosting = stored.startsWith(QLatin1Char('W'));
    v.sms = stored.endsWith(QLatin1Char('S'));
    v.email = stored.endsWith(QLatin1Char('E'));
    v.pathEnabled = v.sms && customer != None;
    return v;
}

QString withWebPosting(const QString &code, bool ticked)
{
    // The last letter is kept: "NS" becomes "WS" when ticked.
    return QString(QLatin1Char(ticked ? 'W' : 'N')) + code.right(1);
}

// Keeps the two message kinds exclusive. With both ticked, the one just clicked wins: "WS" with
// clicked at 1 becomes "WE". With neither ticked the last letter is X, and the web posting letter
// stays in each case.
PairOutcome afterPairClick(const QString &code, int clicked, bool smsTicked, bool emailTicked)
{
    const QString first = code.left(1);
    if (!smsTicked && !emailTicked)
        return {first + QLatin1Char('X'), false, false, false};
    if (clicked == 1)
        return {first + QLatin1Char('E'), false, true, false};
    return {first + QLatin1Char('S'), true, false, true};
}

// An unopened database, an unreadable table and a missing row give the same nullopt, so a caller
// cannot tell them apart.
std::optional<Location> findLocation(const QString &folder)
{
    auto db = openCallDb();
    if (!db)
        return std::nullopt;
    platform::db::Recordset rs =
        db->openTable(calldb::LocationsTable, matches("LocPath"), {folder});
    if (!rs.isOpen() || rs.Eof())
        return std::nullopt;
    return Location{rs.text("LocTitle"), rs.text("CustCode")};
}

bool addLocation(const QString &folder, const QString &title, const QString &custCode)
{
    auto db = openCallDb();
    return db && db->execute(QStringLiteral("INSERT INTO %1 (LocPath, LocTitle, CustCode, LocCode, "
                                            "LocPosition1, LocPosition2) VALUES (?, ?, ?, ?, ?, ?)")
                                 .arg(quoteIdentifier(calldb::LocationsTable)),
                             {folder, title, custCode, None, None, None});
}

bool setLocationCustomer(const QString &folder, const QString &custCode)
{
    return updateFirst(calldb::LocationsTable, "LocPath", folder, "CustCode", custCode);
}

bool setLocationTitle(const QString &folder, const QString &title)
{
    return updateFirst(calldb::LocationsTable, "LocPath", folder, "LocTitle", title);
}

std::optional<QString> customerUnits(const QString &custCode)
{
    auto db = openCallDb();
    if (!db)
        return std::nullopt;
    platform::db::Recordset rs =
        db->openTable(calldb::CustomersTable, matches("CustCode"), {custCode});
    if (!rs.isOpen() || rs.Eof())
        return std::nullopt;
    return rs.text("CustINMM");
}

// The code is stored in upper case; lookups through matches() find it in whatever case it is
// typed.
bool addCustomer(const QString &custCode)
{
    auto db = openCallDb();
    return db &&
           db->execute(QStringLiteral(
                           "INSERT INTO %1 (CustCode, CustPassword, CustName, CustEmail, "
                           "CustEmail2, CustEmail3, CustINMM) VALUES (?, '', '', '', '', '', '')")
                           .arg(quoteIdentifier(calldb::CustomersTable)),
                       {custCode.toUpper()});
}

bool setCustomerUnits(const QString &custCode, const QString &units)
{
    return updateFirst(calldb::CustomersTable, "CustCode", custCode, "CustINMM", units);
}

FolderLinks folderLinks(const QString &folder, const QString &serial, const QString &newCode,
                        const QString &previousCode)
{
    FolderLinks links;
    auto db = openCallDb();
    if (!db)
        return links;
    const auto same = [](const QString &a, const QString &b) { return a.toUpper() == b.toUpper(); };
    platform::db::Recordset rs = db->openSelect(
        QStringLiteral("SELECT rowid, GraphSerial, CustCode FROM %1 WHERE %2 ORDER BY rowid")
            .arg(quoteIdentifier(calldb::CallsTable), matches("GraphFolder")),
        {folder});
    // Takes in all call records that store to this folder. For serial A1 moving from K1 to K2,
    // with rows A1/K1 and B2/K1, thisRow and otherInstruments become true and alreadyLinked stays
    // false. If several rows fit the serial and the previous code, rowId ends as the highest,
    // because the rows come in rowid order.
    for (; rs.isOpen() && !rs.Eof(); rs.MoveNext()) {
        const bool thisSerial = same(rs.text("GraphSerial"), serial);
        const QString code = rs.text("CustCode");
        if (same(code, newCode) && thisSerial)
            links.alreadyLinked = true;
        if (same(code, previousCode) && thisSerial) {
            links.thisRow = true;
            links.rowId = rs.value("rowid").toLongLong();
        }
        if (same(code, previousCode) && !thisSerial)
            links.otherInstruments = true;
    }
    return links;
}

// Addresses the record by the rowid from folderLinks, so other records with the same serial or
// folder keep their customer.
bool setRecordCustomer(qint64 rowId, const QString &custCode)
{
    auto db = openCallDb();
    return db && db->execute(QStringLiteral("UPDATE %1 SET CustCode = ? WHERE rowid = ?")
                                 .arg(quoteIdentifier(calldb::CallsTable)),
                             {custCode, rowId});
}

bool freeLocationIfUnused(const QString &folder)
{
    auto db = openCallDb();
    if (!db)
        return false;
    const QVariant users =
        db->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                       .arg(quoteIdentifier(calldb::CallsTable), matches("GraphFolder")),
                   {folder});
    // True here means that nothing had to change, not that the location was freed. Freeing sets
    // its customer to None and keeps the row.
    if (users.toInt() > 0)
        return true;
    return setLocationCustomer(folder, None);
}

StatusRows readStatusRows()
{
    StatusRows out;
    auto db = openCallDb();
    if (!db) {
        out.error = calldb::databasePath();
        return out;
    }
    // Subselects take the first location for each call record, where a join would repeat a call
    // whose folder is listed twice. Calls without a location still appear.
    const QString sql =
        QStringLiteral(
            "SELECT t.GraphSerial, t.LastStored, t.LastDL, t.LeftDL, t.LastSuccess, t.GraphFolder, "
            "(SELECT l.rowid FROM %2 l WHERE UPPER(l.LocPath) = UPPER(t.GraphFolder) ORDER BY "
            "l.rowid LIMIT 1) "
            "AS loc, (SELECT l.LocTitle FROM %2 l WHERE UPPER(l.LocPath) = UPPER(t.GraphFolder) "
            "ORDER BY l.rowid LIMIT 1) AS title FROM %1 t ORDER BY t.rowid")
            .arg(quoteIdentifier(calldb::CallsTable), quoteIdentifier(calldb::LocationsTable));
    platform::db::Recordset rs = db->openSelect(sql);
    if (!rs.isOpen()) {
        out.error = rs.lastError();
        return out;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        // The location's rowid tells a missing location, shown as "N/A", from one that exists but
        // has no title.
        const bool located = !rs.value("loc").isNull();
        out.rows.push_back({rs.text("GraphSerial"),
                            located ? rs.text("title") : QStringLiteral("N/A"),
                            rs.text("LastStored"), rs.text("LastDL"), rs.text("LeftDL"),
                            rs.text("LastSuccess"), rs.text("GraphFolder")});
    }
    out.ok = true;
    return out;
}

} // namespace dunmere
