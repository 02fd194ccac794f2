#pragma once
// The printer question asked before printing.

#include <QString>

namespace printing {

// "On" when a job can go out on the printer choice (print::PrinterSetup): a
// "Print to File" choice always, a chosen printer the system knows, or a
// default printer. Otherwise shows text 1322 titled text 1324 (OK button)
// and gives "Off".
void Check_Printer(QString &Answer);
QString Check_Printer();

} // namespace printing
