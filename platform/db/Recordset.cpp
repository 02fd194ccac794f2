/*
 * Holds the rows of a table or select in memory and lets callers walk and change them, keeping
 * that copy in step with the database. openTable and openSelect fill an Impl through load; moves
 * then only shift pos and pass over rows marked deleted. Edits go into a separate buffer with a
 * dirty flag per field, and Update turns the dirty fields into an INSERT or UPDATE, then reads the
 * stored row back by its rowid. AddNew or Edit must come before setValue and Update, and a move
 * that is carried out drops a pending edit.
 */
#include "platform/db/Recordset.h"

#include "platform/db/Database.h"
#include "platform/db/SqlValues.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace platform::db {
namespace {

// Alias for the rowid that openTable selects ahead of the table's own columns. load skips it by
// position, so it does not show up among the field names.
const QString RowIdColumn = QStringLiteral("__rowid");

// With None, buffer and dirty may hold leftovers of an earlier edit and must not be read.
enum class Mode { None, AddNew, Edit };

// values runs parallel to Impl::fields. rowId stays 0 for a select, and a deleted row keeps its
// slot so that pos and the other indexes stay valid.
struct Row {
    QVariantList values;
    qint64 rowId = 0;
    bool deleted = false;
};

} // namespace

struct Recordset::Impl {
    QString connection;
    QString table; // stored table name; empty for a select
    QStringList fields;
    QStringList types;
    std::vector<Row> rows;
    // While open, ranges from -1 (before the first row) to rows.size() (past the last), so check
    // current() before indexing rows with it.
    int pos = 0;
    Mode mode = Mode::None;
    QVariantList buffer;
    std::vector<bool> dirty;
    QString error;
    bool open = false;

    // The false keeps Qt from opening a closed connection as a side effect, which is why Update
    // and Delete test isOpen themselves.
    QSqlDatabase db() const { return QSqlDatabase::database(connection, false); }

    int indexOf(const QString &field) const
    {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].compare(field, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    bool current() const { return pos >= 0 && pos < int(rows.size()) && !rows[pos].deleted; }

    // Returns false so that a caller can record the error and leave in one statement.
    bool fail(const QString &text)
    {
        error = text;
        return false;
    }

    // Reads every row of a prepared select; with a row id column first when rowIds is true.
    bool load(const QString &sql, const QVariantList &params, bool rowIds)
    {
        QSqlQuery q(db());
        QString err;
        if (!detail::run(q, sql, params, &err))
            return fail(err);
        const QSqlRecord rec = q.record();
        // For a table, result column 1 becomes fields[0], so types is indexed with i - first
        // below.
        const int first = rowIds ? 1 : 0;
        const QStringList declared = detail::declaredTypes(db(), sql);
        for (int i = first; i < rec.count(); ++i) {
            fields << rec.fieldName(i);
            // value(i) gives an empty string when declaredTypes came back shorter, and fromStorage
            // then passes the column's values through unchanged.
            types << declared.value(i);
        }
        while (q.next()) {
            Row row;
            if (rowIds)
                row.rowId = q.value(0).toLongLong();
            for (int i = first; i < rec.count(); ++i)
                row.values << detail::fromStorage(q.value(i), types[i - first]);
            rows.push_back(std::move(row));
        }
        // Set only after the rows are read, so a failed statement leaves the recordset closed. pos
        // is still 0: the first row is current at once, or Eof holds if there is none.
        open = true;
        return true;
    }

    // Reads one row of the table again by its row id (after an insert or update).
    bool reload(Row &row)
    {
        // Naming the columns instead of using * keeps the values in the order of fields and types.
        QStringList cols;
        for (const QString &f : fields)
            cols << quoteIdentifier(f);
        QSqlQuery q(db());
        QString err;
        if (!detail::run(q,
                         QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                             .arg(cols.join(QStringLiteral(", ")), quoteIdentifier(table)),
                         {row.rowId}, &err))
            return fail(err);
        if (!q.next())
            return fail(QStringLiteral("row no longer in the table"));
        // Cleared only once the row has been found, so a failed reload leaves the values in memory
        // as they were.
        row.values.clear();
        for (int i = 0; i < fields.size(); ++i)
            row.values << detail::fromStorage(q.value(i), types[i]);
        return true;
    }

    void skipDeletedForward()
    {
        // With rows 1 and 2 of four deleted, MoveNext from 0 arrives here with pos 1 and leaves
        // with 3. If no live row follows, pos ends at rows.size().
        while (pos < int(rows.size()) && pos >= 0 && rows[pos].deleted)
            ++pos;
    }

    void skipDeletedBackward()
    {
        while (pos >= 0 && pos < int(rows.size()) && rows[pos].deleted)
            --pos;
    }

    // Edit mode needs a current row, since rows[pos] is copied. Working on a copy means
    // CancelUpdate has nothing to restore.
    void startBuffer(Mode m)
    {
        mode = m;
        dirty.assign(fields.size(), false);
        buffer = m == Mode::Edit ? rows[pos].values : defaults();
    }

    // The table's default values as a new row shows them before it is stored. Only plain
    // literals are read; an expression default shows as null until the row is stored.
    QVariantList defaults() const
    {
        QVariantList values(fields.size());
        QSqlQuery q(db());
        if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table))))
            return values;
        while (q.next()) {
            const int i = indexOf(q.value(1).toString());
            if (i >= 0 && !q.value(4).isNull())
                values[i] =
                    detail::fromStorage(detail::literalValue(q.value(4).toString()), types[i]);
        }
        return values;
    }

    bool insert();
    bool update();
};

