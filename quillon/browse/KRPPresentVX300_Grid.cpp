// KRPPresentVX300: the drive and folder lists, the event grid's build, sort
// and marks, and the grid's mouse events.

#include "quillon/browse/KRPPresentVX300.h"

#include "quillon/analysis/KRPAnalyzeVX300.h"
#include "quillon/browse/BrowserLayout.h"
#include "quillon/browse/EventGrid.h"
#include "quillon/browse/KRPPopupMenu.h"
#include "quillon/startup/KRPProgressBar.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "common/Vx300Reader.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "platform/settings/Settings.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbColor.h"
#include "platform/vb/Convert.h"
#include "texts/Texts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>

#include <algorithm>
#include <cmath>

using texts::LoadResString;

namespace {

constexpr int FirstShownColumn = browse::ColType; // the highlight spans columns 1 to 10
constexpr int LastColumn = browse::ColVectorSum;

// A folder the lists can enter: it exists and its entries can be read.
bool canEnter(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

// The progress window as the grid's build and sort show it: a label, the
// bar, no Abort button. It is repainted only when the whole percentage
// changes, which looks the same and keeps a large folder quick.
class GridProgress {
public:
    explicit GridProgress(const QString &label) : window_(Forms::KRPProgressBar()), label_(label)
    {
        window_.Show(ui::vbModeless);
        window_.Command1->hide();
        window_.setProgress(label_, 0);
    }
    void set(double percent)
    {
        const int whole = static_cast<int>(percent);
        if (whole == shown_)
            return;
        shown_ = whole;
        window_.setProgress(label_, whole);
    }
    // Hidden again with its Abort button back, as the other jobs expect it.
    void hide()
    {
        window_.Hide();
        window_.Command1->show();
    }

private:
    KRPProgressBar &window_;
    QString label_;
    int shown_ = 0;
};

} // namespace

// ---- The lists ------------------------------------------------------------

void KRPPresentVX300::lstdrives_Change()
{
    const QString previous = lstfolders->Path();
    for (;;) {
        const QString drive = lstdrives->Drive();
        const QString folder = ui::DriveListBox::driveFolder(drive);
        if (canEnter(folder)) {
            lstfolders->setPath(folder);
            lstfolders_Change();
            return;
        }
        const int answer = platform::dialogs::MsgBox(
            drive + QLatin1Char(' ') + LoadResString(1331) + QLatin1Char(' '),
            platform::dialogs::vbRetryCancel | platform::dialogs::vbCritical);
        if (answer == platform::dialogs::vbRetry)
            continue;
        // Cancel: both lists stay on the folder shown before.
        QSignalBlocker quiet(lstdrives);
        lstdrives->Refresh();
        lstdrives->setDrive(ui::DriveListBox::driveOf(previous));
        return;
    }
}

void KRPPresentVX300::lstfolders_Change()
{
    QScopedValueRollback own(ownGridMoves_, true);
    CROW->setText(QStringLiteral("1"));
    LROW->setText(QStringLiteral("1"));
    QString &folder = common::Settings_Cache.Folder; // the hand-over value, used once
    folder = lstfolders->Path();
    if (QDir::setCurrent(folder)) {
        moveListsTo(folder); // the file list read afresh
    } else {
        revertToWorkFolder();
        QDir::setCurrent(lstfolders->Path());
    }
    folder.clear();
    Build_Event_Grid();
}

void KRPPresentVX300::lstfolders_Click(const QString &folder)
{
    if (QDir::cleanPath(folder) == lstfolders->Path())
        return; // the folder shown: nothing changes
    common::Settings_Cache.Folder = folder;
    if (!lstfolders->setPath(folder))
        revertToWorkFolder();
    lstfolders_Change();
}

void KRPPresentVX300::lstfolders_MouseDown()
{
    LROW->setText(QStringLiteral("1"));
    CROW->setText(QStringLiteral("1"));
}

void KRPPresentVX300::lstfolders_MouseMove()
{
    if (ui::toTwipsX(FFiles->width()) < browse::NarrowFileFrame)
        lstfolders->resize(ui::toPixelsX(browse::WideFolderList), lstfolders->height());
}

int KRPPresentVX300::boxNumber(const QLineEdit *box)
{
    return box ? static_cast<int>(std::lround(vb::Val(box->text()))) : 0;
}

void KRPPresentVX300::setBoxNumber(QLineEdit *box, int n)
{
    box->setText(QString::number(n));
}

QString KRPPresentVX300::fileOfName(const QString &name) const
{
    return platform::fs::Paths::join(lstfolders->Path(), name);
}

// ---- The grid build ---------------------------------------------------------

void KRPPresentVX300::Build_Event_Grid()
{
    QScopedValueRollback own(ownGridMoves_, true);
    KRPDataDetail->hide();
    // The rows are gathered first and written into the grid once, sorted.
    browse::GridTable listed;
    {
        GridProgress progress(QStringLiteral("Building event listing grid ....."));
        common::Event_List_Count = 0;
        KRPDataDetail->setRows(1);
        const int files = lstfiles->ListCount();
        listed.reserve(static_cast<std::size_t>(files));
        for (int i = 0; i < files; ++i) {
            if (browse::isListedEventFile(lstfiles->List(i)))
                Add_Event_Row(i, listed);
            progress.set(i / double(files + 1) * 100);
        }
        KRPDataDetail->setRows(common::Event_List_Count + 1);
    }
    if (common::Event_List_Count == 0)
        KRPDataDetail->setRows(2);
    const QString app = QStringLiteral("Quillon"), section = QStringLiteral("Startup");
    GridSortUD->setText(platform::settings::GetSetting(app, section, QStringLiteral("GridSortUD"),
                                                       QStringLiteral("-6")));
    ColToSort->setText(platform::settings::GetSetting(app, section, QStringLiteral("ColToSort"),
                                                      QStringLiteral("4")));
    Sort_Event_Grid(std::move(listed));

    QString &commandFile = common::Command_File;
    if (!commandFile.isEmpty()) {
        for (int r = 1; r <= common::Event_List_Count; ++r)
            if (KRPDataDetail->TextMatrix(r, browse::ColFile)
                    .compare(commandFile, Qt::CaseInsensitive) == 0)
                setBoxNumber(CROW, r);
        commandFile.clear();
    }
    Set_Grid_Headers();
    // The row is shown by its file cell, never by an empty one.
    KRPDataDetail->setCol(browse::ColFile);
    Show_Selected_File();
}

void KRPPresentVX300::ShowSummaryofFile(int index, int &result)
{
    common::Current_File = fileOfName(lstfiles->List(index));
    common::Summary_Only = QStringLiteral("Yes");
    result = common::Read_VX300_Event();
    common::Summary_Only = QStringLiteral("No");
}

void KRPPresentVX300::Add_Event_Row(int index, browse::GridTable &listed)
{
    int result = common::ReadOk;
    ShowSummaryofFile(index, result);
    if (result < 0 || result > 2)
        return; // no readable summary: the file stays out of the grid
    ++common::Event_List_Count;
    listed.push_back(browse::eventRowTexts(lstfiles->List(index)));
}

void KRPPresentVX300::Set_Grid_Headers()
{
    const QStringList headers =
        browse::gridHeaderTexts(common::Unit_Factors.Vel_Factor, common::Event_Header.Sample_Kind);
    for (int c = 0; c < browse::GridColumns; ++c) {
        KRPDataDetail->setTextMatrix(0, c, headers.value(c));
        KRPDataDetail->setColAlignment(c, ui::flexAlignCenterCenter);
        double fitted = 0;
        if (browse::isFittedColumn(c)) {
            MakeColumnWidthFitText(c, 0);
            fitted = KRPDataDetail->ColWidth(c);
        }
        KRPDataDetail->setColWidth(c, static_cast<int>(browse::columnWidth(c, fitted)));
    }
    placeControls(); // the grid widens to columns wider than its design width
}

void KRPPresentVX300::MakeColumnWidthFitText(int column, int row)
{
    // Measuring moves nothing: the current cell and the window's font stay.
    // A heading (row 0) is measured in the heading's font, with the room the
    // heading keeps on each side where that is more than the six pixels.
    const ui::FlexGrid &grid = *KRPDataDetail;
    const bool heading = row == 0;
    const QFontMetrics metrics(heading ? grid.horizontalHeader()->font() : grid.font());
    const int sides =
        heading ? 2 * grid.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &grid) : 0;
    const int pixels = metrics.horizontalAdvance(grid.TextMatrix(row, column)) + std::max(6, sides);
    KRPDataDetail->setColWidth(column, ui::toTwipsX(pixels));
}

