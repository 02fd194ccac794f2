#pragma once
// The VX200 print entry of the popup menu's VX200 print loop.

#include "quillon/report/PrintDriver.h"

namespace report {

// Prints the VX200 event in memory on the printer, portrait or landscape by
// the "Print Mode" setting: sets the progress window's Abort caption to
// text 1214, draws the VX200 page and hides the progress window. The VX200
// pages come with the VX200 reports; until then no page is drawn and the
// result says so (no pages).
RunResult Print_This_VX200();

}  // namespace report
