/*
 * Keeps the address book's grid and its stored records in step for two families of rows, the dial
 * list and a gateway's network list. Adding and editing write the answers into the grid first, ask
 * for confirmation, and only then hand the row to the store; if the user declines or the write
 * fails, the grid is put back. Deleting goes to the store first and then rebuilds the list. The
 * grid's current row says which entry is meant, while the row data beside it holds the record's
 * rowid and the unlock code, whose cell shows only a mask.
 */
#include "quillon/comms/KRPAddressBook.h"

#include "link/modem/ModemReplies.h"
#include "link/modem/RadioAddress.h"
#include "platform/dialogs/Dialogs.h"
#include "quillon/comms/AddressBookStore.h"
#include "texts/Texts.h"

using texts::LoadResString;

namespace {

const QString &confirmTitle()
{
    static const QString title = QStringLiteral("Confirm!");
    return title;
}

bool confirmedByUser(const QString &question)
{
    return platform::dialogs::MsgBox(question,
                                     platform::dialogs::vbYesNo | platform::dialogs::vbQuestion,
                                     confirmTitle()) == platform::dialogs::vbYes;
}

void tell(const QString &message)
{
    platform::dialogs::MsgBox(message,
                              platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation);
}

// The report of a writer that did not write, or of a gateway it did not find.
bool reported(const comms::addressbook::WriteResult &result)
{
    if (!result.ok()) {
        tell(result.message);
        return false;
    }
    // A missing gateway is told to the user but is no failure: the write itself succeeded, so the
    // result is still true.
    if (result.gatewayMissing)
        tell(comms::addressbook::gatewayMissingMessage());
    return true;
}

// One asked column: its label, the schema field it goes to and the check of
// an answer beside its length.
struct AskedColumn {
    int column;
    QString label;
    const char *field;
    bool (*valid)(const QString &);
};

// For columns without a format of their own; the length limit in askForRow still applies to them.
bool anyText(const QString &)
{
    return true;
}

// Read anew each time: the language table may change.
std::vector<AskedColumn> askedColumns(bool network)
{
    // Column 1 of the dial list, the Y or N mark, is not asked for. An edited row keeps its mark,
    // and a new row, whose cell is empty, is stored as N.
    if (!network)
        return {
            {2, LoadResString(1090), "Company", anyText},
            {3, LoadResString(1137), "Location", anyText},
            {4, LoadResString(1091), "PhoneNumber", vxlink::isDialableNumber},
        };
    return {
        {1, LoadResString(1005), "NSerial", anyText},
        {2, LoadResString(1137), "NLocation", anyText},
        {3, QStringLiteral("Call Address?"), "NCallAddress", vxlink::isValidCallAddress},
        {4, LoadResString(1419), "NUnlock", anyText},
        {5, QStringLiteral("Escape Sequence?"), "NEscape", vxlink::isValidRadioEscape},
    };
}

constexpr int UnlockColumn = 4; // of the network list

} // namespace

// The column sizes of the family's table, read from the file once per operation.
comms::addressbook::FieldSizes KRPAddressBook::fieldSizesOf(Family family)
{
    return family == Family::Net ? comms::addressbook::networkFieldSizes()
                                 : comms::addressbook::dialFieldSizes();
}

// The prompt routine ----------------------------------------------------

QString KRPAddressBook::askChecked(const QString &prompt, const QString &title,
                                   const QString &proposed, bool masked,
                                   const std::function<bool(const QString &)> &valid)
{
    for (;;) {
        const QString answer = masked ? platform::dialogs::InputBoxMasked(prompt, title)
                                      : platform::dialogs::InputBox(prompt, title, proposed);
        // An empty answer is accepted without a check, and askForRow takes it as leaving the cell
        // unchanged. Anything else is asked again until it is valid.
        if (answer.isEmpty() || valid(answer))
            return answer;
        platform::dialogs::MsgBox(LoadResString(1410),
                                  platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation,
                                  LoadResString(1263));
    }
}

