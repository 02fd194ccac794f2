// KRPAnalyzeVX300: the zoom levels and the zoomed drawing. The table lives
// in common::Zoom_Table and common::Zoom_Level, where the report pages read
// it; analysis::ZoomState holds its rules.

#include "quillon/analysis/KRPAnalyzeVX300.h"

#include "quillon/analysis/AnalysisDrawing.h"
#include "quillon/browse/ui/WindowSurfaces.h"

#include "common/AnalysisState.h"
#include "common/EventRecord.h"
#include "platform/ui/Screen.h"
#include "platform/ui/VbColor.h"
#include "platform/vb/ShownNumber.h"

namespace {

// ZoomClear's back colour carries the zoom state.
constexpr ui::ColorNumber ZoomedColour = 0xFFFF; // yellow: a level was dragged out
constexpr ui::ColorNumber DeepestColour = 0xFF;  // red: no deeper level
constexpr ui::ColorNumber ClearedColour = draw::PaleGrey;

bool isWaveform(const QString &type)
{
    return type == QLatin1String("0A") || type == QLatin1String("0D");
}

} // namespace

// The button's colour is the stored state itself: endDrag hands this answer to releaseDrag, so
// repainting ZoomClear also changes what the next drag is told.
bool KRPAnalyzeVX300::zoomClearIsRed() const
{
    return ui::backColor(ZoomClear) == DeepestColour;
}

void KRPAnalyzeVX300::setScaleControlsEnabled(bool enabled)
{
    ScaleNum->setEnabled(enabled);
    for (std::size_t i = 0; i < 2; ++i) {
        ScaleUp[i]->setEnabled(enabled);
        ScaleDown[i]->setEnabled(enabled);
    }
}

// Puts a newly reached level in force. It must run before Draw_Zoomed_Waves, which loads the zoom
// from common and would otherwise still find the old level.
void KRPAnalyzeVX300::Set_Zoom_State(const analysis::ZoomState &zoom)
{
    // The scale buttons redraw the whole event, so they are off while a zoom is on show;
    // ZoomClear_Click turns them on again.
    setScaleControlsEnabled(false);
    ZoomPrintC->show();
    ZoomPrint->setChecked(true);
    zoom.store();
    ZoomLPrint->setText(analysis::zoomPrintText(zoom.first(zoom.level())));
    ZoomRPrint->setText(analysis::zoomPrintText(zoom.last(zoom.level())));
    // Comes after endDrag has painted the button yellow; in the other order the yellow would cover
    // the red and zoomClearIsRed would answer false at the deepest level.
    if (zoom.level() == analysis::DeepestZoomLevel)
        ui::setBackColor(ZoomClear, DeepestColour);
}

// Draws the level held in common, not one passed in, so a caller that has changed a ZoomState must
// store it first. The range drawn goes back to common::View_First and View_Last.
void KRPAnalyzeVX300::Draw_Zoomed_Waves()
{
    ui::setMousePointer(this, ui::vbArrow);
    const analysis::ZoomedDrawing shown =
        analysis::Draw_Zoomed_Waves(browse::surfacesOf(*this), browse::geometryOf(*this),
                                    analysis::ZoomState::load(), !FilterMode->isHidden());
    common::View_First = shown.view.first;
    common::View_Last = shown.view.last;
    ZoomLNum->setText(shown.ZoomLNum);
    ZoomRNum->setText(shown.ZoomRNum);
    // A waveform shows its share of the record in ZoomPercent; other types write their text to
    // AcousticTrigger.
    if (isWaveform(common::Event_Header.Event_Type))
        ZoomPercent->setText(shown.ZoomPercent);
    else
        AcousticTrigger->setText(shown.AcousticTrigger);
}

