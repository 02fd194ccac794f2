#include "platform/print/PrintPreview5.h"
