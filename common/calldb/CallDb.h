#pragma once
// The call database DUNMERE.mdb of the automatic caller, shared with the background
// service: its schema with the start-up checks that bring an older file up to date, and
// the row access both programs use. An SQLite file in the program folder; every value is
// text, "NONE" marks an unset value, flags are "Yes"/"No", names match without regard to
// letter case. Every lookup is one statement with its values bound; "the first row"
// always means the first in table order (rowid). Each call opens the file afresh and
// shares it, so the two programs see each other's writes at once.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <limits>
#include <vector>

namespace calldb {

// The automatic caller's settings: application "DUNMERE", section "Startup". The
// background service reads its SMS folder from there (the store matches the names
// without regard to letter case).
inline const QString CallerSettingsApp = QStringLiteral("DUNMERE");
inline const QString CallerSettingsSection = QStringLiteral("Startup");
// The folder of the text-message files, stored with a trailing backslash.
inline const QString SmsPathKey = QStringLiteral("SMSPATH");
// The stored SMS folder; "" when none.
QString readSmsPath();

inline const QString CallsTable = QStringLiteral("Remote Tremlogs");
inline const QString CustomersTable = QStringLiteral("Customers");
inline const QString LocationsTable = QStringLiteral("Locations");

// programFolder()/DUNMERE.mdb.
QString databasePath();

// The unlock code a new record takes: setting DUNMERE/Startup/DefaultUnlockCode, "6194"
// when unset.
QString defaultUnlockCode();

// date & " @ " & time in the stored forms (Short Date, Long Time): "1/15/2024 @ 2:00:05 PM".
QString stampText(const QDateTime &when);

// The eighteen fields of a call record, in creation order (creation spells ModemInit).
const QStringList &callFields();

// Whether a field of "Remote Tremlogs" refuses the empty text (the twelve created first,
// GraphSerial to Firmware); letter case ignored.
bool refusesEmpty(const QString &field);

// Every field of a new "Remote Tremlogs" record with its default: the first record's
// values of the eighteen created fields (UnlockCode the setting's code) and the values
// the checks give the four status fields ("00/00/00 @ 00:00", "0", "0", "0").
QVariantMap newCallRecordValues();

// The outcome of a database step; error names the file and the engine's reason.
struct Result {
    bool ok = false;
    QString error;
};

// Opens or creates the file at path and runs the checks in their fixed order. A file
// that cannot be found is created (owner-only) with its three tables and first records.
// A file that exists but cannot be opened as a database (locked, damaged, not SQLite) is
// never replaced: the result carries the engine's error. A file that already holds every
// table and field is not written. After the checks every field of the three tables is
// there: a created field that an older file lacks is added with its first-record value
// in every row ("<Disabled>" for CallFRQ, "NONE" for LocTitle ...), and a table without
// its key field (GraphSerial, CustCode, LocPath) fails naming the file. The checks run
// in one transaction, so a check that fails (no table "Remote Tremlogs") leaves the file
// as it was.
Result checkDatabase(const QString &path);
// checkDatabase(databasePath()).
Result Check_DB();

// One row of "Remote Tremlogs" as the caller loads it; a field without a value reads as
// the empty text.
struct CallRecord {
    QString GraphSerial, GraphPhone, GraphFolder, CallFRQ, CallDate, CallHour, UnlockCode, CDelay,
        TDelay, ModemINIT, DialRetry, Firmware, SendHangYN, EventDelay, CustCode, Notifications,
        NotifPPV, NotifAir;
};

// Every row of "Remote Tremlogs" in table order, from the database at path (default
// databasePath()). The file is opened for the read only and never created.
struct CallRows {
    Result result;
    std::vector<CallRecord> rows;
};
CallRows readCallRecords();
CallRows readCallRecords(const QString &path);

// The customer values a location's alarms and units come from; a Null field reads as
// the empty text.
struct Customer {
    QString CustName, CustEmail, CustEmail2, CustEmail3, CustINMM;
};
// The first row of "Customers" whose CustCode is custCode, letter case ignored, from the
// database at path. found is false when no row matches; the file is never created.
struct CustomerLookup {
    Result result;
    bool found = false;
    Customer customer;
};
CustomerLookup readCustomer(const QString &custCode, const QString &path = databasePath());

// An instrument's serial as a record key, log text and file-name part: cut at the first
// NUL, then every character but letters, digits, "-" and "_" becomes "_".
QString cleanSerial(const QString &serial);

struct EntryLookup {
    Result result;
    bool created = false;  // no record had the serial: one was added with the defaults
    QString currentSerial; // the cleaned serial, before an empty one becomes "EMPTY"
    CallRecord record;     // the record found or created
};
// Finds the record of serial (cleaned first and written back) without regard to letter
// case, creating it with the defaults of an unknown caller when there is none. An empty
// serial becomes "EMPTY" (written back) and finds the "EMPTY" record, so a caller never
// gets a second record.
EntryLookup Create_Missing_Graph_Entry(QString &serial);

// True when a record has serial, letter case ignored; ok false on a database error.
struct Found {
    Result result;
    bool found = false;
};
Found Find_Graph_Serial(const QString &serial);

// Where a row write went: Written, or no row matched (nothing written), or Failed.
enum class Write { Written, NoRow, Failed };
struct WriteResult {
    Write write = Write::Failed;
    QString error;
};

// LastSuccess = stampText(when) in the first record whose GraphSerial is serial, case
// ignored.
WriteResult Save_Last_Success(const QString &serial, const QDateTime &when);
// LastMod = stampText(when) in the first location whose LocPath is folder, case ignored,
// in the database at path.
WriteResult stampLastMod(const QString &folder, const QDateTime &when,
                         const QString &path = databasePath());
// FailedDL of "Remote Tremlogs": the numbers of an instrument's events that the
// identification path asked for and that are not stored whole yet, ascending, separated
// by blanks ("38 39"); empty (or no value) when none. They are written before the first
// of them is asked for, since the instrument moves its own counter as it sends an event,
// and LeftDL is kept at their count whenever they change.
QString failedDownloadsText(const std::vector<int> &numbers);
// The numbers of a FailedDL text, ascending, each once; words that are no positive
// number are left out.
std::vector<int> failedDownloadNumbers(const QString &text);

struct FailedDownloads {
    WriteResult write;         // NoRow: no record has the serial
    std::vector<int> previous; // before the change
    std::vector<int> numbers;  // after the change
    std::vector<int> dropped;  // taken off for lying above highest
};
// Adds add to and takes remove off the failed numbers of the first record whose
// GraphSerial is serial (case ignored), and every number above highest; writes them with
// LeftDL = their count when they changed (nothing is written when they did not).
FailedDownloads updateFailedDownloads(const QString &serial, const std::vector<int> &add,
                                      const std::vector<int> &remove,
                                      int highest = std::numeric_limits<int>::max());
// An event file stored whole, in one opening of the file: the location's LastMod as
// stampLastMod writes it, and number off the failed numbers of serial. Written unless a
// write failed (a missing location row or record is no failure).
WriteResult eventStored(const QString &folder, const QDateTime &when, const QString &serial,
                        int number);

// The status fields after a call that stored an event (the write of Report_Graph_Log):
// LastSuccess = stampText(when), LeftDL, LastDL and LastStored in the first record whose
// GraphSerial is serial, case ignored. An empty lastStored (the call did not learn it)
// keeps the stored value.
WriteResult saveCallStatus(const QString &serial, const QDateTime &when, const QString &leftDL,
                           const QString &lastDL, const QString &lastStored);
// CallDate and CallHour of the first record whose GraphSerial is serial exactly.
WriteResult saveCallTime(const QString &serial, const QString &callDate, const QString &callHour);

} // namespace calldb
