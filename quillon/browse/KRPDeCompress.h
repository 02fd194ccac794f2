#pragma once
// KRPDeCompress: the conversion of VX200 packed event files into event text files.
//
// The input side lists one grid row per packed file (.VXB) of its folder
// with the file's summary; the user marks rows, picks the output folder and
// presses "Begin". The window unloads itself when it loses activation.

#include "platform/ui/FlexGrid.h"
#include "platform/ui/FolderLists.h"
#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

class KRPDeCompress : public ui::Form {
    Q_OBJECT
public:
    KRPDeCompress() : Form(QStringLiteral("KRPDeCompress")) {}

    QPointer<QGroupBox> CFiles, DFiles;
    QPointer<ui::DriveListBox> lstdrives, OutDrives;
    QPointer<ui::FolderListBox> lstfolders, OutFolders;
    QPointer<ui::FileListBox> lstfiles, OutFiles;
    QPointer<QLabel> Label1;
    QPointer<ui::FlexGrid> KRPDataDetail;
    QPointer<QPushButton> MakeDir, SelAll, DC;

    // Reads the file-list entry at Current_Row, summary only.
    void ShowSummaryofFile();

    void lstdrives_Change();
    void lstfolders_Change();
    void OutDrives_Change();
    void OutFolders_Change();
    void KRPDataDetail_Click();
    void MakeDir_Click();
    void SelAll_Click();
    void DC_Click();

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Deactivate() override;

private:
    void buildList();
    QStringList markedNames() const;
};

namespace Forms {
inline KRPDeCompress &KRPDeCompress()
{
    return ui::form<::KRPDeCompress>();
}
} // namespace Forms
