/*
 * Prints VX200 events, either the one in memory or a run over the browser's grid. printRows makes
 * each listed file the current one, reads it into the shared event record and has Print_This_VX200
 * print it, adding the pages up.
 */
#include "quillon/report/PrintVX200.h"

#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/report/ui/ReportWindows.h"
#include "reports/Vx200Pages.h"

#include "common/EventRecord.h"
#include "common/Vx200Reader.h"

namespace report {

namespace {

reports::ProgressSink &progress() { return *Report_Module().inputs().progress; }

bool isMarked(const ui::FlexGrid &grid, int row)
{
    return grid.TextMatrix(row, KRPPresentVX200::ColMark) == QLatin1String("X");
}

RunResult printRows(bool markedOnly)
{
    KRPPresentVX200 &browser = Forms::KRPPresentVX200();
    const ui::FlexGrid &grid = *browser.KRPDataDetail;
    RunResult total;
    const int count = common::Event_List_Count;
    // List entries start at grid row 1, so a count of 3 covers rows 1 to 3.
    for (int r = 1; r <= count; ++r) {
        if (markedOnly && !isMarked(grid, r))
            continue;
        common::Current_File = browser.fileOfName(grid.TextMatrix(r, KRPPresentVX200::ColFile));
        common::Summary_Only = QStringLiteral("No");
        // An unreadable file is counted and skipped; only a failed print or an abort ends the run
        // early.
        if (common::Read_VX200_Event() != 0) {
            ++total.unreadable;
            continue;
        }
        const RunResult one = Print_This_VX200();
        total.pages += one.pages;
        if (one.failed) {
            total.failed = true;
            total.error = one.error;
            return total;
        }
        // The flag has to be read here, because printing the next event begins by resetting it and
        // the request would be lost.
        if (progress().abortRequested()) {
            total.aborted = true;
            return total;
        }
    }
    progress().hide();
    return total;
}

}  // namespace

RunResult Print_This_VX200()
{
    reports::ReportModule &module = Report_Module();
    progress().resetAbort();
    const bool portrait = module.inputs().settings->Print_Mode == QLatin1String("Portrait");
    const RunResult result = portrait ? reports::Print_Portrait_VX200(module) : reports::Print_Landscape_VX200(module);
    // An Abort pressed while the event was on its way is seen by the caller.
    progress().pumpEvents();
    progress().hide();
    return result;
}

RunResult Print_Selected_VX200() { return printRows(true); }

RunResult Print_All_VX200() { return printRows(false); }

}  // namespace report
