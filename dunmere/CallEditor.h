#pragma once
// The call record editor's rules without its window: the corrections of a typed event
// folder, the placeholder serial, the two-letter notification code and the rows of
// "Customers" and "Locations" the editor keeps linked to the instruments. Paths, codes
// and serials are matched upper-cased on both sides; each database step opens the call
// database afresh.

#include "platform/fs/Paths.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace dunmere {

// The text the call database holds for a field left empty: the customer code of a
// record without a customer, the start of a placeholder serial.
inline const QString None = QStringLiteral("NONE");

// The folder an empty folder box becomes, and the folder of a new record.
inline const QString EmptyFolderText = QStringLiteral("C:\\QUILLON.TMP\\TMP");
inline const QString NewRecordFolder = QStringLiteral("C:\\QUILLON.TMP");
inline const QString NoLocationTitle = QStringLiteral("No Location Title");

// The corrections of a typed event folder, in their order: empty gives EmptyFolderText;
// no drive (or one that does not exist) loses every ":" and gets "C:\" in front; a ":"
// after the drive is removed; "/" becomes "\"; doubled backslashes become one; a
// backslash follows the drive.
QString correctFolder(const QString &typed, const std::function<bool(const QString &)> &exists =
                                                platform::fs::Paths::driveExists);

// The editor's answer to a value its record must not hold: the empty text in a field
// that refuses it (calldb::refusesEmpty), named by the caption of its box; "" when the
// value may be saved.
QString refusalText(const QString &field, const QString &value);

// The first of NONE0, NONE1, ... that no record has as its serial.
QString firstFreePlaceholderSerial();

// The notification code of a record, as the editor shows it.
struct NotificationView {
    QString code;             // "XX" for "NONE" or empty
    bool webPosting = false;  // first letter "W"
    bool sms = false;         // last letter "S"
    bool email = false;       // last letter "E"
    bool pathEnabled = false; // the "Path" button: SMS chosen and a customer set
};
NotificationView viewNotifications(const QString &stored, const QString &customer);

// "Web Posting" ticked or cleared: the first letter.
QString withWebPosting(const QString &code, bool ticked);

// "SMS" (0) or "Email" (1) clicked, with the boxes' states after the click: at most one
// of the pair stays ticked, and the second letter follows.
struct PairOutcome {
    QString code;
    bool sms = false, email = false, pathEnabled = false;
};
PairOutcome afterPairClick(const QString &code, int clicked, bool smsTicked, bool emailTicked);

// The location of a folder, the first in table order.
struct Location {
    QString title;
    QString custCode;
};
std::optional<Location> findLocation(const QString &folder);
// A new location row: LocCode and both positions "NONE".
bool addLocation(const QString &folder, const QString &title, const QString &custCode);
bool setLocationCustomer(const QString &folder, const QString &custCode);
bool setLocationTitle(const QString &folder, const QString &title);

// A customer's units ("IN", "MM" or empty); nullopt when the customer has no row.
std::optional<QString> customerUnits(const QString &custCode);
// A new customer row with every other field empty.
bool addCustomer(const QString &custCode);
bool setCustomerUnits(const QString &custCode, const QString &units);

// The instruments that store into a folder, against the customer change of one of them.
struct FolderLinks {
    bool alreadyLinked = false;    // this serial already has the new code
    bool thisRow = false;          // this serial has the previous code (rowId is its row)
    bool otherInstruments = false; // another serial has the previous code
    qint64 rowId = -1;
};
FolderLinks folderLinks(const QString &folder, const QString &serial, const QString &newCode,
                        const QString &previousCode);
bool setRecordCustomer(qint64 rowId, const QString &custCode);

// After a record was removed: its location gets customer "NONE" when no remaining record
// stores into that folder.
bool freeLocationIfUnused(const QString &folder);

// One instrument's download status as the status window lists it, in table order; the
// title is that of the first location of its folder, "N/A" when there is none.
struct StatusRow {
    QString serial, title, lastStored, lastDL, leftDL, lastSuccess, folder;
};
struct StatusRows {
    bool ok = false;
    QString error;
    std::vector<StatusRow> rows;
};
StatusRows readStatusRows();

} // namespace dunmere
