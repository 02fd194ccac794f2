#include "quillon/report/KRPMultiUse.h"
