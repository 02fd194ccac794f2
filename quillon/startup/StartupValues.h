#pragma once
// Program-wide values owned by the start-up window.

#include <cstdint>

namespace startup {

// Countdown of the start-up window: 0 when the start sequence begins,
// +2 per timer tick; the window closes at 100.
extern std::int16_t Splash_Count;
// The desktop work area (screen less panels) in twips, read once at start;
// the waveform analysis windows make themselves this large.
extern float Work_Area_Width;
extern float Work_Area_Height;

} // namespace startup
