#include "quillon/browse/EventDrawing.h"

#include "common/EventRecord.h"

namespace browse {

void Clear_Scale_Margins(draw::Surface&, const DrawingGeometry&, double) {}
void Draw_Wave_Frames(const EventSurfaces&) {}
TraceResult Draw_Wave_Traces(const EventSurfaces&, DrawingGeometry, const ApplySizes&, const TraceOptions&) { return {}; }
QString Draw_Bar_Graph(const EventSurfaces&, DrawingGeometry, const ApplySizes&) { return {}; }
void Draw_Cal_Pulses(const EventSurfaces&) {}
WaveSizes barLayout(const DrawingGeometry&, bool) { return {}; }
int barGroupSize(int count) { return count / 175 + 1; }
int groupMaximum(const common::ChannelArray&, int, int) { return 0; }
std::optional<double> recordHours(const QString&, const QString&, const QString&, const QString&) { return {}; }
int calGainDivisor(const QString&, double) { return 1; }

}  // namespace browse
