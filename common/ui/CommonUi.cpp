/*
 * Installs two captureless callbacks; the box gets an OK button only, and a null default printer
 * means no printer.
 */
#include "common/ui/CommonUi.h"

#include "common/Misc.h"
#include "platform/ui/Dialogs.h"

#include <QPrinterInfo>

namespace common::ui {

void installCommonUi()
{
    setMessageSink([](const QString& text, const QString& title) {
        ::ui::MsgBox(text, ::ui::vbOKOnly, title);
    });
    setPrinterProbe([] { return !QPrinterInfo::defaultPrinter().isNull(); });
}

} // namespace common::ui
