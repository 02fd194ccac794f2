#include "quillon/report/PPPortrait.h"

#include "quillon/report/ui/PreviewPicture.h"

void PPPortrait::buildControls() { report::buildPreview(*this, Picture1, 600, 800); }
