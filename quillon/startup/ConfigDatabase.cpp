/*
 * Creates, opens, upgrades and writes the settings database KRPCONFIG.mdb, a SQLite file in the
 * program folder. Check_DB builds the file when there is none, then runs a list of checks over one
 * connection; each adds a table or column that the file lacks or converts old values, and the
 * first to return false ends the list. New files and checks take their columns from the same
 * helpers, so both arrive at the same definitions. Settings live in the first row of
 * Configuration, which writeConfiguration changes inside one transaction.
 */
#include "quillon/startup/ConfigDatabase.h"

#include "platform/db/Database.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/vb/Convert.h"

#include <QFile>

namespace startup {

using platform::db::Database;
using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::Recordset;
using platform::db::Transaction;

namespace {

constexpr int DefaultTextSize = 255; // added text columns without a size of their own

// Translates nothing, despite the name: it turns a UTF-8 literal into a QString for the messages
// below.
QString tr(const char *text)
{
    return QString::fromUtf8(text);
}

// Guards the checks that extend an existing table. No check creates Configuration or the address
// book, so a file without one of them is reported as an error instead of being repaired.
bool needTable(Database &db, const char *table, QString *error)
{
    if (db.tableExists(QString::fromUtf8(table)))
        return true;
    return failWith(
        error, configDatabaseMessage(
                   QStringLiteral("The configuration database has no table %1").arg(tr(table))));
}

// One column that a check adds to Configuration, with the value it writes
// into the first row.
struct AddedColumn {
    FieldDef field;
    QVariant firstRowValue;
};

// Without a size the column gets 255 characters: textField("DDD") is 255 wide, textField("Units",
// 50) is 50.
FieldDef textField(const char *name, int size = DefaultTextSize)
{
    FieldDef f;
    f.name = QString::fromUtf8(name);
    f.type = FieldType::Text;
    f.size = size;
    return f;
}

FieldDef boolField(const char *name)
{
    FieldDef f;
    f.name = QString::fromUtf8(name);
    f.type = FieldType::Boolean;
    f.size = 0;
    f.defaultValue = false; // every existing row reads False
    return f;
}

FieldDef longField(const char *name)
{
    FieldDef f;
    f.name = QString::fromUtf8(name);
    f.type = FieldType::Long;
    f.size = 0;
    return f;
}

// This helper and those down to displayTime each define one later column of Configuration together
// with its starting value. The matching check, the field list and the first row of a new file all
// use them, so a changed size or type reaches new files and files still lacking the column, but
// not columns that already exist.
AddedColumn customerName()
{
    return {textField("Customer Name"), QStringLiteral("Vexal Dizudivizede")};
}
AddedColumn customerPhone()
{
    return {textField("Customer Phone"), QString::fromUtf8(DefaultCustomerPhone)};
}
AddedColumn printMode()
{
    return {textField("Print Mode", 50), QStringLiteral("Portrait")};
}
AddedColumn freqPlot()
{
    return {textField("FreqPlot", 50), QStringLiteral("USBM RI 8507")};
}
AddedColumn colorPrint()
{
    return {textField("Color", 50), QStringLiteral("Y")};
}
AddedColumn printVS()
{
    return {textField("Print_VS", 50), QStringLiteral("Y")};
}
AddedColumn redialNum()
{
    return {textField("RedialNum", 50), QStringLiteral("3")};
}
AddedColumn redialMin()
{
    return {textField("RedialMin", 50), QStringLiteral("5")};
}
AddedColumn filePath()
{
    return {textField("FilePath", 50), QStringLiteral("YY")};
}
// The one Boolean among these columns. Its starting value is the same False that boolField sets as
// the default, so the first row and the others agree.
AddedColumn displayTime()
{
    return {boolField("DisplayTime"), false};
}

// Adds one column to Configuration when it is missing and writes its value
// into the first row. An existing column keeps its values; an empty table
// gets the column only; a failed write ends the check quietly.
bool addConfigurationColumn(Database &db, const AddedColumn &column, QString *error)
{
    if (!needTable(db, ConfigurationTable, error))
        return false;
    const QString table = QString::fromUtf8(ConfigurationTable);
    // Makes the check repeatable: a value the user has changed since is not put back to the
    // starting one at the next start.
    if (db.fieldExists(table, column.field.name))
        return true;
    // A column that cannot be added does not stop the program's start. It is still missing
    // afterwards, so the next run tries again.
    if (!db.addField(table, column.field))
        return true;
    Recordset rs = db.openTable(table);
    if (!rs.isOpen() || rs.Eof())
        return true;
    rs.MoveFirst();
    // Only the first row gets the value, because that is the row the settings are kept in.
    if (rs.Edit() && rs.setValue(column.field.name, column.firstRowValue))
        rs.Update();
    return true;
}

std::vector<FieldDef> configurationFields()
{
    std::vector<FieldDef> fields = {
        textField("comType", 50), textField("comPort", 50),  textField("comSpeed", 50),
        longField("optionEV"),    textField("Units", 50),    textField("Graphs", 50),
        textField("VXType", 50),  textField("Terminal", 50), textField("DLang", 50),
        textField("TDelay", 50),  textField("CDelay", 50),   textField("DDD"),
    };
    // The later columns are appended from their helpers, so in a new file the column checks find
    // their columns present and change nothing.
    for (const AddedColumn &c :
         {customerName(), customerPhone(), printMode(), freqPlot(), colorPrint(), printVS(),
          redialNum(), redialMin(), filePath(), displayTime()})
        fields.push_back(c.field);
    return fields;
}

// The first row of a new file. DLang stays empty (null), so the first start
// asks for the display language.
std::vector<std::pair<const char *, QVariant>> configurationSeed()
{
    // Each name here must also be in configurationFields, since one value that cannot be set makes
    // buildSchema fail and no file is created. optionEV starts at 1, which tells Check_HideAir
    // that there is nothing to convert.
    return {
        {"comType", QStringLiteral("Serial")},
        {"comPort", QStringLiteral("1")},
        {"comSpeed", QStringLiteral("38400")},
        {"optionEV", 1},
        {"Units", QStringLiteral("IN")},
        {"Graphs", QStringLiteral("NNN")},
        {"VXType", QStringLiteral("VX300")},
        {"Terminal", QStringLiteral("OFF")},
        {"TDelay", QStringLiteral("10")},
        {"CDelay", QStringLiteral("1")},
        {"DDD", QString()},
        {"Customer Name", customerName().firstRowValue},
        {"Customer Phone", customerPhone().firstRowValue},
        {"Print Mode", printMode().firstRowValue},
        {"FreqPlot", freqPlot().firstRowValue},
        {"Color", colorPrint().firstRowValue},
        {"Print_VS", printVS().firstRowValue},
        {"RedialNum", redialNum().firstRowValue},
        {"RedialMin", redialMin().firstRowValue},
        {"FilePath", filePath().firstRowValue},
        {"DisplayTime", false},
    };
}

std::vector<FieldDef> addressBookFields()
{
    // PhoneNumber and GraphNet are there from the start and there is no old Phone column, so
    // neither address book check has work to do on a new file.
    return {textField("Company", 100), textField("Location", 100), textField("PhoneNumber"),
            boolField("GraphNet")};
}

std::vector<FieldDef> headersFields()
{
    // HCode has to stay first, because createHeaders puts the primary key on whichever column
    // leads this list.
    return {textField("HCode", 100),     textField("HCompany", 100), textField("HLocation", 100),
            textField("HOperator", 100), textField("HNotes", 100),   longField("HDistBL"),
            longField("HMCharge")};
}

std::vector<FieldDef> networkFields()
{
    return {textField("NKeyPhone", 100),    textField("NSerial", 100),  textField("NLocation", 100),
            textField("NCallAddress", 100), textField("NUnlock", 25),   textField("NEscape", 25),
            textField("NSubnet1", 100),     textField("NSubnet2", 100), textField("NSubnet3", 100),
            textField("NSubnet4", 100),     textField("NSubnet5", 100)};
}

// HCode is the primary key, so unique and required.
bool createHeaders(Database &db)
{
    QStringList columns;
    // Each column becomes one piece of SQL, its quoted name followed by its type; the pieces are
    // joined with commas below.
    for (const FieldDef &f : headersFields())
        columns << platform::db::quoteIdentifier(f.name) + QLatin1Char(' ') +
                       platform::db::sqlType(f);
    // Index 0 is HCode. The key clause is added to the finished text of that one column, which is
    // why the statement is put together here and not left to createTable.
    columns[0] += QStringLiteral(" NOT NULL PRIMARY KEY");
    return db.execute(QStringLiteral("CREATE TABLE %1 (%2)")
                          .arg(platform::db::quoteIdentifier(QString::fromUtf8(HeadersTable)),
                               columns.join(QStringLiteral(", "))));
}

// The network table with its one seed row; the row comes only with the
// table, so a user who deletes it does not get it back.
bool createNetwork(Database &db)
{
    const QString table = QString::fromUtf8(NetworkTable);
    if (!db.createTable(table, networkFields()))
        return false;
    Recordset rs = db.openTable(table);
    // The chain stops at the first step that fails, and the table then exists without its row.
    // Both callers therefore run this inside a transaction and commit only when it returns true.
    return rs.isOpen() && rs.AddNew() &&
           rs.setValue(QStringLiteral("NKeyPhone"), QStringLiteral("NONE")) &&
           rs.setValue(QStringLiteral("NSerial"), QStringLiteral("NONE")) && rs.Update();
}

// Fills an empty database with the four tables and the first rows of Configuration and Network. It
// commits nothing itself: createConfigDatabase holds the transaction and commits only on true, so
// a half-built schema is not kept.
bool buildSchema(Database &db)
{
    const QString config = QString::fromUtf8(ConfigurationTable);
    if (!db.createTable(config, configurationFields()))
        return false;
    Recordset rs = db.openTable(config);
    // The row is as necessary as the table: Check_HideAir and writeConfiguration both report an
    // error when Configuration is empty.
    if (!rs.isOpen() || !rs.AddNew())
        return false;
    for (const auto &[name, value] : configurationSeed())
        if (!rs.setValue(QString::fromUtf8(name), value))
            return false;
    return rs.Update() &&
           db.createTable(QString::fromUtf8(AddressBookTable), addressBookFields()) &&
           createHeaders(db) && createNetwork(db);
}

} // namespace

QString configDatabasePath()
{
    return platform::fs::Paths::join(platform::fs::Paths::programFolder(),
                                     QStringLiteral("KRPCONFIG.mdb"));
}

// Puts the path after the text and a reason, if there is one, in brackets. A missing row with no
// reason reads "The table Configuration holds no row: " and then the path; with a reason, "
// (reason)" follows.
QString configDatabaseMessage(const QString &what, const QString &reason)
{
    QString text = what + QStringLiteral(": ") + configDatabasePath();
    if (!reason.isEmpty())
        text += QStringLiteral(" (") + reason + QLatin1Char(')');
    return text;
}

// Leaves db open on success. The three failures, no file, a file that will not open and a file
// that cannot be read, each get their own message, and after a failed read the database is closed
// again. It does not create the file; Check_DB sees to that beforehand.
bool openConfigDatabase(Database &db, QString *error)
{
    const QString path = configDatabasePath();
    if (!platform::fs::fileExists(path))
        return failWith(error, configDatabaseMessage(
                                   QStringLiteral("The configuration database does not exist")));
    if (!db.open(path, false))
        return failWith(error, configDatabaseMessage(
                                   QStringLiteral("The configuration database cannot be opened"),
                                   db.lastError()));
    // A file that is not a database opens, then fails its first read.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).isNull()) {
        // A count gives a number even for a database without tables, so a null can only mean that
        // the query failed. The reason is fetched before the close, while it still belongs to that
        // query.
        const QString reason = db.lastError();
        db.close();
        return failWith(error,
                        configDatabaseMessage(
                            QStringLiteral("The configuration database cannot be read"), reason));
    }
    return true;
}

