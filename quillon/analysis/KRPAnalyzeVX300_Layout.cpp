// KRPAnalyzeVX300: the window fitted to the screen's work area. The
// arithmetic is AnalysisLayout's; this applies it to the controls.

#include "quillon/analysis/KRPAnalyzeVX300.h"

#include "quillon/analysis/AnalysisLayout.h"
#include "quillon/browse/KRPPresentVX300_Place.h"
#include "quillon/startup/StartupValues.h"

#include "common/AnalysisState.h"
#include "common/EventRecord.h"
#include "platform/ui/Twips.h"

namespace {

// The work area the start-up window read; the designed size while none is
// known (the window opened without the start-up window).
std::pair<double, double> workArea(const analysis::AnalysisDesign &design)
{
    if (startup::Work_Area_Width > 0 && startup::Work_Area_Height > 0)
        return {startup::Work_Area_Width, startup::Work_Area_Height};
    return {design.width, design.height};
}

void placeStripControl(QWidget *w, const analysis::StripControl &c, double left)
{
    w->setGeometry(ui::toPixelsX(left), ui::toPixelsY(c.top), ui::toPixelsX(c.width),
                   ui::toPixelsY(analysis::StripRowHeight));
}

} // namespace

// Runs as the window loads; the window is not laid out again when resized
// (the size it is laid out for is its least), but for the frame: laid out before the window system
// had framed it (or with a frame taken from a maximised window, whose sides have none), it is laid
// out again for its own frame once that is known, so the pictures end inside it.
void KRPAnalyzeVX300::Customize_Display()
{
    const analysis::AnalysisDesign design;
    const auto [workWidth, workHeight] = workArea(design);
    const QMargins frame = expectedFrameMargins();
    laidOutFrame_ = frame;
    const analysis::AnalysisLayout l =
        analysis::analysisLayout(workWidth, workHeight, design, ui::TwipsPerPixelX(),
                                 ui::TwipsPerPixelY(), ui::toTwipsX(frame.left() + frame.right()));

    // Laid out once for this size, the window takes no smaller one: smaller,
    // it would cut the last traces, their peaks and the time axis.
    setMinimumSize(0, 0);
    Move(int(l.window.Left), int(l.window.Top), int(l.window.Width), int(l.window.Height));
    setMinimumSize(size());
    FormSurface->Move(0, 0, l.window.Width, l.window.Height);
    browse::placeTwips(FDetail, l.detail);
    browse::placeTwips(Frame4, l.comments);
    for (std::size_t i = 0; i < l.commentBoxes.size(); ++i)
        browse::placeTwips(Comments[i], l.commentBoxes[i]);
    browse::placeTwips(Check1, l.useHeaders);
    for (std::size_t i = 0; i < analysis::Strip.size(); ++i) {
        const analysis::StripControl &c = analysis::Strip[i];
        placeStripControl(FDetail->findChild<QWidget *>(QString::fromLatin1(c.name)), c,
                          l.stripLefts[i]);
    }
    const std::array<ui::PictureBox *, 4> waves{LWave, TWave, VWave, AWave};
    const std::array<ui::PictureBox *, 4> cals{LCal, TCal, VCal, ACal};
    for (std::size_t i = 0; i < waves.size(); ++i) {
        browse::placeTwips(waves[i], l.waves[i]);
        browse::placeTwips(cals[i], l.cals[i]);
    }
}

void KRPAnalyzeVX300::Form_Resize()
{
    const QMargins frame = frameMargins();
    if (frame.isNull() || frame == laidOutFrame_ ||
        (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    Customize_Display();
    redrawEventOnShow();
}

// The event as the pictures show it, drawn again at their new sizes.
void KRPAnalyzeVX300::redrawEventOnShow()
{
    const QString &type = common::Event_Header.Event_Type;
    if (type == QLatin1String("0B")) {
        Draw_Bar_Event();
        return;
    }
    if (type != QLatin1String("0A") && type != QLatin1String("0D"))
        return;
    if (common::Zoom_Level > 0) {
        Draw_Zoomed_Waves();
    } else {
        Draw_Wave_Frames();
        Draw_Waves();
    }
    Draw_Cal_Pulses();
}