bool Recordset::Impl::insert()
{
    QStringList cols;
    QStringList marks;
    QVariantList params;
    // Only fields that were set are named. With fields id, name and done and only name set, the
    // statement has one column and one mark, and the database fills in the rest.
    for (int i = 0; i < fields.size(); ++i) {
        if (!dirty[i])
            continue;
        cols << quoteIdentifier(fields[i]);
        marks << QStringLiteral("?");
        params << buffer[i];
    }
    // SQL has no INSERT with an empty column list, so a row with nothing set needs the DEFAULT
    // VALUES form.
    const QString sql =
        cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table))
                       : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(quoteIdentifier(table), cols.join(QStringLiteral(", ")),
                                  marks.join(QStringLiteral(", ")));
    QSqlQuery q(db());
    QString err;
    if (!detail::run(q, sql, params, &err))
        return fail(err);
    Row row;
    row.rowId = q.lastInsertId().toLongLong();
    if (!reload(row))
        return false;
    // The row that was current before the new one stays current, also at the end.
    const bool atEnd = pos >= int(rows.size());
    // The new row goes last whatever the ORDER BY was. atEnd had to be taken first: with 3 rows
    // and pos 3, the push would make pos name the new row, so it moves on to 4.
    rows.push_back(std::move(row));
    if (atEnd)
        pos = int(rows.size());
    return true;
}

bool Recordset::Impl::update()
{
    QStringList sets;
    QVariantList params;
    for (int i = 0; i < fields.size(); ++i) {
        if (!dirty[i])
            continue;
        sets << quoteIdentifier(fields[i]) + QStringLiteral(" = ?");
        params << buffer[i];
    }
    // Nothing was set, so this succeeds without touching the database.
    if (sets.isEmpty())
        return true;
    // The row id is bound last because its mark stands in the WHERE clause, after those of the SET
    // list.
    params << rows[pos].rowId;
    QSqlQuery q(db());
    QString err;
    if (!detail::run(q,
                     QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                         .arg(quoteIdentifier(table), sets.join(QStringLiteral(", "))),
                     params, &err))
        return fail(err);
    return reload(rows[pos]);
}

// where and orderBy are put into the statement as SQL text, and params fills the ? marks in order.
// On failure the result is a closed recordset whose lastError tells why.
Recordset Database::openTable(const QString &table, const QString &where,
                              const QVariantList &params, const QString &orderBy)
{
    Recordset rs;
    rs.d->connection = connName_;
    if (!isOpen()) {
        rs.d->fail(QStringLiteral("database not open"));
        return rs;
    }
    rs.d->table = tableName(table);
    if (rs.d->table.isEmpty()) {
        rs.d->fail(QStringLiteral("no table %1").arg(table));
        return rs;
    }
    QString sql = QStringLiteral("SELECT rowid AS %1, * FROM %2")
                      .arg(RowIdColumn, quoteIdentifier(rs.d->table));
    if (!where.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // Without a given order the rows are sorted by rowid, so the walk does not depend on the query
    // plan.
    sql += QStringLiteral(" ORDER BY ") +
           (orderBy.trimmed().isEmpty() ? QStringLiteral("rowid") : orderBy);
    rs.d->load(sql, params, true);
    return rs;
}

// table stays empty here, which makes isUpdatable false and bars AddNew, Edit and Delete.
Recordset Database::openSelect(const QString &sql, const QVariantList &params)
{
    Recordset rs;
    rs.d->connection = connName_;
    if (!isOpen())
        rs.d->fail(QStringLiteral("database not open"));
    else
        rs.d->load(sql, params, false);
    return rs;
}

Recordset::Recordset() : d(std::make_unique<Impl>()) {}
// The destructor and moves are defaulted here because unique_ptr needs the complete Impl. A
// moved-from recordset has a null d, hence the tests of d in the methods.
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset &&) noexcept = default;
Recordset &Recordset::operator=(Recordset &&) noexcept = default;

bool Recordset::isOpen() const
{
    return d && d->open;
}

bool Recordset::isUpdatable() const
{
    return isOpen() && !d->table.isEmpty();
}

QString Recordset::lastError() const
{
    return d ? d->error : QString();
}

// Asks RecordCount rather than rows.size(), so Eof and Bof both hold once every row has been
// deleted.
bool Recordset::Eof() const
{
    return !isOpen() || RecordCount() == 0 || d->pos >= int(d->rows.size());
}

