#pragma once
// KRPBOMVX200: the standards chart window of VX200 events, shown modeless.
// It finds the half cycles with its own scan, plots the limit curves as
// stored (no unit factor, no offset) and labels the value axis from the
// event's file units. Everything is drawn while it loads; it unloads itself
// when it loses activation.

#include "quillon/browse/ui/ChartControls.h"

class KRPBOMVX200 : public browse::StandardsChartWindow {
    Q_OBJECT
public:
    KRPBOMVX200();

    void DrawSpecs();  // the standard's title and curves; 1327 titled with its key
    void DrawDenote(); // frame units and axis numbers

protected:
    void Form_Load() override;
};

namespace Forms {
inline KRPBOMVX200 &KRPBOMVX200()
{
    return ui::form<::KRPBOMVX200>();
}
} // namespace Forms
