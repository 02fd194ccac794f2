#pragma once
// KRPAnalyzeVX200: the analysis window of VX200 events.
//
// It shows the event in memory filling the work area: the detail panel, the
// comments, the zoom controls and four traces with their calibration pulses.
// Dragging across a trace zooms through five nested levels; the filter
// window calls the weighting, the filter and the A-weighting, whose results
// are drawn in red over the traces.

#include "platform/ui/Form.h"
#include "platform/ui/PictureBox.h"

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

namespace analysis::vx200 {
struct FilterTexts;
}

class KRPAnalyzeVX200 : public ui::Form {
    Q_OBJECT
public:
    KRPAnalyzeVX200() : Form(QStringLiteral("KRPAnalyzeVX200")) {}

    // Menus and toolbar.
    QPointer<QMenuBar> MenuBar;
    QPointer<QMenu> AV; // "View"
    QPointer<QAction> AVB, AVFFT, AVF, PDDisp, PDACCEL, AVP;
    QPointer<QToolBar> Toolbar1;
    static constexpr int ToolbarButtons = 4;
    QAction *Toolbar1Button(int index) const { return toolButtons_.at(std::size_t(index)); }

    // The window's own surface, behind the other controls, in window twips.
    QPointer<ui::PictureBox> FormSurface;
    QPointer<ui::PictureBox> LWave, TWave, VWave, AWave;
    QPointer<ui::PictureBox> LCal, TCal, VCal, ACal;

    QPointer<QGroupBox> Frame1, Frame2, Frame4, FDetail;
    QPointer<QLabel> ZoomLNum, ZoomPercent, ZoomRNum, Comments;
    QPointer<QPushButton> ZoomLeft, ZoomRight;
    QPointer<ui::PictureBox> ZoomClear; // its back colour is the zoom indicator
    QPointer<QLineEdit> LText, LFText, TText, TFText, VText, VFText, AText, AFText;
    QPointer<QLineEdit> SampleRate, SeismicTrigger, AcousticTrigger, LastCal, DBlast, MCharge, DD;
    QPointer<QLabel> Label23, Label22, Label21, Label20, Label19, Label18, Label17, Label16,
        Label10, Label11, Label1;

    // The detail panel and the caption from the event in memory.
    void ShowDetail();
    QString Customize_Display();

    // Filters the seismic channels by Filter_Settings; an Advanced filter of
    // order 0 is the ideal cut, so advanced comes back 0 then.
    void FilterWave(int &advanced);
    void Graph_Ponderation();
    void Graph_AWeighting2();

    void Toolbar1_ButtonClick(int index);
    void AVB_Click();
    void AVFFT_Click();
    void AVF_Click();
    void PDDisp_Click();
    void PDACCEL_Click();
    void AVP_Click();
    void ZoomLeft_Click();
    void ZoomRight_Click();
    void ZoomClear_Click();
    void Wave_MouseDown(double x);
    void Wave_MouseMove(double x);
    void Wave_MouseUp(double x);

protected:
    void buildControls() override;
    void Form_Load() override;

private:
    std::array<QPointer<QAction>, ToolbarButtons + 1> toolButtons_; // [0] unused
    QWidget *clientArea_ = nullptr;

    void buildMenusAndToolbar();
    void buildZoomControls();
    void buildPanel();
    void buildPictures();
    void connectHandlers();

    std::array<ui::PictureBox *, 4> waves() const { return {LWave, TWave, VWave, AWave}; }
    void drawFullView();
    void Draw_Zoomed_Waves();
    void Clear_Trace_Margins();
    void clearWaves();
    void resetZoom(); // the Filters command's reset
    void setIndicator(int indicator);
    void printEvent();
    bool refuseWithoutEvent();
    void showSeismicResult(const analysis::vx200::FilterTexts &texts);
};

namespace Forms {
inline KRPAnalyzeVX200 &KRPAnalyzeVX200()
{
    return ui::form<::KRPAnalyzeVX200>();
}
} // namespace Forms
