#include "platform/ui/Printers.h"

#include "common/Texts.h"
#include "platform/dialogs/Dialogs.h"

#include <QPrinterInfo>

namespace ui {

bool hasDefaultPrinter() { return !QPrinterInfo::defaultPrinter().isNull(); }

void Check_Printer(QString& Answer)
{
    if (hasDefaultPrinter()) {
        Answer = QStringLiteral("On");
        return;
    }
    MsgBox(common::LoadResString(1322), vbOKOnly, common::LoadResString(1324));
    Answer = QStringLiteral("Off");
}

QString Check_Printer()
{
    QString answer;
    Check_Printer(answer);
    return answer;
}

}  // namespace ui
