#pragma once
// The standards database KRPBOMI.mdb in the program folder: the table
// BOMTITLES (one row per standard) and the line tables "BOMSET 1" to
// "BOMSET 3" (one limit line of each standard per table). A database that
// does not exist yet is created with the shipped standards; every user opens
// it through openStandardsDb, so the first use creates it.

#include <QString>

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
