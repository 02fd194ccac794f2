#pragma once
// KRPPresentVX300: the main window for VX300/VX400 data.
//
// The start-up hand-over loads it, sets its window state (and, when normal,
// its size and position from the settings store) and shows it; closing it
// stores the state, size and position for the next start.

#include "platform/ui/FolderLists.h"
#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QToolBar>
#include <QPointer>
#include <QString>

class KRPPresentVX300 : public ui::Form {
    Q_OBJECT
public:
    KRPPresentVX300() : Form(QStringLiteral("KRPPresentVX300")) {}

    // The drive, folder and file lists of the browsed folder.
    QPointer<ui::DriveListBox> lstdrives;
    QPointer<ui::FolderListBox> lstfolders;
    QPointer<ui::FileListBox> lstfiles;
    // Moves the drive, folder and file lists to a folder; false when it does not exist.
    bool moveListsTo(const QString &folder);

    // Hidden boxes shared with the download window: the reply mode learnt
    // at unlock (".VXC" or ".VXH"), and the grid rows to show after a
    // rebuild ("-1" in LROW asks for one).
    QPointer<QLineEdit> BinCompText;
    QPointer<QLineEdit> LROW;
    QPointer<QLineEdit> CROW;

    // The toolbar; its buttons are numbered from 1 as the window's commands
    // know them. Button 10 is the contact command, which opens the download
    // window.
    QPointer<QToolBar> Toolbar1;
    static constexpr int ContactButton = 10;
    void Toolbar1_ButtonClick(int index);

protected:
    void buildControls() override;

    void Form_Load() override;
    void Form_Unload(int &cancel) override;
};

namespace Forms {
inline KRPPresentVX300 &KRPPresentVX300() { return ui::form<::KRPPresentVX300>(); }
} // namespace Forms
