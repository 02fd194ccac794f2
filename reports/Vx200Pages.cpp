#include "reports/Vx200Pages.h"

namespace reports {

RunResult Print_Portrait_VX200(ReportModule &) { return {}; }

RunResult Print_Landscape_VX200(ReportModule &) { return {}; }

}  // namespace reports
