#pragma once
// The configuration database KRPCONFIG.mdb in the program folder: the one
// configuration row, the dial address book, the radio-network entries and the
// report-header presets.
//
// Check_DB brings the file up to date at every start, before anything reads
// it: each missing column is added with its default, old address-book
// telephone numbers are copied into their new column, the two newer tables
// are created, and the one-time migration of the display flags runs. A file
// that does not exist yet is created with the whole current schema and its
// first rows. Rows and values already stored are never changed, except by
// that one migration.

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace platform::db {
class Database;
}

namespace startup {

// A failed step: the message goes to *error (when asked for); gives false.
inline bool failWith(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Table names as the program spells them (looked up without regard to case).
inline constexpr const char *ConfigurationTable = "Configuration";
inline constexpr const char *AddressBookTable = "KRP AddressBook";
inline constexpr const char *HeadersTable = "Headers";
inline constexpr const char *NetworkTable = "Network";

// Default written into "Customer Phone" when the column is added.
inline constexpr const char *DefaultCustomerPhone = "+1 555 0100";

// Program folder + "/KRPCONFIG.mdb".
QString configDatabasePath();

// Opens KRPCONFIG.mdb (never creates it). On failure returns false and, when
// error is given, a message that names the file and the reason.
bool openConfigDatabase(platform::db::Database &db, QString *error = nullptr);

// Creates a new KRPCONFIG.mdb at path with every table, column and first
// row of the current schema (readable by its owner only). The file appears
// complete or not at all. False with a message naming the file on failure.
bool createConfigDatabase(const QString &path, QString *error = nullptr);

// Brings KRPCONFIG.mdb up to date (creating it when missing): the fifteen
// checks below, in this order. False when start-up cannot go on (the file
// cannot be created or opened, a table the checks need is missing, a step
// that must not fail failed); error then names the file and the failure.
bool Check_DB(QString *error = nullptr);

// The checks, on the database Check_DB has opened. Each returns false only
// for a failure that stops start-up; the quiet failures return true.
bool Check_Customer_Name(platform::db::Database &db, QString *error = nullptr);
bool Check_Customer_Phone(platform::db::Database &db, QString *error = nullptr);
bool Check_Print_Mode(platform::db::Database &db, QString *error = nullptr);
bool Check_Freq_Plot(platform::db::Database &db, QString *error = nullptr);
bool Check_Phone_Number(platform::db::Database &db, QString *error = nullptr);
bool Check_Color_Print(platform::db::Database &db, QString *error = nullptr);
bool Check_Print_VS(platform::db::Database &db, QString *error = nullptr);
bool Check_RedialNum(platform::db::Database &db, QString *error = nullptr);
bool Check_RedialMin(platform::db::Database &db, QString *error = nullptr);
bool Check_FilePath(platform::db::Database &db, QString *error = nullptr);
bool Check_Headers(platform::db::Database &db, QString *error = nullptr);
bool Check_DisplayTime(platform::db::Database &db, QString *error = nullptr);
bool Check_Network(platform::db::Database &db, QString *error = nullptr);
bool Check_GraphNet(platform::db::Database &db, QString *error = nullptr);
bool Check_HideAir(platform::db::Database &db, QString *error = nullptr);

// Writes values into the first row of Configuration, all or none (one
// transaction). Field names are the column names ("Customer Name").
// False with a message naming the file when the row cannot be written.
bool writeConfiguration(const std::vector<std::pair<QString, QVariant>> &values,
                        QString *error = nullptr);

// A message naming the configuration database: "<what>: <path> (<reason>)".
QString configDatabaseMessage(const QString &what, const QString &reason = QString());

} // namespace startup
