// KRPAnalyzeVX300: the cursor readout, the hover values and the drag
// selection on the wave pictures.
//
// Readout mode is on while StatusBar1 shows: an inverted line follows the
// pointer across the four pictures and the panels show the values under it.
// Otherwise the picture under the pointer shows its value as its tooltip, or,
// while a drag is on, the drag line follows the pointer. A right-button
// release switches the mode; the arrow keys step the pointer on LWave.

#include "quillon/analysis/KRPAnalyzeVX300.h"

#include "quillon/analysis/AnalysisDrawing.h"
#include "quillon/analysis/CursorReadout.h"
#include "quillon/browse/ui/WindowSurfaces.h"

#include "common/AnalysisState.h"
#include "platform/ui/Screen.h"

namespace {
constexpr int RightButton = 2;
}

ui::PictureBox *KRPAnalyzeVX300::wavePicture(int picture) const
{
    const std::array<ui::PictureBox *, 4> pictures{LWave, TWave, VWave, AWave};
    return pictures.at(static_cast<std::size_t>(picture));
}

// The arrow keys act as a pointer move one scale unit beside the cursor on
// the radial picture, in every mode.
void KRPAnalyzeVX300::Move_Line(int keyCode, int)
{
    if (const auto x = analysis::arrowKeyX(keyCode, common::Cursor_X))
        LWave_MouseMove(1, 1, *x, common::readAsNumber(common::Cursor_Y));
}

void KRPAnalyzeVX300::LWave_MouseMove(int, int, double x, double y)
{
    waveMove(0, x, y);
}
void KRPAnalyzeVX300::TWave_MouseMove(int, int, double x, double y)
{
    waveMove(1, x, y);
}
void KRPAnalyzeVX300::VWave_MouseMove(int, int, double x, double y)
{
    waveMove(2, x, y);
}
void KRPAnalyzeVX300::AWave_MouseMove(int, int, double x, double y)
{
    waveMove(3, x, y);
}

void KRPAnalyzeVX300::waveMove(int picture, double x, double y)
{
    if (!StatusBar1->isHidden())
        readoutMove(picture, x, y);
    else if (ui::mousePointer(this) == ui::vbSizeNS)
        dragMove(x, y);
    else
        hoverMove(picture, x);
}

// The readout under x on a picture `width` wide, over the level on display.
static std::optional<analysis::CursorReadout> readoutAt(double x, double width)
{
    common::View_First = common::Zoom_Table[common::Zoom_Level][0];
    common::View_Last = common::Zoom_Table[common::Zoom_Level][1];
    return analysis::CursorReadout::at(x, width, common::View_First, common::View_Last);
}

// Readout mode: the line moves to x, and the panels show the values there
// (computed over LWave's width, whichever picture the pointer is on).
void KRPAnalyzeVX300::readoutMove(int picture, double x, double y)
{
    wavePicture(picture)->setToolTip(QString());
    analysis::moveCursorLine(browse::surfacesOf(*this), common::Cursor_X, static_cast<float>(x));
    common::Cursor_X = static_cast<float>(x);
    common::Cursor_Y = static_cast<float>(y);
    const auto readout = readoutAt(x, LWave->ScaleWidth());
    if (!readout)
        return;
    const analysis::StatusPanels panels =
        readout->panels(static_cast<analysis::WavePicture>(picture));
    for (std::size_t i = 0; i < panels.size(); ++i) {
        if (!panels[i])
            continue;
        StatusPanels[i]->setText(panels[i]->text);
        if (panels[i]->alignment)
            setPanelAlignment(static_cast<int>(i), static_cast<int>(*panels[i]->alignment));
    }
}

// Hover mode: the picture shows its own value as its tooltip.
void KRPAnalyzeVX300::hoverMove(int picture, double x)
{
    ui::PictureBox *p = wavePicture(picture);
    const auto readout = readoutAt(x, p->ScaleWidth());
    if (!readout)
        return;
    if (const auto text = readout->tooltip(static_cast<analysis::WavePicture>(picture))) {
        p->setToolTip(QString());
        p->setToolTip(*text);
    }
}

// A left or middle press turns the readout off and, below the deepest
// level, starts a drag at the press.
void KRPAnalyzeVX300::Wave_MouseDown(int, int button, int, double x, double y)
{
    if (button == RightButton)
        return;
    StatusBar1->hide();
    if (!analysis::pressStartsDrag(common::Zoom_Level))
        return;
    ui::setMousePointer(this, ui::vbSizeNS);
    common::Cursor_X = common::Drag_Start_X = static_cast<float>(x);
    common::Cursor_Y = common::Drag_Start_Y = static_cast<float>(y);
}

// While a drag is on, the line under the pointer follows it.
void KRPAnalyzeVX300::dragMove(double x, double y)
{
    if (!analysis::pressStartsDrag(common::Zoom_Level))
        return;
    analysis::moveCursorLine(browse::surfacesOf(*this), common::Cursor_X, static_cast<float>(x));
    common::Cursor_X = static_cast<float>(x);
    common::Cursor_Y = static_cast<float>(y);
}

void KRPAnalyzeVX300::Wave_MouseUp(int picture, int button, int, double x, double)
{
    if (button == RightButton)
        switchReadout(x);
    else
        endDrag(x, wavePicture(picture)->ScaleWidth());
}

// The right-button release: readout on hides the bar and inverts the column
// under the pointer (the cursor, unless the arrow keys moved it away);
// readout off shows the bar. Either way no line stands to be erased next.
void KRPAnalyzeVX300::switchReadout(double x)
{
    if (!StatusBar1->isHidden()) {
        StatusBar1->hide();
        analysis::eraseCursorLine(browse::surfacesOf(*this), static_cast<float>(x));
    } else {
        StatusBar1->show();
    }
    common::Cursor_X.reset();
    common::Drag_Start_X.reset();
}
