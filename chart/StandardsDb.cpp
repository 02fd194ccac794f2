/*
 * Opens the standards database, creating or completing it first where needed, and reads, adds and
 * deletes the standards in it. Opening settles the path, then checks for the titles table and the
 * three line tables, and builds what is absent in one transaction. A standard's title row and its
 * limit points are tied together only by number: BOMDEX in the titles equals Index in the line
 * tables. Each routine that writes does so inside a transaction and commits as its last step, so
 * an early return leaves the change uncommitted.
 */
#include "chart/StandardsDb.h"

#include "chart/LimitCurves.h"
#include "chart/ShippedStandards.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace chart {

using platform::db::Database;
using platform::db::FieldDef;
using platform::db::FieldType;

namespace {

std::vector<FieldDef> titleFields()
{
    return {{"BOMDEX", FieldType::Long, 0, {}},
            {"BOMSTAND", FieldType::Text, 50, {}},
            {"BOMTITLE", FieldType::Text, 255, {}},
            {"SFRQ", FieldType::Double, 0, {}},
            {"EFRQ", FieldType::Double, 0, {}}};
}

// Index repeats the BOMDEX of the standard a point belongs to, so it occurs once per point and is
// not unique.
std::vector<FieldDef> lineFields()
{
    return {{"Index", FieldType::Long, 0, {}},
            {"FRQ", FieldType::Double, 0, {}},
            {"AMP", FieldType::Double, 0, {}}};
}

// The result is false in every case, so a caller can record the reason and fail in a single return
// statement.
bool setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Runs inside the transaction of completeSchema, which also reports the database's error when this
// returns false. Element n of a standard's lines goes to table n + 1, so a standard may have at
// most LineTableCount lines.
bool writeShipped(Database &db)
{
    for (const ShippedStandard &s : shippedStandards()) {
        if (!db.execute(QStringLiteral("INSERT INTO `BOMTITLES` (`BOMDEX`, `BOMSTAND`, "
                                       "`BOMTITLE`, `SFRQ`, `EFRQ`) VALUES (?, ?, ?, ?, ?)"),
                        {s.bomdex, s.key, s.title, s.sfrq, s.efrq}))
            return false;
        for (int n = 0; n < s.lines.size(); ++n) {
            const QString insert = QStringLiteral("INSERT INTO %1 (`Index`, `FRQ`, `AMP`) "
                                                  "VALUES (?, ?, ?)")
                                       .arg(platform::db::quoteIdentifier(lineTableName(n + 1)));
            for (const LimitPoint &p : s.lines[n])
                if (!db.execute(insert, {s.bomdex, p.frq, p.amp}))
                    return false;
        }
    }
    return true;
}

// Creates whichever of the four tables is missing; seeds the standards only
// when BOMTITLES itself was missing.
bool completeSchema(Database &db, QString *error)
{
    platform::db::Transaction tx(db);
    if (!tx.active())
        return setError(error, db.lastError());
    // Must be read before the table is created, since afterwards the test could no longer tell a
    // new table from one that holds the user's standards.
    const bool newTitles = !db.tableExists(TitlesTable);
    if (newTitles && !db.createTable(TitlesTable, titleFields()))
        return setError(error, db.lastError());
    for (int n = 1; n <= LineTableCount; ++n)
        if (!db.tableExists(lineTableName(n)) && !db.createTable(lineTableName(n), lineFields()))
            return setError(error, db.lastError());
    // Seeding comes after the loop because the shipped points go into the line tables, which must
    // exist by then.
    if (newTitles && !writeShipped(db))
        return setError(error, db.lastError());
    if (!tx.commit())
        return setError(error, db.lastError());
    return true;
}

} // namespace

QString standardsDbPath()
{
    const QString folder = platform::fs::Paths::programFolder();
    // The body returns at once, so this takes the first match and keeps the spelling found on
    // disk; with no match the default name below is used.
    for (const QString &name : platform::fs::listFiles(folder, StandardsFileName))
        return platform::fs::Paths::join(folder, name);
    return platform::fs::Paths::join(folder, StandardsFileName);
}

