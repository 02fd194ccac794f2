#pragma once
// KRPAnalyzeVX300: the analysis window of one VX300/VX400 event, the one in
// memory when the window loads. It shows a waveform event as four traces with
// their calibration pulses, or a bar-graph event as bars, beside a details
// panel whose distance, charge and header texts edit the event in memory.
//
// The window's code is split by concern:
//   KRPAnalyzeVX300.cpp          controls, load, unload, toolbar and menus
//   KRPAnalyzeVX300_Details.cpp  the details panel and its edits
//   KRPAnalyzeVX300_Draw.cpp     whole-record drawing and the scale buttons
//   KRPAnalyzeVX300_Zoom.cpp     zoom levels and the zoomed drawing
//   KRPAnalyzeVX300_Cursor.cpp   cursor readout, hover values, drag selection
//   KRPAnalyzeVX300_Filter.cpp   weighting, filter and A-weighting (FrequencyDomain)
// The panel's texts and edit rules need no window: AnalysisDetails.
//
// The window's own event: it remembers the file it loaded. Every command that
// works on the event in memory first makes sure the event is still that one
// (ensureOwnEvent); when the browser has read another since, the window reads
// its file again, keeps its own plot scales and puts the panel's edits back.

#include "quillon/analysis/FrequencyDomain.h"
#include "quillon/analysis/ZoomState.h"

#include "common/EventRecord.h"
#include "platform/ui/Form.h"
#include "platform/ui/PictureBox.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

#include <array>

class KRPAnalyzeVX300 : public ui::Form {
    Q_OBJECT
public:
    KRPAnalyzeVX300() : Form(QStringLiteral("KRPAnalyzeVX300")) {}

    // Public operations, in the order other windows know them ---------------
    void ShowDetail();                          // 0: the panel of a waveform event
    void ShowBarDetail();                       // 1: the panel of a bar-graph event
    void Move_Line(int keyCode, int shift = 0); // 2: arrow keys 37 and 39 step the cursor line
    void Graph_Ponderation();                   // 3
    // 4: filters the event's seismic channels (airOnly 0) or its air channel
    // (airOnly 1) by Filter_Settings; an Advanced filter of order 0 is the
    // ideal cut, so advanced comes back 0 then. Shows FilterMode and sets
    // Air_Only_Flag to airOnly == 1.
    void FilterWave(int &advanced, int &airOnly);
    void Graph_AWeighting();  // 5
    void Graph_AWeighting2(); // 6
    void Customize_Display(); // 7: places and sizes the controls

    // Window-level values: they survive an unload --------------------------
    double Saved_Plot_Scale = 0;     // Plot_Scale when the window loaded
    double Saved_Air_Plot_Scale = 0; // Air_Plot_Scale when the window loaded
    // The filter shown was applied to the air channel alone; handed to every
    // print from this window.
    bool Air_Only_Flag = false;
    // The file of the event the window loaded (Event_File at load).
    const QString &ownFile() const { return ownFile_; }

    // Controls ----------------------------------------------------------------
    QPointer<QMenuBar> MenuBar;
    QPointer<QMenu> AV; // "View"
    QPointer<QAction> AVB, AVFFT, AVF, PDDISP, PDACCEL;
    QPointer<QAction> AVPR, AVP, AVPDF; // actions of the menu bar itself

    QPointer<QToolBar> Toolbar1;
    static constexpr int ToolbarButtons = 6;
    QAction *Toolbar1Button(int index) const
    {
        return toolButtons_.at(static_cast<std::size_t>(index));
    }

    // The window's own label surface, under every other control.
    QPointer<ui::PictureBox> FormSurface;
    QPointer<ui::PictureBox> LWave, TWave, VWave, AWave; // the four traces
    QPointer<ui::PictureBox> LCal, TCal, VCal, ACal;     // their calibration pulses

    // The details panel.
    QPointer<QGroupBox> FDetail;
    QPointer<QLineEdit> LText, TText, VText, AText, SampleRate, SeismicTrigger, AcousticTrigger,
        LastCal;
    QPointer<QLineEdit> DD, MCharge, DBlast;
    QPointer<QLabel> Label23, Label22, Label21, Label20, Label19, Label18, Label17, Label16;
    QPointer<QLabel> Label1, Label11, Label10;

    // What the report pages read. FilterMode is shown while the traces are
    // filtered or weighted (hidden at load); LFText, TFText and VFText hold
    // the filtered peaks ("0.0###" and the unit), AFText the air value;
    // ZoomLPrint and ZoomRPrint the first and last sample (or interval) of
    // the zoom to print when ZoomPrint is ticked.
    QPointer<QLineEdit> LFText, TFText, VFText, AFText;
    QPointer<QLineEdit> ZoomLPrint, ZoomRPrint;
    // "O" while the window fills the panel itself, "V" otherwise: the edit
    // handlers write into the event only at "V".
    QPointer<QLineEdit> ModifiedDetails;

    // Header texts: 0 company, 1 location, 2 operator, 3 notes; 4 to 7 hidden,
    // they keep 0 to 3 while a header preset is in use.
    QPointer<QGroupBox> Frame4;
    std::array<QPointer<QLineEdit>, 8> Comments;
    QPointer<QCheckBox> Check1; // "Use headers"

