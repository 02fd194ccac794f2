#include "platform/print/ui/WidgetDestinations.h"
