#include "quillon/browse/KRPDeCompress.h"

void KRPDeCompress::buildControls() {}
