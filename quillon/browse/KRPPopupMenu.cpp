#include "quillon/browse/KRPPopupMenu.h"

#include "quillon/link/KRPAddressBook.h"

void KRPPopupMenu::buildControls()
{
    addbkpop = ui::makeControl<QMenu>(this, QStringLiteral("addbkpop"));
    editnet = addbkpop->addAction(QStringLiteral("Add/Edit network at this remote modem"));
    editnet->setObjectName(QStringLiteral("editnet"));
    connect(editnet, &QAction::triggered, this, [this] { editnet_Click(); });
    popmnu = ui::makeControl<QMenu>(this, QStringLiteral("popmnu"));
}

void KRPPopupMenu::editnet_Click() { Forms::KRPAddressBook().Pop_EditNet(); }
