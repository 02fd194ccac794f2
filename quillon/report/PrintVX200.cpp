#include "quillon/report/PrintVX200.h"

#include "quillon/report/ui/ReportWindows.h"

namespace report {

RunResult Print_This_VX200()
{
    reports::ProgressSink &progress = *Report_Module().inputs().progress;
    progress.resetAbort();
    // The VX200 page is drawn here once the VX200 reports exist.
    const RunResult result;
    // An Abort pressed while the event was on its way is seen by the caller.
    progress.pumpEvents();
    progress.hide();
    return result;
}

}  // namespace report
