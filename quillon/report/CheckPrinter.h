#pragma once
// The printer question asked before printing.

#include <QString>

namespace report {

// "On" when there is a default printer; otherwise shows text 1322 titled
// text 1324 (OK button) and gives "Off".
void Check_Printer(QString &Answer);
QString Check_Printer();

}  // namespace report