QString lineTableName(int line)
{
    return QStringLiteral("BOMSET %1").arg(line);
}

bool isLineTableName(const QString &name)
{
    // At most nine digits are accepted, so the number always fits an int.
    static const QRegularExpression pattern(QStringLiteral("^BOMSET [0-9]{1,9}$"));
    return pattern.match(name).hasMatch();
}

bool openStandardsDb(Database &db, QString *error)
{
    return openStandardsDb(db, QString(), error);
}

bool openStandardsDb(Database &db, const QString &pathOrDefault, QString *error)
{
    const QString path = pathOrDefault.isEmpty() ? standardsDbPath() : pathOrDefault;
    // Remembered before opening, because opening may create the file; it later decides whether a
    // failed attempt deletes it.
    const bool existed = platform::fs::fileExists(path);
    if (!existed && !platform::fs::createFolder(QFileInfo(path).absolutePath()))
        return setError(error, QStringLiteral("cannot create the folder of %1").arg(path));
    if (!db.open(path, !existed))
        return setError(error, db.lastError());
    // A complete database takes this way out, without starting a transaction or writing anything.
    if (db.tableExists(TitlesTable) && db.tableExists(lineTableName(1)) &&
        db.tableExists(lineTableName(2)) && db.tableExists(lineTableName(3)))
        return true;
    if (completeSchema(db, error))
        return true;
    // Closed before the deletion, since some platforms refuse to delete an open file. A file that
    // was there before is kept.
    db.close();
    if (!existed)
        platform::fs::deleteFile(path); // never leave a half-made database behind
    return false;
}

bool ensureStandardsDb(QString *error)
{
    Database db;
    return openStandardsDb(db, error);
}

// Reading and writing standards ---------------------------------------------

namespace {

StandardRow standardRowOf(const platform::db::Recordset &rs)
{
    return {rs.value(QStringLiteral("BOMDEX")).toInt(), rs.text(QStringLiteral("BOMSTAND")),
            rs.text(QStringLiteral("BOMTITLE")), rs.value(QStringLiteral("SFRQ")).toDouble(),
            rs.value(QStringLiteral("EFRQ")).toDouble()};
}

// Supplies a general text when the database gives none, so a failure never reaches the user with
// an empty reason.
bool failWith(Database &db, QString *error)
{
    return setError(error,
                    db.lastError().isEmpty() ? QStringLiteral("database error") : db.lastError());
}

} // namespace

QString missingTitleField(const Database &db, std::initializer_list<const char *> fields)
{
    const QString table = QString::fromLatin1(TitlesTable);
    if (!db.tableExists(table))
        return QStringLiteral("%1 has no table %2").arg(QFileInfo(db.path()).fileName(), table);
    for (const char *field : fields)
        if (!db.fieldExists(table, QLatin1String(field)))
            return QStringLiteral("%1 has no field %2").arg(table, QLatin1String(field));
    return {};
}

std::vector<StandardRow> readStandardRows(Database &db, QString *error)
{
    std::vector<StandardRow> rows;
    const QString missing =
        missingTitleField(db, {"BOMDEX", "BOMSTAND", "BOMTITLE", "SFRQ", "EFRQ"});
    // An empty result also comes from a table without rows, so only the error text tells the two
    // apart; it is left untouched on success.
    if (!missing.isEmpty()) {
        setError(error, missing);
        return rows;
    }
    // The rowid order decides which of several rows with the same BOMDEX counts as first, and
    // deleteStandard picks its row by the same order.
    auto rs = db.openSelect(QStringLiteral("SELECT `BOMDEX`, `BOMSTAND`, `BOMTITLE`, `SFRQ`, "
                                           "`EFRQ` FROM `BOMTITLES` ORDER BY rowid"));
    if (!rs.isOpen()) {
        setError(error, rs.lastError().isEmpty() ? db.lastError() : rs.lastError());
        return rows;
    }
    for (; !rs.Eof(); rs.MoveNext())
        rows.push_back(standardRowOf(rs));
    return rows;
}

