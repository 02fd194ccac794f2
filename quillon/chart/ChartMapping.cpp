#include "quillon/chart/ChartMapping.h"
