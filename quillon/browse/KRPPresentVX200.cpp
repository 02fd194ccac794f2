#include "quillon/browse/KRPPresentVX200.h"

void KRPPresentVX200::buildControls()
{
    setCaption(QStringLiteral("Quillon"));
}
