/*
 * Builds the address book's window and fills its single grid with either the dial rows or the
 * network rows of comms::Selected_Phone. Start_Session chooses the list by the mode, builds it and
 * then sorts it. Each build renews the grid, rowData_, Grid_Row_Count and Current_Row together,
 * because the handlers reach a record through its grid row number. Closing the window either goes
 * back from a gateway's list to the dial list, or hangs up a gateway call and, once no carrier is
 * held, unloads the window that asked for the call.
 */
#include "quillon/comms/KRPAddressBook.h"

#include "common/EventRecord.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "quillon/comms/AddressBookSort.h"
#include "quillon/comms/AddressBookStore.h"
#include "quillon/comms/KRPComms.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPPresentVX300Data.h"
#include "quillon/instrument/KRPQNConfig.h"
#include "texts/Texts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using texts::LoadResString;

namespace {

// The heading box's colours: the dial list on white, a network list on pale
// green (the colour number the text "&H97d0c8" gives).
constexpr ui::ColorNumber DialListColour = ui::vbWhite;
constexpr ui::ColorNumber NetListColour = draw::PaleOlive;

// Column 0 is hidden (width 0) and has no heading.
std::vector<std::pair<QString, int>> dialColumns()
{
    // The position in this list is the grid column number, so the order must agree with the cells
    // BuildGrid writes and with lastColumn(), which gives 4 for this list.
    return {{QString(), 0},
            {QStringLiteral("Net"), 400},
            {LoadResString(1090), 2600},
            {LoadResString(1137), 2600},
            {LoadResString(1091), 1400}};
}

std::vector<std::pair<QString, int>> netColumns()
{
    // As for the dial list, the order fixes the column numbers: BuildNetGrid writes cells 1 to 5
    // and lastColumn() gives 5.
    return {{QString(), 0},
            {QStringLiteral("Graph Serial"), 1800},
            {LoadResString(1137), 2000},
            {QStringLiteral("Call Address"), 1500},
            {QStringLiteral("Unlock Code"), 1500},
            {QStringLiteral("ESC"), 500}};
}

} // namespace

namespace comms {
QString Selected_Phone;
int Grid_Row_Count = 0;
} // namespace comms

void KRPAddressBook::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    Image1 = ui::makeControl<QLabel>(this, QStringLiteral("Image1"));
    Text1 = ui::makeControl<QLineEdit>(this, QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    text5 = ui::makeControl<QLineEdit>(this, QStringLiteral("text5"));
    text5->setReadOnly(true);
    top->addWidget(Image1);
    top->addWidget(Text1, 1);
    top->addWidget(text5);
    layout->addLayout(top);

    KRPVXData = ui::makeControl<ui::FlexGrid>(this, QStringLiteral("KRPVXData"));
    QFont bold = KRPVXData->font();
    bold.setBold(true);
    KRPVXData->setFont(bold);
    KRPVXData->setRowHeight(-1, AddressRowTwips);
    layout->addWidget(KRPVXData, 1);

    auto *buttons = new QHBoxLayout;
    for (int i = 0; i < int(Command2.size()); ++i) {
        Command2[i] = ui::makeControl<QPushButton>(this, QStringLiteral("Command2_%1").arg(i));
        // The index is captured by value, since the handler runs long after the loop has ended.
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
        buttons->addWidget(Command2[i]);
    }
    layout->addLayout(buttons);

    // The hidden boxes.
    for (auto [box, name] :
         {std::pair{&GridSortUD, "GridSortUD"}, std::pair{&DLorRCorFU, "DLorRCorFU"},
          std::pair{&txtChanges, "txtChanges"}}) {
        *box = ui::makeControl<QLineEdit>(this, QString::fromLatin1(name));
        (*box)->hide();
    }

    connect(KRPVXData, &ui::FlexGrid::MouseUp, this,
            [this](int b, int s, int x, int y) { KRPVXData_MouseUp(b, s, float(x), float(y)); });
    connect(KRPVXData, &ui::FlexGrid::MouseMove, this,
            [this](int b, int s, int x, int y) { KRPVXData_MouseMove(b, s, float(x), float(y)); });
    connect(KRPVXData, &ui::FlexGrid::DblClick, this, [this] { KRPVXData_DblClick(); });
}

