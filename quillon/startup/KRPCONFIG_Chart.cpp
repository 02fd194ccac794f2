// The settings window's small standards chart, drawn by its standards page.
#include "quillon/startup/KRPCONFIG.h"

#include "quillon/startup/StandardsPage.h"

void KRPCONFIG::DrawFRQAMP()
{
    StandardsPage->DrawFRQAMP();
}

void KRPCONFIG::DrawSpec(double &index)
{
    StandardsPage->DrawSpec(index);
}
