#include "quillon/browse/KRPPresentVX200.h"

#include "quillon/link/KRPAddressBook.h"
#include "quillon/link/KRPComms.h"
#include "quillon/link/KRPDialog.h"
#include "quillon/link/KRPPresentVX200Data.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "common/Texts.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/Paths.h"

#include <QAction>
#include <QDir>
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
    MenuBar = ui::makeControl<QMenuBar>(this, QStringLiteral("MenuBar"));
    outer->setMenuBar(MenuBar);
    PDP = MenuBar->addMenu(QStringLiteral("Printing"));
    PDP->setObjectName(QStringLiteral("PDP"));
    PDPSE = PDP->addAction(QStringLiteral("Print Selected Events"));
    PDPSE->setObjectName(QStringLiteral("PDPSE"));
    PDPSE->setEnabled(false);
    outer->addWidget(Toolbar1);
    lstfolders = ui::makeControl<ui::FolderListBox>(this, QStringLiteral("lstfolders"));
    lstfiles = ui::makeControl<ui::FileListBox>(this, QStringLiteral("lstfiles"));
    lstfiles->hide();
    KRPDataDetail = ui::makeControl<ui::FlexGrid>(this, QStringLiteral("KRPDataDetail"));
    KRPDataDetail->setCols(2);
    KRPDataDetail->setRows(2);
    KRPDataDetail->setFixedRows(1);
    KRPDataDetail->setFixedCols(1);
    outer->addWidget(lstfolders);
    outer->addWidget(KRPDataDetail, 1);
    CDB = new QObject(this);
    CDB->setObjectName(QStringLiteral("CDB"));
    lstfolders->setPath(QDir::currentPath());
    lstfiles->setPath(lstfolders->Path());
    connect(KRPDataDetail, &ui::FlexGrid::MouseDown, this,
            [this](int button, int shift, int x, int y) { KRPDataDetail_MouseDown(button, shift, x, y); });
}

QString KRPPresentVX200::fileOfName(const QString &name) const
{
    return platform::fs::Paths::join(lstfolders->Path(), name);
}

void KRPPresentVX200::listFolder() {}

void KRPPresentVX200::KRPDataDetail_MouseDown(int, int, int, int) {}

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
