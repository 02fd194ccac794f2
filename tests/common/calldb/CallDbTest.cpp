// The call database on real SQLite files in each case's own program folder: a new file,
// a complete file, files of older versions built here, files that must never be
// replaced, the empty-text rule, and the lookups and stamps with hostile texts.
#include "common/calldb/CallDb.h"

#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/settings/Settings.h"

#include "support/CaseSandbox.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace calldb;
using platform::db::Database;

namespace {

// The twenty-two fields files of earlier versions hold, then the failed event numbers.
const QStringList CallFields = {
    "GraphSerial", "GraphPhone", "GraphFolder", "CallFRQ",       "CallDate",  "CallHour",
    "UnlockCode",  "CDelay",     "TDelay",      "ModemInit",     "DialRetry", "Firmware",
    "SendHangYN",  "EventDelay", "CustCode",    "Notifications", "NotifPPV",  "NotifAir",
    "LastSuccess", "LeftDL",     "LastDL",      "LastStored",    "FailedDL"};
// The order counts: a new file is compared with this list field by field, and the empty-text test
// takes the first entry as the key and skips it with mid(1).
const QStringList CustomerFields = {"CustCode",   "CustPassword", "CustName", "CustEmail",
                                    "CustEmail2", "CustEmail3",   "CustINMM"};
// LocPath is the key and must stay first, for the same reason as CustCode above.
const QStringList LocationFields = {"LocPath",      "LocTitle",     "CustCode", "LocCode",
                                    "LocPosition1", "LocPosition2", "LastMod"};

// The helpers look at the database through connections of their own, apart from the calldb
// functions under test. They are static and work on databasePath(), so a test arranges the file,
// calls calldb and then reads back what is really stored.
class CallDbTest : public ::testing::Test {
protected:
    void SetUp() override { QDir().mkpath(platform::fs::Paths::programFolder()); }

    // A file that cannot be opened gives empty bytes.
    static QByteArray fileBytes(const QString &path = databasePath())
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Every value of a column in table order, "<null>" for a null.
    static QStringList column(const QString &table, const QString &field)
    {
        // The readers pass false here, while buildOldFile, which has to make the file, leaves the
        // argument out.
        Database db;
        EXPECT_TRUE(db.open(databasePath(), false)) << db.lastError().toStdString();
        QStringList out;
        // Identifiers cannot be bound as parameters, so they are quoted into the text; "Remote
        // Tremlogs" has a space and would not parse bare. Ordering by rowid gives the records in
        // the order they were inserted.
        auto rs = db.openSelect(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                .arg(platform::db::quoteIdentifier(field), platform::db::quoteIdentifier(table)));
        // Nulls get a visible text because the checks depend on the difference: a field added
        // without a value is null, one filled by the check may hold the empty text.
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out << (rs.value(field).isNull() ? QStringLiteral("<null>") : rs.text(field));
        return out;
    }

    static QStringList fields(const QString &table)
    {
        Database db;
        EXPECT_TRUE(db.open(databasePath(), false));
        return db.fieldNames(table);
    }

    // An older file: the three tables with the named fields left out ("Field" in every
    // table, "Table.Field" in one; a table whose name is in omitTables is not made), and
    // rows records in "Remote Tremlogs".
    static void buildOldFile(const QStringList &omit, int rows, const QStringList &omitTables = {})
    {
        Database db;
        ASSERT_TRUE(db.open(databasePath()));
        // Builds one table and fills it. A failing ASSERT in here leaves only the lambda, so the
        // remaining tables are still attempted.
        const auto make = [&](const QString &table, const QStringList &all, int count) {
            if (omitTables.contains(table))
                return;
            QStringList defs, names, values;
            // CustCode occurs in all three tables, so a bare "CustCode" would drop it everywhere;
            // "Remote Tremlogs.CustCode" drops it from the call table alone.
            for (const QString &f : all)
                if (!omit.contains(f) && !omit.contains(table + '.' + f)) {
                    // The fields are plain TEXT without any constraint or index, so tables built
                    // here accept empty texts and repeated keys, unlike those Check_DB makes.
                    defs << platform::db::quoteIdentifier(f) + " TEXT";
                    names << platform::db::quoteIdentifier(f);
                }
            ASSERT_TRUE(
                db.execute(QStringLiteral("CREATE TABLE %1 (%2)")
                               .arg(platform::db::quoteIdentifier(table), defs.join(", "))));
            // Record r holds the text v and its number in every field, so two records give v0 and
            // v1. Tests recognise untouched values by this.
            for (int r = 0; r < count; ++r) {
                QVariantList params;
                for (int i = 0; i < names.size(); ++i)
                    params << QStringLiteral("v%1").arg(r);
                ASSERT_TRUE(
                    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(platform::db::quoteIdentifier(table), names.join(", "),
                                        QStringList(QList<QString>(names.size(), "?")).join(", ")),
                               params));
            }
        };
        // The number of rows applies to the call table; the other two get one record each, unless
        // omitted.
        make(CallsTable, CallFields, rows);
        make(CustomersTable, CustomerFields, 1);
        make(LocationsTable, LocationFields, 1);
    }
};