// Builds the database under a temporary name and renames it when complete, so an interrupted or
// failed build does not leave an unfinished file under the real name, which the next start would
// take for a finished one.
bool createConfigDatabase(const QString &path, QString *error)
{
    // The folder is what stands before the last forward slash: "C:/Q/KRPCONFIG.mdb" gives "C:/Q",
    // and the file is built as "C:/Q/KRPCONFIG.mdb.new".
    const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')));
    if (!folder.isEmpty() && !platform::fs::createFolder(folder))
        return failWith(error,
                        QStringLiteral("The program folder cannot be created: %1").arg(folder));
    const QString partial = path + QStringLiteral(".new");
    // A leftover from an interrupted build would already contain tables, and creating them again
    // would fail.
    QFile::remove(partial);
    QString reason;
    {
        // The block ends the database object's life before the rename, as Windows does not rename
        // a file that is still open.
        Database db;
        if (!db.open(partial, true)) {
            reason = db.lastError();
        } else {
            Transaction t(db);
            // The reason must not stay empty after a failure, because an empty reason is what lets
            // the rename below go ahead. Hence the fixed text when the database reports no error
            // of its own.
            if (!buildSchema(db) || !t.commit())
                reason = db.lastError().isEmpty() ? QStringLiteral("the tables cannot be written")
                                                  : db.lastError();
            db.close();
        }
    }
    // QFile::rename does not overwrite, so if a file has appeared at the path meanwhile, that file
    // is kept and this call fails.
    if (reason.isEmpty() && !QFile::rename(partial, path))
        reason = QStringLiteral("the new file cannot be put in place");
    if (!reason.isEmpty()) {
        QFile::remove(partial);
        return failWith(error,
                        QStringLiteral("The configuration database cannot be created: %1 (%2)")
                            .arg(path, reason));
    }
    return true;
}

