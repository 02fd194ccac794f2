/*
 * Sets the caption of the chart window when its controls are built.
 */
#include "quillon/chart/KRPBOMVX300.h"

void KRPBOMVX300::buildControls() { setCaption(QStringLiteral("Frequency Plot")); }
