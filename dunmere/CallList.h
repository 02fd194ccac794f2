#pragma once
// The call list over the call database: loading it (BuildCallArray), saving changed
// call times back, and the log lines of the schedule. The window's side (the call tick,
// the next-call box, the buttons and flags of the call cycle) acts on the outcome.

#include "dunmere/CallerLog.h"
#include "dunmere/Schedule.h"

namespace dunmere {

// "Call database error: " & reason & " @ " & time.
QString databaseErrorLine(const QString &reason);

// Saves a record's CallDate and CallHour in the first row with its serial; a row that has
// gone, or a failed write, is logged and skipped.
SaveCallTime databaseSaver(CallerLog &log);

// UpdateCallList and the "Current Call List:" block of the due list in the log file.
void updateAndLogCallList(Schedule &s, UpdateMode mode, const QDateTime &now);

struct BuildOutcome {
    bool loaded = false;          // the database was read
    bool timerCallWanted = false; // calls are due: the call tick runs
};

// Loads every row that is not "<Disabled>" into the call list (a missing location
// folder of any row is created first), then with records: SetCallTimes, SortCallArray,
// the "Start" due list, and the lines "STARTED Auto-Receive: ..." and "STARTED
// Auto-Call: ..."; without records the lines "Inbound Only - No AutoCalls configured. "
// & time and "STARTED Auto-Receive: ...". A database that cannot be read is logged and
// leaves an empty list.
BuildOutcome BuildCallArray(Schedule &s, CallerLog &log, const QDateTime &now);

// Create_Missing_Graph_Entry for the instrument being served: serial is cleaned (and
// becomes "EMPTY" when empty), its record goes to s.served, a created record is logged
// "Created missing DB entry for remote graph found - serial # " & serial. A database
// error is logged. Gives Current_Serial.
struct ServedLookup {
    bool ok = false;
    bool created = false;
    QString currentSerial;
};
ServedLookup loadServedRecord(Schedule &s, CallerLog &log, QString &serial);

} // namespace dunmere
