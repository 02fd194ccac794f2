#include "quillon/comms/KRPAddressBook.h"

#include "common/EventRecord.h"
#include "platform/ui/PopupMenu.h"
#include "quillon/browse/KRPPopupMenu.h"
#include "quillon/comms/AddressBookSort.h"
#include "quillon/comms/KRPDialog.h"
#include "texts/Texts.h"

#include <QMenu>

#include <cmath>
#include <utility>

using texts::LoadResString;

namespace {

constexpr ui::ColorNumber HighlightColour = draw::LightBlue;
constexpr ui::ColorNumber PlainColour = ui::vbWhite;

// The right edges of the data columns 1..n in twips, as the lists lay them out.
const std::vector<int> &columnEdges(bool netList)
{
    static const std::vector<int> dial{400, 3000, 5600, 7000};
    static const std::vector<int> net{1800, 3800, 5300, 6800, 7300};
    return netList ? net : dial;
}

// The column under x: the first whose right edge lies beyond x; 0 beyond the last.
int columnAt(float x, bool netList)
{
    const std::vector<int> &edges = columnEdges(netList);
    for (int c = 0; c < int(edges.size()); ++c)
        if (x < float(edges[std::size_t(c)]))
            return c + 1;
    return 0;
}

QString addressBookTip(int textNumber)
{
    return LoadResString(1386) + QStringLiteral(" - ") + LoadResString(textNumber);
}

} // namespace

void KRPAddressBook::Set_Book_Captions()
{
    setCaption(QStringLiteral("Quillon - ") + LoadResString(1183));
    for (int i : {0, 4})
        Command2[i]->setToolTip(addressBookTip(1096));
    for (int i : {2, 6})
        Command2[i]->setToolTip(addressBookTip(1006));
    for (int i : {1, 5})
        Command2[i]->setToolTip(addressBookTip(1097));
    Command2[3]->setToolTip(LoadResString(networkView() ? 1039 : 1463));
    // The buttons' own words: the tool tips without their prefix.
    const std::pair<int, int> words[] = {{0, 1096}, {1, 1097}, {2, 1006},
                                         {4, 1096}, {5, 1097}, {6, 1006}};
    for (auto [i, text] : words)
        Command2[i]->setText(LoadResString(text));
    Command2[3]->setText(Command2[3]->toolTip());
}

void KRPAddressBook::Sort_Grid(int column)
{
    ui::FlexGrid &grid = *KRPVXData;
    const int n = lastColumn();
    grid.setVisible(false);
    const comms::SortOrder order = comms::nextSortOrder(GridSortUD->text(), column);
    GridSortUD->setText(order.gridSortUD);

    const int rows = std::min(comms::Grid_Row_Count, grid.Rows() - 1);
    std::vector<comms::BookRow> table;
    table.reserve(std::size_t(std::max(rows, 0)));
    for (int r = 1; r <= rows; ++r) {
        QStringList cells;
        for (int c = 0; c <= n; ++c)
            cells << grid.TextMatrix(r, c);
        table.push_back({cells, rowidOf(r), unlockCodeOf(r)});
    }
    comms::exchangeSort(table, column, n, order.descending);
    for (int r = 1; r <= rows; ++r) {
        const comms::BookRow &row = table[std::size_t(r - 1)];
        for (int c = 0; c <= n; ++c)
            grid.setTextMatrix(r, c, row.cells[c]);
        setRowData(r, row.rowid, row.hidden);
    }
    grid.setVisible(true);
    grid.setRow(std::max(rows, 0));
    grid.setCol(n);
}

void KRPAddressBook::highlightRow(int target)
{
    ui::FlexGrid &grid = *KRPVXData;
    const int n = lastColumn();
    auto paint = [&](int row, ui::ColorNumber colour) {
        grid.setRow(row);
        for (int c = 1; c <= n; ++c) {
            grid.setCol(c);
            grid.setCellBackColor(colour);
        }
    };
    // Current_Row is shared with the event browsers: it may name a row this
    // grid lacks.
    if (common::Current_Row >= 1 && common::Current_Row < grid.Rows())
        paint(common::Current_Row, PlainColour);
    if (target >= 1 && target < grid.Rows())
        paint(target, HighlightColour);
    grid.setCol(1);
    common::Current_Row = grid.Row();
}

void KRPAddressBook::KRPVXData_MouseUp(int button, int, float, float)
{
    ui::FlexGrid &grid = *KRPVXData;
    if (grid.Row() == 1 && grid.RowSel() == comms::Grid_Row_Count)
        Sort_Grid(grid.ColSel()); // a click in a column heading selects the column
    else
        highlightRow(button == ui::vbRightButton ? grid.MouseRow() : grid.Row());
    if (button == ui::vbRightButton && !netListShown_ && !Network_Entry && isDataRow(grid.Row()))
        ui::popupMenu(Forms::KRPPopupMenu().addbkpop);
}

void KRPAddressBook::KRPVXData_DblClick()
{
    if (Command2[3]->isEnabled())
        Dial_Or_Net();
}

QString KRPAddressBook::toolTipAt(float x, float y) const
{
    const float leftLimit = netListShown_ ? 0.0F : 400.0F; // the gateway mark gets no tip
    if (x < leftLimit || y < float(AddressRowTwips))
        return QString();
    // The row counts from the grid's top edge, scrolled or not.
    const int row = int(std::nearbyint(y)) / AddressRowTwips;
    const int column = columnAt(x, netListShown_);
    if (column == 0 || row >= KRPVXData->Rows())
        return QString();
    return KRPVXData->TextMatrix(row, column); // the unlock column holds its mask
}

void KRPAddressBook::KRPVXData_MouseMove(int, int, float x, float y)
{
    KRPVXData->setToolTipText(toolTipAt(x, y));
}

void KRPAddressBook::Dial_Or_Net()
{
    if (callUnderWay() || !isDataRow(KRPVXData->Row()))
        return;
    // A network row is always reached through the radio network: its unlock
    // code is never dialled.
    if (Network_Entry || netListShown_) {
        Connect_Net();
        if (auto *link = ui::formIfLoaded<KRPDialog>())
            link->Hide();
        return;
    }
    const int row = KRPVXData->Row();
    comms::Selected_Phone = KRPVXData->TextMatrix(row, 4);
    Network_Entry = KRPVXData->TextMatrix(row, 1) == QLatin1String("Y");
    Dial_Graph();
    // A call that is not a gateway's closes this window.
    if (isLoaded() && Network_Entry && carrierHeld())
        BuildNetGrid();
}
