#pragma once
// KRPPresentVX200Data: the VX200 download window. It lists the events of the
// instrument's last directory read, lets the user mark them and choose the
// destination folder, downloads all or the marked events as .VXB files,
// opens the terminal window, and on closing releases the link.

#include "link/vx200/Vx200Dialogue.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/FolderLists.h"
#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QString>

class KRPPresentVX200Data : public ui::Form {
    Q_OBJECT
public:
    KRPPresentVX200Data() : Form(QStringLiteral("KRPPresentVX200Data")) {}

    QPointer<QLineEdit> EventCount, vxtext;
    QPointer<QGroupBox> statframe, Frame1, FFiles;
    QPointer<ui::FlexGrid> KRPDataDetail;
    QPointer<QLabel> Label1, Image1;
    QPointer<QPushButton> DLAll, DLSelected, Command1, MakeDir, cmdTerm, Command2;
    QPointer<ui::DriveListBox> lstdrives;
    QPointer<ui::FolderListBox> lstfolders;

    // Public procedures.
    QString ChangeLanguage();
    // Fills the grid, the name and the count from the shared listing of the
    // last directory read; every mark starts cleared.
    void fillFromListing();
    // Shows the window on the listing just read: a window already open
    // replaces its rows (and marks) by the fresh ones.
    static void showFreshListing();

    // Handlers.
    void DLAll_Click();
    void DLSelected_Click();
    void Command1_Click();
    void Command2_Click();
    void cmdTerm_Click();
    void MakeDir_Click();
    void lstdrives_Change();
    void lstfolders_Change();
    void KRPDataDetail_Click();
    void KRPDataDetail_MouseUp();

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(int &cancel) override;

private:
    bool isMarked(int row) const;
    void flipMark(int row);
    void downloadEvents(bool all);
    void runDownload(bool all, int eventCount);
    vx200::EventOutcome downloadRow(int row);
    void releaseLink();

    bool downloading_ = false;
    // The link held the carrier at the start of a run on this listing: it
    // is lost once it no longer does, and a later run sends nothing on it.
    bool carrierHeld_ = false;
    // Rows a run asked for that no run has stored since: while any is left,
    // closing never says the download is completed.
    QSet<int> unstoredRows_;
};

namespace Forms {
inline KRPPresentVX200Data &KRPPresentVX200Data()
{
    return ui::form<::KRPPresentVX200Data>();
}
} // namespace Forms
