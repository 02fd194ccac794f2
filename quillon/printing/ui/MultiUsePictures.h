#pragma once
// The multi-use window's own pictures: the banner across its top and the
// four transcription buttons (stop sign, page with magnifier, printer, PDF
// document), drawn in code.

#include <QIcon>
#include <QPixmap>

namespace printing {

QPixmap multiUseBanner(int width, int height);

enum class ScribePicture { Stop, Preview, Printer, Pdf };
QIcon scribePicture(ScribePicture which);

} // namespace printing
