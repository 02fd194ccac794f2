// KRPPresentVX200: the drive, folder and file lists, the event list, the
// marks, and the selected event on show.

#include "quillon/browse/KRPPresentVX200.h"

#include "quillon/browse/EventGrid.h"
#include "quillon/browse/KRPPopupMenu.h"
#include "quillon/browse/vx200/Vx200List.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "common/Vx200Reader.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"
#include "platform/ui/PopupMenu.h"
#include "quillon/startup/WorkFolder.h"
#include "texts/Texts.h"

#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QSignalBlocker>

using texts::LoadResString;

namespace {

namespace v2 = browse::vx200;
// LastListColumn has two uses: paintRow colours up to it, and SelChange toggles a row's mark when
// the selection ends on it.
constexpr int FirstListColumn = 1, LastListColumn = v2::GridColumns - 1;

// Reading a folder's entries needs the read permission and entering it needs the execute
// permission, so both are asked for. A path that doesn't exist fails at isDir.
bool canEnterFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

} // namespace

QString KRPPresentVX200::fileOfName(const QString &name) const
{
    return platform::fs::Paths::join(lstfolders->Path(), name);
}

// Moves the three lists together, or returns false with the drive and file lists untouched. It
// doesn't rebuild the event list; a caller that wants the rows must do that next.
bool KRPPresentVX200::moveListsTo(const QString &folder)
{
    if (!canEnterFolder(folder) || !lstfolders->setPath(folder))
        return false;
    // The drive is set from code here, so its signals are held back; otherwise the change could be
    // taken for a user's choice of drive.
    QSignalBlocker quiet(lstdrives);
    lstdrives->setDrive(ui::DriveListBox::driveOf(folder));
    // The path is read back from the folder list, so both lists hold the same spelling of it.
    lstfiles->setPath(lstfolders->Path());
    return true;
}

void KRPPresentVX200::revertToWorkFolder()
{
    platform::dialogs::MsgBox(LoadResString(1333), platform::dialogs::vbOKOnly);
    // This has to come before the move, which takes its target from the settings cache. If that
    // move fails too, the lists stay where they were.
    startup::Save_Folder_Setting(false);
    moveListsTo(platform::fs::Paths::fromWindows(common::Settings_Cache.Folder));
}

// Reads the same folder again, without touching the process's current folder or the pending start
// folder as lstfolders_Change does.
void KRPPresentVX200::listFolder()
{
    lstfiles->setPath(lstfolders->Path());
    Build_Event_List();
}

// Lists ---------------------------------------------------------------------

void KRPPresentVX200::lstdrives_Change()
{
    const QString previous = lstfolders->Path();
    // Each pass asks the drive box again and tests the drive afresh, so Retry works once a medium
    // is in place. The lists move only after the test succeeds, which is why Cancel has just the
    // drive box to put back.
    for (;;) {
        const QString drive = lstdrives->Drive();
        const QString folder = ui::DriveListBox::driveFolder(drive);
        if (canEnterFolder(folder)) {
            moveListsTo(folder);
            lstfolders_Change();
            return;
        }
        const int answer = platform::dialogs::MsgBox(
            drive + QLatin1Char(' ') + LoadResString(1331) + QLatin1Char(' '),
            platform::dialogs::vbRetryCancel | platform::dialogs::vbCritical);
        if (answer == platform::dialogs::vbRetry)
            continue;
        // Cancel: the lists stay on the folder shown before.
        QSignalBlocker quiet(lstdrives);
        lstdrives->Refresh();
        lstdrives->setDrive(ui::DriveListBox::driveOf(previous));
        return;
    }
}

// Brings the process's current folder, the three lists and the event rows into step. A pending
// start folder wins over the folder list's own path.
void KRPPresentVX200::lstfolders_Change()
{
    QString &pending = common::Settings_Cache.Folder; // the start folder, used once
    if (pending.isEmpty()) {
        QDir::setCurrent(lstfolders->Path());
        moveListsTo(lstfolders->Path());
    } else {
        const QString folder = platform::fs::Paths::fromWindows(pending);
        // Either step can fail on its own. If the process has moved but the lists have not, the
        // branch below takes the process to the folder where the lists ended up.
        if (!QDir::setCurrent(folder) || !moveListsTo(folder)) {
            revertToWorkFolder();
            QDir::setCurrent(lstfolders->Path());
        }
        // pending refers to the cache entry itself, which revertToWorkFolder reads again, so it is
        // cleared only now. Left filled, it would pull each later folder change back to the start
        // folder.
        pending.clear();
    }
    Build_Event_List();
}

