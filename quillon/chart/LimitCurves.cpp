#include "quillon/chart/LimitCurves.h"
