#pragma once
// KRPPresentVX300: the main window for VX300/VX400 data. It browses one
// folder of event files: the drive and folder lists, the event grid with one
// summary row per file, the selected event's details, traces, bar graph and
// calibration pulses, and the chart area of the standards chart.
//
// The start-up hand-over loads it, sets its window state (and, when normal,
// its size and position from the settings store) and shows it. Closing it
// stores the browsed folder, the window's state and the sort, and ends the
// program.
//
// The window's code is split by concern:
//   KRPPresentVX300.cpp           controls, menus, toolbar; load, activation, close
//   KRPPresentVX300_Grid.cpp      lists, grid build, sort, marks and grid events
//   KRPPresentVX300_Show.cpp      the selected event: panel, drawings, calculator
//   KRPPresentVX300_Captions.cpp  the language texts
//   KRPPresentVX300_Layout.cpp    the layout and the chart area's placement
//   KRPPresentVX300_Files.cpp     event file commands: rename, copy or move,
//                                 delete, details, sensitivity, mail
//   KRPPresentVX300_Commands.cpp  toolbar, View menu, new folder, manual
//   KRPPresentVX300_Export.cpp    summary, CSV export, transcription
//   KRPPresentVX300_Print.cpp     print, preview and PDF, printer set-up
// The logic behind them needs no window: EventGrid, DetailTexts,
// EventDrawing, BrowserLayout, BrowserCaptions, FileCommands,
// ToolbarCommands, ExportNames and PrintCommands in this folder.

#include "quillon/browse/EventGrid.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/FolderLists.h"
#include "platform/ui/Form.h"
#include "platform/ui/PictureBox.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QToolBar>
#include <QToolButton>

#include <array>

namespace chart {
class RegressionGrid;
}

class KRPPresentVX300 : public ui::Form {
    Q_OBJECT
public:
    KRPPresentVX300() : Form(QStringLiteral("KRPPresentVX300")) {}

    // Public operations, in the order other windows know them ---------------
    void Show_ALT_Screen(const QString &mode); // "BOM", "RGR", "RGRID"
    // Chart drawing, filled by the standards chart.
    void DrawBOM();    // curves, labels and the event's points; progress 50, 80, 100
    void DrawFRQAMP(); // the grid on RBOM, VBOM and TBOM
    void DrawSpecs();  // the chosen standard's curves, red
    void DrawSpecs2(); // the building classes' curves, their caption and legend
    void DrawDenote(); // frame captions and axis numbers
    void DrawDenoteOLD() {}
    void DrawRegressLines();
    void DrawRegress();
    void hex2dec_old() {}
    void lstfolders_Change();
    void Show_Selected_File();
    void MakeColumnWidthFitText(int column, int row);
    void ShowSummaryofFile(int index, int &result);
    void ShowDetail();
    void ShowBarDetail();
    void ExcelExport(const QString &choice); // one CSV per marked row; choice: the bar report kind
    void Clear_X();
    void LeftClickforUser() {}
    void Customize_Display();
    void Get_PDF_Name(); // PDFName becomes the chosen, writable PDF file, or empty

    // The event on show in memory for a single-event command: when the event
    // in memory is another file than the one shown (a listing, an export or a
    // print loop read others since), the shown row's file is read again.
    // Current_File then names the shown file. False when no event is shown
    // or it cannot be read.
    bool loadShownEvent();
    // The event on show back on screen after other events were read (a
    // model switch, a listing): read again when needed, then drawn; one that
    // can no longer be read clears the panel as an unreadable row does.
    void bringBackEventOnShow();

    // Controls --------------------------------------------------------------
    QPointer<QMenuBar> MenuBar; // the window's menu bar, above the client area
    // Edit
    QPointer<QMenu> PDEdit;
    QPointer<QAction> PDSelect, PDClear, PDX1, PDCD, x1, mnuAMP;
    QPointer<QMenu> PDMod; // "Change Event File"
    QPointer<QAction> mnuModDetails, mnuDelFile, mnurename, mnucopy;
    // View
    QPointer<QMenu> PDView;
    QPointer<QAction> PDAnal, PDBOM, PDFFT, PDFILT, PDVC, PDDISP, PDACCEL;
    // Printing
    QPointer<QMenu> PDP;
    QPointer<QMenu> PDPrint;
    QPointer<QAction> PDTSE, PDPAE, X2;
    QPointer<QMenu> PDPreview;
    QPointer<QAction> PDPRTSE, PDPRAll, PDX3;
    QPointer<QMenu> PDPDF;
    QPointer<QAction> PDFTSE, PDFAll, x6, PDSP;
    // Options
    QPointer<QMenu> OPT;
    QPointer<QAction> OPTCS, OPTEDE, OPTSCRIBE;
    // Help
    QPointer<QMenu> PDHelp;
    QPointer<QAction> AQLN, QLNMAN, CTC, MTE;