void KRPPresentVX200::lstfolders_Click(const QString &folder)
{
    // cleanPath drops a trailing slash and the like, so "/data/x/" counts as the folder "/data/x"
    // already shown and nothing is read again.
    if (QDir::cleanPath(folder) == lstfolders->Path())
        return;
    if (moveListsTo(folder))
        lstfolders_Change();
}

// The event list ------------------------------------------------------------

void KRPPresentVX200::Build_Event_List()
{
    // The moves of the current cell below would otherwise run SelChange as if the user had
    // clicked. The rollback restores the earlier value, so the nested guard in Show_Selected_File
    // leaves the flag true here.
    QScopedValueRollback own(ownGridMoves_, true);
    ui::FlexGrid &grid = *KRPDataDetail;
    grid.setRows(1);
    common::Event_List_Count = 0;
    const int files = lstfiles->ListCount();
    // One row for every listed file: the grid grows with the folder.
    grid.setRows(files + 1);
    for (int i = 0; i < files; ++i)
        if (const v2::Listing listing = v2::listingOf(lstfiles->List(i));
            listing != v2::Listing::No)
            Add_Event_Row(i, listing);
    // Cuts off the rows that no event filled. With 10 files listed and 4 kept, the grid goes from
    // 11 rows to 5, heading included.
    grid.setRows(common::Event_List_Count + 1);
    Set_Grid_Headers();
    const int n = common::Event_List_Count;
    if (n == 0)
        return;
    const int last = common::Last_Clicked_Row;
    // Returns to the row last clicked if the new list still has it: with 4 events, row 3 is kept,
    // while 7 or 0 gives row 1.
    grid.setRow(last >= 1 && last <= n ? last : 1);
    grid.setCol(ColFile);
    Show_Selected_File();
}

void KRPPresentVX200::Set_Grid_Headers()
{
    const auto columns = v2::gridColumns();
    for (int c = 0; c < v2::GridColumns; ++c) {
        KRPDataDetail->setColAlignment(c, ui::flexAlignCenterCenter);
        KRPDataDetail->setColWidth(c, int(columns[std::size_t(c)].width));
        KRPDataDetail->setTextMatrix(0, c, columns[std::size_t(c)].header);
    }
}

// Reads the file's summary and adds a row if keepsRow accepts the result. The counter rises only
// for kept files, so the rows stay without gaps, and Build_Event_List must have made room for them
// beforehand.
void KRPPresentVX200::Add_Event_Row(int index, v2::Listing listing)
{
    if (!v2::keepsRow(listing, ShowSummaryofFile(index)))
        return;
    const int row = ++common::Event_List_Count;
    KRPDataDetail->setTextMatrix(row, ColFile, lstfiles->List(index));
    // rowTexts is given no file, so it has to follow directly on the read of this one.
    const auto texts = v2::rowTexts();
    for (int c : {v2::ColEvent, v2::ColDate, v2::ColTime, v2::ColPpv, v2::ColAir})
        KRPDataDetail->setTextMatrix(row, c, texts[std::size_t(c)]);
}

// Hands the file and the reading mode to the reader through shared state. Current_File stays on
// this file afterwards, so after a list build Show_Selected_File has to set it again.
int KRPPresentVX200::ShowSummaryofFile(int index)
{
    common::Current_File = fileOfName(lstfiles->List(index));
    common::Summary_Only = QStringLiteral("Yes");
    const int result = common::Read_VX200_Event();
    common::Summary_Only = QStringLiteral("No");
    return result;
}

// Selects the row's cells and lets the repeat fill style spread one colour over them. Rows outside
// the list, such as an outdated Current_Row, are ignored. It moves the current cell for a while,
// so callers set ownGridMoves_ first.
void KRPPresentVX200::paintRow(int row, long colour)
{
    ui::FlexGrid &grid = *KRPDataDetail;
    if (row < 1 || row >= grid.Rows())
        return;
    const int r = grid.Row(), c = grid.Col(), fill = grid.FillStyle();
    grid.setRow(row);
    grid.setCol(FirstListColumn);
    grid.setRowSel(row);
    grid.setColSel(LastListColumn);
    grid.setFillStyle(ui::flexFillRepeat);
    grid.setCellBackColor(colour);
    grid.setFillStyle(fill);
    grid.setRow(r);
    grid.setCol(c);
}

