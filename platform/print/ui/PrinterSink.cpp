#include "platform/print/ui/PrinterSink.h"
