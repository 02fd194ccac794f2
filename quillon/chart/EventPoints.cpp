#include "quillon/chart/EventPoints.h"
