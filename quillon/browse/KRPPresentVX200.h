#pragma once
// KRPPresentVX200: the main window for VX200 data. It lists one folder of
// VX200 event files (one grid row per file), lets the user mark rows and
// shows the selected event: its detail panel, four traces and four
// calibration pulses. The start-up hand-over loads it and shows it; closing
// it saves the folder and ends the program.
//
// The window's code is split by concern:
//   KRPPresentVX200.cpp           controls, menus, toolbar; activation, close, layout
//   KRPPresentVX200_List.cpp      lists, the event list, marks, the shown event
//   KRPPresentVX200_Commands.cpp  menu items, toolbar buttons and the "dB" button
// The logic behind them needs no window: vx200/Vx200List (listing rule,
// grid, layout design, dB), vx200/Vx200Details (panel texts) and
// vx200/Vx200Drawing (traces and pulses), with BrowserLayout and the VX300
// browser's shared command rules.
//
// What the shared popup menu works on: the event grid KRPDataDetail (column
// 0 the mark "X", column 1 the file name), the folder list lstfolders (the
// browsed folder), the file list lstfiles, the common dialog CDB (its
// printer set-up) and the menu item PDPSE (print the selected events).

#include "platform/ui/FlexGrid.h"
#include "platform/ui/FolderLists.h"
#include "platform/ui/Form.h"
#include "platform/ui/PictureBox.h"
#include "quillon/browse/vx200/Vx200List.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>

#include <array>

class KRPPresentVX200 : public ui::Form {
    Q_OBJECT
public:
    KRPPresentVX200() : Form(QStringLiteral("KRPPresentVX200")) {}

    // Public operations ---------------------------------------------------
    void Show_Selected_File();
    int ShowSummaryofFile(int index); // the reader's result
    void ShowDetail();
    void Clear_X();
    void Customize_Display();

    // The toolbar; its buttons are numbered from 1 as the commands know them.
    QPointer<QToolBar> Toolbar1;
    static constexpr int ToolbarButtons = 11;
    static constexpr int ContactButton = 8;
    QAction *Toolbar1Button(int index) const
    {
        return toolButtons_.at(static_cast<std::size_t>(index));
    }
    void Toolbar1_ButtonClick(int index);

    // Menus
    QPointer<QMenuBar> MenuBar;
    QPointer<QMenu> PDEdit;
    QPointer<QAction> PDSelect, PDClear, PDCD, mnuAMP;
    QPointer<QMenu> PDView;
    QPointer<QAction> PDAnal, PDBOM, PDFFT, PDFILT, PDVC, PDDISP, PDACCEL;
    QPointer<QMenu> PDP;
    QPointer<QAction> PDPTE, PDPPP, PDPSE, PDPAE, PDSP;
    QPointer<QMenu> mnuopt;
    QPointer<QAction> optsum, optEDE;
    QPointer<QMenu> KRPHelp;
    QPointer<QAction> ASPG, CTC, MTE;

    // Lists; lstfiles is never visible.
    QPointer<QGroupBox> FFiles;
    QPointer<ui::DriveListBox> lstdrives;
    QPointer<ui::FolderListBox> lstfolders;
    QPointer<ui::FileListBox> lstfiles;

    // The event list: 9 columns, one fixed row and one fixed column.
    QPointer<ui::FlexGrid> KRPDataDetail;
    static constexpr int ColMark = 0;
    static constexpr int ColFile = 1;

    // The detail panel "Event".
    QPointer<QGroupBox> FDetail;
    QPointer<QLineEdit> LText, TText, VText, AText;
    QPointer<QLineEdit> SampleRate, SeismicTrigger, AcousticTrigger, LastCal;
    QPointer<QLabel> Label5, Label9, Label10, Label11; // "R", "T", "V", "A"
    QPointer<QLabel> Label7, Label6, Label8, Label12;  // the captions of the second row
    QPointer<QPushButton> Command1;                    // "dB"

    // Traces, pulses, and the window's own label surface under every control.
    QPointer<ui::PictureBox> LWave, TWave, VWave, AWave;
    QPointer<ui::PictureBox> LCal, TCal, VCal, ACal;
    QPointer<ui::PictureBox> FormSurface;
    QPointer<QObject> CDB; // the common dialog of the printer set-up

    // The browsed folder joined with a listed name (the path rule).
    QString fileOfName(const QString &name) const;
    // Reads the browsed folder afresh and lists it.
    void listFolder();

    // Handlers --------------------------------------------------------------
    void lstdrives_Change();
    void lstfolders_Change();
    void lstfolders_Click(const QString &folder);
    void lstfolders_MouseMove();
    void narrowFolderList(); // mouse over the panel, the window, the grid, the toolbar
    void KRPDataDetail_SelChange();
    // A right click on a row: the row becomes current and highlighted,
    // Current_File names it, popmnu pops up; afterwards the list is rebuilt
    // when no event is loaded, and PDPSE follows the marks.
    void KRPDataDetail_MouseDown(int button, int shift, int x, int y);
    // Commands (KRPPresentVX200_Commands.cpp)
    void PDAnal_Click();
    void PDBOM_Click();
    void PDFFT_Click();
    void PDFILT_Click();
    void PDVC_Click();
    void PDDISP_Click();
    void PDACCEL_Click();
    void PDPTE_Click();
    void PDPSE_Click();
    void PDPAE_Click();
    void PDPPP_Click();
    void PDSP_Click();
    void mnuAMP_Click();
    void optEDE_Click();
    void optsum_Click();
    void PDSelect_Click();
    void PDClear_Click();
    void PDCD_Click();
    void ASPG_Click();
    void CTC_Click();
    void MTE_Click();
    void Command1_Click();

protected:
    void buildControls() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int &cancel) override;
    void Form_QueryUnload(int &cancel, int unloadMode) override;

private:
    std::array<QPointer<QAction>, ToolbarButtons + 1> toolButtons_; // [0] unused
    QPointer<QWidget> clientArea_;
    double waveTop_ = 0; // LWave's top as the last layout computed it, twips
    int unloadMode_ = ui::vbFormCode;

    // KRPPresentVX200.cpp
    void buildMenus();
    void buildToolbar();
    void buildLists();
    void buildPanel();
    void buildPictures();
    void connectHandlers();
    void saveSettingsOnClose();
    void Draw_Zero_Lines();
    void Draw_Wave_Traces();
    void Draw_Cal_Pulses();
    void Clear_Trace_Margins();

    // KRPPresentVX200_List.cpp
    void Build_Event_List();
    void Set_Grid_Headers();
    void Add_Event_Row(int index, browse::vx200::Listing listing);
    bool moveListsTo(const QString &folder);
    void revertToWorkFolder();
    void paintRow(int row, long colour); // columns 1 to 8
    int markedRows() const;
    void followMarks(); // PDPSE enabled while a row is marked
    bool ownGridMoves_ = false;

    // KRPPresentVX200_Commands.cpp
    void connectCommands();
    void contactInstrument();
    void printSelected(); // from the printer check on
    void printThis();     // without the event check
    void showNoValidEvent();
};

namespace Forms {
inline KRPPresentVX200 &KRPPresentVX200()
{
    return ui::form<::KRPPresentVX200>();
}
} // namespace Forms
