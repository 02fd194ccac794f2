#include "reports/Pages.h"