void KRPPresentVX200::Show_Selected_File()
{
    QScopedValueRollback own(ownGridMoves_, true);
    PDView->menuAction()->setEnabled(true);
    PDPTE->setEnabled(true);
    ui::FlexGrid &grid = *KRPDataDetail;
    // Text is the current cell's, so callers place the cell on ColFile before they call.
    if (grid.Text().isEmpty())
        return;
    grid.setCol(ColFile);
    common::Current_File = fileOfName(grid.Text());
    const int r = grid.Row();
    if (common::Current_Row >= grid.Rows())
        grid.setRows(common::Current_Row + 1);
    // The old row loses its colour before the new one gets it; when both are the same row, it ends
    // up coloured as shown.
    paintRow(common::Current_Row, browse::RowColour);
    paintRow(r, browse::ShownRowColour);
    grid.setRow(r);
    grid.setCol(ColFile);
    common::Current_Row = r;
    ShowDetail();
    Draw_Zero_Lines();
    Draw_Wave_Traces();
    Draw_Cal_Pulses();
}

// Marks -----------------------------------------------------------------------

int KRPPresentVX200::markedRows() const
{
    // Only an exact "X" counts. SelChange unmarks with a blank and Clear_X with an empty text, and
    // both read as unmarked.
    int n = 0;
    for (int r = 1; r <= common::Event_List_Count; ++r)
        if (KRPDataDetail->TextMatrix(r, ColMark) == QLatin1String("X"))
            ++n;
    return n;
}

void KRPPresentVX200::followMarks()
{
    PDPSE->setEnabled(markedRows() > 0);
}

void KRPPresentVX200::Clear_X()
{
    for (int r = 1; r <= common::Event_List_Count; ++r)
        KRPDataDetail->setTextMatrix(r, ColMark, QString());
    PDPSE->setEnabled(false);
}

void KRPPresentVX200::PDSelect_Click()
{
    for (int r = 1; r <= common::Event_List_Count; ++r)
        KRPDataDetail->setTextMatrix(r, ColMark, QStringLiteral("X"));
    PDPSE->setEnabled(true);
}

void KRPPresentVX200::PDClear_Click()
{
    Clear_X();
}

// Handles the user's choice of a row: toggles its mark where the selection asks for it, then shows
// its event. Last_Clicked_Row is stored so that a rebuilt list can return to the row.
void KRPPresentVX200::KRPDataDetail_SelChange()
{
    if (ownGridMoves_)
        return; // the window's own moves of the current cell
    QScopedValueRollback own(ownGridMoves_, true);
    ui::FlexGrid &grid = *KRPDataDetail;
    const int row = grid.Row();
    if (row < 1 || row > common::Event_List_Count)
        return;
    if (grid.ColSel() == LastListColumn) {
        const QString mark = grid.TextMatrix(row, ColMark);
        grid.setTextMatrix(row, ColMark,
                           mark == QLatin1String("X") ? QStringLiteral(" ") : QStringLiteral("X"));
    }
    common::Last_Clicked_Row = row;
    grid.setRow(row);
    grid.setCol(ColFile);
    Show_Selected_File();
    followMarks();
    grid.setRow(common::Last_Clicked_Row);
}

// Makes the row under the pointer the current one for the popup's commands. It sets Current_File
// and the row colours itself and does not redraw the event.
void KRPPresentVX200::KRPDataDetail_MouseDown(int button, int, int, int)
{
    if (button != ui::vbRightButton)
        return;
    QScopedValueRollback own(ownGridMoves_, true);
    ui::FlexGrid &grid = *KRPDataDetail;
    const int under = grid.MouseRow();
    if (under < 1 || under > common::Event_List_Count)
        return; // the heading or an empty list
    grid.setRow(under);
    grid.setCol(ColFile);
    common::Current_File = fileOfName(grid.TextMatrix(under, ColFile));
    common::Last_Clicked_Row = under;
    paintRow(common::Current_Row, browse::RowColour);
    paintRow(under, browse::ShownRowColour);
    common::Current_Row = under;
    // The command runs inside the popup.
    ui::popupMenu(Forms::KRPPopupMenu().popmnu);
    // Tested after the popup has closed. When no event is loaded by then, the list is rebuilt, and
    // Last_Clicked_Row, set above, chooses the row to show.
    if (!common::Event_Loaded)
        lstfolders_Change();
    followMarks();
}
