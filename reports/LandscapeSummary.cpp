// The landscape summary block.
#include "reports/Pages.h"

namespace reports {

void Draw_Summary_Landscape(ReportModule &, double, double, bool, bool) {}

}  // namespace reports
