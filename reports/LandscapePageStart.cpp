// The landscape page start.
#include "reports/Pages.h"

namespace reports {

UsableSize New_Landscape_Page(ReportModule &, bool, bool) { return {}; }

}  // namespace reports