// Grows rowData_ when row lies past its end; rows skipped over get rowid 0 and no unlock code. A
// negative row is ignored.
void KRPAddressBook::setRowData(int row, qint64 rowid, const QString &unlock)
{
    if (row < 0)
        return;
    if (std::size_t(row) >= rowData_.size())
        rowData_.resize(std::size_t(row) + 1);
    rowData_[std::size_t(row)] = RowData{rowid, unlock};
}

// A row outside the list gives 0, and so does the heading row, whose entry each build leaves at
// its defaults.
qint64 KRPAddressBook::rowidOf(int row) const
{
    return row >= 0 && std::size_t(row) < rowData_.size() ? rowData_[std::size_t(row)].rowid : 0;
}

QString KRPAddressBook::unlockCodeOf(int row) const
{
    return row >= 0 && std::size_t(row) < rowData_.size() ? rowData_[std::size_t(row)].unlock
                                                          : QString();
}

// Tests the row against both the count of the last build and the grid's present size. After a
// build of 3 records the grid has 4 rows, and rows 1 to 3 pass.
bool KRPAddressBook::isDataRow(int row) const
{
    return row >= 1 && row <= comms::Grid_Row_Count && row < KRPVXData->Rows();
}

bool KRPAddressBook::carrierHeld()
{
    serial::CommPort *port = comms::openLinkPort();
    // A null port counts as no carrier.
    return port && port->cdHolding();
}

void KRPAddressBook::reportReadError(const QString &error)
{
    // An empty text means the list was read, so the builds can pass their error on without testing
    // it.
    if (!error.isEmpty())
        platform::dialogs::MsgBox(error,
                                  platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation);
}

void KRPAddressBook::Form_Load()
{
    // Cleared here and not in Start_Session, because Form_Unload runs that routine too and still
    // needs the flag at a later close to hang up the gateway.
    Network_Entry = false;
    Start_Session();
}

// Expects the mode and, for a network list, Selected_Phone to be set beforehand. The list is built
// before the sort, which then works on filled rows and starts from the initial sort memory.
void KRPAddressBook::Start_Session()
{
    Set_Book_Captions();
    int sortColumn = 2; // company
    if (networkView()) {
        BuildNetGrid();
        sortColumn = 1; // serial
    } else {
        BuildGrid();
    }
    KRPVXData->setRow(0);
    txtChanges->setText(QStringLiteral("No"));
    GridSortUD->setText(QString::fromLatin1(comms::InitialGridSortUD));
    Sort_Grid(sortColumn);
}

void KRPAddressBook::layoutColumns(const std::vector<std::pair<QString, int>> &columns)
{
    // The column count comes first, so that the columns exist when the loop sets their width and
    // heading.
    KRPVXData->setCols(int(columns.size()));
    for (int c = 0; c < int(columns.size()); ++c) {
        KRPVXData->setColAlignment(c, ui::flexAlignCenterCenter);
        KRPVXData->setColWidth(c, columns[std::size_t(c)].second);
        KRPVXData->setTextMatrix(0, c, columns[std::size_t(c)].first);
    }
    KRPVXData->setRowHeight(0, AddressRowTwips);
}

void KRPAddressBook::BuildGrid()
{
    netListShown_ = false;
    KRPVXData->Clear();
    KRPVXData->setRows(1);
    // One default entry stands for the heading row, which keeps the index in rowData_ equal to the
    // grid row number.
    rowData_.assign(1, RowData{});
    ui::setBackColor(Text1, DialListColour);
    Text1->setText(QStringLiteral("Remote Dial / IP Call"));
    for (int i : {0, 1, 2})
        Command2[i]->setEnabled(false);
    for (int i : {4, 5, 6})
        Command2[i]->setEnabled(true);
    layoutColumns(dialColumns());

    const comms::addressbook::Rows<comms::addressbook::DialRow> list =
        comms::addressbook::readDialRows();
    const int n = int(list.rows.size());
    // One row more than the records, for the heading: 3 records give 4 grid rows, and grid row 1
    // shows list.rows[0].
    KRPVXData->setRows(n + 1);
    for (int r = 1; r <= n; ++r) {
        const comms::addressbook::DialRow &d = list.rows[std::size_t(r - 1)];
        KRPVXData->setTextMatrix(r, 1, d.graphNet ? QStringLiteral("Y") : QStringLiteral("N"));
        KRPVXData->setTextMatrix(r, 2, d.company);
        KRPVXData->setTextMatrix(r, 3, d.location);
        KRPVXData->setTextMatrix(r, 4, d.phoneNumber);
        setRowData(r, d.rowid);
    }
    comms::Grid_Row_Count = n;
    // Set to 1 for an empty list too; isDataRow(1) is then false, as Grid_Row_Count is 0.
    common::Current_Row = 1;
    txtChanges->setText(QStringLiteral("No"));
    // The message box comes last, so that grid, row data and counts already agree while it is
    // open.
    reportReadError(list.error);
}

