// KRPAnalyzeVX200: the traces, the drag-to-zoom with its cursors and buttons,
// and the weighting, filter and A-weighting.
#include "quillon/analysis/KRPAnalyzeVX200.h"

#include "quillon/analysis/KRPFFT.h"
#include "quillon/analysis/vx200/Vx200Filters.h"
#include "quillon/analysis/vx200/Vx200Zoom.h"
#include "quillon/browse/vx200/Vx200Drawing.h"
#include "quillon/startup/FilterSettings.h"

#include "common/AnalysisState.h"
#include "common/EventRecord.h"
#include "common/Peaks.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/Screen.h"
#include "texts/Texts.h"

namespace vx200rules = analysis::vx200;
namespace vx200drawing = browse::vx200;

namespace {

// Distance above the middle of a trace box, in the box's own scale units, at which its channel
// letter is printed: a box 1320 high gets it at 660 - 190 = 470.
constexpr double LetterRise = 190;
// Ticks start at this fraction of the box height and run to the bottom edge, so they cover its
// lowest 30 percent.
constexpr double ZoomTickStart = 0.7;

browse::PictureRect rectOf(const ui::PictureBox &p)
{
    return {p.Left(), p.Top(), p.Width(), p.Height()};
}

} // namespace

// Copy-pen mode is set again with each clear, so the next drawing overwrites what lies under it
// whatever mode earlier drawing left on the box. The calibration boxes are not touched.
void KRPAnalyzeVX200::clearWaves()
{
    for (ui::PictureBox *w : waves()) {
        w->Cls();
        w->setDrawMode(draw::vbCopyPen);
    }
}

// Draws the unzoomed view without clearing anything first. ZoomClear_Click gets blank trace boxes
// from resetZoom before it calls this.
void KRPAnalyzeVX200::drawFullView()
{
    const browse::EventSurfaces s{*LWave, *TWave, *VWave, *AWave,      *LCal,
                                  *TCal,  *VCal,  *ACal,  *FormSurface};
    // The fields are filled by position and share their types: four traces, four pulses, then the
    // window's width and height. Swapped entries would still compile.
    browse::DrawingGeometry g{rectOf(*LWave),  rectOf(*TWave),  rectOf(*VWave), rectOf(*AWave),
                              rectOf(*LCal),   rectOf(*TCal),   rectOf(*VCal),  rectOf(*ACal),
                              double(Width()), double(Height())};
    vx200drawing::Draw_Zero_Lines(s);
    vx200drawing::Draw_Wave_Traces(s, g, {}, vx200drawing::TraceWindow::Analysis);
    vx200drawing::Draw_Cal_Pulses(s);
}

// Just the first trace's rectangle and the window size are filled in. The other rectangles keep
// their defaults, so set them here before the called routine is made to depend on them.
void KRPAnalyzeVX200::Clear_Trace_Margins()
{
    browse::DrawingGeometry g;
    g.LWave = rectOf(*LWave);
    g.Width = Width();
    g.Height = Height();
    vx200drawing::Clear_Trace_Margins(*FormSurface, g);
}

void KRPAnalyzeVX200::setIndicator(int indicator)
{
    ZoomClear->setBackColor(vx200rules::indicatorColor(vx200rules::ZoomIndicator(indicator)));
    ZoomClear->Cls();
}

