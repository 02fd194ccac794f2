#include "reports/BarChart.h"
