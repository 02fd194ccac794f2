#pragma once
// The VX200 detail panel on a window: the boxes the browser and the analysis
// window share, filled from the panel's texts (vx200/Vx200Details.h).

#include "quillon/browse/vx200/Vx200Details.h"

namespace browse::vx200 {

// Shows the caption and the shared boxes of a window that has them: the
// peaks (LText, TText, VText, AText), the sample rate when the texts set
// one, the triggers and the last calibration.
template <class Window> void showDetailPanel(Window &window, const DetailPanel &d)
{
    window.setCaption(d.caption);
    window.LText->setText(d.LText);
    window.TText->setText(d.TText);
    window.VText->setText(d.VText);
    window.AText->setText(d.AText);
    if (d.SampleRate)
        window.SampleRate->setText(*d.SampleRate);
    window.SeismicTrigger->setText(d.SeismicTrigger);
    window.AcousticTrigger->setText(d.AcousticTrigger);
    window.LastCal->setText(d.LastCal);
}

} // namespace browse::vx200