    // Scale and zoom controls.
    QPointer<QGroupBox> Frame1;
    QPointer<QLabel> ZoomPrintC;
    QPointer<QCheckBox> ZoomPrint; // "Print Zoom"
    QPointer<QLineEdit> ScaleNum;
    QPointer<QLabel> Label2;                                 // "Scale Control"
    std::array<QPointer<QPushButton>, 2> ScaleDown, ScaleUp; // 0 seismic, 1 air (outside the frame)
    QPointer<QLabel> FilterMode;                             // "Filtered Wave Mode"
    QPointer<QGroupBox> Frame2;                              // "Zoom control"
    QPointer<QPushButton> ZoomClear, ZoomLeft, ZoomRight;
    QPointer<QLabel> ZoomLNum, ZoomRNum, ZoomPercent;

    // The cursor readout: four panels "R:", "T:", "V:", "A:".
    QPointer<QStatusBar> StatusBar1;
    std::array<QPointer<QLabel>, 4> StatusPanels;
    // Panel alignment codes: 0 left, 1 centre, 2 right.
    void setPanelAlignment(int panel, int code);

    // Handlers ------------------------------------------------------------------
    // Commands (KRPAnalyzeVX300.cpp)
    void Toolbar1_ButtonClick(int index);
    void AVB_Click();
    void AVFFT_Click();
    void AVF_Click();
    void PDDISP_Click();
    void PDACCEL_Click();
    void AVPR_Click();
    void AVP_Click();
    void AVPDF_Click();
    // Details (KRPAnalyzeVX300_Details.cpp)
    void DBlast_Change();
    void MCharge_Change();
    void DBlast_LostFocus();
    void MCharge_LostFocus();
    void Comments_Change(int index);
    void Check1_Click();
    // Drawing and scale buttons (KRPAnalyzeVX300_Draw.cpp)
    void ScaleUp_Click(int index);
    void ScaleDown_Click(int index);
    // Zoom (KRPAnalyzeVX300_Zoom.cpp)
    void ZoomClear_Click();
    void ZoomLeft_Click();
    void ZoomRight_Click();
    // Cursor and drag (KRPAnalyzeVX300_Cursor.cpp); picture 0 LWave .. 3 AWave
    void LWave_MouseMove(int button, int shift, double x, double y);
    void TWave_MouseMove(int button, int shift, double x, double y);
    void VWave_MouseMove(int button, int shift, double x, double y);
    void AWave_MouseMove(int button, int shift, double x, double y);
    void Wave_MouseDown(int picture, int button, int shift, double x, double y);
    void Wave_MouseUp(int picture, int button, int shift, double x, double y);

    // The event in memory is the window's own, read again if it is not.
    // False when the window has no event of its own or the file cannot be
    // read any more.
    bool ensureOwnEvent();
    // Sets the plot scales of the event and of the window (the scale buttons
    // change them through this, so a read of the window's file keeps them).
    void setPlotScales(double seismic, double air);

    // Drawing and zoom procedures (KRPAnalyzeVX300_Draw.cpp, _Zoom.cpp).
    void Draw_Wave_Frames();
    void Draw_Waves();
    void Clear_Scale_Margins();
    void Draw_Bar_Event();
    void Draw_Cal_Pulses();
    // After a drag added a level to `zoom`: the table stored, the scale
    // controls off, the level to print shown, ZoomClear red at the deepest.
    void Set_Zoom_State(const analysis::ZoomState &zoom);
    void Draw_Zoomed_Waves();

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(int &cancel) override;
    void Form_Resize() override;
    bool eventFilter(QObject *watched, QEvent *event) override; // the lost-focus handlers

private:
    std::array<QPointer<QAction>, ToolbarButtons + 1> toolButtons_; // [0] unused
    QPointer<QWidget> clientArea_;
    QMargins laidOutFrame_; // the frame Customize_Display counted

    void redrawEventOnShow();
    void buildMenus();
    void buildToolbar();
    void buildPictures();
    void buildPanel();
    void buildComments();
    void buildScaleAndZoom();
    void buildStatusBar();
    void connectHandlers();

    // Commands.
    bool refuseUnlessWaveform(const QString &message, const QString &title);
    void showChart(bool fromToolbar);
    void showSpectrum();
    void showGraph(const QString &kind);
    void filterFromMenu();
    void filterFromToolbar();
    void print(bool preview);
    void printPdf();
    void resetZoomTable();
    void clearWavePictures();

    // Drawing, zoom and drag.
    void scaleClick(int index, bool up);
    void drawWholeEvent(); // Draw_Waves or Draw_Bar_Event by the event type
    bool zoomClearIsRed() const;
    void setScaleControlsEnabled(bool enabled);
    void stepZoom(bool (analysis::ZoomState::*step)());
    void waveMove(int picture, double x, double y);
    void readoutMove(int picture, double x, double y);
    void hoverMove(int picture, double x);
    void dragMove(double x, double y);
    void switchReadout(double x);
    void endDrag(double x, double width); // a left or middle button released
    ui::PictureBox *wavePicture(int picture) const;

    // The frequency-domain procedures' tables and trace points, kept while
    // the window is loaded.
    analysis::Workspace frequencyWorkspace_;

    // The window's own event.
    QString ownFile_;
    double ownPlotScale_ = 0, ownAirPlotScale_ = 0;
    common::EventDetails panelDetails_; // the details as the panel shows them
    bool readOwnEvent();
    void fillPanel(bool waveform);

    // Details.
    void writeEdit(QLineEdit *box, QString common::EventDetails::*field, double factor);
    void leaveEdit(QLineEdit *box, int which);
    void restoreComments();

    const QObject *blastBox_ = nullptr; // the boxes the filter watches
    const QObject *chargeBox_ = nullptr;
};

namespace Forms {
inline KRPAnalyzeVX300 &KRPAnalyzeVX300()
{
    return ui::form<::KRPAnalyzeVX300>();
}
} // namespace Forms