// Asks for the columns of the current row one after the other and writes each changed answer
// straight into the grid. Nothing is stored here, so the caller must be able to undo the row.
void KRPAddressBook::askForRow(Family family, const comms::addressbook::FieldSizes &sizes,
                               QString &key, bool isNew)
{
    const bool network = family == Family::Net;
    const QString lead = LoadResString(isNew ? 1431 : 1006);
    const QString title = LoadResString(isNew ? 1432 : 1386);
    ui::FlexGrid &grid = *KRPVXData;
    const int row = grid.Row();
    for (const AskedColumn &asked : askedColumns(network)) {
        grid.setCol(asked.column);
        const QString cell = grid.TextMatrix(row, asked.column);
        // Taken before the prompt, so key holds the old value: the serial for a network row, the
        // phone number for a dial row.
        if (asked.column == (network ? 1 : 4))
            key = cell;
        const int size = sizes.of(QString::fromLatin1(asked.field));
        auto valid = [&](const QString &answer) {
            // A negative size sets no limit. With a size of 20, an answer of 20 characters passes
            // and one of 21 is asked for again.
            return (size < 0 || answer.size() <= size) && asked.valid(answer);
        };
        const QString prompt = lead + QStringLiteral(": ") + asked.label;
        // The unlock code is typed masked and no old value is proposed, since the cell holds only
        // the mask.
        const bool secret = network && asked.column == UnlockColumn;
        const QString answer = askChecked(prompt, title, secret ? QString() : cell, secret, valid);
        if (secret) {
            // Compared with the code in the row data, not with the cell. A new code goes to the
            // row data under the same rowid, and the grid gets the mask.
            if (!answer.isEmpty() && answer != unlockCodeOf(row)) {
                setRowData(row, rowidOf(row), answer);
                grid.setTextMatrix(row, asked.column, unlockMask());
            }
        } else if (!answer.isEmpty() && answer != cell) {
            grid.setTextMatrix(row, asked.column, answer);
        }
    }
}

void KRPAddressBook::Get_Dial_FromUser(QString &key, bool isNew)
{
    askForRow(Family::Dial, fieldSizesOf(Family::Dial), key, isNew);
}

void KRPAddressBook::Get_Net_FromUser(QString &key, bool isNew)
{
    askForRow(Family::Net, fieldSizesOf(Family::Net), key, isNew);
}

// The writers ----------------------------------------------------------------

bool KRPAddressBook::writeDialRow(bool isNew)
{
    ui::FlexGrid &grid = *KRPVXData;
    const int row = grid.Row();
    // A new row goes in with rowid 0; an edited one carries the rowid of the record to change.
    comms::addressbook::DialRow d{
        isNew ? 0 : rowidOf(row), grid.TextMatrix(row, 1) == QLatin1String("Y"),
        grid.TextMatrix(row, 2), grid.TextMatrix(row, 3), grid.TextMatrix(row, 4)};
    if (!reported(isNew ? comms::addressbook::addDial(d) : comms::addressbook::editDial(d)))
        return false;
    // Empty texts were stored as "N/A".
    grid.setTextMatrix(row, 1, d.graphNet ? QStringLiteral("Y") : QStringLiteral("N"));
    grid.setTextMatrix(row, 2, d.company);
    grid.setTextMatrix(row, 3, d.location);
    grid.setTextMatrix(row, 4, d.phoneNumber);
    // After an add, d carries the new record's rowid. Without this line the row would keep 0, and
    // a later edit or delete would not name its record.
    setRowData(row, d.rowid);
    return true;
}

bool KRPAddressBook::writeNetRow(bool isNew)
{
    ui::FlexGrid &grid = *KRPVXData;
    const int row = grid.Row();
    // The code is taken from the row data; reading column 4 would store the mask in its place.
    comms::addressbook::NetworkRow d{isNew ? 0 : rowidOf(row), QString(),
                                     grid.TextMatrix(row, 1),  grid.TextMatrix(row, 2),
                                     grid.TextMatrix(row, 3),  unlockCodeOf(row),
                                     grid.TextMatrix(row, 5)};
    // Selected_Phone tells the store which gateway the network row belongs to, so it must be set
    // before the network list is edited; Pop_EditNet does that.
    const comms::addressbook::WriteResult result =
        isNew ? comms::addressbook::addNetwork(d, comms::Selected_Phone)
              : comms::addressbook::editNetwork(d, comms::Selected_Phone);
    if (!reported(result))
        return false;
    grid.setTextMatrix(row, UnlockColumn, unlockMask());
    setRowData(row, d.rowid, d.unlock);
    return true;
}

bool KRPAddressBook::writeRow(Family family, bool isNew)
{
    return family == Family::Net ? writeNetRow(isNew) : writeDialRow(isNew);
}

// The row's rowid names its record; the key read before the prompt is not
// needed to find it (two rows may share a key).
void KRPAddressBook::Write_Dial(const QString &mode, const QString &)
{
    // Any mode other than "Add" is treated as an edit.
    writeDialRow(mode == QLatin1String("Add"));
}

void KRPAddressBook::Write_Net(const QString &mode, const QString &)
{
    writeNetRow(mode == QLatin1String("Add"));
}

// Add, edit and delete ---------------------------------------------------------

KRPAddressBook::RowCopy KRPAddressBook::copyOfRow(int row) const
{
    RowCopy copy;
    for (int c = 0; c < KRPVXData->Cols(); ++c)
        copy.cells << KRPVXData->TextMatrix(row, c);
    // The cells alone would not do: the unlock code shows there only as a mask, so it is saved
    // from the row data together with the rowid.
    copy.data = {rowidOf(row), unlockCodeOf(row)};
    return copy;
}

