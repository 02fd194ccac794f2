#pragma once
// The standards database KRPBOMI.mdb in the program folder: the table
// BOMTITLES (one row per standard) and the line tables "BOMSET 1" to
// "BOMSET 3" (one limit line of each standard per table). A database that
// does not exist yet is created with the shipped standards; every user opens
// it through openStandardsDb, so the first use creates it.

#include <QString>

#include <initializer_list>
#include <optional>
#include <vector>

namespace platform::db {
class Database;
}

namespace chart {

inline constexpr const char *StandardsFileName = "KRPBOMI.mdb";
inline constexpr const char *TitlesTable = "BOMTITLES";
inline constexpr int LineTableCount = 3;

// The database file: an existing file of that name in any letter case, else
// the program folder followed by "KRPBOMI.mdb".
QString standardsDbPath();

// "BOMSET " followed by the line number.
QString lineTableName(int line);

// True for "BOMSET " followed by one or more digits, exactly: the only table
// names the point window accepts.
bool isLineTableName(const QString &name);

// Creates the database with its schema and the shipped standards when the file
// is missing; adds a missing BOMTITLES or line table (empty) to an existing one.
// False (with the reason) when the file cannot be created or written.
bool ensureStandardsDb(QString *error = nullptr);

// ensureStandardsDb on db, which stays open on success (one open of the file).
bool openStandardsDb(platform::db::Database &db, QString *error = nullptr);
// The same on the database file at path (empty: standardsDbPath()).
bool openStandardsDb(platform::db::Database &db, const QString &path, QString *error = nullptr);

} // namespace chart

// Reading and writing standards, for the charts and the standards editor.
// Each function works on an open database and leaves it open.
namespace chart {

struct StandardRow {
    int bomdex = 0;
    QString key;   // BOMSTAND
    QString title; // BOMTITLE
    double sfrq = 0, efrq = 0;
};

// "BOMTITLES has no field F" for the first of fields the table lacks (or
// "... has no table BOMTITLES"); empty when it has them all. A table
// without the fields a reader selects holds no standard it can use.
QString missingTitleField(const platform::db::Database &db,
                          std::initializer_list<const char *> fields);

// Every BOMTITLES row in stored order. None, with the reason in error, when
// the table lacks one of its five fields or cannot be read.
std::vector<StandardRow> readStandardRows(platform::db::Database &db, QString *error = nullptr);

// The first BOMTITLES row in stored order whose BOMDEX is index; none when no
// row has it (the table is walked to its end).
std::optional<StandardRow> findStandardByIndex(platform::db::Database &db, int index);

// The index of a new standard: after the first gap in the sorted indices
// (the preceding value plus 1), else the largest plus 1; 1 for none. The
// smallest value is never undercut and equal values are no gap.
int allocateIndex(std::vector<int> indices);
int allocateIndex(platform::db::Database &db);

// The points of a new standard: f = start, start + 1, ... while f <= end.
std::vector<double> newLineFrequencies(double start, double end);

// Adds the BOMTITLES row and, for lines 1 to lines, the flat points at
// amplitude 0, all in one transaction: on failure nothing is written and
// error holds the reason.
bool addStandard(platform::db::Database &db, const StandardRow &row, int lines,
                 QString *error = nullptr);

// Deletes the standard's points in every line table, then its BOMTITLES row,
// in one transaction.
bool deleteStandard(platform::db::Database &db, int index, QString *error = nullptr);

} // namespace chart
