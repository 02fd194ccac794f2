#pragma once
// KRPBOMVX300: the standards chart window of VX300/VX400 waveform events,
// shown modeless. Everything is drawn while it loads, from the event in
// memory and the settings; it unloads itself when it loses activation, so
// every showing draws the event then in memory.

#include "quillon/browse/ui/ChartControls.h"

class KRPBOMVX300 : public browse::StandardsChartWindow {
    Q_OBJECT
public:
    KRPBOMVX300();

    void DrawSpecs();  // the standard's curves, red
    void DrawSpecs2(); // the building classes' curves, without legend
    void DrawDenote(); // frame captions and axis numbers

protected:
    void Form_Load() override;

private:
    void drawCurves(chart::CurveRule rule);
};

namespace Forms {
inline KRPBOMVX300 &KRPBOMVX300()
{
    return ui::form<::KRPBOMVX300>();
}
} // namespace Forms
