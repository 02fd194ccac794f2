#include "platform/print/ui/PrinterSetup.h"
