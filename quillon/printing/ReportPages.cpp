// The driver's default page routines: the report pages. Kept apart so that a
// driver given other routines does not link the pages.
#include "quillon/printing/PrintDriver.h"
#include "reports/Pages.h"

namespace printing {

PageRoutines PageRoutines::reportPages()
{
    return {reports::Print_Portrait_VX300, reports::Print_Landscape_VX300,
            reports::Print_BarPortrait_VX300, reports::Print_BarLandscape_VX300};
}

} // namespace printing
