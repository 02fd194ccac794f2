/*
 * Turns percentages into whole progress values and passes them, like the PDF path, to the view.
 */
#include "marrowby/ServiceView.h"

#include "marrowby/Globals.h"

#include <cmath>

namespace marrowby {

void setPdfName(ServiceView &view, const QString &path)
{
    PDFName = path;
    view.showPdfName(PDFName);
}

int progressValue(float percent)
{
    if (!(percent > 0))
        return 0; // also a value that is not a number
    if (percent >= 100)
        return 100;
    return static_cast<int>(std::lround(percent));
}

void setProgress(ServiceView &view, float percent)
{
    view.showProgress(progressValue(percent));
}

std::function<void(float)> progressOf(ServiceView &view)
{
    // The view is captured by reference, so the callback must not be called after the view is
    // gone.
    return [&view](float percent) { setProgress(view, percent); };
}

} // namespace marrowby
