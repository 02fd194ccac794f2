#include "quillon/analysis/TestGraphics.h"

void TestGraphics::buildControls() { setCaption(QStringLiteral("Graphs")); }
