// KRPPresentVX300: the toolbar, the View menu, the new folder, the opening
// of the Change Event File submenu, the manual and two mouse moves.

#include "quillon/browse/KRPPresentVX300.h"

#include "quillon/link/KRPPresentVX300Data.h"

#include "common/LinkBuffers.h"
#include "platform/ui/VbColor.h"

void KRPPresentVX300::connectToolbarCommands() {}

void KRPPresentVX300::Toolbar1_ButtonClick(int index)
{
    if (index == ContactButton) {
        // While an instrument dialogue runs, contact only shows its window.
        if (ui::Form* running = ui::Forms::busyForm()) {
            running->bringToFront();
            return;
        }
        common::Abort_Flag = QStringLiteral("No");
        auto& download = Forms::KRPPresentVX300Data();
        ui::setBackColor(download.text5, 65535);
        download.Show(ui::vbModeless);
    }
}

void KRPPresentVX300::PDAnal_Click() {}
void KRPPresentVX300::PDBOM_Click() {}
void KRPPresentVX300::PDFFT_Click() {}
void KRPPresentVX300::PDFILT_Click() {}
void KRPPresentVX300::PDVC_Click() {}
void KRPPresentVX300::PDDISP_Click() {}
void KRPPresentVX300::PDACCEL_Click() {}
void KRPPresentVX300::PDCD_Click() {}
void KRPPresentVX300::PDMod_Click() {}
void KRPPresentVX300::QLNMAN_Click() {}
void KRPPresentVX300::Toolbar1_MouseMove() {}
void KRPPresentVX300::Text1_MouseMove() {}
