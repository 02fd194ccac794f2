#pragma once
// The controls of the service's window BackFace that its logic writes, as one
// small interface: the status line txtStatus (text and back colour, redrawn at
// once), the progress bar ProgressBar1 (value, shown or hidden), the four
// controls a sweep switches off (cmdRunServe, cmbHours, cmbMinutes, cmdEmail), the
// alarm label lblEmail,
// the countdown timer Timer1 and the hidden box PDFName. BackFace implements it
// on its controls; the logic tests use a recording implementation. The logic
// reads the program-wide values (Globals.h), never the controls. A view
// without a status line, sweep controls or timer leaves those calls alone.

#include "platform/draw/ColorNumbers.h"

#include <QString>

#include <cstdint>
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

    // txtStatus shows the text on the back colour (a colour number,
    // ServiceColour) and is redrawn at once.
    virtual void showStatus(const QString &text, std::uint32_t colour) { (void)text, (void)colour; }
    // ProgressBar1 is shown or hidden.
    virtual void showProgressBar(bool shown) { (void)shown; }
    // cmdRunServe, cmbHours, cmbMinutes and cmdEmail on or off together.
    virtual void enableSweepControls(bool on) { (void)on; }
    // Timer1 on or off, its interval kept.
    virtual void enableCountdown(bool on) { (void)on; }
    // lblEmail after an alarm: green when it was sent, red when not; the tool tip
    // "Email sent Successfully" or the last error text.
    virtual void showAlarmOutcome(bool sent, const QString &tooltip) { (void)sent, (void)tooltip; }
    // lblUrgent after a run of the web publishing: the mode on green when it
    // succeeded, "Web / Email Mode - posting failed" on red when not.
    virtual void showPostingOutcome(bool posted) { (void)posted; }
};

// The back colours of the status line and the labels, as colour numbers
// (platform/draw/ColorNumbers.h):
// yellow while the location list is read, green when ready (and the mode and
// SMS labels), red while a sweep runs.
namespace ServiceColour {
inline constexpr std::uint32_t Yellow = draw::vbYellow;
inline constexpr std::uint32_t Green = draw::vbGreen;
inline constexpr std::uint32_t Red = draw::vbRed;
} // namespace ServiceColour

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
