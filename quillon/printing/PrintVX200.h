#pragma once
// The VX200 print entries: the event in memory, and the loops over the VX200
// browser's grid that read each event and print it. Every event is one page
// and one printer job; the page comes from report_pages (reports/scaled/Vx200Pages.h)
// and lets window events run (a click on Abort) at its own progress steps.

#include "quillon/printing/PrintDriver.h"

namespace printing {

// Prints the VX200 event in memory on the printer: sets the progress
// window's Abort caption to text 1214, draws the portrait VX200 page when
// "Print Mode" is exactly "Portrait" and the landscape one otherwise, and
// hides the progress window. A job the printer refused is told (text 1504).
RunResult Print_This_VX200();

// Every row of the VX200 browser's grid whose column 0 holds exactly "X",
// in row order: Current_File from the browsed folder and column 1,
// Summary_Only "No", Read_VX200_Event, then the page as Print_This_VX200.
// A file the reader refuses is skipped and counted. The walk stops after
// the event on which Abort was pressed (aborted) or whose page failed
// (failed); a walk that passes the last row hides the progress window. The
// results of the pages are summed, and the run ends with one message for a
// refused job and one giving the count of files not read (text 1501).
RunResult Print_Selected_VX200();

// The same walk over every row, marked or not.
RunResult Print_All_VX200();

} // namespace printing