TEST_F(CallDbTest, ANewFileHoldsEveryTableFieldIndexAndFirstRecord)
{
    ASSERT_FALSE(QFileInfo::exists(databasePath()));
    const Result r = Check_DB();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(databasePath()).constData(), &st), 0);
    // The low nine bits are the permissions: 0600 lets the owner read and write and gives group
    // and others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    Database db;
    ASSERT_TRUE(db.open(databasePath(), false));
    EXPECT_EQ(db.fieldNames(CallsTable), CallFields);
    EXPECT_EQ(db.fieldNames(CustomersTable), CustomerFields);
    EXPECT_EQ(db.fieldNames(LocationsTable), LocationFields);
    EXPECT_EQ(db.tableNames(), (QStringList{"Customers", "Locations", "Remote Tremlogs"}));
    // The one index: PrimaryKey, unique, over Customers.CustCode.
    EXPECT_EQ(db.scalar("SELECT group_concat(name) FROM sqlite_master WHERE type = 'index' AND sql "
                        "IS NOT NULL")
                  .toString(),
              "PrimaryKey");
    // The word unique is an SQL keyword and has to be quoted to be read as a column name.
    EXPECT_EQ(
        db.scalar("SELECT \"unique\" FROM pragma_index_list('Customers') WHERE name = 'PrimaryKey'")
            .toInt(),
        1);

    // One value for each entry of CallFields, in the same order; a field added there needs its
    // value at the same place here.
    const QStringList first = {"NONE",
                               "NONE",
                               "C:\\QUILLON.TMP\\TMP",
                               "<Disabled>",
                               "20060101",
                               "00",
                               "6194",
                               "30",
                               "60",
                               "AT",
                               "3",
                               "Yes",
                               "Yes",
                               "20",
                               "NONE",
                               "NONE",
                               "NONE",
                               "NONE",
                               "00/00/00 @ 00:00",
                               "0",
                               "0",
                               "0",
                               ""};
    // Comparing with a list of one entry also proves that the table has exactly one record.
    for (int i = 0; i < CallFields.size(); ++i)
        EXPECT_EQ(column(CallsTable, CallFields[i]), QStringList{first[i]})
            << CallFields[i].toStdString();
    for (const QString &f : CustomerFields)
        EXPECT_EQ(column(CustomersTable, f), QStringList{"NONE"}) << f.toStdString();
    for (const QString &f : LocationFields)
        EXPECT_EQ(column(LocationsTable, f), QStringList{"NONE"}) << f.toStdString();
    // Names in any letter case reach the same field.
    EXPECT_EQ(column(CallsTable, "modeminit"), QStringList{"AT"});
    EXPECT_EQ(column(CallsTable, "ModemINIT"), QStringList{"AT"});
}

TEST_F(CallDbTest, TheFirstRecordTakesTheUnlockCodeSetting)
{
    // The setting must be saved before Check_DB makes the file, as the code goes into the first
    // record at that moment. Without it the record gets 6194.
    ASSERT_TRUE(platform::settings::SaveSetting("DUNMERE", "Startup", "DefaultUnlockCode", "2468"));
    ASSERT_TRUE(Check_DB().ok);
    EXPECT_EQ(column(CallsTable, "UnlockCode"), QStringList{"2468"});
}

