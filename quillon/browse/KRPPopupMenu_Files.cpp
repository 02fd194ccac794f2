// KRPPopupMenu: the "Change Event File" submenu of the event grid's menu.
// Over the VX300 browser it works on that browser's folder, lists and grid,
// over the VX200 browser on that one's.

#include "quillon/browse/KRPPopupMenu.h"

#include "quillon/analysis/KRPModDetails.h"
#include "quillon/browse/EventGrid.h"
#include "quillon/browse/FileCommands.h"
#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/browse/KRPPresentVX300.h"
#include "quillon/printing/KRPMultiUse.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "common/Vx300Reader.h"
#include "platform/dialogs/Dialogs.h"
#include "texts/Texts.h"

using texts::LoadResString;

namespace {

// The comparison is exact and reads VXType afresh at each call, so a command follows the setting
// as it stands when it runs. With any other text both tests are false and the model branches fall
// through.
bool servesVX300()
{
    return common::Settings_Cache.VXType == QLatin1String("VX300");
}
bool servesVX200()
{
    return common::Settings_Cache.VXType == QLatin1String("VX200");
}

// Bundles the grid, its file column, the browsed folder and the row count. Folder and count are
// read at the call, so each command builds its own bundle instead of keeping one from an earlier
// command.
browse::GridFiles vx300Files()
{
    KRPPresentVX300 &browser = Forms::KRPPresentVX300();
    return browse::gridFiles(*browser.KRPDataDetail, browse::ColFile, browser.lstfolders->Path(),
                             common::Event_List_Count);
}

browse::GridFiles vx200Files()
{
    KRPPresentVX200 &browser = Forms::KRPPresentVX200();
    return browse::gridFiles(*browser.KRPDataDetail, KRPPresentVX200::ColFile,
                             browser.lstfolders->Path(), common::Event_List_Count);
}

// After a rename or delete over the VX200 browser: it lists its folder
// again when the popup returns.
void refreshVX200()
{
    Forms::KRPPresentVX200().lstfiles->Refresh();
    common::clearVx200Exchange();
}

} // namespace

void KRPPopupMenu::popCEF_Click()
{
    // Stays empty until a model matches. The return in the last branch is what makes the later
    // *grid valid.
    std::optional<browse::GridFiles> grid;
    if (servesVX300())
        grid = vx300Files();
    else if (servesVX200())
        grid = vx200Files();
    else
        return;
    // Counting reads the cells only: the VX300 grid's current row stays.
    const browse::SelectionChoice choice = browse::selectionChoice(browse::countMarked(*grid, 2));
    // popDEF_Click and mnurename_Click decide by this mode, so the submenu has to open before they
    // run. The captions come from the same choice and therefore agree with the mode.
    common::Selection_Mode = choice.mode;
    popMED->setText(LoadResString(choice.detailsCaption));
    popDEF->setText(LoadResString(choice.deleteCaption));
}

void KRPPopupMenu::popMED_Click()
{
    if (servesVX200()) {
        platform::dialogs::MsgBox(LoadResString(1444), platform::dialogs::vbOKOnly,
                                  LoadResString(1209));
    } else if (servesVX300()) {
        common::Summary_Only = QStringLiteral("No");
        if (common::Read_VX300_Event() != common::ReadOk) {
            platform::dialogs::MsgBox(LoadResString(1339), platform::dialogs::vbOKOnly,
                                      LoadResString(1340));
            return;
        }
        Forms::KRPModDetails().Show(ui::vbModeless);
    }
}

void KRPPopupMenu::popDEF_Click()
{
    if (servesVX300()) {
        if (browse::deleteEventFiles(browse::DeleteVariant::PopupVX300, common::Selection_Mode,
                                     common::Current_File, vx300Files())
                .confirmed) {
            KRPPresentVX300 &browser = Forms::KRPPresentVX300();
            browser.lstfiles->Refresh();
            browser.LROW->setText(
                QStringLiteral("-1")); // the grid is built again when the popup returns
            browser.CROW->setText(QStringLiteral("1"));
        }
    } else if (servesVX200()) {
        if (browse::deleteEventFiles(browse::DeleteVariant::PopupVX200, common::Selection_Mode,
                                     common::Current_File, vx200Files())
                .confirmed)
            refreshVX200();
    }
    // Cleared on every path, declined deletions included, so that the mode of one opening cannot
    // steer a later command. popCEF_Click sets it again at the next opening.
    common::Selection_Mode.clear();
}

void KRPPopupMenu::mnurename_Click()
{
    // Several marked events are refused before the model is looked at. The VX200 branch further
    // asks for exactly OneEvent, so an empty mode renames nothing there.
    if (common::Selection_Mode == browse::MarkedEvents) {
        platform::dialogs::MsgBox(LoadResString(1473), platform::dialogs::vbOKOnly,
                                  LoadResString(1263));
    } else if (servesVX300()) {
        Forms::KRPPresentVX300().mnurename_Click();
    } else if (servesVX200() && common::Selection_Mode == browse::OneEvent) {
        if (browse::renameEventFile(common::Current_File,
                                    Forms::KRPPresentVX200().lstfolders->Path()))
            refreshVX200();
    }
    common::Selection_Mode.clear();
}

void KRPPopupMenu::mnumove_Click()
{
    // The choice here goes by the visible window, not by VXType. formIfLoaded gives null when that
    // browser is not loaded, hence the test before isVisible.
    auto *vx300 = ui::formIfLoaded<KRPPresentVX300>();
    if (vx300 && vx300->isVisible()) {
        vx300->mnucopy_Click();
        return;
    }
    ui::FlexGrid &grid = *Forms::KRPPresentVX200().KRPDataDetail;
    // The current row gets its mark before markedNames collects the marks, so it is included even
    // if nothing was marked. The range keeps out header row 0 and a row number left from a longer
    // list: with 5 rows, 1 to 4 pass.
    if (common::Current_Row >= 1 && common::Current_Row < grid.Rows())
        grid.setTextMatrix(common::Current_Row, KRPPresentVX200::ColMark, QStringLiteral("X"));
    Forms::KRPMultiUse().listForFileMaintenance(browse::markedNames(vx200Files()));
}
