#pragma once
// KRPPresentVX300Data: the VX300/VX400 download window. It starts the
// connection, lists the instrument's events, lets the user mark them and
// choose the destination folder, and offers the event, log, monitoring and
// clock commands.

#include "platform/ui/FlexGrid.h"
#include "platform/ui/FolderLists.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace vxlink {
struct Summary;
struct SummaryRow;
} // namespace vxlink

class KRPPresentVX300Data : public ui::Form {
    Q_OBJECT
public:
    KRPPresentVX300Data() : Form(QStringLiteral("KRPPresentVX300Data")) {}

    QPointer<ui::FlexGrid> KRPDataDetail;
    QPointer<QLabel> Label1;
    QPointer<QGroupBox> statframe, Frame1, FFiles;
    QPointer<QLineEdit> VXText, Text2, text5, Text1, txtDing;
    QPointer<QPushButton> DLAll, DLSelected, DLLog, cmdSS, Command1, Command2, MakeDir;
    QPointer<ui::DriveListBox> OutDrives;
    QPointer<ui::FolderListBox> OutFolders;
    QPointer<QCheckBox> Check1, Check2;

    // Public procedures.
    void Connect_Graph();
    void UnlockandSummary();
    void MakeColumnWidthFitText(long col, long row);
    void Download_VX300_Event(const QString &EventNumber);
    // The clock box's text while the instrument's clock is not shown.
    static QString clockNotShown();

    // Handlers.
    void DLAll_Click();
    void DLSelected_Click();
    void DLLog_Click();
    void cmdSS_Click();
    void Command1_Click();
    void Command2_Click();
    void Check1_Click();
    void Check2_Click();
    void KRPDataDetail_MouseUp();
    void MakeDir_Click();
    void OutFolders_Change();
    void OutDrives_Change();
    // Pointer hints: the pointer moved over a control (or the window).
    void MouseMove(QWidget *over);
    void Form_Activate() override;
    void Form_Deactivate() override;

    // The destination check: red when the folder is a system drive root.
    void checkDestination();
    // True while a dialogue with the instrument runs: the commands are
    // refused meanwhile, so two dialogues never share the port.
    bool busy() const { return isBusy(); }

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(int &cancel) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class SummaryWindowView; // the unlock and summary's view (KRPPresentVX300Data_Link.cpp)
    void setCaptions();
    void showHeadings();
    void showSummary(const vxlink::Summary &summary);
    void showSummaryRow(int r, const vxlink::SummaryRow &row);
    int textWidth(int row, int col) const;
    void fitColumnToWidestText(int col, int least);
    // Ends this window's connection: hangs up and closes the port, unless the
    // address book holds the call (then the instrument is only locked).
    void releaseLink();
    bool linkReady();
    bool destinationAllowed();
    void downloadRows(bool all);
    void watchPointer(QWidget *w);
    void placeFolderList(); // the folder list over its place, at its width
    // The folder list's place in the destination frame, and that frame (plain
    // pointers: the event filter compares them).
    QWidget *folderPlace_ = nullptr;
    QWidget *folderFrame_ = nullptr;
    bool settingDestination_ = false; // the load or a handler moves the lists
};

namespace Forms {
inline KRPPresentVX300Data &KRPPresentVX300Data()
{
    return ui::form<::KRPPresentVX300Data>();
}
} // namespace Forms
