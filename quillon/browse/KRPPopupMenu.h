#pragma once
// KRPPopupMenu: the hidden window that holds the program's pop-up menus. It
// is loaded on first use and never shown itself; the windows pop its menus up
// over their own controls.

#include "platform/ui/Form.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

class KRPPopupMenu : public ui::Form {
    Q_OBJECT
public:
    KRPPopupMenu() : Form(QStringLiteral("KRPPopupMenu")) {}

    // The address book's menu over a dial row: editnet opens the network
    // list of that row's number.
    QPointer<QMenu> addbkpop;
    QPointer<QAction> editnet;

    void editnet_Click();

    // The event grid's menu over a browser row (its items come with the
    // file commands).
    QPointer<QMenu> popmnu;

protected:
    void buildControls() override;
};

namespace Forms {
inline KRPPopupMenu& KRPPopupMenu() { return ui::form<::KRPPopupMenu>(); }
} // namespace Forms