std::optional<StandardRow> findStandardByIndex(Database &db, int index)
{
    // No error is passed on, so a table that cannot be read looks the same as an index that is not
    // there.
    for (const StandardRow &row : readStandardRows(db))
        if (row.bomdex == index)
            return row;
    return std::nullopt;
}

// Sorts its own copy, then looks for the first step larger than 1. For 5, 1, 2, 2 the sorted order
// is 1, 2, 2, 5; the step from 2 to 5 gives 3. For 3, 4 there is no gap, so the result is 5, and 1
// and 2 stay unused.
int allocateIndex(std::vector<int> indices)
{
    if (indices.empty())
        return 1;
    std::sort(indices.begin(), indices.end());
    int candidate = indices.front();
    for (std::size_t i = 1; i < indices.size(); ++i) {
        if (indices[i] - candidate > 1)
            return indices[i - 1] + 1;
        candidate = indices[i];
    }
    return indices.back() + 1;
}

int allocateIndex(Database &db)
{
    std::vector<int> indices;
    for (const StandardRow &row : readStandardRows(db))
        indices.push_back(row.bomdex);
    return allocateIndex(std::move(indices));
}

// Both sides are compared as float, so a tiny excess in double arithmetic does not lose the last
// point. From 4.5 to 7 this gives 4.5, 5.5 and 6.5; a start above the end gives no points.
std::vector<double> newLineFrequencies(double start, double end)
{
    std::vector<double> out;
    // Counted, not summed, so that a long line does not drift.
    for (int n = 0; float(start + n) <= float(end); ++n)
        out.push_back(float(start + n));
    return out;
}

bool addStandard(Database &db, const StandardRow &row, int lines, QString *error)
{
    platform::db::Transaction tx(db);
    if (!tx.active())
        return failWith(db, error);
    // The limits are rounded to float like the points, so the stored SFRQ equals the first point's
    // frequency exactly.
    if (!db.execute(
            QStringLiteral("INSERT INTO `BOMTITLES` (`BOMDEX`, `BOMSTAND`, `BOMTITLE`, "
                           "`SFRQ`, `EFRQ`) VALUES (?, ?, ?, ?, ?)"),
            {row.bomdex, row.key, row.title, double(float(row.sfrq)), double(float(row.efrq))}))
        return failWith(db, error);
    const std::vector<double> frequencies = newLineFrequencies(row.sfrq, row.efrq);
    for (int n = 1; n <= lines; ++n) {
        // A table name cannot be bound as a parameter, so it is quoted into the text, while the
        // values are bound.
        const QString insert =
            QStringLiteral("INSERT INTO %1 (`Index`, `FRQ`, `AMP`) VALUES (?, ?, 0)")
                .arg(platform::db::quoteIdentifier(lineTableName(n)));
        for (double f : frequencies)
            if (!db.execute(insert, {row.bomdex, f}))
                return failWith(db, error);
    }
    return tx.commit() || failWith(db, error);
}

bool deleteStandard(Database &db, int index, QString *error)
{
    platform::db::Transaction tx(db);
    if (!tx.active())
        return failWith(db, error);
    // Goes by the tables actually present instead of counting to LineTableCount. The points go
    // first, but a failure at any table returns before the commit.
    for (const QString &table : db.tableNames())
        if (isPointTableName(table) &&
            !db.execute(QStringLiteral("DELETE FROM %1 WHERE `Index` = ?")
                            .arg(platform::db::quoteIdentifier(table)),
                        {index}))
            return failWith(db, error);
    // Removes a single title row even if several share the index: with two rows numbered 7 the
    // earlier one goes and the later stays, though the points under 7 are gone for both.
    if (!db.execute(QStringLiteral("DELETE FROM `BOMTITLES` WHERE rowid = (SELECT rowid FROM "
                                   "`BOMTITLES` WHERE `BOMDEX` = ? ORDER BY rowid LIMIT 1)"),
                    {index}))
        return failWith(db, error);
    return tx.commit() || failWith(db, error);
}

} // namespace chart
