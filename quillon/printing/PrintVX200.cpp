/*
 * Prints VX200 events one page at a time, either the event already in memory or a walk over the
 * browser's grid rows. Both paths go through printEvent, which picks the page routine by
 * orientation. The walk loads each file into the shared event globals first, so afterwards memory
 * holds the last event read, and problems are told once at the end.
 */
#include "quillon/printing/PrintVX200.h"

#include "quillon/browse/KRPPresentVX200.h"
#include "quillon/printing/ui/ReportWindows.h"
#include "reports/scaled/Vx200Pages.h"

#include "common/EventRecord.h"
#include "common/Vx200Reader.h"

namespace printing {

namespace {

reports::ProgressSink &progress()
{
    return *Report_Module().inputs().progress;
}

// The event in memory on its page, the progress window hidden after it.
RunResult printEvent()
{
    reports::ReportModule &module = Report_Module();
    // Clears the abort state for each event, so walkRows must test abortRequested before it prints
    // the next one.
    progress().resetAbort();
    const bool portrait = module.inputs().settings->Print_Mode == QLatin1String("Portrait");
    const RunResult result =
        portrait ? reports::Print_Portrait_VX200(module) : reports::Print_Landscape_VX200(module);
    progress().hide();
    return result;
}

bool isMarked(const ui::FlexGrid &grid, int row)
{
    return grid.TextMatrix(row, KRPPresentVX200::ColMark) == QLatin1String("X");
}

RunResult walkRows(bool markedOnly)
{
    KRPPresentVX200 &browser = Forms::KRPPresentVX200();
    const ui::FlexGrid &grid = *browser.KRPDataDetail;
    RunResult total;
    const int count = common::Event_List_Count;
    for (int r = 1; r <= count; ++r) {
        if (markedOnly && !isMarked(grid, r))
            continue;
        // Current_File and Summary_Only are globals, set before the reader is called.
        common::Current_File = browser.fileOfName(grid.TextMatrix(r, KRPPresentVX200::ColFile));
        common::Summary_Only = QStringLiteral("No");
        if (common::Read_VX200_Event() != 0) {
            ++total.unreadable;
            continue;
        }
        const RunResult one = printEvent();
        total.pages += one.pages;
        // Tested before the abort, so a page that failed and was also aborted counts as failed and
        // keeps its error text.
        if (one.failed) {
            total.failed = true;
            total.error = one.error;
            return total;
        }
        if (progress().abortRequested()) {
            total.aborted = true;
            return total;
        }
    }
    // Needed when no row reached printEvent, which otherwise hides the window itself.
    progress().hide();
    return total;
}

// The walk, and its problems told once at its end.
RunResult printRows(bool markedOnly)
{
    const RunResult total = walkRows(markedOnly);
    tellRunProblems(Report_Module().inputs(), total);
    return total;
}

} // namespace

RunResult Print_This_VX200()
{
    const RunResult result = printEvent();
    tellRunProblems(Report_Module().inputs(), result);
    return result;
}

RunResult Print_Selected_VX200()
{
    return printRows(true);
}

RunResult Print_All_VX200()
{
    return printRows(false);
}

} // namespace printing
