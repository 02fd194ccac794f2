// KRPAnalyzeVX300: the zoom levels and the zoomed drawing.
// Wired to the zoom logic in a later step.

#include "quillon/analysis/KRPAnalyzeVX300.h"

void KRPAnalyzeVX300::Set_Zoom_State(double) {}
void KRPAnalyzeVX300::Draw_Zoomed_Waves(int, int) {}
void KRPAnalyzeVX300::ZoomClear_Click() {}
void KRPAnalyzeVX300::ZoomLeft_Click() {}
void KRPAnalyzeVX300::ZoomRight_Click() {}