bool Recordset::Bof() const
{
    return !isOpen() || RecordCount() == 0 || d->pos < 0;
}

int Recordset::RecordCount() const
{
    if (!isOpen())
        return 0;
    int n = 0;
    for (const Row &r : d->rows)
        n += r.deleted ? 0 : 1;
    return n;
}

void Recordset::MoveFirst()
{
    if (!isOpen())
        return;
    // The buffer belongs to the row at pos, and update() writes to whichever row pos names, so the
    // edit has to end before pos changes.
    CancelUpdate();
    d->pos = 0;
    d->skipDeletedForward();
}

void Recordset::MoveLast()
{
    if (!isOpen())
        return;
    CancelUpdate();
    d->pos = int(d->rows.size()) - 1;
    d->skipDeletedBackward();
    // With no live row left, pos rests past the end, not at -1. An empty recordset thus goes from
    // -1 back to 0, as after opening.
    if (d->pos < 0)
        d->pos = int(d->rows.size());
}

void Recordset::MoveNext()
{
    // Already past the end, nothing happens, and a pending AddNew is kept.
    if (!isOpen() || d->pos >= int(d->rows.size()))
        return;
    CancelUpdate();
    ++d->pos;
    d->skipDeletedForward();
}

void Recordset::MovePrevious()
{
    if (!isOpen() || d->pos < 0)
        return;
    CancelUpdate();
    --d->pos;
    d->skipDeletedBackward();
}

QStringList Recordset::fieldNames() const
{
    return d ? d->fields : QStringList();
}

bool Recordset::hasField(const QString &name) const
{
    return d && d->indexOf(name) >= 0;
}

QVariant Recordset::value(const QString &field) const
{
    if (!isOpen())
        return {};
    const int i = d->indexOf(field);
    if (i < 0)
        return {};
    // The buffer comes first because during AddNew there may be no current row at all.
    if (d->mode != Mode::None)
        return d->buffer[i];
    return d->current() ? d->rows[d->pos].values[i] : QVariant();
}

QString Recordset::text(const QString &field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toString();
}

bool Recordset::setValue(const QString &field, const QVariant &value)
{
    if (!isOpen())
        return false;
    if (d->mode == Mode::None)
        return d->fail(QStringLiteral("set %1 without AddNew or Edit").arg(field));
    const int i = d->indexOf(field);
    if (i < 0)
        return d->fail(QStringLiteral("no field %1").arg(field));
    // Stored as given and converted only when bound, so value() returns this type until Update
    // reads the row back. Setting an equal value also marks the field dirty.
    d->buffer[i] = value;
    d->dirty[i] = true;
    return true;
}

bool Recordset::AddNew()
{
    // For a moved-from recordset the && yields false without touching d; otherwise fail records
    // the text and returns false.
    if (!isUpdatable())
        return d && d->fail(QStringLiteral("recordset cannot be changed"));
    d->startBuffer(Mode::AddNew);
    return true;
}

bool Recordset::Edit()
{
    if (!isUpdatable())
        return d && d->fail(QStringLiteral("recordset cannot be changed"));
    if (!d->current())
        return d->fail(QStringLiteral("no current record"));
    d->startBuffer(Mode::Edit);
    return true;
}

bool Recordset::Update()
{
    if (!isUpdatable() || d->mode == Mode::None)
        return d && d->fail(QStringLiteral("Update without AddNew or Edit"));
    if (!QSqlDatabase::database(d->connection, false).isOpen())
        return d->fail(QStringLiteral("database not open"));
    const bool ok = d->mode == Mode::AddNew ? d->insert() : d->update();
    if (ok) {
        // Left only on success: after an error, mode and buffer stay, so the caller can correct a
        // value and call Update again, or give up with CancelUpdate.
        d->mode = Mode::None;
        d->error.clear();
    }
    return ok;
}

void Recordset::CancelUpdate()
{
    if (d)
        d->mode = Mode::None;
}

bool Recordset::Delete()
{
    if (!isUpdatable())
        return d && d->fail(QStringLiteral("recordset cannot be changed"));
    if (!d->current())
        return d->fail(QStringLiteral("no current record"));
    if (!QSqlDatabase::database(d->connection, false).isOpen())
        return d->fail(QStringLiteral("database not open"));
    CancelUpdate();
    QSqlQuery q(d->db());
    QString err;
    if (!detail::run(
            q, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdentifier(d->table)),
            {d->rows[d->pos].rowId}, &err))
        return d->fail(err);
    // pos stays on the deleted row, whose fields now read as null. A loop that deletes and then
    // calls MoveNext therefore skips nothing.
    d->rows[d->pos].deleted = true;
    return true;
}

void Recordset::Close()
{
    if (!d)
        return;
    // The field names stay, so fieldNames and hasField still answer after closing.
    d->rows.clear();
    d->mode = Mode::None;
    d->open = false;
}

} // namespace platform::db
