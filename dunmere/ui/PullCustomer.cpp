/*
 * Lets the user pick a customer or a graph from a database table, or watch the state of the graphs
 * in a grid, all in one window whose mode is chosen by a string. The mode, the callback and the
 * opener's layout are shared by the class, and open() sets them before the window loads because
 * Form_Load builds its view from them. A chosen row's first cell goes in upper case to the
 * callback, and the window then unloads from the event loop. The status view returns nothing and
 * is refilled by a double click.
 */
#include "dunmere/ui/PullCustomer.h"

#include "common/calldb/CallDb.h"
#include "dunmere/CallEditor.h"
#include "platform/db/Database.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FlexGrid.h"
#include "texts/Texts.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <tuple>

namespace {

// These must match the texts DNMain passes to openPullCustomer, letter case included; a mode that
// matches none leaves both grids without their set-up.
const QString CustomerMode = QStringLiteral("CustomerDB");
const QString GraphsMode = QStringLiteral("BrowseGraphs");
const QString StatusMode = QStringLiteral("BrowseStatus");

struct StatusColumn {
    const char *header;
    int width; // twips
};
// The position in this array is the grid column. The first entry is the fixed column and the last
// holds the folder; both have width 0, so they take no room on screen. The cells array in
// Fill_StatusGrid has to keep the same order.
constexpr StatusColumn StatusColumns[] = {{"", 0},
                                          {"GraphSerial", 1500},
                                          {"Location Title", 2500},
                                          {"Last Stored", 1300},
                                          {"Last DL'd", 1000},
                                          {"# to DL", 700},
                                          {"Last Success", 2500},
                                          {"", 0}};
constexpr int FolderColumn = 7;
constexpr int flexAlignCenterCenter = 4;

// A database that does not open gives an empty list instead of an error, so callers get no reason
// for the failure.
QStringList tableFields(const QString &table)
{
    platform::db::Database db;
    return db.open(calldb::databasePath(), false) ? db.fieldNames(table) : QStringList();
}

} // namespace

PullCustomer::PullCustomer() : Form(QStringLiteral("PullCustomer")) {}

void PullCustomer::open(const QString &mode, Pick onPick, const StatusFrame &frame)
{
    // The old window must go before the new values are set, because its Form_Unload clears OnPick
    // and would wipe the new callback. Unloading also makes Form_Load run again for the new mode.
    ui::unload<::PullCustomer>();
    PassVar = mode;
    OnPick = std::move(onPick);
    OpenerFrame = frame;
    Forms::PullCustomer().Show(ui::vbModeless);
}

