#include "reports/TraceEngine.h"