// ---- Sort and marks -------------------------------------------------------

void KRPPresentVX300::sortGridRows(const RowSort &sort)
{
    QScopedValueRollback own(ownGridMoves_, true);
    KRPDataDetail->hide();
    GridProgress progress(QStringLiteral("Sorting the grid ....."));
    const browse::SortDirection direction =
        browse::sortDirection(ColToSort->text(), GridSortUD->text());
    GridSortUD->setText(direction.gridSortUD);
    sort(boxNumber(ColToSort), direction.descending,
         [&progress](double percent) { progress.set(percent); });
    KRPDataDetail->show();
    progress.hide();
}

void KRPPresentVX300::Sort_Event_Grid()
{
    // Only the texts the keys need are read; the rows move with their cells,
    // which take the colours a sort leaves.
    sortGridRows([this](int column, bool descending, const auto &progress) {
        ui::FlexGrid &grid = *KRPDataDetail;
        const std::vector<std::size_t> order = browse::sortedEventOrder(
            std::size_t(std::max(common::Event_List_Count, 0)),
            [&grid](std::size_t r, int c) { return grid.TextMatrix(int(r) + 1, c); }, column,
            descending, progress);
        grid.reorderRows(1, order, browse::sortedCellColour);
    });
}

void KRPPresentVX300::Sort_Event_Grid(browse::GridTable table)
{
    sortGridRows([&](int column, bool descending, const auto &progress) {
        browse::sortEventTable(table, column, descending, progress);
        // Each row written once, its texts with the colours a sort leaves.
        const auto facesOf = [&table](int row, std::vector<ui::FlexGrid::CellFace> &faces) {
            const QStringList &texts = table[std::size_t(row - 1)];
            faces.resize(browse::GridColumns);
            for (int c = 0; c < browse::GridColumns; ++c)
                faces[std::size_t(c)] = {texts.value(c),
                                         browse::sortedCellColour(c, texts.value(c))};
        };
        KRPDataDetail->writeRows(1, int(table.size()), browse::ColMark, facesOf);
    });
}

