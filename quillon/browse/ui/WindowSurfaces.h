#pragma once
// What the event drawings need of a window with the four wave pictures, their
// calibration pictures and a label surface (the browser and the analysis
// window name them alike): the surfaces, where they stand, and how to apply
// the heights a bar layout asks for.

#include "quillon/browse/EventDrawing.h"

#include "platform/ui/PictureBox.h"

namespace browse {

inline PictureRect placeOf(const ui::PictureBox &p)
{
    return {p.Left(), p.Top(), p.Width(), p.Height()};
}

template <class Window> EventSurfaces surfacesOf(Window &w)
{
    return {*w.LWave, *w.TWave, *w.VWave, *w.AWave,      *w.LCal,
            *w.TCal,  *w.VCal,  *w.ACal,  *w.FormSurface};
}

template <class Window> DrawingGeometry geometryOf(const Window &w)
{
    DrawingGeometry g;
    g.LWave = placeOf(*w.LWave);
    g.TWave = placeOf(*w.TWave);
    g.VWave = placeOf(*w.VWave);
    g.AWave = placeOf(*w.AWave);
    g.LCal = placeOf(*w.LCal);
    g.TCal = placeOf(*w.TCal);
    g.VCal = placeOf(*w.VCal);
    g.ACal = placeOf(*w.ACal);
    g.Width = w.Width();
    g.Height = w.Height();
    return g;
}

// The heights and the visibility of VWave a drawing asks for.
template <class Window> ApplySizes sizesOn(Window &w)
{
    return [&w](const WaveSizes &s) {
        w.LWave->setHeight(s.LWave);
        w.TWave->setHeight(s.TWave);
        w.VWave->setHeight(s.VWave);
        w.AWave->setHeight(s.AWave);
        w.VWave->setVisible(s.VWaveVisible);
    };
}

} // namespace browse
