// KRPAnalyzeVX300: the window fitted to the screen's work area. The
// arithmetic is AnalysisLayout's; this applies it to the controls.

#include "quillon/analysis/KRPAnalyzeVX300.h"

#include "quillon/analysis/AnalysisLayout.h"
#include "quillon/browse/KRPPresentVX300_Place.h"
#include "quillon/startup/StartupValues.h"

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

// Runs once as the window loads; the window is not laid out again when resized.
void KRPAnalyzeVX300::Customize_Display()
{
    const analysis::AnalysisDesign design;
    const auto [workWidth, workHeight] = workArea(design);
    const QMargins frame = expectedFrameMargins();
    const analysis::AnalysisLayout l = analysis::analysisLayout(workWidth, workHeight, design, ui::TwipsPerPixelX(),
                                                                ui::TwipsPerPixelY(),
                                                                ui::toTwipsX(frame.left() + frame.right()));

    Move(int(l.window.Left), int(l.window.Top), int(l.window.Width), int(l.window.Height));
    FormSurface->Move(0, 0, l.window.Width, l.window.Height);
    browse::placeTwips(FDetail, l.detail);
    browse::placeTwips(Frame4, l.comments);
    for (std::size_t i = 0; i < l.commentBoxes.size(); ++i)
        browse::placeTwips(Comments[i], l.commentBoxes[i]);
    browse::placeTwips(Check1, l.useHeaders);
    for (std::size_t i = 0; i < analysis::Strip.size(); ++i) {
        const analysis::StripControl &c = analysis::Strip[i];
        placeStripControl(FDetail->findChild<QWidget *>(QString::fromLatin1(c.name)), c, l.stripLefts[i]);
    }
    const std::array<ui::PictureBox *, 4> waves{LWave, TWave, VWave, AWave};
    const std::array<ui::PictureBox *, 4> cals{LCal, TCal, VCal, ACal};
    for (std::size_t i = 0; i < waves.size(); ++i) {
        browse::placeTwips(waves[i], l.waves[i]);
        browse::placeTwips(cals[i], l.cals[i]);
    }
}
