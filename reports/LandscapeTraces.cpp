// The landscape trace block.
#include "reports/Pages.h"

namespace reports {

QString Draw_Waves_Landscape(ReportModule &, double, double) { return {}; }

}  // namespace reports