void KRPAnalyzeVX300::ZoomClear_Click()
{
    common::Zoom_Level = 0;
    ZoomLNum->setText(QStringLiteral("0"));
    ZoomRNum->setText(QStringLiteral("0"));
    common::Analysis_Zoomed = false;
    ZoomLeft->setEnabled(true);
    ZoomRight->setEnabled(true);
    setScaleControlsEnabled(true);
    for (ui::PictureBox *p : {LWave.data(), TWave.data(), VWave.data(), AWave.data()})
        p->setEnabled(true);
    clearWavePictures();
    Clear_Scale_Margins();
    ui::setBackColor(ZoomClear, ClearedColour);
    ZoomPercent->setText(vb::FormatShown(1, QStringLiteral("###.##%")));
    // Reset first, then the end of level 0 is filled in below from the event's header.
    resetZoomTable();
    const common::EventHeader &h = common::Event_Header;
    if (isWaveform(h.Event_Type)) {
        // the file's own samples: a filter's changes are dropped
        readOwnEvent();
        // The whole record in samples: a rate of 1024 over 3 seconds gives 3072.
        common::Zoom_Table[0][1] = h.Sample_Rate * h.Record_Time;
        ShowDetail();
        Draw_Wave_Frames();
        Draw_Waves();
        Draw_Cal_Pulses();
        for (QWidget *w : std::initializer_list<QWidget *>{LFText, TFText, VFText, FilterMode})
            w->hide();
    } else if (h.Event_Type == QLatin1String("0B")) {
        common::Zoom_Table[0][1] = h.Bar_Count;
        // The whole record is on show, so both numbers are the same: 40 bars read "40/40".
        AcousticTrigger->setText(vb::CStrShown(h.Bar_Count) + QLatin1Char('/') +
                                 vb::CStrShown(h.Bar_Count));
        Draw_Bar_Event();
    }
    // Without the tick, Graph_Ponderation passes no zoom bounds and works without a range.
    ZoomPrint->setChecked(false);
    ZoomPrintC->hide();
}

void KRPAnalyzeVX300::ZoomLeft_Click()
{
    stepZoom(&analysis::ZoomState::stepLeft);
}
void KRPAnalyzeVX300::ZoomRight_Click()
{
    stepZoom(&analysis::ZoomState::stepRight);
}

// Shared by both arrows, which differ in the ZoomState member they pass. A step that returns false
// leaves the stored zoom and the pictures untouched.
void KRPAnalyzeVX300::stepZoom(bool (analysis::ZoomState::*step)())
{
    analysis::ZoomState zoom = analysis::ZoomState::load();
    if (!(zoom.*step)())
        return;
    // Stored before the drawing, since Draw_Zoomed_Waves loads its own copy from common.
    zoom.store();
    clearWavePictures();
    Draw_Zoomed_Waves();
}

// The release of a drag: far enough (more than a tenth of the width) it
// zooms one level deeper; else the level on show is drawn again, which
// takes the drag lines away.
void KRPAnalyzeVX300::endDrag(double x, double width)
{
    // A working copy: it reaches common through Set_Zoom_State in the Zoomed case, and the other
    // cases drop it.
    analysis::ZoomState zoom = analysis::ZoomState::load();
    const analysis::ReleaseOutcome release =
        analysis::releaseDrag(zoom, x, common::Drag_Start_X.value_or(0.0f), width,
                              !FilterMode->isHidden(), zoomClearIsRed());
    // From here on FilterWave limits itself to the zoom bounds. ZoomClear_Click takes the flag
    // back; a later drag does not.
    if (release.setAnalysisZoomed)
        common::Analysis_Zoomed = true;
    switch (release.action) {
    case analysis::ReleaseAction::None:
        break;
    case analysis::ReleaseAction::Zoomed:
        ui::setBackColor(ZoomClear, ZoomedColour);
        Set_Zoom_State(zoom);
        Draw_Zoomed_Waves();
        break;
    case analysis::ReleaseAction::RedrawZoom:
        Draw_Zoomed_Waves();
        break;
    // No level to go back to: the frames come first, then the traces or bars according to the
    // event type.
    case analysis::ReleaseAction::RedrawWhole:
        ui::setMousePointer(this, ui::vbArrow);
        clearWavePictures();
        Draw_Wave_Frames();
        drawWholeEvent();
        break;
    }
}