bool Check_Customer_Name(Database &db, QString *error)
{
    return addConfigurationColumn(db, customerName(), error);
}
bool Check_Customer_Phone(Database &db, QString *error)
{
    return addConfigurationColumn(db, customerPhone(), error);
}
bool Check_Print_Mode(Database &db, QString *error)
{
    return addConfigurationColumn(db, printMode(), error);
}
bool Check_Freq_Plot(Database &db, QString *error)
{
    return addConfigurationColumn(db, freqPlot(), error);
}
bool Check_Color_Print(Database &db, QString *error)
{
    return addConfigurationColumn(db, colorPrint(), error);
}
bool Check_Print_VS(Database &db, QString *error)
{
    return addConfigurationColumn(db, printVS(), error);
}
bool Check_RedialNum(Database &db, QString *error)
{
    return addConfigurationColumn(db, redialNum(), error);
}
bool Check_RedialMin(Database &db, QString *error)
{
    return addConfigurationColumn(db, redialMin(), error);
}
bool Check_FilePath(Database &db, QString *error)
{
    return addConfigurationColumn(db, filePath(), error);
}
bool Check_DisplayTime(Database &db, QString *error)
{
    return addConfigurationColumn(db, displayTime(), error);
}

// Adds PhoneNumber to the address book and fills it from the old Phone
// column of every entry, once: at the next start the column exists and
// nothing is copied again. Column and copy go in together, so an entry's
// number is never left behind in the old column.
bool Check_Phone_Number(Database &db, QString *error)
{
    if (!needTable(db, AddressBookTable, error))
        return false;
    const QString table = db.tableName(QString::fromUtf8(AddressBookTable));
    if (db.fieldExists(table, QStringLiteral("PhoneNumber")))
        return true;
    Transaction t(db);
    if (!db.addField(table, textField("PhoneNumber")))
        return true;
    // An address book without a Phone column just gets the new, empty column; the copy runs only
    // where there are old numbers to take over.
    if (db.fieldExists(table, QStringLiteral("Phone")) &&
        !db.execute(QStringLiteral("UPDATE %1 SET `PhoneNumber` = `Phone`")
                        .arg(platform::db::quoteIdentifier(table))))
        return true; // rolled back: tried again at the next start
    t.commit();
    return true;
}