// Redraws the view for the level already in Zoom_Level, so the level and its range must be settled
// before the call. Calibration pulses are not drawn again here.
void KRPAnalyzeVX200::Draw_Zoomed_Waves()
{
    const int k = common::Zoom_Level;
    const int samples = vx200rules::zoomSamples();
    const double H = LWave->ScaleHeight(), W = LWave->ScaleWidth();
    ZoomLNum->setText(QString::number(k));
    // The two numbers add up to the deepest level: with a deepest level of 5, level 2 shows 2 on
    // the left and 3 on the right.
    ZoomRNum->setText(QString::number(vx200rules::DeepestZoomLevel - k));
    const vx200rules::ZoomedView view = vx200rules::zoomedView(samples);
    // The arrow also ends a drag, because Wave_MouseMove moves the cursor lines only while the
    // pointer is vbSizeNS.
    ui::setMousePointer(this, ui::vbArrow);
    clearWaves();
    const browse::EventSurfaces s{*LWave, *TWave, *VWave, *AWave,      *LCal,
                                  *TCal,  *VCal,  *ACal,  *FormSurface};
    vx200drawing::Draw_Zero_Lines(s);
    ZoomPercent->setText(vx200rules::zoomPercentText(view.share));
    const char *letters[4] = {"R", "T", "V", "A"};
    for (std::size_t i = 0; i < 4; ++i) {
        ui::PictureBox &b = *waves()[i];
        b.setCurrentX(2);
        b.setCurrentY(H / 2 - LetterRise);
        b.Print(QString::fromLatin1(letters[i]));
    }
    // Must come before the tick labels, which are printed on the same surface below; clearing
    // later could wipe them.
    Clear_Trace_Margins();

    const common::EventHeader &h = common::Event_Header;
    const double labelTop = AWave->Top() + AWave->Height() + 10;
    // The test on Record_Time guards the division. Ticks stand at whole units of record time, both
    // ends included: a Record_Time of 4 gives five, at 0, W/4, W/2, 3W/4 and W. Their places do
    // not depend on the zoom level; the view goes into their labels.
    for (int i = 0; h.Record_Time > 0 && i <= int(h.Record_Time); ++i) {
        const double x = i * W / h.Record_Time;
        for (ui::PictureBox *b : waves())
            b->Line(x, ZoomTickStart * H, x, H);
        FormSurface->setCurrentX(x + 50);
        FormSurface->setCurrentY(labelTop);
        FormSurface->Print(vx200rules::zoomTickLabel(view, h.Sample_Rate, i));
    }

    browse::DrawingGeometry g;
    g.LWave = rectOf(*LWave);
    g.TWave = rectOf(*TWave);
    g.VWave = rectOf(*VWave);
    vx200drawing::Draw_Scale_Labels(s, g, vx200drawing::TraceWindow::Analysis);

    const double seismicScale = common::effectiveSeismicPlotScale(); // as the full view draws
    const common::ChannelData &d = common::Channel_Data;
    // Same order as waves(), since the loop below pairs them by index: LWave takes Channel_R, and
    // index 3 is the air channel with its own plot scale.
    const common::ChannelArray *channels[4] = {&d.Channel_R, &d.Channel_T, &d.Channel_V,
                                               &d.Channel_A};
    for (std::size_t i = 0; i < 4; ++i)
        vx200rules::drawZoomedTrace(*waves()[i], *channels[i], view,
                                    i < 3 ? seismicScale : h.Air_Plot_Scale, samples);
}

// The drag -----------------------------------------------------------------------

void KRPAnalyzeVX200::Wave_MouseDown(double x)
{
    // The pointer shape set below doubles as the flag for a drag in progress. Cursor_X follows the
    // mouse from here on, while Drag_Start_X keeps the press position for Wave_MouseUp.
    if (!vx200rules::zoomAllowed(common::Zoom_Level))
        return;
    ui::setMousePointer(this, ui::vbSizeNS);
    common::Cursor_X = float(x);
    common::Drag_Start_X = float(x);
}

void KRPAnalyzeVX200::Wave_MouseMove(double x)
{
    if (ui::mousePointer(this) != ui::vbSizeNS || !vx200rules::zoomAllowed(common::Zoom_Level))
        return;
    const auto boxes = waves();
    // The previous position goes in together with the new one, so Cursor_X may be overwritten only
    // after this call.
    vx200rules::moveCursorLines({boxes.begin(), boxes.end()},
                                common::readAsNumber(common::Cursor_X), x, LWave->ScaleHeight());
    common::Cursor_X = float(x);
}

void KRPAnalyzeVX200::Wave_MouseUp(double x)
{
    x = vx200rules::clampRelease(x, LWave->ScaleWidth());
    if (!vx200rules::zoomAllowed(common::Zoom_Level))
        return;
    const int samples = vx200rules::zoomSamples();
    // On success Zoom_Level already holds the new level, which both the indicator colour and the
    // redraw read.
    if (vx200rules::setZoomState(x, common::readAsNumber(common::Drag_Start_X), LWave->ScaleWidth(),
                                 samples)) {
        setIndicator(int(vx200rules::indicatorAfterDrag(common::Zoom_Level)));
        Draw_Zoomed_Waves();
        return;
    }
    // No level added (no event, or no free row): the view on display again, without cursors.
    ui::setMousePointer(this, ui::vbArrow);
    // Fewer than two samples make no trace, so the boxes are just emptied, which removes the
    // cursor lines too.
    if (samples >= 2)
        Draw_Zoomed_Waves();
    else
        clearWaves();
}

