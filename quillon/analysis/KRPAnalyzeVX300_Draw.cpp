// KRPAnalyzeVX300: the whole-record drawing and the scale buttons.
// The drawings are wired to the analysis drawing logic in a later step.

#include "quillon/analysis/KRPAnalyzeVX300.h"

void KRPAnalyzeVX300::Draw_Wave_Frames() {}
void KRPAnalyzeVX300::Draw_Waves() {}
void KRPAnalyzeVX300::Clear_Scale_Margins() {}
void KRPAnalyzeVX300::Draw_Bar_Event() {}
void KRPAnalyzeVX300::Draw_Cal_Pulses() {}
void KRPAnalyzeVX300::ScaleUp_Click(int) {}
void KRPAnalyzeVX300::ScaleDown_Click(int) {}
