#pragma once
// KRPPopupMenu: the hidden window that holds the program's pop-up menus. It
// is loaded on first use and never shown itself; the windows pop its menus up
// over their own controls (ui::popupMenu), and a command runs inside that
// call, so the popper's after-steps see its effects.
//
// popmnu serves both browsers: most commands read VXType ("VX300" or
// "VX200") and work on that model's browser; any other value does nothing.
//   KRPPopupMenu.cpp        the menus, their captions and the commands of
//                           the menu itself (select, analyse, sensitivity,
//                           transcribe, printing, printer set-up, editnet)
//   KRPPopupMenu_Files.cpp  the "Change Event File" submenu (selection
//                           mode, details, delete, rename, copy or move)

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

    // The event grid's menu over a browser row, top to bottom.
    QPointer<QMenu> popmnu;
    QPointer<QAction> popAnal;
    QPointer<QAction> mnuSelect, mnudesel;
    QPointer<QAction> popAMP, POPScribe;
    QPointer<QMenu> POPP;    // "Printing"
    QPointer<QMenu> POPrint; // "Print"
    QPointer<QAction> popPSE, poPPAE;
    QPointer<QMenu> POPreview; // "Print Preview"
    QPointer<QAction> POPRTSE, POPRAll;
    QPointer<QAction> popSP;
    QPointer<QMenu> popCEF; // "Change Event File"; opening it sets Selection_Mode
    QPointer<QAction> popMED, popDEF, mnurename, mnumove;

    // KRPPopupMenu.cpp
    void popAnal_Click();
    void mnuSelect_Click();
    void mnudesel_Click();
    void popAMP_Click();
    void POPScribe_Click();
    void popPSE_Click();
    void poPPAE_Click();
    void POPRTSE_Click();
    void POPRAll_Click();
    void popSP_Click();
    void editnet_Click();

    // KRPPopupMenu_Files.cpp
    void popCEF_Click();
    void popMED_Click();
    void popDEF_Click();
    void mnurename_Click();
    void mnumove_Click();

protected:
    void buildControls() override;
    void Form_Load() override;

private:
    void buildEventMenu();
    void connectHandlers();
};

namespace Forms {
inline KRPPopupMenu &KRPPopupMenu()
{
    return ui::form<::KRPPopupMenu>();
}
} // namespace Forms
