/*
 * Builds the landscape preview as an 800 by 600 window.
 */
#include "quillon/report/PPLandscape.h"

#include "quillon/report/ui/PreviewPicture.h"

void PPLandscape::buildControls() { report::buildPreview(*this, Picture1, 800, 600); }