bool Check_GraphNet(Database &db, QString *error)
{
    if (!needTable(db, AddressBookTable, error))
        return false;
    const QString table = db.tableName(QString::fromUtf8(AddressBookTable));
    // The result of adding the column is not looked at, so a failure does not hold up the start;
    // the column is then still missing and is tried again next time.
    if (!db.fieldExists(table, QStringLiteral("GraphNet")))
        db.addField(table, boolField("GraphNet"));
    return true;
}

bool Check_Headers(Database &db, QString *error)
{
    if (db.tableExists(QString::fromUtf8(HeadersTable)))
        return true;
    // A single statement creates the table and no row goes with it, so this needs no transaction,
    // unlike Check_Network.
    if (!createHeaders(db))
        return failWith(error,
                        configDatabaseMessage(QStringLiteral("The table Headers cannot be created"),
                                              db.lastError()));
    return true;
}

bool Check_Network(Database &db, QString *error)
{
    if (db.tableExists(QString::fromUtf8(NetworkTable)))
        return true;
    // Table and seed row must go in together. If the table stayed without its row, the test above
    // would find it at the next start and the row would never be added.
    Transaction t(db);
    if (!createNetwork(db) || !t.commit())
        return failWith(error,
                        configDatabaseMessage(QStringLiteral("The table Network cannot be created"),
                                              db.lastError()));
    return true;
}