// The buttons -----------------------------------------------------------------------

void KRPAnalyzeVX200::ZoomLeft_Click()
{
    // A refused step returns before anything is cleared, so the view on display stays.
    if (!vx200rules::stepZoom(-1))
        return;
    clearWaves();
    Draw_Zoomed_Waves();
}

void KRPAnalyzeVX200::ZoomRight_Click()
{
    if (!vx200rules::stepZoom(+1))
        return;
    clearWaves();
    Draw_Zoomed_Waves();
}

// Leaves the trace boxes blank: a caller that wants a picture has to draw it afterwards, as
// ZoomClear_Click does.
void KRPAnalyzeVX200::resetZoom()
{
    common::Zoom_Level = 0;
    ZoomLNum->setText(QStringLiteral("0"));
    ZoomRNum->setText(QString::number(vx200rules::DeepestZoomLevel));
    setIndicator(int(vx200rules::ZoomIndicator::ButtonFace));
    clearWaves();
    Clear_Trace_Margins();
    vx200rules::emptyZoomTable(vx200rules::zoomSamples());
    setIndicator(int(vx200rules::ZoomIndicator::LightGrey));
    // A share of 1 stands for the whole record.
    ZoomPercent->setText(vx200rules::zoomPercentText(1));
}

void KRPAnalyzeVX200::ZoomClear_Click()
{
    resetZoom();
    ShowDetail();
    drawFullView();
    for (QLineEdit *b : {LFText.data(), TFText.data(), VFText.data()})
        b->setVisible(false);
}

// The weighting, filter and A-weighting --------------------------------------------

namespace {

// An absent text leaves the box as it is, whereas a present but empty one clears it.
void setIfGiven(QLineEdit *box, const std::optional<QString> &text)
{
    if (text)
        box->setText(*text);
}

} // namespace

// The peak texts of a weighting or filter of the seismic channels, and their
// filtered-peak boxes shown; a refused one (too few samples) says so.
void KRPAnalyzeVX200::showSeismicResult(const analysis::vx200::FilterTexts &t)
{
    if (t.refused) {
        platform::dialogs::MsgBox(texts::InvalidEventShowing, platform::dialogs::vbOKOnly,
                                  texts::LoadResString(1285));
        return;
    }
    setIfGiven(LText, t.LText), setIfGiven(TText, t.TText), setIfGiven(VText, t.VText);
    setIfGiven(LFText, t.LFText), setIfGiven(TFText, t.TFText), setIfGiven(VFText, t.VFText);
    for (QLineEdit *b : {LFText.data(), TFText.data(), VFText.data()})
        b->setVisible(true);
}

void KRPAnalyzeVX200::FilterWave(int &advanced)
{
    // The change is made before designFromSettings reads the value, and the caller sees it through
    // the reference: 1 with Filter_Order 0 comes back as 0.
    if (advanced == 1 && startup::Filter_Settings.Filter_Order == 0)
        advanced = 0;
    const auto boxes = waves();
    showSeismicResult(vx200rules::filterEvent(Forms::KRPFFT().FFTX1,
                                              {boxes[0], boxes[1], boxes[2], boxes[3]},
                                              vx200rules::designFromSettings(advanced)));
}

void KRPAnalyzeVX200::Graph_Ponderation()
{
    const auto boxes = waves();
    showSeismicResult(vx200rules::weightEvent({boxes[0], boxes[1], boxes[2], boxes[3]}));
}

void KRPAnalyzeVX200::Graph_AWeighting2()
{
    const auto boxes = waves();
    // The peak texts now in the three seismic boxes are an input here, so they must be filled
    // before the call.
    const vx200rules::FilterTexts t =
        vx200rules::aWeightEvent(Forms::KRPFFT().FFTX1, {boxes[0], boxes[1], boxes[2], boxes[3]},
                                 LText->text(), TText->text(), VText->text());
    if (t.refused) {
        platform::dialogs::MsgBox(texts::InvalidEventShowing, platform::dialogs::vbOKOnly,
                                  texts::LoadResString(1285));
        return;
    }
    setIfGiven(AFText, t.AFText);
    setIfGiven(LFText, t.LFText), setIfGiven(TFText, t.TFText), setIfGiven(VFText, t.VFText);
    // Only the air box is made visible; the seismic filtered boxes may get new text but keep their
    // visibility.
    AFText->setVisible(true);
}
