#pragma once
// The controls of the service's window BackFace that its logic writes, as one
// small interface: the hidden box PDFName and the progress bar ProgressBar1.
// BackFace implements it on its controls; the logic tests use a recording
// implementation. The logic reads the program-wide values (Globals.h), never
// the controls.

#include <QString>

#include <functional>

namespace marrowby {

class ServiceView {
public:
    virtual ~ServiceView() = default;

    // The hidden box PDFName shows the path.
    virtual void showPdfName(const QString &path) = 0;
    // ProgressBar1 takes the value (0 to 100) and is redrawn at once: inside a
    // long step no paint event comes.
    virtual void showProgress(int value) = 0;
};

// Sets the program-wide PDFName and shows it in the window's box.
void setPdfName(ServiceView &view, const QString &path);

// ProgressBar1's value for a percentage: rounded to the nearest whole number,
// 0 to 100; a value that is not a number counts as 0.
int progressValue(float percent);

// Sets ProgressBar1 to progressValue(percent) and redraws it.
void setProgress(ServiceView &view, float percent);

// The event reader's progress callback (Read_VX300_Event) on this view.
std::function<void(float)> progressOf(ServiceView &view);

} // namespace marrowby
