// The VX200 download window's event download: all events or the marked
// ones, one text dialogue per event, each complete reply saved as a .VXB
// file in the destination folder.

#include "quillon/link/KRPPresentVX200Data.h"

#include "quillon/link/KRPComms.h"
#include "quillon/link/KRPDialog.h"
#include "quillon/link/Vx200Dialogue.h"

#include "common/Downloads.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "common/Texts.h"
#include "platform/dialogs/Dialogs.h"

#include <algorithm>
#include <optional>

using common::Abort_Flag;
using common::LoadResString;

namespace {

// The wake-up typed before each download command. Each pass tests the port
// anew; a wait lets the link window's Abort close it meanwhile.
void wakeInstrument()
{
    for (int pass = 0; pass < vx200::WakePasses; ++pass) {
        if (!vxlink::openLinkPort()) continue;
        for (const vx200::WakeStep& step : vx200::WakePass) {
            if (serial::CommPort* port = vxlink::openLinkPort()) port->output(QByteArray(1, step.byte));
            vxlink::Wait_Seconds(step.pauseSeconds);
        }
    }
}

void showStatus(const QString& text)
{
    if (auto* dlg = ui::formIfLoaded<KRPDialog>()) dlg->setStatus(text);
}

} // namespace

void KRPPresentVX200Data::DLAll_Click()
{
    downloadEvents(true);
}

void KRPPresentVX200Data::DLSelected_Click()
{
    downloadEvents(false);
}

void KRPPresentVX200Data::downloadEvents(bool all)
{
    if (isBusy()) return;  // one dialogue at a time on the port
    std::optional<vxlink::Dialogue> guard(std::in_place, *this);
    if (!all) Abort_Flag = QStringLiteral("No");
    const int n = std::max(0, vxlink::Instrument_Event_Count);
    bool any = n > 0;
    if (!all) {
        any = false;
        for (int r = 1; r <= n; ++r) any = any || isMarked(r);
    }
    if (!any) {
        ui::MsgBox(LoadResString(1422), ui::vbOKOnly);
    } else {
        KRPDialog& dlg = Forms::KRPDialog();
        dlg.Show(ui::vbModeless);
        dlg.setStatus(LoadResString(all ? 1421 : 1423));
        if (all)
            for (int r = 1; r <= n; ++r) KRPDataDetail->setTextMatrix(r, 0, QStringLiteral("X"));
        if (serial::CommPort* port = vxlink::openLinkPort()) port->setInBufferCount(0);
        bool saveFailed = false;
        for (int r = 1; r <= n; ++r) {
            if (!all && !isMarked(r)) continue;
            const QString name = KRPDataDetail->TextMatrix(r, 1);
            showStatus(all ? LoadResString(1182) + QStringLiteral(" #") + QString::number(r) + QStringLiteral(" of ")
                                 + QString::number(n)
                           : LoadResString(1182) + QStringLiteral(": ") + name);
            downloadRow(r, saveFailed);
        }
        if (auto* d = ui::formIfLoaded<KRPDialog>()) d->Hide();
        if (saveFailed)
            ui::MsgBox(lstfolders->Path() + QLatin1Char(' ') + LoadResString(1331), ui::vbOKOnly | ui::vbExclamation);
    }
    guard.reset();  // the run is over: this unload closes the window, it aborts nothing
    if (isLoaded() && common::Settings_Cache.comType == QLatin1String("Modem")) Unload();
}

// One event: its command, and its file once the instrument answered it in
// full. An event not saved keeps its mark, so a later download of the marked
// events asks for exactly those again.
void KRPPresentVX200Data::downloadRow(int row, bool& saveFailed)
{
    KRPDataDetail->setRow(row);
    KRPDataDetail->setCol(1);  // the dialogue's status line names the current cell
    const QString name = KRPDataDetail->Text();
    common::Command_Buffer = vx200::downloadCommand(name);
    wakeInstrument();
    if (!vxlink::openLinkPort()) return;
    Forms::KRPDialog().InstructVX200();
    if (Abort_Flag != QLatin1String("No") || !vx200::isCompleteEventReply(common::Receive_Buffer)) return;
    if (common::Save_VXB_Unique(lstfolders->Path(), vx200::eventFileName(name)).isEmpty()) {
        saveFailed = true;
        return;
    }
    KRPDataDetail->setTextMatrix(row, 0, QString());
}