    // The toolbar; buttons are numbered 1 to 15 as the commands know them.
    QPointer<QToolBar> Toolbar1;
    static constexpr int ToolbarButtons = 15;
    static constexpr int ContactButton = 10;
    static constexpr int ComboButton =
        14; // hidden unless the event is part of a combined recording
    QAction *Toolbar1Button(int index) const
    {
        return toolButtons_.at(static_cast<std::size_t>(index));
    }
    void Toolbar1_ButtonClick(int index);

    // The file frame and its lists; lstfiles is never visible.
    QPointer<QGroupBox> FFiles;
    QPointer<ui::DriveListBox> lstdrives;
    QPointer<ui::FolderListBox> lstfolders;
    QPointer<ui::FileListBox> lstfiles;
    // Moves the drive, folder and file lists to a folder; false when it cannot be entered.
    bool moveListsTo(const QString &folder);

    // The event grid: 11 columns, one fixed row and one fixed column.
    QPointer<ui::FlexGrid> KRPDataDetail;

    // Hidden boxes used as shared values by other windows.
    QPointer<QLineEdit> CROW;        // grid row selected now
    QPointer<QLineEdit> LROW;        // grid row shown last; "-1" asks for a rebuild
    QPointer<QLineEdit> ColToSort;   // sort column
    QPointer<QLineEdit> GridSortUD;  // sort direction code
    QPointer<QLineEdit> PDFName;     // PDF file of the document being finished
    QPointer<QLineEdit> BinCompText; // reply mode learnt at unlock: ".VXC" or ".VXH"
    QPointer<QLineEdit> txtDing;     // shown by the address book's call-end alert
    QPointer<QLineEdit> Text1;       // notice box of the export, hidden at start

    // The detail panel "Event".
    QPointer<QGroupBox> FDetail;
    QPointer<QLineEdit> LText, TText, VText, AText;
    QPointer<QLineEdit> SampleRate, SeismicTrigger, AcousticTrigger, LastCal;
    QPointer<QLabel> Label5, Label6, Label7, Label8, Label9, Label10, Label11, Label12;
    QPointer<QPushButton> Command1; // "dB"

    // Traces and calibration pulses, and the window's own label surface
    // under every other control.
    QPointer<ui::PictureBox> LWave, TWave, VWave, AWave;
    QPointer<ui::PictureBox> LCal, TCal, VCal, ACal;
    QPointer<ui::PictureBox> FormSurface;

    // The chart area of the standards chart and regression.
    QPointer<ui::PictureBox> BOMPIC;
    QPointer<ui::PictureBox> regress;
    QPointer<QFrame> RegFrame;
    std::array<QPointer<QToolButton>, 6> RegrFuncs;
    QPointer<ui::PictureBox> BOMIcon; // the chart's close icon
    QPointer<ui::FlexGrid> RGrid;     // the regression grid, 26 x 9
    QPointer<QLineEdit> txtRNum;      // the number of events in the regression grid
    QPointer<QObject> CDB;            // the common dialog of the print commands

    // The standards chart in BOMPIC: index 0 radial, 1 vertical, 2 transverse.
    QPointer<ui::PictureBox> RBOM, VBOM, TBOM;
    std::array<QPointer<QGroupBox>, 3> BOMFrame;
    std::array<QPointer<ui::PictureBox>, 3> PictureH, PictureV;
    QPointer<QLabel> Label1, Label2;
    std::array<QPointer<QLabel>, 3> Label3;
    QPointer<ui::PictureBox> picIndia; // the building classes' legend

    // Handlers ------------------------------------------------------------
    // Lists and grid (KRPPresentVX300_Grid.cpp)
    void lstdrives_Change();
    void lstfolders_Click(const QString &folder);
    void lstfolders_MouseDown();
    void lstfolders_MouseMove();
    void KRPDataDetail_SelChange();
    void KRPDataDetail_MouseDown(int button, int shift, int x, int y);
    void KRPDataDetail_DblClick();
    void PDSelect_Click();
    void PDClear_Click();
    // Panel (KRPPresentVX300_Show.cpp)
    void Command1_Click();
    void CTC_Click();
    void FDetail_MouseMove();
    // Window (KRPPresentVX300.cpp)
    void Form_MouseMove();
    void BOMIcon_Click();
    void closeChartArea(); // back to the traces: no chart, regression chart or grid
    void AQLN_Click();
    // Event file commands (KRPPresentVX300_Files.cpp)
    void mnurename_Click();
    void mnucopy_Click();
    void mnuDelFile_Click();
    void mnuModDetails_Click();
    void mnuAMP_Click();
    void MTE_Click();
    // Toolbar and menus (KRPPresentVX300_Commands.cpp)
    void PDAnal_Click();
    void PDBOM_Click();
    void PDFFT_Click();
    void PDFILT_Click();
    void PDVC_Click();
    void PDDISP_Click();
    void PDACCEL_Click();
    void PDCD_Click();
    void PDMod_Click();
    void QLNMAN_Click();
    void Toolbar1_MouseMove();
    void Text1_MouseMove();
    // Export, summary and transcription (KRPPresentVX300_Export.cpp)
    void OPTCS_Click();
    void OPTEDE_Click();
    void OPTSCRIBE_Click();
    // Regression grid and chart (KRPPresentVX300_Regression.cpp)
    void Set_RGrid_Headers();
    void RegrFuncs_Click(int index);
    void RGrid_Click();
    void RGrid_KeyPress(int keyAscii);
    // Printing (KRPPresentVX300_Print.cpp)
    void PDTSE_Click();
    void PDPAE_Click();
    void PDPRTSE_Click();
    void PDPRAll_Click();
    void PDFTSE_Click();
    void PDFAll_Click();
    void PDSP_Click();
    void printFromToolbar(int index); // buttons 6 (preview), 7 (PDF) and 8 (print)

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int &cancel) override;

