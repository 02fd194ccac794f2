#pragma once
// The printer question asked before printing.

#include <QString>

namespace print {
struct Result;
}

namespace printing {

// "On" when a job can go out on the printer choice (print::PrinterSetup): a
// "Print to File" choice always, a chosen printer the system knows, or a
// default printer. Otherwise shows text 1322 titled text 1324 (OK button)
// and gives "Off".
void Check_Printer(QString &Answer);
QString Check_Printer();

// Why a print or PDF job failed, for a message in the user's language: text
// 1565 when there was no printer, else the job's own reason.
QString printFailureReason(const print::Result &result);

} // namespace printing