TEST_F(CallDbTest, ACompleteFileIsNotChanged)
{
    ASSERT_TRUE(Check_DB().ok);
    // Whole files are compared instead of field values, so a change to the schema or the layout
    // counts as well.
    const QByteArray before = fileBytes();
    ASSERT_TRUE(Check_DB().ok);
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(CallDbTest, ChecksBringOlderFilesUpToDate)
{
    struct Case {
        const char *what;
        QStringList omitFields;
        int rows;
        QStringList omitTables;
        QString table, field;
        QStringList expected;
    };
    // Added fields follow two patterns. EventDelay, CallFRQ and UnlockCode are filled in every
    // record; Notifications, CustCode and FailedDL only in the first, which leaves null in the
    // rest. A table without records gets the field and nothing else, and an absent Customers or
    // Locations table is made with one record.
    const std::vector<Case> cases = {
        {"EventDelay missing, three records: every record gets 20",
         {"EventDelay"},
         3,
         {},
         CallsTable,
         "EventDelay",
         {"20", "20", "20"}},
        {"Notifications missing, three records: only the first gets NONE",
         {"Notifications"},
         3,
         {},
         CallsTable,
         "Notifications",
         {"NONE", "<null>", "<null>"}},
        {"CustCode missing: the first record gets the empty text",
         {"Remote Tremlogs.CustCode"},
         2,
         {},
         CallsTable,
         "CustCode",
         {"", "<null>"}},
        {"no records, LastSuccess missing: added, nothing written",
         {"LastSuccess"},
         0,
         {},
         CallsTable,
         "LastSuccess",
         {}},
        {"no Locations: made with a record of NONE",
         {},
         1,
         {"Locations"},
         LocationsTable,
         "LastMod",
         {"NONE"}},
        {"no Customers: made with a record of NONE",
         {},
         1,
         {"Customers"},
         CustomersTable,
         "CustINMM",
         {"NONE"}},
        {"CustEmail missing: the empty text",
         {"CustEmail"},
         1,
         {},
         CustomersTable,
         "CustEmail",
         {""}},
        {"a present field keeps its values", {}, 2, {}, CallsTable, "LastStored", {"v0", "v1"}},
        {"a file of an earlier version: FailedDL added, empty in the first record",
         {"FailedDL"},
         2,
         {},
         CallsTable,
         "FailedDL",
         {"", "<null>"}},
        // Created fields no check names are added too, with the first record's value in every row.
        {"CallFRQ missing, three records: every record is disabled",
         {"CallFRQ"},
         3,
         {},
         CallsTable,
         "CallFRQ",
         {"<Disabled>", "<Disabled>", "<Disabled>"}},
        {"UnlockCode missing: the default code",
         {"UnlockCode"},
         2,
         {},
         CallsTable,
         "UnlockCode",
         {"6194", "6194"}},
        {"CustName missing", {"CustName"}, 1, {}, CustomersTable, "CustName", {"NONE"}},
        {"LocTitle missing", {"LocTitle"}, 1, {}, LocationsTable, "LocTitle", {"NONE"}},
        {"LocCode and both positions missing",
         {"LocCode", "LocPosition1", "LocPosition2"},
         1,
         {},
         LocationsTable,
         "LocPosition2",
         {"NONE"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from its own file, or the tables of the case before would still be
        // there when buildOldFile creates them.
        QFile::remove(databasePath());
        buildOldFile(c.omitFields, c.rows, c.omitTables);
        const Result r = Check_DB();
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(column(c.table, c.field), c.expected);
        // Whatever a case leaves out, all three tables must end up complete, not just the one
        // whose values are compared.
        EXPECT_EQ(fields(CallsTable).size(), 23);
        EXPECT_EQ(fields(CustomersTable).size(), 7);
        EXPECT_EQ(fields(LocationsTable).size(), 7);
        // Readers take a null as the empty text.
        const CallRows rows = readCallRecords();
        ASSERT_TRUE(rows.result.ok);
        // The repair adds fields but must neither add nor lose call records.
        ASSERT_EQ(int(rows.rows.size()), c.rows);
        if (c.rows > 1) {
            // Where the field was left out the second record holds a null, which the reader has to
            // return as the empty text; otherwise the built value v1 must come through.
            EXPECT_EQ(rows.rows[1].Notifications,
                      c.omitFields.contains("Notifications") ? "" : "v1");
        }
    }
    // A Customers table made by the check has its unique index too.
    QFile::remove(databasePath());
    buildOldFile({}, 1, {"Customers"});
    ASSERT_TRUE(Check_DB().ok);
    Database db;
    ASSERT_TRUE(db.open(databasePath(), false));
    // The table made by the check already holds a record with the code NONE, so a second one must
    // be refused by the unique index. A table from buildOldFile would have taken it.
    EXPECT_FALSE(db.execute("INSERT INTO Customers (CustCode) VALUES ('NONE')"));
}

TEST_F(CallDbTest, ATableWithoutItsKeyFieldEndsTheStartNamingTheFile)
{
    // Each table loses its key field in turn. Unlike other fields these are not added, so the
    // check has to stop. CustCode is named with its table because the other two tables have a
    // field of that name too.
    for (const char *key : {"GraphSerial", "Customers.CustCode", "LocPath"}) {
        SCOPED_TRACE(key);
        QFile::remove(databasePath());
        buildOldFile({key}, 1);
        const QByteArray old = fileBytes();
        const Result r = Check_DB();
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(databasePath())) << r.error.toStdString();
        // Takes the part after the last dot: "Customers.CustCode" gives "CustCode", and a name
        // without a dot stays whole.
        EXPECT_TRUE(r.error.contains(QString(key).section('.', -1))) << r.error.toStdString();
        EXPECT_EQ(fileBytes(), old);
    }
}

TEST_F(CallDbTest, AFileOthersCouldReadBecomesTheOwnersAlone)
{
    ASSERT_TRUE(Check_DB().ok);
    const QByteArray path = QFile::encodeName(databasePath());
    // The modes cover reading by everyone, writing by everyone and reading by the group alone.
    // Each round widens the permissions again after the previous check narrowed them.
    for (mode_t open : {0644u, 0666u, 0640u}) {
        ASSERT_EQ(::chmod(path.constData(), open), 0);
        ASSERT_TRUE(Check_DB().ok);
        struct stat st {};
        ASSERT_EQ(::stat(path.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << std::oct << open;
    }
}

TEST_F(CallDbTest, FieldsThatRefuseTheEmptyTextDoSoAndAddedFieldsAcceptIt)
{
    ASSERT_TRUE(Check_DB().ok);
    Database db;
    ASSERT_TRUE(db.open(databasePath(), false));
    // The update has no WHERE and needs a record to act on, since a constraint is not tested when
    // no row changes. The first record made by Check_DB serves for that.
    const auto setsEmpty = [&db](const QString &table, const QString &field) {
        return db.execute(
            QStringLiteral("UPDATE %1 SET %2 = ''")
                .arg(platform::db::quoteIdentifier(table), platform::db::quoteIdentifier(field)));
    };
    // The first twelve fields, GraphSerial to Firmware, refuse the empty text, and those from
    // SendHangYN on accept it. The split depends on the order of CallFields, so a field inserted
    // before position twelve shifts it.
    for (const QString &f : CallFields.mid(0, 12))
        EXPECT_FALSE(setsEmpty(CallsTable, f)) << f.toStdString();
    for (const QString &f : CallFields.mid(12))
        EXPECT_TRUE(setsEmpty(CallsTable, f)) << f.toStdString();
    EXPECT_FALSE(setsEmpty(CustomersTable, "CustCode"));
    for (const QString &f : CustomerFields.mid(1))
        EXPECT_TRUE(setsEmpty(CustomersTable, f)) << f.toStdString();
    EXPECT_FALSE(setsEmpty(LocationsTable, "LocPath"));
    for (const QString &f : LocationFields.mid(1))
        EXPECT_TRUE(setsEmpty(LocationsTable, f)) << f.toStdString();
}

TEST_F(CallDbTest, AFileThatIsNoUsableDatabaseIsNeverReplaced)
{
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    // The lengths are given because the texts contain zero bytes, at which a QByteArray made from
    // a plain literal would end. The second case starts with the proper 16-byte SQLite signature,
    // so looking at the signature alone would not reveal the damage.
    const std::vector<Case> cases = {
        {"not SQLite", QByteArray("Standard Jet DB\0\0\0 an old file", 30)},
        {"damaged header", QByteArray("SQLite format 3\0", 16) + QByteArray(200, '\xff')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile f(databasePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        const Result r = Check_DB();
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(databasePath())) << r.error.toStdString();
        // The bytes must be just as written: no new database in their place and no attempt at
        // repair.
        EXPECT_EQ(fileBytes(), c.bytes);
    }
}

TEST_F(CallDbTest, ALockedFileOrOneWithoutTheCallTableEndsTheStartUntouched)
{
    // Absent Customers or Locations tables are made by the check, but an absent call table is an
    // error, and the file must stay as it was.
    buildOldFile({"EventDelay"}, 1, {CallsTable});
    const QByteArray noCalls = fileBytes();
    Result r = Check_DB();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("Remote Tremlogs")) << r.error.toStdString();
    EXPECT_EQ(fileBytes(), noCalls);

    QFile::remove(databasePath());
    // EventDelay is left out so that the check has something to write and cannot succeed without
    // getting past the lock.
    buildOldFile({"EventDelay"}, 2);
    const QByteArray old = fileBytes();
    Database other;
    ASSERT_TRUE(other.open(databasePath(), false));
    // The exclusive transaction keeps the connection opened by Check_DB away from the file until
    // the rollback.
    ASSERT_TRUE(other.execute("BEGIN EXCLUSIVE"));
    r = Check_DB();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(databasePath())) << r.error.toStdString();
    // The lock is given up before the bytes are read. On Unix, SQLite normally uses POSIX locks,
    // which a process loses when it closes any descriptor of the file, so calling fileBytes()
    // earlier could end the lock unnoticed.
    ASSERT_TRUE(other.execute("ROLLBACK"));
    other.close();
    EXPECT_EQ(fileBytes(), old);
}

TEST_F(CallDbTest, AnUnknownCallerGetsOneRecordWithTheDefaults)
{
    ASSERT_TRUE(Check_DB().ok);
    // The serial is cut at the zero character. It is passed by reference and changed in place, so
    // the caller goes on with the same text that is stored.
    QString serial = QStringLiteral("AB12") + QChar(0) + QStringLiteral("junk");
    EntryLookup e = Create_Missing_Graph_Entry(serial);
    ASSERT_TRUE(e.result.ok) << e.result.error.toStdString();
    EXPECT_TRUE(e.created);
    EXPECT_EQ(serial, "AB12");
    EXPECT_EQ(e.currentSerial, "AB12");
    const CallRecord &r = e.record;
    // These defaults are not those of the first record made with the file: CDelay is 20 instead of
    // 30, DialRetry 1 instead of 3, and the phone N/A instead of NONE.
    EXPECT_EQ(QStringList({r.GraphSerial, r.GraphPhone, r.GraphFolder, r.CallFRQ, r.CallDate,
                           r.CallHour, r.UnlockCode, r.CDelay, r.TDelay, r.ModemINIT, r.DialRetry,
                           r.Firmware, r.SendHangYN, r.EventDelay, r.CustCode, r.Notifications,
                           r.NotifPPV, r.NotifAir}),
              QStringList({"AB12", "N/A", "c:\\quillon.tmp\\tmp", "<Disabled>", "0000000000", "00",
                           "6194", "20", "60", "AT", "1", "Yes", "Yes", "20", "NONE", "NONE",
                           "NONE", "NONE"}));
    // The status fields keep the schema's defaults: null in a record the checks did not fill.
    EXPECT_EQ(column(CallsTable, "LastSuccess"), QStringList({"00/00/00 @ 00:00", "<null>"}));

    // Another letter case finds it; so does the cleaned form of a hostile serial.
    serial = "ab12";
    // The record found keeps the letter case in which it was stored; the caller's spelling does
    // not replace it.
    e = Create_Missing_Graph_Entry(serial);
    EXPECT_FALSE(e.created);
    EXPECT_EQ(e.record.GraphSerial, "AB12");
    // Letters, digits and the dash stay, and each other character turns into one underscore: the
    // three characters of "../" become "___", while the two dashes at the end remain.
    serial = "../x'; DROP TABLE \"Remote Tremlogs\"; --";
    e = Create_Missing_Graph_Entry(serial);
    EXPECT_TRUE(e.created);
    EXPECT_EQ(serial, "___x___DROP_TABLE__Remote_Tremlogs___--");

    // An empty serial becomes EMPTY once, and finds that record on its next call.
    for (int call = 0; call < 2; ++call) {
        // The zero character comes first, so nothing is left after the cut. The serial then
        // becomes EMPTY, while currentSerial still reports the empty text.
        serial = QString(QChar(0)) + "X";
        e = Create_Missing_Graph_Entry(serial);
        ASSERT_TRUE(e.result.ok);
        EXPECT_EQ(e.created, call == 0);
        EXPECT_EQ(serial, "EMPTY");
        EXPECT_EQ(e.currentSerial, "");
    }
    // Four records in all: the calls that found an existing one added nothing.
    EXPECT_EQ(column(CallsTable, "GraphSerial"),
              QStringList({"NONE", "AB12", "___x___DROP_TABLE__Remote_Tremlogs___--", "EMPTY"}));
}

TEST_F(CallDbTest, LookupsAndStampsBindTheirTextsAndMatchTheFirstRow)
{
    // Without call records the check writes no first record into that table, so the three inserted
    // below are its only rows.
    buildOldFile({}, 0);
    ASSERT_TRUE(Check_DB().ok);
    Database db;
    ASSERT_TRUE(db.open(databasePath(), false));
    // The first two serials differ only in letter case, which shows for each function whether case
    // matters and that just one row is written.
    for (const char *s : {"O'Brien\"1", "o'brien\"1", "plain"})
        ASSERT_TRUE(db.execute("INSERT INTO \"Remote Tremlogs\" (GraphSerial, CallDate, CallHour) "
                               "VALUES (?, '1', '1')",
                               {s}));
    ASSERT_TRUE(db.execute("INSERT INTO Locations (LocPath) VALUES (?)", {"C:\\Site's"}));
    db.close();

    EXPECT_TRUE(Find_Graph_Serial("O'BRIEN\"1").found);
    EXPECT_TRUE(Find_Graph_Serial("Plain").found);
    // Put into the SQL text this would match every row; bound as a parameter it is a serial that
    // nobody has. Finding nothing is a normal result, not an error.
    const Found none = Find_Graph_Serial("x' OR '1'='1");
    EXPECT_TRUE(none.result.ok);
    EXPECT_FALSE(none.found);

    const QDateTime when(QDate(2024, 1, 15), QTime(14, 0, 5));
    // Month, day and hour carry no leading zero and the clock has twelve hours, so 14:00:05
    // becomes 2:00:05 PM.
    EXPECT_EQ(stampText(when), "1/15/2024 @ 2:00:05 PM");
    // Both spellings of O'Brien match when case is ignored, but only the first row may get the
    // stamp.
    EXPECT_EQ(Save_Last_Success("o'BRIEN\"1", when).write, Write::Written);
    EXPECT_EQ(column(CallsTable, "LastSuccess"),
              QStringList({"1/15/2024 @ 2:00:05 PM", "<null>", "<null>"}));
    EXPECT_EQ(Save_Last_Success("nobody", when).write, Write::NoRow);

    // The status fields; a call that did not learn LastStored keeps the stored one.
    EXPECT_EQ(saveCallStatus("O'BRIEN\"1", when, "3", "40", "43").write, Write::Written);
    EXPECT_EQ(saveCallStatus("O'BRIEN\"1", when, "0", "41", "").write, Write::Written);
    EXPECT_EQ(column(CallsTable, "LeftDL").first(), "0");
    EXPECT_EQ(column(CallsTable, "LastDL").first(), "41");
    EXPECT_EQ(column(CallsTable, "LastStored").first(), "43");
    EXPECT_EQ(saveCallStatus("nobody", when, "0", "0", "0").write, Write::NoRow);

    // The call time goes to the first row with exactly that serial.
    EXPECT_EQ(saveCallTime("o'brien\"1", "20240116", "14").write, Write::Written);
    EXPECT_EQ(column(CallsTable, "CallDate"), QStringList({"1", "20240116", "1"}));
    EXPECT_EQ(saveCallTime("O'BRIEN\"1X", "20240116", "14").write, Write::NoRow);

    // A second connection holding the file open does not stop a stamp.
    Database other;
    ASSERT_TRUE(other.open(databasePath(), false));
    // The update is committed at once, so the other connection stays open without holding a lock.
    // Row 1 is the record from buildOldFile; the path inserted above is row 2.
    ASSERT_TRUE(other.execute("UPDATE Locations SET LastMod = 'other' WHERE rowid = 1"));
    EXPECT_EQ(stampLastMod("c:\\site's", when).write, Write::Written);
    EXPECT_EQ(column(LocationsTable, "LastMod"), QStringList({"other", "1/15/2024 @ 2:00:05 PM"}));
    EXPECT_EQ(stampLastMod("C:\\elsewhere", when).write, Write::NoRow);
}

// The failed event numbers of a record: kept ascending and once, LeftDL at their count,
// numbers above the instrument's last event dropped, and a stored event taken off.
TEST_F(CallDbTest, FailedEventNumbersFollowWhatIsAskedForAndStored)
{
    buildOldFile({}, 0);
    ASSERT_TRUE(Check_DB().ok);
    Database db;
    ASSERT_TRUE(db.open(databasePath(), false));
    // The stored text is out of order, has 38 twice and contains something that is no number; it
    // has to be read as 38 and 45. The second record differs from the first only in letter case
    // and must stay untouched.
    ASSERT_TRUE(db.execute("INSERT INTO \"Remote Tremlogs\" (GraphSerial, FailedDL, LeftDL) "
                           "VALUES ('S1', '45 x 38 38', '7'), ('s1', '9', '1')"));
    ASSERT_TRUE(db.execute("INSERT INTO Locations (LocPath) VALUES ('C:\\Site')"));

    // 39 and 40 join the stored 38 and 45, and the last event 40 then rules out 45, leaving three
    // numbers and LeftDL at 3. The serial "s1" reaches the first row although the second spells it
    // exactly, as this lookup ignores case.
    FailedDownloads f = updateFailedDownloads("s1", {39, 40}, {}, 40);
    EXPECT_EQ(f.write.write, Write::Written);
    EXPECT_EQ(f.previous, (std::vector<int>{38, 45}));
    EXPECT_EQ(f.numbers, (std::vector<int>{38, 39, 40}));
    EXPECT_EQ(f.dropped, std::vector<int>{45});
    EXPECT_EQ(column(CallsTable, "FailedDL"), QStringList({"38 39 40", "9"}));
    EXPECT_EQ(column(CallsTable, "LeftDL"), QStringList({"3", "1"}));

    const QDateTime when(QDate(2024, 3, 10), QTime(15, 0));
    // One call does two things: it takes 39 off the list, lowering LeftDL to 2, and stamps LastMod
    // of the matching location.
    EXPECT_EQ(eventStored("c:\\site", when, "S1", 39).write, Write::Written);
    EXPECT_EQ(column(CallsTable, "FailedDL").first(), "38 40");
    EXPECT_EQ(column(CallsTable, "LeftDL").first(), "2");
    EXPECT_EQ(column(LocationsTable, "LastMod").last(), stampText(when));

    // Nothing changes, nothing is written: LeftDL set by the call's status stays.
    ASSERT_TRUE(db.execute("UPDATE \"Remote Tremlogs\" SET LeftDL = '5' WHERE GraphSerial = 'S1'"));
    EXPECT_EQ(updateFailedDownloads("S1", {40}, {41}).numbers, (std::vector<int>{38, 40}));
    EXPECT_EQ(column(CallsTable, "LeftDL").first(), "5");
    EXPECT_EQ(updateFailedDownloads("nobody", {1}, {}).write.write, Write::NoRow);

    // Held by another connection past the busy time-out: the write fails and changes nothing.
    ASSERT_TRUE(db.execute("BEGIN EXCLUSIVE"));
    EXPECT_EQ(eventStored("C:\\Site", when, "S1", 40).write, Write::Failed);
    // The lock must go before column() reads the table over a connection of its own.
    ASSERT_TRUE(db.execute("COMMIT"));
    EXPECT_EQ(column(CallsTable, "FailedDL").first(), "38 40");
}

TEST_F(CallDbTest, LookupsWithoutAFileReportTheError)
{
    const Found f = Find_Graph_Serial("A");
    EXPECT_FALSE(f.result.ok);
    EXPECT_TRUE(f.result.error.contains(databasePath()));
    QString serial = "A";
    EXPECT_FALSE(Create_Missing_Graph_Entry(serial).result.ok);
    // Without a file the result is Failed, not NoRow, so a caller can tell a database that cannot
    // be used from an unknown serial.
    EXPECT_EQ(saveCallTime("A", "1", "1").write, Write::Failed);
    // Neither the lookups nor the write may leave a new, empty database behind.
    EXPECT_FALSE(QFileInfo::exists(databasePath()));
}

} // namespace
