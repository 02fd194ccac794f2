#pragma once
// The print, preview and PDF commands' rules that need no window: what each
// command of the Printing menu, the toolbar and the popup does with the
// marks, the printer question and the PDF name, and when it reports
// success.

#include <QString>

namespace browse {

// "Print order completed" is shown only when the progress window's Abort
// button still reads `abortText` (text 1214) and the run put at least one
// event out with nothing failed: a failed run has shown its reason already.
// `runSucceeded` is the driver's RunResult::succeeded().
bool printOrderCompleted(bool runSucceeded, const QString& abortCaption, const QString& abortText);

}  // namespace browse
