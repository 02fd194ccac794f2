#include "platform/print/SurfaceDoc.h"
