/*
 * Looks up a standard by its key and turns the rows of the point tables into line segments.
 * readTables loads the rows of all standards once; limitCurves then picks those of one number and
 * hands each point table to ordinarySegments or to the class walk, without touching the database
 * again. Both rules work on neighbouring rows, so the stored order must survive from the query to
 * the segments.
 */
#include "chart/LimitCurves.h"

#include "chart/StandardsDb.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <algorithm>
#include <optional>

namespace chart {

using platform::db::Database;
using platform::db::Recordset;

namespace {

constexpr double CurveEndFrequency = 100;
const QLatin1String PointTablePrefix("BOMSET");

QString withoutLeadingBlanks(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

std::optional<int> intField(const Recordset &rs, const char *field)
{
    // ok stays false for a null field, so null counts as unreadable and not as 0.
    bool ok = false;
    const QVariant v = rs.value(QLatin1String(field));
    const int n = v.isNull() ? 0 : v.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// FRQ and AMP are single-precision numbers.
std::optional<double> singleField(const Recordset &rs, const char *field)
{
    bool ok = false;
    const QVariant v = rs.value(QLatin1String(field));
    // Every FRQ and AMP is rounded to float before it is widened, so the exact comparisons in
    // ClassWalk set like against like.
    const float f = v.isNull() ? 0.0f : v.toFloat(&ok);
    return ok ? std::optional<double>(f) : std::nullopt;
}

// SQL promises no row order without ORDER BY, and both curve rules depend on it. The table name is
// quoted here; fields goes in as given, so its column names must arrive ready quoted.
Recordset openInStoredOrder(Database &db, const QString &table, const QString &fields)
{
    return db.openSelect(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                             .arg(fields, platform::db::quoteIdentifier(table)));
}

std::vector<PointRow> readPointRows(Database &db, const QString &table)
{
    std::vector<PointRow> rows;
    Recordset rs = openInStoredOrder(db, table, QStringLiteral("*"));
    if (!rs.isOpen())
        return rows; // a table that cannot be opened draws nothing
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto index = intField(rs, "Index");
        const auto frq = singleField(rs, "FRQ");
        const auto amp = singleField(rs, "AMP");
        if (index && frq && amp)
            rows.push_back({*index, {*frq, *amp}});
    }
    return rows;
}

// Only the frequency is cut; the amplitude is kept and not interpolated, so (150, 2) becomes (100,
// 2).
CurvePoint clampedEnd(CurvePoint p)
{
    p.frq = std::min(p.frq, CurveEndFrequency);
    return p;
}

// The class walk over one table's rows: a cursor with the current row.
class ClassWalk {
public:
    // Holds a reference to rows, which must outlive the walk. The cursor and the output are not
    // reset, so an object serves one run.
    ClassWalk(const std::vector<PointRow> &rows, int bomdex) : rows_(rows), bomdex_(bomdex) {}

    std::vector<CurveSegment> run()
    {
        // The size test comes first because ours() reads the row at the cursor unchecked.
        while (at_ < rows_.size() && !ours())
            ++at_;
        if (atEnd())
            return out_;
        p_ = q_ = rows_[at_].point;
        while (p_.frq < CurveEndFrequency && !atEnd()) {
            if (!ours()) {
                ++at_;
                continue;
            }
            // A pass starts where the previous line or step ended, which onePass left in Q.
            p_ = q_;
            if (!next())
                break;
            q_ = rows_[at_].point;
            onePass();
        }
        return out_;
    }

private:
    bool atEnd() const { return at_ >= rows_.size(); }
    bool ours() const { return rows_[at_].index == bomdex_; }
    bool next() { return ++at_ < rows_.size(); }

    // Moves on and shifts P, Q; false when the run stops at this row.
    bool advance()
    {
        const bool more = next();
        // P moves on even when the rows have run out, so the last row still becomes the end of the
        // line.
        p_ = q_;
        if (!more)
            return false;
        q_ = rows_[at_].point;
        // The run stops at another standard's row or at one of 100 Hz or more. Q already holds
        // that row; P is the point before it.
        return ours() && q_.frq < CurveEndFrequency;
    }

    void onePass()
    {
        const CurvePoint s = p_;
        std::optional<CurveSegment> step;
        if (q_.amp != p_.amp) {
            // Rows (1, 0.2), (5, 0.3), (10, 0.5), (20, 0.5) stop with P = (10, 0.5) and Q = (20,
            // 0.5). The line goes from (1, 0.2) straight to (10, 0.5), and (5, 0.3) is not drawn.
            while (q_.amp != p_.amp && advance()) {
            }
        } else {
            bool stopped = false;
            while (q_.amp == p_.amp) {
                if (!advance()) {
                    stopped = true;
                    break;
                }
            }
            // Rows (1, 0.2), (10, 0.2), (10, 0.5) leave P = (10, 0.2) and Q = (10, 0.5), so the
            // plateau's line is followed by a step up at 10 Hz. A stopped run gives no step, as Q
            // may then belong to another standard.
            if (!stopped && q_.frq == p_.frq)
                step = CurveSegment{p_, {p_.frq, q_.amp}};
        }
        const CurvePoint e = clampedEnd(p_);
        out_.push_back({s, e});
        if (step) {
            step->to = clampedEnd(step->to);
            out_.push_back(*step);
            p_ = step->from;
            q_ = step->to;
        } else {
            // P goes back to the start of the line, so the loop test in run looks at where the
            // line began, not at its end.
            p_ = s;
            q_ = e;
        }
    }

    const std::vector<PointRow> &rows_;
    const int bomdex_;
    std::size_t at_ = 0;
    CurvePoint p_, q_;
    std::vector<CurveSegment> out_;
};

} // namespace

StandardLookup findStandardByKey(Database &db, const QString &key,
                                 const std::function<void()> &afterRecord)
{
    StandardLookup result;
    const QString missing = missingTitleField(db, {"BOMDEX", "BOMSTAND", "BOMTITLE"});
    if (!missing.isEmpty()) {
        result.status = LookupStatus::Unreadable;
        result.error = missing;
        return result;
    }
    Recordset rs = openInStoredOrder(db, QString::fromLatin1(TitlesTable),
                                     QStringLiteral("`BOMDEX`, `BOMSTAND`, `BOMTITLE`"));
    if (!rs.isOpen()) {
        result.status = LookupStatus::Unreadable;
        result.error = rs.lastError().isEmpty() ? db.lastError() : rs.lastError();
        return result;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        if (rs.text(QStringLiteral("BOMSTAND")) != key) {
            if (afterRecord)
                afterRecord();
            continue;
        }
        result.status = LookupStatus::Found;
        // An unreadable BOMDEX becomes 0, and the status is still Found.
        result.standard = {intField(rs, "BOMDEX").value_or(0), key,
                           rs.text(QStringLiteral("BOMTITLE"))};
        return result;
    }
    return result;
}

bool isIndianStandard(const QString &key)
{
    return key.toUpper().contains(QLatin1String("INDIA"));
}

bool isUsbmStandard(const QString &key)
{
    return key.toUpper().contains(QLatin1String("USBM"));
}

const std::vector<CurveSegment> &usbmAdditionSegments()
{
    static const std::vector<CurveSegment> segments = {{{11, 0.75}, {30, 2.0}},
                                                       {{30, 2.0}, {40, 2.0}}};
    return segments;
}

bool isPointTableName(const QString &tableName)
{
    // Only spaces are dropped: "  BOMSET1" counts, a name with a leading tab does not.
    return withoutLeadingBlanks(tableName).startsWith(PointTablePrefix, Qt::CaseSensitive);
}

std::vector<TableRows> readTables(Database &db)
{
    std::vector<TableRows> tables;
    for (const QString &name : db.tableNames()) {
        // Other tables stay in the list without rows, so the positions match tableNames().
        TableRows t{name, isPointTableName(name), {}};
        if (t.pointTable)
            t.rows = readPointRows(db, name);
        tables.push_back(std::move(t));
    }
    return tables;
}

std::vector<CurveSegment> ordinarySegments(const std::vector<PointRow> &rows, int bomdex)
{
    std::vector<CurveSegment> out;
    // Written as i + 1 because the size is unsigned: size() - 1 would wrap round on an empty list.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        const PointRow &a = rows[i], &b = rows[i + 1];
        // Rows at 40, 100 and 150 Hz keep only the segment from 40 to 100. Only direct neighbours
        // are joined, so another standard's row in between leaves a gap.
        if (a.index == bomdex && b.index == bomdex && b.point.frq <= CurveEndFrequency)
            out.push_back({a.point, b.point});
    }
    return out;
}

std::vector<CurveSegment> classSegments(const std::vector<PointRow> &rows, int bomdex)
{
    return ClassWalk(rows, bomdex).run();
}

std::vector<TableCurve> limitCurves(const std::vector<TableRows> &tables, int bomdex,
                                    bool classWalk)
{
    std::vector<TableCurve> curves;
    for (const TableRows &t : tables) {
        TableCurve c{t.name, t.pointTable, {}};
        if (t.pointTable)
            c.segments =
                classWalk ? classSegments(t.rows, bomdex) : ordinarySegments(t.rows, bomdex);
        curves.push_back(std::move(c));
    }
    return curves;
}

std::vector<TableCurve> limitCurves(const std::vector<TableRows> &tables, const Standard &standard)
{
    return limitCurves(tables, standard.bomdex, isIndianStandard(standard.key));
}

} // namespace chart
