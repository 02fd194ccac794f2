// The portrait summary block: its texts, positions and numbers.
#include "ReportFixture.h"

#include "reports/Pages.h"
