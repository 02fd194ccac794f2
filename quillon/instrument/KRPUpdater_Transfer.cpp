// KRPUpdater: the transfer of the checked image, the instrument's end
// report and the upload time-out. The bytes sent are those the image check
// read; the file is not read again.

#include "quillon/instrument/KRPUpdater.h"

#include "quillon/comms/KRPComms.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/instrument/FirmwareUpload.h"
#include "quillon/instrument/UpdaterStates.h"

#include "common/LinkBuffers.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "texts/Texts.h"

using common::Abort_Flag;
using texts::LoadResString;
namespace up = instrument::upload;

namespace {

constexpr int TimeoutText = 1079, WaitingResponse = 1388, ViewingResponse = 1389,
              ResponseTitle = 1390, LineRefused = 1542;
constexpr double AfterReportSeconds = 7, BeforeStartSeconds = 5, AfterStartSeconds = 1;

} // namespace

// The flag is raised before the message box, so it already reads "Yes" while the box is open; the
// FirmConf state follows once the box returns.
void KRPUpdater::uploadTimedOut()
{
    Abort_Flag = QStringLiteral("Yes");
    platform::dialogs::MsgBox(LoadResString(TimeoutText), platform::dialogs::vbOKOnly,
                              LoadResString(KRPUpdater::EndOfUploadText));
    Display_Functions(QStringLiteral("FirmConf"));
}

// The result box: the instrument's own words, and the repeats. A report
// that says "Failed" shows as a failure.
void KRPUpdater::showResult(const QString &report, int nakCount)
{
    const bool failed = up::reportFailed(report);
    txtStatus->setText(LoadResString(ViewingResponse));
    if (failed)
        ui::setBackColor(txtStatus, instrument::updater_colour::Red);
    // The answer is not looked at: OK and Cancel both lead to the Start state.
    platform::dialogs::MsgBox(up::resultText(report, nakCount),
                              platform::dialogs::vbOKCancel |
                                  (failed ? platform::dialogs::vbCritical : 0),
                              LoadResString(ResponseTitle));
    // The Start settings may recolour txtStatus, so the red of a failure is set again after them.
    Display_Functions(QStringLiteral("Start"));
    if (failed)
        ui::setBackColor(txtStatus, instrument::updater_colour::Red);
}

// The time-out starts before the first line goes out and stops once the report is in, so it spans
// both the sending and the wait. A step other than Done leaves through endUpdate with that step.
void KRPUpdater::Send_VX300_File()
{
    // Lives until the method returns, by whichever path.
    comms::Dialogue dialogue(*this);
    startTimeout();
    const up::Session session = uploadSession();
    const up::Vx300Transfer sent = up::sendVx300Lines(session, image_.lines, image_.bytes.size());
    // Only a refused line gets its own message, with its number and the send limit, and only while
    // the window still exists; endUpdate follows in either case.
    if (sent.step == up::Step::Refused && !windowGone())
        platform::dialogs::MsgBox(
            LoadResString(LineRefused).arg(sent.failedLine).arg(up::MaxSendsPerLine),
            platform::dialogs::vbOKOnly, LoadResString(KRPUpdater::EndOfUploadText));
    if (sent.step != up::Step::Done)
        return endUpdate(sent.step);
    txtStatus->setText(LoadResString(WaitingResponse));
    QString report;
    const up::Step step = up::awaitVx300Report(session, report);
    if (step != up::Step::Done)
        return endUpdate(step);
    // The timer stops and the port closes before the seven-second wait, so the wait cannot count
    // towards the time-out.
    stopTimeout();
    comms::Disconnect_Graph();
    closeLinkPort();
    up::busyWait(AfterReportSeconds);
    // The window may have gone during the wait; showResult uses its controls and must not run
    // then.
    if (windowGone())
        return;
    showResult(report, sent.nakCount);
}

// Sends the image as raw bytes for the type TypeVx400B and line by line for other types. Unlike
// Send_VX300_File, it starts the time-out only after the sending, so that covers the reports, the
// start command and the two pauses around it.
void KRPUpdater::Send_VX400_File()
{
    comms::Dialogue dialogue(*this);
    const up::Session session = uploadSession();
    const up::Step streamed = RECType->text() == QLatin1String(instrument::TypeVx400B)
                                  ? up::sendVx400Bytes(session, image_.bytes)
                                  : up::sendVx400Lines(session, image_.lines, image_.bytes.size());
    if (streamed != up::Step::Done)
        return endUpdate(streamed);
    txtStatus->setText(LoadResString(WaitingResponse));
    startTimeout();
    QString report;
    const up::Step step = up::awaitVx400Reports(session, report);
    if (step != up::Step::Done)
        return endUpdate(step);
    double pause = BeforeStartSeconds;
    DelayTimer(pause);
    // The port is asked for at the moment of use. Without one the start command is skipped, and
    // the method still goes on to show the report.
    if (serial::CommPort *port = session.port())
        port->output(up::vx400StartFirmware());
    pause = AfterStartSeconds;
    DelayTimer(pause);
    stopTimeout();
    if (windowGone())
        return;
    // The disconnect needs an open port; the result is shown whether or not it opens.
    if (comms::openLinkPort())
        comms::Disconnect_Graph();
    // The VX400 repeats nothing: the count is always 0.
    showResult(report, 0);
}
