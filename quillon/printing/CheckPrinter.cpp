/*
 * Decides through the printer choice whether printing can start, warning the user if not, and
 * words a failed job's result for display.
 */
#include "quillon/printing/CheckPrinter.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/print/PageDoc.h"
#include "platform/print/ui/PrinterSetup.h"
#include "texts/Texts.h"

namespace printing {

void Check_Printer(QString &Answer)
{
    if (print::PrinterSetup::canPrint(print::PrinterSetup::choice())) {
        Answer = QStringLiteral("On");
        return;
    }
    // The box offers no choice, so its result is dropped and the answer is "Off" regardless.
    platform::dialogs::MsgBox(texts::LoadResString(1322), platform::dialogs::vbOKOnly,
                              texts::LoadResString(1324));
    Answer = QStringLiteral("Off");
}

QString Check_Printer()
{
    QString answer;
    Check_Printer(answer);
    return answer;
}

QString printFailureReason(const print::Result &result)
{
    // The noPrinter flag wins: any text in error is then ignored.
    return result.noPrinter ? texts::LoadResString(1565) : result.error;
}

} // namespace printing
