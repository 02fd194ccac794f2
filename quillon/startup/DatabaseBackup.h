#pragma once
// One backup generation of the two databases of the main program, beside
// them in the program folder: krpconfig.mdb <-> krpconfig.sav and
// krpbomi.mdb <-> krpbomi.sav.
//
// Both files are copied through the database engine's online backup into
// temporary files first; only when both copies are complete are they renamed
// into place, so a failure leaves both targets as they were.

#include <QString>

namespace startup {

struct BackupOutcome {
    bool ok = false;
    QString failedFile; // the file (name only) that could not be read or written
    QString reason;
};

// Copies the two databases over their backup copies.
BackupOutcome backupDatabases();
// Copies the two backup copies back over the databases.
BackupOutcome restoreDatabases();

// A file of the program folder by name, found in any letter case; the
// program folder joined with name when none exists.
QString programFile(const QString &name);

} // namespace startup