void KRPAddressBook::BuildNetGrid()
{
    // The local network's connection opens the port itself; a gateway's
    // network is reached only while its call holds the carrier.
    Command2[3]->setEnabled(carrierHeld() ||
                            comms::Selected_Phone ==
                                QLatin1String(comms::addressbook::LocalNetworkKey));
    // Records which list the grid really holds; lastColumn() goes by this and not by the mode,
    // which may differ after a gateway call.
    netListShown_ = true;
    KRPVXData->Clear();
    KRPVXData->setRows(1);
    rowData_.assign(1, RowData{});
    ui::setBackColor(Text1, NetListColour);
    Text1->setText(QStringLiteral("Networked Graphs at: ") + comms::Selected_Phone);
    for (int i : {0, 1, 2})
        Command2[i]->setEnabled(true);
    for (int i : {4, 5, 6})
        Command2[i]->setEnabled(false);
    layoutColumns(netColumns());

    const comms::addressbook::Rows<comms::addressbook::NetworkRow> list =
        comms::addressbook::readNetworkRows(comms::Selected_Phone);
    const int n = int(list.rows.size());
    KRPVXData->setRows(n + 1);
    for (int r = 1; r <= n; ++r) {
        const comms::addressbook::NetworkRow &d = list.rows[std::size_t(r - 1)];
        KRPVXData->setTextMatrix(r, 1, d.serial);
        KRPVXData->setTextMatrix(r, 2, d.location);
        KRPVXData->setTextMatrix(r, 3, d.callAddress);
        // The cell gets the mask only, so the code cannot be read back from the grid; it goes into
        // rowData_ below and unlockCodeOf() returns it.
        KRPVXData->setTextMatrix(r, 4, unlockMask());
        KRPVXData->setTextMatrix(r, 5, d.escape);
        setRowData(r, d.rowid, d.unlock);
    }
    comms::Grid_Row_Count = n;
    common::Current_Row = 1;
    txtChanges->setText(QStringLiteral("No"));
    reportReadError(list.error);
}

// The numbers must agree with the groups the two builds switch on and off: 0 to 2 for network
// rows, 4 to 6 for dial rows. Another index does nothing.
void KRPAddressBook::Command2_Click(int index)
{
    switch (index) {
    case 0:
        Add_Net();
        break;
    case 1:
        Delete_Net();
        break;
    case 2:
        Edit_Net();
        break;
    case 3:
        Dial_Or_Net();
        break;
    case 4:
        Add_Dial();
        break;
    case 5:
        Delete_Dial();
        break;
    case 6:
        Edit_Dial();
        break;
    default:
        break;
    }
}

void KRPAddressBook::Form_Unload(int &)
{
    // A gateway's network list gives way to the dial list at the next
    // opening; the local network's list stays.
    if (networkView() &&
        comms::Selected_Phone != QLatin1String(comms::addressbook::LocalNetworkKey)) {
        // The mode must be emptied before Start_Session, which would otherwise build the network
        // list again. The return then skips the hang-up and the unloading below.
        setPassVar(QString());
        Start_Session();
        return;
    }
    if (Network_Entry) { // the gateway called last is hung up
        KRPDialog &link = Forms::KRPDialog();
        link.Unlock_VX300();
        link.Hide();
        comms::Disconnect_Graph();
    }
    // Asked again after the hang-up above: while a carrier is still held, the window that asked
    // for the call stays loaded.
    if (carrierHeld())
        return;
    if (DLorRCorFU->text() == QLatin1String("DL"))
        ui::unload<KRPPresentVX300Data>();
    // The purpose "FU" matches neither test, so no window is unloaded for it.
    if (DLorRCorFU->text() == QLatin1String("RC"))
        ui::unload<KRPQNConfig>();
}

namespace comms {

void handToAddressBook(const QString &purpose)
{
    KRPAddressBook &book = Forms::KRPAddressBook();
    // Written before Show, so that the purpose is in place once the user can connect or close the
    // window; Form_Unload reads it as well.
    book.DLorRCorFU->setText(purpose);
    book.Show();
}

} // namespace comms
