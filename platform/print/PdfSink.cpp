#include "platform/print/PdfSink.h"
