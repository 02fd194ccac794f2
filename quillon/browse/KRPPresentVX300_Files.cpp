// KRPPresentVX300: the event file commands of the Edit and Help menus —
// rename, copy or move, delete, the details editor, the sensitivity window
// and mailing an event to service.

#include "quillon/browse/KRPPresentVX300.h"

#include "quillon/analysis/KRPModDetails.h"
#include "quillon/browse/EventGrid.h"
#include "quillon/browse/FileCommands.h"
#include "quillon/browse/ui/ServiceMail.h"
#include "quillon/printing/KRPMultiUse.h"
#include "quillon/startup/KRPChangeAmp.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "platform/dialogs/Dialogs.h"
#include "texts/Texts.h"

using texts::LoadResString;

namespace {

// The notes prompt of the mail sits at the screen's left edge.

} // namespace

void KRPPresentVX300::connectFileCommands()
{
    const std::pair<QAction *, void (KRPPresentVX300::*)()> items[] = {
        {mnurename, &KRPPresentVX300::mnurename_Click},
        {mnucopy, &KRPPresentVX300::mnucopy_Click},
        {mnuDelFile, &KRPPresentVX300::mnuDelFile_Click},
        {mnuModDetails, &KRPPresentVX300::mnuModDetails_Click},
        {mnuAMP, &KRPPresentVX300::mnuAMP_Click},
        {MTE, &KRPPresentVX300::MTE_Click},
    };
    // The binding is copied by name: clang before 16 captures no structured binding.
    for (const auto &[item, handler] : items)
        connect(item, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
}

// Renames the one event; with marked events the item is disabled. The
// popup's rename over this browser comes here too.
void KRPPresentVX300::mnurename_Click()
{
    if (common::Selection_Mode == browse::OneEvent &&
        browse::renameEventFile(common::Current_File, lstfolders->Path())) {
        lstfiles->Refresh();
        common::Receive_Buffer.clear();
        lstfolders_Change();
    }
    common::Selection_Mode.clear();
}

// Lists the marked files, or the current row's when none is marked, in the
// file-maintenance window. The popup's copy over this browser comes here too.
void KRPPresentVX300::mnucopy_Click()
{
    ui::FlexGrid &grid = *KRPDataDetail;
    const browse::GridFiles listed =
        browse::gridFiles(grid, browse::ColFile, lstfolders->Path(), common::Event_List_Count);
    if (browse::countMarked(listed, 1) == 0 && grid.Row() >= 1 &&
        grid.Row() <= common::Event_List_Count)
        grid.setTextMatrix(grid.Row(), browse::ColMark, QStringLiteral("X"));
    Forms::KRPMultiUse().listForFileMaintenance(browse::markedNames(listed));
}

void KRPPresentVX300::mnuDelFile_Click()
{
    const browse::DeleteOutcome outcome = browse::deleteEventFiles(
        browse::DeleteVariant::Browser, common::Selection_Mode, common::Current_File,
        browse::gridFiles(*KRPDataDetail, browse::ColFile, lstfolders->Path(),
                          common::Event_List_Count));
    if (outcome.confirmed) {
        common::Receive_Buffer.clear();
        lstfiles->Refresh();
        lstfolders_Change();
    }
    common::Selection_Mode.clear();
}

// The editor works on the event in memory for the one event: the shown one,
// read again when another is in memory, and Current_File names it.
void KRPPresentVX300::mnuModDetails_Click()
{
    if (common::Selection_Mode != browse::MarkedEvents) {
        if (!loadShownEvent()) {
            platform::dialogs::MsgBox(LoadResString(1339), platform::dialogs::vbOKOnly,
                                      LoadResString(1340));
            return;
        }
    }
    Forms::KRPModDetails().Show(ui::vbModeless);
}

void KRPPresentVX300::mnuAMP_Click()
{
    Forms::KRPChangeAmp().Show(ui::vbModeless);
}

// Hands the event file with the user's notes to the mail composer.
void KRPPresentVX300::MTE_Click()
{
    browse::mailEventToService(common::Current_File);
}
