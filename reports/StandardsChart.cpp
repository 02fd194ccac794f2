#include "reports/StandardsChart.h"
