// The landscape bar-graph event page.
#include "reports/Pages.h"

namespace reports {

void Print_BarLandscape_VX300(ReportModule &, bool, bool) {}

}  // namespace reports
