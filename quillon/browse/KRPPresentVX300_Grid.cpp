// The browser's lists, the event grid's build and sort, the marks and the
// grid's events.
#include "quillon/browse/KRPPresentVX300.h"

#include "platform/fs/Paths.h"

void KRPPresentVX300::lstfolders_Change() {}
void KRPPresentVX300::MakeColumnWidthFitText(int, int) {}
void KRPPresentVX300::ShowSummaryofFile(int, int&) {}
void KRPPresentVX300::Clear_X() {}

void KRPPresentVX300::lstdrives_Change() {}
void KRPPresentVX300::lstfolders_Click(const QString&) {}
void KRPPresentVX300::lstfolders_MouseDown() {}
void KRPPresentVX300::lstfolders_MouseMove() {}
void KRPPresentVX300::KRPDataDetail_SelChange() {}
void KRPPresentVX300::KRPDataDetail_MouseDown(int, int, int, int) {}
void KRPPresentVX300::KRPDataDetail_DblClick() {}
void KRPPresentVX300::PDSelect_Click() {}
void KRPPresentVX300::PDClear_Click() {}

void KRPPresentVX300::Build_Event_Grid() {}
void KRPPresentVX300::Add_Event_Row(int) {}
void KRPPresentVX300::Set_Grid_Headers() {}
void KRPPresentVX300::Sort_Event_Grid() {}
QString KRPPresentVX300::fileOfName(const QString& name) const { return platform::fs::Paths::join(lstfolders->Path(), name); }
void KRPPresentVX300::paintRow(int, long) {}
