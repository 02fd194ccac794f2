#include "quillon/analysis/KRPModDetails.h"

void KRPModDetails::buildControls() { setCaption(QStringLiteral("Modify Event Details")); }
