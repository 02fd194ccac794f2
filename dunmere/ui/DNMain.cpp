/*
 * Names the form DNMain and gives its window its caption.
 */
#include "dunmere/ui/DNMain.h"

DNMain::DNMain() : Form(QStringLiteral("DNMain")) {}

void DNMain::buildControls()
{
    setCaption(QStringLiteral("Dunmere"));
}
