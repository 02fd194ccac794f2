// KRPAnalyzeVX300: the cursor readout, the hover values and the drag
// selection on the wave pictures. Wired to the cursor logic in a later step.

#include "quillon/analysis/KRPAnalyzeVX300.h"

void KRPAnalyzeVX300::Move_Line(int, int) {}
void KRPAnalyzeVX300::LWave_MouseMove(int, int, double, double) {}
void KRPAnalyzeVX300::TWave_MouseMove(int, int, double, double) {}
void KRPAnalyzeVX300::VWave_MouseMove(int, int, double, double) {}
void KRPAnalyzeVX300::AWave_MouseMove(int, int, double, double) {}
void KRPAnalyzeVX300::Wave_MouseDown(int, int, int, double, double) {}
void KRPAnalyzeVX300::Wave_MouseUp(int, int, int, double, double) {}
