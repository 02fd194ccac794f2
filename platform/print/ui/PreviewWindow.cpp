#include "platform/print/ui/PreviewWindow.h"
