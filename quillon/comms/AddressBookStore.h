#pragma once
// The address book's rows in KRPCONFIG.mdb: the dial rows of "KRP AddressBook"
// and the radio-network rows of "Network", read and written without a window.
//
// Every row carries its record's rowid, so an edit or a delete acts on the
// record the user picked even when two rows share a key. Keys of the linked
// table (a gateway's telephone number) match without regard to letter case,
// non-ASCII letters included. Each call opens the database itself and puts
// its changes to both tables into one transaction: it is written completely
// or not at all. Errors come back as texts for the window to show.

#include <QHash>
#include <QString>

#include <vector>

namespace comms::addressbook {

// Selected_Phone of the local radio network, owned by no dial row.
inline constexpr const char *LocalNetworkKey = "LOCAL";
// Stored in place of an empty dial field.
inline constexpr const char *NotAvailable = "N/A";

struct DialRow {
    qint64 rowid = 0;
    bool graphNet = false; // a radio gateway that owns network rows
    QString company;
    QString location;
    QString phoneNumber;
};

struct NetworkRow {
    qint64 rowid = 0;
    QString keyPhone; // PhoneNumber of the owning gateway, or "LOCAL"
    QString serial;
    QString location;
    QString callAddress;
    QString unlock; // a secret: never put into a message
    QString escape;
};

template <typename Row> struct Rows {
    std::vector<Row> rows; // in table order
    QString error;         // "" when the table was read
};

enum class Outcome {
    Done,
    RecordNotFound, // no record with the row's rowid: nothing written
    Refused,        // a value was refused before writing: nothing written
    DatabaseError,  // cannot open, read or save: nothing written
};

struct WriteResult {
    Outcome outcome = Outcome::Done;
    QString message;             // the text to show when not Done
    bool gatewayMissing = false; // Done, but no dial row owns the key:
                                 // "Main Addressbook entry not found."
    bool gatewayCleared = false; // a network delete left its gateway empty
                                 // and cleared its mark: back to the dial list
    bool ok() const { return outcome == Outcome::Done; }
};

// The declared text sizes of a table's columns, or why KRPCONFIG.mdb cannot
// be read (then no size is known).
struct FieldSizes {
    QHash<QString, int> sizes; // upper-cased column name -> characters
    QString error;
    // The size of column, -1 when it declares none.
    int of(const QString &column) const { return sizes.value(column.toUpper(), -1); }
};
FieldSizes dialFieldSizes();
FieldSizes networkFieldSizes();

// The messages of the address book.
QString recordNotFoundMessage(); // "Record not found."
QString gatewayMissingMessage(); // "Main Addressbook entry not found."

// True when a and b are equal once both are upper-cased (any letter).
bool sameKey(const QString &a, const QString &b);

// Every dial row.
Rows<DialRow> readDialRows();
// The network rows whose NKeyPhone matches key.
Rows<NetworkRow> readNetworkRows(const QString &key);

// Adds row (empty texts become "N/A" in row and record) and sets row.rowid.
// An add never moves network rows to the new number.
WriteResult addDial(DialRow &row);
// Rewrites the record of row.rowid (empty texts become "N/A"). When the
// telephone number changes, the network rows keyed by the old number follow.
WriteResult editDial(DialRow &row);
// Deletes the record of rowid; its network rows stay.
WriteResult deleteDial(qint64 rowid);

// Adds row under selectedPhone and sets row.rowid and row.keyPhone; unless
// the key is "LOCAL", the first dial row of that number becomes a gateway.
// Serial, call address and escape are required; every text must fit its column.
WriteResult addNetwork(NetworkRow &row, const QString &selectedPhone);
// Rewrites the record of row.rowid under selectedPhone, as addNetwork.
WriteResult editNetwork(NetworkRow &row, const QString &selectedPhone);
// Deletes the record of rowid. When selectedPhone then owns no network row,
// the first dial row of that number loses its gateway mark (gatewayCleared).
WriteResult deleteNetwork(qint64 rowid, const QString &selectedPhone);

} // namespace comms::addressbook