private:
    std::array<QPointer<QAction>, ToolbarButtons + 1> toolButtons_; // [0] unused

    // KRPPresentVX300.cpp
    QPointer<QWidget> clientArea_; // the area under the menu bar; controls sit in it in twips
    // Over the label strips of FormSurface while a regression screen shows.
    std::array<QPointer<ui::PictureBox>, 2> traceLabelCovers_;
    void buildMenus();
    void buildToolbar();
    void buildLists();
    void buildHiddenBoxes();
    void buildPanel();
    void buildPictures();
    void buildChartArea();
    void buildStandardsChart(); // KRPPresentVX300_Chart.cpp
    void connectHandlers();
    void loadCommandLine(const QString &commandLine);
    void revertToWorkFolder();
    void saveSettingsOnClose();
    // Closing the window ends the program, unless the program is ending already.
    void Form_QueryUnload(int &cancel, int unloadMode) override;
    int unloadMode_ = ui::vbFormCode;

    // KRPPresentVX300_Grid.cpp
    void Build_Event_Grid();
    void Add_Event_Row(int index, browse::GridTable &listed); // a readable file's row to `listed`
    void Set_Grid_Headers();
    void Sort_Event_Grid();                        // the grid's rows, moved as they are
    void Sort_Event_Grid(browse::GridTable table); // these rows, written into the grid once sorted
    // What both sorts share: the direction from ColToSort and GridSortUD (the
    // code kept), the grid hidden and the progress shown while `sort` orders
    // the rows by the column in the direction.
    using RowSort = std::function<void(int column, bool descending,
                                       const std::function<void(double percent)> &progress)>;
    void sortGridRows(const RowSort &sort);
    QString fileOfName(const QString &name) const; // the browsed folder joined with a listed name
    void paintRow(int row, long colour);           // columns 1 to 10
    void paintCells(int row1, int col1, int row2, int col2, long colour); // keeps the current cell
    static int boxNumber(const QLineEdit *box); // a hidden box's number ("-1", "4")
    static void setBoxNumber(QLineEdit *box, int n);
    bool ownGridMoves_ = false; // the window moves the grid's current cell itself: no SelChange

    // KRPPresentVX300_Show.cpp
    void Draw_Wave_Traces();
    void Draw_Cal_Pulses();
    void Draw_Bar_Graph();
    void showUnreadable(); // the selected file could not be read

    // KRPPresentVX300_Captions.cpp
    void Set_Captions();
    void setProgramIcon();
    void installComboButtonHook(); // the reader shows or hides button 14

    // KRPPresentVX300_Layout.cpp
    double gridColumnsWidth() const; // twips
    void placeControls();            // the layout's positions applied to the controls
    double waveTop_ = 0;             // LWave's top as the last layout computed it, twips
    void applyMinimumSize();
    void redrawEventOnShow();
    void replaceChartArea();

    // KRPPresentVX300_Show.cpp: the file whose event the window shows; empty
    // when none is.
    QString shownFile_;
    bool holdsEventOnShow() const; // the event in memory is the one on show, read whole

    // KRPPresentVX300_Regression.cpp
    void buildRegressionControls();
    void connectRegressionCommands();
    chart::RegressionGrid regressionGrid() const; // RGrid's event rows and txtRNum
    void showRegressionGrid(const chart::RegressionGrid &grid);
    void addMarkedEvents();
    void removeMarkedRows();
    void storeRegression();
    void retrieveRegression();
    void clearRegression();
    void setRegressionButtonsEnabled(bool on); // every button but the chart switch (4)
    void showRegressionButtons(bool on);
    void hideChartControls();
    double placeRegressionRow();
    void coverTraceLabels(bool on);
    void showStandardsChart();
    void showRegressionChart();
    void showRegressionGridScreen();

    // Handlers of the command files, connected once the controls exist.
    void connectFileCommands();
    void connectToolbarCommands();
    void connectExportCommands();
    void connectPrintCommands();
};

namespace Forms {
inline KRPPresentVX300 &KRPPresentVX300()
{
    return ui::form<::KRPPresentVX300>();
}
} // namespace Forms
