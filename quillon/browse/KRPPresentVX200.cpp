#include "quillon/browse/KRPPresentVX200.h"

#include "quillon/link/KRPAddressBook.h"
#include "quillon/link/KRPComms.h"
#include "quillon/link/KRPDialog.h"
#include "quillon/link/KRPPresentVX200Data.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "common/Texts.h"
#include "platform/dialogs/Dialogs.h"

#include <QAction>
#include <QVBoxLayout>

using common::LoadResString;

void KRPPresentVX200::buildControls()
{
    setCaption(QStringLiteral("Quillon"));
    Toolbar1 = ui::makeControl<QToolBar>(this, QStringLiteral("Toolbar1"));
    QAction *contact = Toolbar1->addAction(LoadResString(1031));
    contact->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(ContactButton));
    contact->setToolTip(LoadResString(1039));
    connect(contact, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(ContactButton); });
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Toolbar1);
    outer->addStretch(1);
}

void KRPPresentVX200::Toolbar1_ButtonClick(int index)
{
    if (index == ContactButton) contactInstrument();
}

void KRPPresentVX200::contactInstrument()
{
    // While an instrument dialogue runs, contact only shows its window.
    if (ui::Form *running = ui::Forms::busyForm()) {
        running->bringToFront();
        return;
    }
    const auto &s = common::Settings_Cache;
    KRPDialog &dlg = Forms::KRPDialog();
    // Only a test of the port: whatever fails here, the directory read below
    // reports.
    if (!dlg.VXInstrument->portOpen() && dlg.openConfiguredPortSilently()) dlg.VXInstrument->setPortOpen(false);
    if (s.comType == QLatin1String("Serial")) {
        ui::MsgBox(LoadResString(1425), ui::vbOKOnly | ui::vbExclamation, LoadResString(1426));
        common::Abort_Flag = QStringLiteral("No");
        bool found = false;
        {
            vxlink::Dialogue guard(*this);
            found = dlg.ReadVX200Directory();
        }
        if (found && common::Abort_Flag == QLatin1String("No")) KRPPresentVX200Data::showFreshListing();
    } else if (s.comType == QLatin1String("Modem")) {
        vxlink::handToAddressBook(QStringLiteral("DL"));
    }
}
