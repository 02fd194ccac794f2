#pragma once
// The limit curves of a standard from the standards database. A standard is
// a BOMTITLES row (key BOMSTAND, number BOMDEX, caption BOMTITLE); its points
// are the rows whose Index is that number in the point tables, the tables
// whose name without leading blanks begins "BOMSET" (letter case counts).
// Table definitions are walked in Database::tableNames() order, rows in
// stored order; the rows of one standard in one point table form one curve.
//
// Reading (readTables, findStandardByKey) is separate from the two curve
// rules, which are pure functions of the rows:
// - the ordinary polyline: a segment between consecutive rows of the
//   standard, left out when it ends above 100 Hz;
// - the class walk of the "INDIA" standard: runs of equal or of changing
//   amplitude merged into one line each, a vertical step where a plateau
//   ends on the same frequency, line ends above 100 Hz cut to 100 Hz.

#include <QString>

#include <functional>

#include <vector>

namespace platform::db {
class Database;
}

namespace chart {

struct Standard {
    int bomdex = 0;
    QString key;   // BOMSTAND
    QString title; // BOMTITLE
};

enum class LookupStatus {
    Found,
    Missing,    // no row has the key (also an empty table)
    Unreadable, // BOMTITLES or its fields cannot be read
    NoDatabase, // the standards database does not open
};

struct StandardLookup {
    LookupStatus status = LookupStatus::Missing;
    Standard standard;
    QString error; // Unreadable: the reason
    bool found() const { return status == LookupStatus::Found; }
};

// The first BOMTITLES row in stored order whose BOMSTAND equals key exactly.
// afterRecord, when given, runs after each row passed over.
StandardLookup findStandardByKey(platform::db::Database &db, const QString &key,
                                 const std::function<void()> &afterRecord = {});

// The key names the Indian standard with building classes: "INDIA"
// anywhere, in any letter case.
bool isIndianStandard(const QString &key);

// The key names the USBM standard: "USBM" anywhere, in any letter case.
bool isUsbmStandard(const QString &key);

// The name without leading blanks begins "BOMSET".
bool isPointTableName(const QString &tableName);

struct CurvePoint {
    double frq = 0; // Hz
    double amp = 0; // in/s
    bool operator==(const CurvePoint &) const = default;
};

struct CurveSegment {
    CurvePoint from, to;
    bool operator==(const CurveSegment &) const = default;
};

struct PointRow {
    int index = 0;
    CurvePoint point;
};

// One table definition; rows only for point tables that could be read.
// Rows whose Index, FRQ or AMP cannot be read are passed over.
struct TableRows {
    QString name;
    bool pointTable = false;
    std::vector<PointRow> rows;
};

// Every table definition in collection order, each point table read once.
std::vector<TableRows> readTables(platform::db::Database &db);

// What the service's reports add to a USBM standard (isUsbmStandard): the
// suffix of its title, and two lines after its table curves, (11 Hz,
// 0.75 in/s) to (30 Hz, 2.0) and on to (40 Hz, 2.0).
inline const QString UsbmTitleSuffix = QStringLiteral(" OSMRE (CFR 30)");
const std::vector<CurveSegment> &usbmAdditionSegments();

// The ordinary polyline of the standard bomdex in one table's rows.
std::vector<CurveSegment> ordinarySegments(const std::vector<PointRow> &rows, int bomdex);

// The class walk of the standard bomdex in one table's rows: each run's line,
// then its vertical step when one is pending, in drawing order.
std::vector<CurveSegment> classSegments(const std::vector<PointRow> &rows, int bomdex);

// A table definition's curve: empty for tables that are not point tables.
struct TableCurve {
    QString table;
    bool pointTable = false;
    std::vector<CurveSegment> segments;
};

// Every table definition with the standard's segments by the rule for its
// key (class walk for the Indian standard, else the ordinary polyline).
std::vector<TableCurve> limitCurves(const std::vector<TableRows> &tables, const Standard &standard);
// The same by a rule chosen by the caller: the class walk or the ordinary polyline.
std::vector<TableCurve> limitCurves(const std::vector<TableRows> &tables, int bomdex,
                                    bool classWalk);

} // namespace chart
