#pragma once
// KRPPresentVX200: the main window for VX200 data. The start-up hand-over
// loads it and shows it; no geometry is restored.
//
// What the shared popup menu works on: the event grid KRPDataDetail (column
// 0 the mark "X", column 1 the file name), the folder list lstfolders (the
// browsed folder), the file list lstfiles, the common dialog CDB (its
// printer set-up) and the menu item PDPSE (print the selected events).

#include "platform/ui/FlexGrid.h"
#include "platform/ui/FolderLists.h"
#include "platform/ui/Form.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>

class KRPPresentVX200 : public ui::Form {
    Q_OBJECT
public:
    KRPPresentVX200() : Form(QStringLiteral("KRPPresentVX200")) {}

    // The toolbar; its buttons are numbered from 1 as the window's commands
    // know them. Button 8 is the contact command: it reads the instrument's
    // directory and opens the VX200 download window.
    QPointer<QToolBar> Toolbar1;
    static constexpr int ContactButton = 8;
    void Toolbar1_ButtonClick(int index);

    QPointer<QMenuBar> MenuBar;
    QPointer<QMenu> PDP;       // "Printing"
    QPointer<QAction> PDPSE;   // print the selected events; enabled while rows are marked

    QPointer<ui::FolderListBox> lstfolders;
    QPointer<ui::FileListBox> lstfiles;
    QPointer<ui::FlexGrid> KRPDataDetail;
    QPointer<QObject> CDB;  // the common dialog of the printer set-up

    static constexpr int ColMark = 0;
    static constexpr int ColFile = 1;

    // The browsed folder joined with a listed name.
    QString fileOfName(const QString& name) const;
    // Lists the browsed folder's event files in the grid, one row each.
    void listFolder();

    // A right click on a row: the row becomes current, Current_Row and
    // Current_File name it, popmnu pops up; afterwards the list is rebuilt
    // when Receive_Buffer is empty, and PDPSE follows the marks.
    void KRPDataDetail_MouseDown(int button, int shift, int x, int y);

protected:
    void buildControls() override;

private:
    void contactInstrument();
    bool hasMarkedRow() const;
};

namespace Forms {
inline KRPPresentVX200 &KRPPresentVX200() { return ui::form<::KRPPresentVX200>(); }
} // namespace Forms