void KRPAddressBook::putBackRow(int row, const RowCopy &copy)
{
    for (int c = 0; c < copy.cells.size(); ++c)
        KRPVXData->setTextMatrix(row, c, copy.cells[c]);
    setRowData(row, copy.data.rowid, copy.data.unlock);
}

void KRPAddressBook::addEntry(Family family)
{
    if (callUnderWay())
        return;
    // Read before the grid is touched, so that an unreadable table leaves the list as it was.
    const comms::addressbook::FieldSizes sizes = fieldSizesOf(family);
    if (!sizes.error.isEmpty())
        return tell(sizes.error);
    ui::FlexGrid &grid = *KRPVXData;
    // Row 0 is the heading. With three entries the new one becomes row 4 and the grid grows to
    // five rows; if it is given up, the selection returns to row 3 and four rows remain.
    const int added = comms::Grid_Row_Count + 1;
    grid.setRows(added + 1);
    // Starts the row without a record, so that nothing left over at this index is taken for its
    // own.
    setRowData(added, 0);
    grid.setRow(added);
    QString key;
    askForRow(family, sizes, key, true);
    if (confirmedByUser(QStringLiteral("Add this entry?"))) {
        ++comms::Grid_Row_Count;
        if (writeRow(family, true))
            return;
        --comms::Grid_Row_Count; // nothing was written: the row goes again
    }
    // The selection moves up before the last row goes, so that it does not point at a row that is
    // no longer there.
    grid.setRow(added - 1);
    grid.setRows(grid.Rows() - 1);
    // Keeps the row data as long as the grid: with added at 4, the indexes 0 to 3 remain.
    rowData_.resize(std::size_t(added));
}

void KRPAddressBook::editEntry(Family family)
{
    if (callUnderWay())
        return;
    const comms::addressbook::FieldSizes sizes = fieldSizesOf(family);
    if (!sizes.error.isEmpty())
        return tell(sizes.error);
    const int row = KRPVXData->Row();
    if (!isDataRow(row))
        return;
    // Copied before the prompts, because askForRow overwrites the cells while it asks. Declining
    // and a failed write both end in putBackRow.
    const RowCopy before = copyOfRow(row);
    QString key;
    askForRow(family, sizes, key, false);
    if (confirmedByUser(QStringLiteral("Make these changes permanent?")) && writeRow(family, false))
        return;
    putBackRow(row, before);
    KRPVXData->viewport()->update();
}

void KRPAddressBook::deleteEntry(Family family)
{
    if (callUnderWay())
        return;
    const int row = KRPVXData->Row();
    if (!isDataRow(row))
        return;
    const bool network = family == Family::Net;
    // The store is touched only after a Yes; until then the list and the records are unchanged.
    if (!confirmedByUser(LoadResString(1097) + (network ? QStringLiteral("?") : QString())))
        return;
    const comms::addressbook::WriteResult result =
        network ? comms::addressbook::deleteNetwork(rowidOf(row), comms::Selected_Phone)
                : comms::addressbook::deleteDial(rowidOf(row));
    // After a failed delete the row stays in the list, as its record does. A missing gateway alone
    // does not stop the refresh below.
    if (!reported(result))
        return;
    platform::dialogs::MsgBox(LoadResString(1336), platform::dialogs::vbOKOnly,
                              LoadResString(1347));
    // The dial list can be rebuilt in place, while the network list goes through Start_Session,
    // which may have to show the other list.
    if (!network)
        return BuildGrid();
    if (result.gatewayCleared)
        setPassVar(QString()); // back to the dial list
    Start_Session();
}

void KRPAddressBook::Add_Dial()
{
    addEntry(Family::Dial);
}
void KRPAddressBook::Delete_Dial()
{
    deleteEntry(Family::Dial);
}
void KRPAddressBook::Edit_Dial()
{
    editEntry(Family::Dial);
}
void KRPAddressBook::Add_Net()
{
    addEntry(Family::Net);
}
void KRPAddressBook::Delete_Net()
{
    deleteEntry(Family::Net);
}
void KRPAddressBook::Edit_Net()
{
    editEntry(Family::Net);
}

// Opens the network list behind the selected dial entry. It must not run from the network list
// itself, where column 4 holds the unlock mask and would be taken for a phone number.
void KRPAddressBook::Pop_EditNet()
{
    if (callUnderWay() || netListShown_ || !isDataRow(KRPVXData->Row()))
        return;
    // Set before the session starts, since the network writers and deleteNetwork find the gateway
    // by this number.
    comms::Selected_Phone = KRPVXData->TextMatrix(KRPVXData->Row(), 4);
    setPassVar(QStringLiteral("Net"));
    Start_Session();
}