void PullCustomer::buildControls()
{
    DBGrid1 = ui::makeControl<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    connect(DBGrid1, &ui::DataGrid::rowChosen, this, &PullCustomer::DBGrid1_RowChosen);
    DBGrid1->setNotStoredText(texts::LoadResString(1599));
    StatusGrid = ui::makeControl<ui::FlexGrid>(this, QStringLiteral("StatusGrid"));
    // Eight columns, one for each entry of StatusColumns; the single row is the header.
    StatusGrid->setCols(8);
    StatusGrid->setRows(1);
    StatusGrid->setFixedRows(1);
    StatusGrid->setFixedCols(1);
    connect(StatusGrid, &ui::FlexGrid::DblClick, this, &PullCustomer::Fill_StatusGrid);
    connect(StatusGrid, &ui::FlexGrid::MouseDown, this, [this] { StatusGrid_MouseDown(); });
    ProgressBar1 = ui::makeControl<QProgressBar>(this, QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setVisible(false);
    Picture1 = ui::makeControl<QFrame>(this, QStringLiteral("Picture1"));
    Picture1->setVisible(false);
    Label2 = ui::makeControl<QLabel>(Picture1, QStringLiteral("Label2"));
    Label4 = ui::makeControl<QLabel>(Picture1, QStringLiteral("Label4"));
    Label2->setVisible(false);
    Label4->setVisible(false);
    Move(Left(), Top(), 10800, 6000);
    // The grid stops 24 short of the bottom to leave room for the progress bar. At a height of 400
    // it ends at 376, and the bar runs from 378 to 398.
    DBGrid1->setGeometry(0, 0, width(), height() - 24);
    ProgressBar1->setGeometry(0, height() - 22, width(), 20);
}

void PullCustomer::Form_Load()
{
    DBGrid1->setDatabaseName(calldb::databasePath());
    if (PassVar == CustomerMode) {
        StatusGrid->setVisible(false);
        DBGrid1->setRecordSource(calldb::CustomersTable, tableFields(calldb::CustomersTable));
        DBGrid1->setReadOnly(false);
        DBGrid1->setAllowAddNew(true);
        DBGrid1->setAllowDelete(true);
        DBGrid1->setAllowUpdate(true);
        setCaption(QStringLiteral("Select/Maintain Customers"));
        DBGrid1->Refresh();
    } else if (PassVar == GraphsMode) {
        StatusGrid->setVisible(false);
        const QStringList fields = tableFields(calldb::CallsTable);
        DBGrid1->setRecordSource(calldb::CallsTable, fields);
        DBGrid1->setReadOnly(true);
        // The column is found by name because its position follows the table's field order; the
        // masking keeps unlock codes from being shown in the browse list.
        for (int c = 0; c < fields.size(); ++c)
            if (fields[c].compare(QLatin1String("UnlockCode"), Qt::CaseInsensitive) == 0)
                DBGrid1->setMaskedColumn(c);
        setCaption(QStringLiteral("Browse/Select a Remote Graph"));
        DBGrid1->Refresh();
    } else if (PassVar == StatusMode) {
        setCaption(QStringLiteral(
            "Browse Graph Status - Click row = Update Tooltip / dblClick grid to refresh Status"));
        DBGrid1->setVisible(false);
        showStatusLayout();
    }
    Fill_StatusGrid();
}

// Copies the opener's strip, labels and grid position, so the status view lines up with the window
// it came from.
void PullCustomer::showStatusLayout()
{
    const StatusFrame &f = OpenerFrame;
    // Set first, since the grid's height below is taken from the new height. A height of 450 gives
    // 346, the fraction of 346.5 being dropped.
    setHeight(f.height);
    Picture1->setGeometry(0, f.strip.y(), width(), f.strip.height());
    const std::tuple<QLabel *, QString, QRect> labels[] = {
        {Label2, f.versionText, f.versionGeometry}, {Label4, f.siteText, f.siteGeometry}};
    for (auto [label, text, geometry] : labels) {
        label->setText(text);
        label->setGeometry(geometry);
        label->setVisible(true);
    }
    StatusGrid->setGeometry(0, f.gridTop, width(), int(0.77 * height()));
    Picture1->setVisible(true);
    StatusGrid->setCol(0);
    StatusGrid->setRow(0);
    for (int c = 0; c < 8; ++c) {
        StatusGrid->setColAlignment(c, flexAlignCenterCenter);
        StatusGrid->setColWidth(c, StatusColumns[c].width);
        StatusGrid->setTextMatrix(0, c, QString::fromLatin1(StatusColumns[c].header));
    }
}

// Runs at load and again on each double click of the grid. A failed read is reported and does not
// stop the fill, which then shows whatever rows came back.
void PullCustomer::Fill_StatusGrid()
{
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    const dunmere::StatusRows status = dunmere::readStatusRows();
    if (!status.ok)
        platform::dialogs::MsgBox(
            QStringLiteral("The call database cannot be read: ") + status.error,
            platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation, Caption());
    // Cutting back to the header drops the rows of the previous fill before the new count is set.
    StatusGrid->setRows(1);
    const int count = int(status.rows.size());
    StatusGrid->setRows(count + 1);
    for (int i = 0; i < count; ++i) {
        const dunmere::StatusRow &r = status.rows[size_t(i)];
        const int row = i + 1;
        StatusGrid->setRow(row);
        const QString cells[] = {QString(), r.serial, r.title,       r.lastStored,
                                 r.lastDL,  r.leftDL, r.lastSuccess, r.folder};
        // Column 0 is the fixed one and is skipped; the empty first cell keeps the array index
        // equal to the column number.
        for (int c = 1; c < 8; ++c)
            StatusGrid->setTextMatrix(row, c, cells[c]);
        // The header counts in the divisor: with four graphs the bar goes 20, 40, 60, 80 and is
        // hidden before reaching 100.
        ProgressBar1->setValue(int(double(row) / (count + 1) * 100));
        // The loop does not return to the event loop, so the bar is painted directly to show each
        // step.
        ProgressBar1->repaint();
    }
    ProgressBar1->setVisible(false);
}

// The folder sits in a zero-width column, so the tooltip is where the user gets to read it for the
// current row.
void PullCustomer::StatusGrid_MouseDown()
{
    StatusGrid->setToolTipText(StatusGrid->TextMatrix(StatusGrid->Row(), FolderColumn));
}

void PullCustomer::DBGrid1_RowChosen(int row)
{
    if (PassVar == CustomerMode)
        pickCustomer(row);
    else if (PassVar == GraphsMode)
        pickGraph(row);
}

void PullCustomer::pickCustomer(int row)
{
    const QString code = DBGrid1->cellText(row, 0).toUpper();
    // A row without a code, such as a blank one for a new customer, passes nothing and leaves the
    // window open.
    if (code.isEmpty())
        return;
    pass(code);
    unloadLater();
}

// Upper case is needed here because showPickedGraph compares the serial with upper-cased table
// values.
void PullCustomer::pickGraph(int row)
{
    pass(DBGrid1->cellText(row, 0).toUpper());
    unloadLater();
}

// An empty OnPick, as cmdStatus_Click hands over, is skipped.
void PullCustomer::pass(const QString &picked)
{
    // A copy: the pick may unload the window, which drops OnPick.
    if (const Pick pick = OnPick)
        pick(picked);
}

// The call comes from the grid's own signal, so the unload waits until that handler has returned.
// Tied to this window, the timer does nothing if the window is destroyed first.
void PullCustomer::unloadLater()
{
    QTimer::singleShot(0, this, [this] { Unload(); });
}

void PullCustomer::Form_Deactivate()
{
    // The two picking modes do not outlive their use, while the status view may stay open beside
    // the main window.
    if (PassVar != StatusMode)
        UnloadWhenInactive();
}

// The window that opened it may be gone by the next time the picker loads.
void PullCustomer::Form_Unload(int &cancel)
{
    (void)cancel;
    OnPick = {};
}