void KRPPresentVX300::paintCells(int row1, int col1, int row2, int col2, long colour)
{
    ui::FlexGrid &grid = *KRPDataDetail;
    const int row = grid.Row(), col = grid.Col(), fill = grid.FillStyle();
    grid.setRow(row1);
    grid.setCol(col1);
    grid.setRowSel(row2);
    grid.setColSel(col2);
    grid.setFillStyle(ui::flexFillRepeat);
    grid.setCellBackColor(colour);
    grid.setFillStyle(fill);
    grid.setRow(row);
    grid.setCol(col);
}

void KRPPresentVX300::paintRow(int row, long colour)
{
    if (row >= 1 && row < KRPDataDetail->Rows())
        paintCells(row, FirstShownColumn, row, LastColumn, colour);
}

void KRPPresentVX300::Clear_X()
{
    for (int r = 1; r <= common::Event_List_Count; ++r)
        KRPDataDetail->setTextMatrix(r, browse::ColMark, QString());
}

void KRPPresentVX300::PDSelect_Click()
{
    for (int r = 1; r <= common::Event_List_Count; ++r)
        KRPDataDetail->setTextMatrix(r, browse::ColMark, QStringLiteral("X"));
}

void KRPPresentVX300::PDClear_Click()
{
    Clear_X();
}

// ---- Grid events ------------------------------------------------------------

void KRPPresentVX300::KRPDataDetail_SelChange()
{
    if (ownGridMoves_)
        return; // the current cell moved by this window's own code
    QScopedValueRollback own(ownGridMoves_, true);
    ui::FlexGrid &grid = *KRPDataDetail;
    const int r = grid.Row(), rs = grid.RowSel(), c = grid.Col(), cs = grid.ColSel();
    const int listed = common::Event_List_Count;
    if (r == 1 && rs == listed && listed != 1) { // a column heading
        setBoxNumber(ColToSort, cs);
        Sort_Event_Grid();
    } else {
        if (c == FirstShownColumn && cs == LastColumn) { // a row heading, or a drag across the row
            grid.setCol(browse::ColMark);
            grid.setText(grid.Text() == QLatin1String("X") ? QStringLiteral(" ")
                                                           : QStringLiteral("X"));
        }
        setBoxNumber(CROW, r);
        if (grid.Col() != browse::ColMark)
            Show_Selected_File();
    }
    grid.setCol(browse::ColFile);
    grid.setRow(boxNumber(LROW));
}

void KRPPresentVX300::KRPDataDetail_MouseDown(int button, int, int, int)
{
    if (button != ui::vbRightButton)
        return;
    ui::FlexGrid &grid = *KRPDataDetail;
    const int under = grid.MouseRow();
    if (under < 1 || under > common::Event_List_Count)
        return; // the heading or an empty grid: no event to act on
    {
        QScopedValueRollback own(ownGridMoves_, true);
        common::Current_File = fileOfName(grid.TextMatrix(under, browse::ColFile));
        const int shownBefore = boxNumber(LROW);
        setBoxNumber(CROW, under);
        paintRow(shownBefore, browse::RowColour);
        paintRow(under, browse::ShownRowColour);
        grid.setRow(under);
        grid.setCol(browse::ColFile);
        setBoxNumber(LROW, under);
    }
    // The command runs inside the popup; the event itself is not loaded.
    ui::popupMenu(Forms::KRPPopupMenu().popmnu);
    if (boxNumber(LROW) == -1)
        lstfolders_Change();
}

void KRPPresentVX300::KRPDataDetail_DblClick()
{
    Forms::KRPAnalyzeVX300().Show(ui::vbModeless);
}
