// The selected event on show: the detail panel, the drawings and the
// psi-to-dB converter.
#include "quillon/browse/KRPPresentVX300.h"

void KRPPresentVX300::Show_Selected_File() {}
void KRPPresentVX300::ShowDetail() {}
void KRPPresentVX300::ShowBarDetail() {}

void KRPPresentVX300::Command1_Click() {}
void KRPPresentVX300::CTC_Click() {}
void KRPPresentVX300::FDetail_MouseMove() {}

void KRPPresentVX300::Draw_Wave_Traces() {}
void KRPPresentVX300::Draw_Cal_Pulses() {}
void KRPPresentVX300::Draw_Bar_Graph() {}
void KRPPresentVX300::showUnreadable() {}
