// KRPAnalyzeVX300: the drag selection on the wave pictures. The cursor
// readout and the hover values (the right button, the moves without a drag
// and the arrow keys) are not wired yet.

#include "quillon/analysis/KRPAnalyzeVX300.h"

#include "quillon/analysis/AnalysisDrawing.h"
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

void KRPAnalyzeVX300::Move_Line(int, int) {}

void KRPAnalyzeVX300::LWave_MouseMove(int, int, double x, double y) { dragMove(x, y); }
void KRPAnalyzeVX300::TWave_MouseMove(int, int, double x, double y) { dragMove(x, y); }
void KRPAnalyzeVX300::VWave_MouseMove(int, int, double x, double y) { dragMove(x, y); }
void KRPAnalyzeVX300::AWave_MouseMove(int, int, double x, double y) { dragMove(x, y); }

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
    if (!StatusBar1->isHidden() || ui::mousePointer(this) != ui::vbSizeNS ||
        !analysis::pressStartsDrag(common::Zoom_Level))
        return;
    analysis::moveCursorLine(browse::surfacesOf(*this), common::Cursor_X, static_cast<float>(x));
    common::Cursor_X = static_cast<float>(x);
    common::Cursor_Y = static_cast<float>(y);
}

void KRPAnalyzeVX300::Wave_MouseUp(int picture, int button, int, double x, double)
{
    if (button == RightButton)
        return;
    endDrag(x, wavePicture(picture)->ScaleWidth());
}
