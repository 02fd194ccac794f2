#include "quillon/analysis/KRPFFT.h"

void KRPFFT::buildControls() { setCaption(QStringLiteral("FFT")); }
