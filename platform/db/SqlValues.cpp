/*
 * Converts values between QVariant and the form kept in SQLite, and runs prepared statements. run
 * sends each parameter through toStorage; fromStorage reverses this for results, guided by the
 * type names from declaredTypes, because SQLite has no storage class for booleans or dates.
 * sqlLiteral and literalValue handle values written as SQL text.
 */
#include "platform/db/SqlValues.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

namespace platform::db::detail {
namespace {

// For four-digit years, text in this layout sorts in time order, so ORDER BY and comparisons work
// on the stored form.
const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// BOOL and YESNO match anywhere in the name, so BOOLEAN counts, but BIT must be the whole name.
bool isBoolType(const QString &t)
{
    return t.contains(QLatin1String("BOOL"), Qt::CaseInsensitive) ||
           t.contains(QLatin1String("YESNO"), Qt::CaseInsensitive) ||
           t.compare(QLatin1String("BIT"), Qt::CaseInsensitive) == 0;
}

bool isDateType(const QString &t)
{
    return t.contains(QLatin1String("DATE"), Qt::CaseInsensitive) ||
           t.contains(QLatin1String("TIME"), Qt::CaseInsensitive);
}

// An invalid result tells fromStorage to keep the original text.
QDateTime parseDateTime(const QString &text)
{
    QDateTime d = QDateTime::fromString(text, DateTimeFormat);
    if (!d.isValid())
        d = QDateTime::fromString(text, Qt::ISODate);
    if (!d.isValid()) {
        QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (day.isValid())
            d = QDateTime(day, QTime(0, 0));
    }
    return d;
}

} // namespace

QVariant toStorage(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QDateTime:
        return value.toDateTime().toString(DateTimeFormat);
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0)).toString(DateTimeFormat);
    case QMetaType::QTime:
        // The fixed date gives a bare time the same layout as other stored values: 14:30 becomes
        // 1899-12-30 14:30:00, which parseDateTime can read.
        return QStringLiteral("1899-12-30 ") + value.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        return value;
    }
}

QVariant fromStorage(const QVariant &value, const QString &declaredType)
{
    if (value.isNull())
        return value;
    if (isBoolType(declaredType)) {
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return true;
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return false;
        }
        // Any nonzero number is true, -1 included. Text other than true or false goes through the
        // same conversion, so "1" is true and non-numeric text is false.
        return value.toLongLong() != 0;
    }
    if (isDateType(declaredType) && value.typeId() == QMetaType::QString) {
        const QDateTime d = parseDateTime(value.toString());
        // Text that cannot be parsed falls through and is returned as it stands, so no data is
        // hidden.
        if (d.isValid())
            return d;
    }
    return value;
}

QString sqlLiteral(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    // Converting first turns a bool into an int, so true is written as 1 without quotes, while
    // dates become quoted text.
    const QVariant v = toStorage(value);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // 17 significant digits are enough for a double to read back exactly.
        return QString::number(v.toDouble(), 'g', 17);
    default:
        return '\'' + v.toString().replace('\'', QStringLiteral("''")) + '\'';
    }
}

QVariant literalValue(const QString &literal)
{
    const QString t = literal.trimmed();
    // The length test keeps a single quote mark from counting as both the opening and the closing
    // one.
    if (t.size() >= 2 && t.startsWith('\'') && t.endsWith('\''))
        return t.mid(1, t.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    bool ok = false;
    // Integers are tried first, so 5 stays an integer while 5.0 becomes a double. NULL and
    // expressions such as CURRENT_TIMESTAMP fit neither and give an invalid QVariant.
    const qlonglong n = t.toLongLong(&ok);
    if (ok)
        return n;
    const double d = t.toDouble(&ok);
    if (ok)
        return d;
    return {};
}

bool run(QSqlQuery &query, const QString &sql, const QVariantList &params, QString *error)
{
    // Has to be set before exec. Rows can then be read only once, front to back.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    for (const QVariant &p : params)
        query.addBindValue(toStorage(p));
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    if (error)
        error->clear();
    return true;
}

sqlite3 *handleOf(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.isOpen() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    // The type held by the QVariant depends on the driver, so its name is checked before the cast.
    // The handle still belongs to the connection and must not be closed by the caller.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.constData());
}

QStringList declaredTypes(const QSqlDatabase &db, const QString &sql)
{
    QStringList types;
    sqlite3 *h = handleOf(db);
    if (!h)
        return types;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    // The statement is compiled but not stepped, so its ? marks can stay unbound and no rows are
    // read.
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return types;
    }
    const int n = sqlite3_column_count(stmt);
    for (int i = 0; i < n; ++i) {
        const char *t = sqlite3_column_decltype(stmt, i);
        // Computed columns have no declared type; an empty entry keeps the list aligned with the
        // column indexes.
        types << (t ? QString::fromUtf8(t) : QString());
    }
    sqlite3_finalize(stmt);
    return types;
}

} // namespace platform::db::detail