// One-time migration of the display flags: while optionEV is 0 the first
// flag of Graphs (hide the air trace) is cleared, anything past the third
// flag dropped, and optionEV set to 1. A row already migrated, or whose
// optionEV holds no value, is left alone.
bool Check_HideAir(Database &db, QString *error)
{
    if (!needTable(db, ConfigurationTable, error))
        return false;
    Recordset rs = db.openTable(QString::fromUtf8(ConfigurationTable));
    if (!rs.isOpen())
        return failWith(
            error, configDatabaseMessage(QStringLiteral("The table Configuration cannot be read"),
                                         rs.lastError()));
    // Both fields are tested before anything is read, so a file lacking one gets a message that
    // names it. No check adds these two columns.
    for (const char *field : {"optionEV", "Graphs"})
        if (!rs.hasField(QString::fromUtf8(field)))
            return failWith(
                error,
                configDatabaseMessage(
                    QStringLiteral("The table Configuration has no field %1").arg(tr(field))));
    // Stricter than the column checks, which accept an empty table: here a missing settings row is
    // an error and ends Check_DB.
    if (rs.Eof())
        return failWith(
            error, configDatabaseMessage(QStringLiteral("The table Configuration holds no row")));
    rs.MoveFirst();
    const QVariant option = rs.value(QStringLiteral("optionEV"));
    if (option.isNull())
        return true;
    // The value is compared as a number after passing through text. Anything that is not a number
    // is treated like a row already converted.
    const auto number = vb::tryCDbl(option.toString());
    if (!number || *number != 0)
        return true;
    // Takes the second and third flags and puts N before them: "YNY" becomes "NNY", "YYNAB"
    // becomes "NYN", and an empty text becomes "N".
    const QString graphs = QStringLiteral("N") + rs.text(QStringLiteral("Graphs")).mid(1, 2);
    // Both fields are saved by the same Update. If optionEV were saved apart from the flags, a
    // failure in between could mark the row as converted with its first flag unchanged.
    if (!rs.Edit() || !rs.setValue(QStringLiteral("Graphs"), graphs) ||
        !rs.setValue(QStringLiteral("optionEV"), 1) || !rs.Update())
        return failWith(
            error, configDatabaseMessage(QStringLiteral("The configuration row cannot be saved"),
                                         rs.lastError()));
    return true;
}

// Run this before other code opens the settings, since openConfigDatabase refuses a missing file.
// Changes made by checks that ran before a failing one stay in the file.
bool Check_DB(QString *error)
{
    if (!platform::fs::fileExists(configDatabasePath()) &&
        !createConfigDatabase(configDatabasePath(), error))
        return false;
    Database db; // one open serves every check
    if (!openConfigDatabase(db, error))
        return false;
    using Check = bool (*)(Database &, QString *);
    // Each check looks for its own table or column, so none relies on an earlier one in the list.
    // A new check needs this same signature and must do nothing when its work is already done,
    // because the list runs at every start, also right after the file was created.
    static constexpr Check checks[] = {
        Check_Customer_Name, Check_Customer_Phone, Check_Print_Mode, Check_Freq_Plot,
        Check_Phone_Number,  Check_Color_Print,    Check_Print_VS,   Check_RedialNum,
        Check_RedialMin,     Check_FilePath,       Check_Headers,    Check_DisplayTime,
        Check_Network,       Check_GraphNet,       Check_HideAir,
    };
    for (Check check : checks)
        if (!check(db, error))
            return false;
    return true;
}

// Writes the given fields into the first row, all or none: an unknown field or a failed save
// returns before the commit. Fields that are not in the list keep their values.
bool writeConfiguration(const std::vector<std::pair<QString, QVariant>> &values, QString *error)
{
    Database db;
    if (!openConfigDatabase(db, error) || !needTable(db, ConfigurationTable, error))
        return false;
    // Declared after db and before rs, so on each return the recordset is destroyed first, then
    // the transaction, and the database last.
    Transaction t(db);
    Recordset rs = db.openTable(QString::fromUtf8(ConfigurationTable));
    if (!rs.isOpen() || rs.Eof())
        return failWith(
            error, configDatabaseMessage(QStringLiteral("The table Configuration holds no row")));
    rs.MoveFirst();
    if (!rs.Edit())
        return failWith(
            error, configDatabaseMessage(QStringLiteral("The configuration row cannot be edited"),
                                         rs.lastError()));
    for (const auto &[field, value] : values)
        if (!rs.setValue(field, value))
            return failWith(
                error, configDatabaseMessage(
                           QStringLiteral("The table Configuration has no field %1").arg(field)));
    // A failed commit may leave the recordset without an error of its own, so the message then
    // falls back on the database's.
    if (!rs.Update() || !t.commit())
        return failWith(error, configDatabaseMessage(
                                   QStringLiteral("The configuration row cannot be saved"),
                                   rs.lastError().isEmpty() ? db.lastError() : rs.lastError()));
    return true;
}

} // namespace startup
