/*
 * Asks Qt for the default printer; a null one means none.
 */
#include "platform/ui/Printers.h"

#include <QPrinterInfo>

namespace ui {

bool hasDefaultPrinter()
{
    return !QPrinterInfo::defaultPrinter().isNull();
}

} // namespace ui
