// Restarting the instrument and erasing its event memory. Both write
// straight on the link window's port; the erase waits for the instrument's
// acknowledgement in cycles of progress frames, bounded throughout.

#include "quillon/instrument/KRPQNConfig.h"

#include "quillon/comms/KRPComms.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/instrument/InstrumentFields.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "link/VxFrames.h"
#include "link/Waits.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/serial/CommPort.h"
#include "platform/ui/VbColor.h"
#include "platform/vb/Convert.h"
#include "texts/Texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

using texts::LoadResString;

namespace {

constexpr ui::ColorNumber ErasingColor = draw::Orange;
// Given to the instrument after the halt request, before the erase goes on.
constexpr double HaltPauseSeconds = 2;
constexpr double PieceQuietSeconds = 3;    // pieces of the answer come closer than this
constexpr double AnswerLimitSeconds = 120; // the answer is collected for no longer
// Indexed by the frame number, so that must stay within 0 to 3. Each starts with "s" because it
// follows a count of seconds directly: cycle 2, frame 1 shows "10s /".
const char *const ProgressFrames[] = {"s |", "s /", "s --", "s \\"};

// Gives the link window's port, or null if that window is not loaded, has no port or the port is
// closed. The pointer is borrowed; callers ask again after each wait or message box instead of
// keeping it.
serial::CommPort *openLinkPort()
{
    auto *dlg = ui::formIfLoaded<KRPDialog>();
    serial::CommPort *port = dlg ? dlg->VXInstrument.data() : nullptr;
    return port && port->portOpen() ? port : nullptr;
}

// Any answer other than Yes counts as a refusal.
bool confirmed(int text, int title)
{
    return platform::dialogs::MsgBox(LoadResString(text), platform::dialogs::vbYesNo,
                                     LoadResString(title)) == platform::dialogs::vbYes;
}

} // namespace

void KRPQNConfig::Command2_Click()
{
    serial::CommPort *port = openLinkPort();
    if (!port) {
        platform::dialogs::MsgBox(LoadResString(1276), platform::dialogs::vbOKOnly,
                                  LoadResString(1263));
        Unload();
        return;
    }
    port->output(QByteArray(vxlink::RstRequest));
    platform::dialogs::MsgBox(LoadResString(1274), platform::dialogs::vbOKOnly,
                              LoadResString(1275));
    // Looked up afresh because the port may have closed while the message box was open.
    if ((port = openLinkPort()))
        port->setPortOpen(false);
    Unload();
}

void KRPQNConfig::Command3_Click()
{
    // Undoes what the erase does to the window. It also runs when the user declines, where nothing
    // has been changed yet, so it must work from the normal state too.
    const auto restore = [this] {
        for (QPushButton *b :
             {cmdSS.data(), cmdCM.data(), Command1.data(), Command3.data(), Command2.data()})
            b->setEnabled(true);
        TabStrip1->show();
        EraseEventsSizeWarning->hide();
        ui::setBackColor(EraseEventsSizeWarning, ui::vbWindowBackground);
        ui::setForeColor(EraseEventsSizeWarning, 0);
    };
    // The questions come one after another, and the first refusal skips the rest; nothing has been
    // sent to the instrument by then.
    if (!confirmed(1277, 1272) || !confirmed(1278, 1279) || !confirmed(1280, 1272)) {
        restore();
        return;
    }
    comms::Dialogue dialogue(*this); // closing the window ends the waits
    const vxlink::Line line = comms::dialogLine();
    const double timeout = vb::Val(common::Settings_Cache.TDelay);
    // Sends an empty line and throws away whatever comes in, so that leftovers are not mistaken
    // for a later answer.
    if (serial::CommPort *port = openLinkPort()) {
        port->output(QByteArrayLiteral("\r\n"));
        vxlink::discardPendingInput(line, timeout);
    }
    if (serial::CommPort *port = openLinkPort()) {
        port->output(QByteArray(vxlink::HltRequest));
        Forms::KRPDialog().DelayTimer(HaltPauseSeconds);
    }
    sys[2]->setText(LoadResString(1255));
    cmdSS->setText(LoadResString(1106));
    for (QPushButton *b :
         {cmdCM.data(), Command1.data(), cmdSS.data(), Command3.data(), Command2.data()})
        b->setEnabled(false);
    TabStrip1->hide();

    EraseEventsSizeWarning->show();
    // The warning depends on how full the memory is, read back from the text of the "Bytes Used"
    // figure on the modem page.
    const instrument::cfg::EraseHint hint =
        instrument::cfg::eraseHint(instrument::cfg::usedBytesOfCaption(Label7[11]->text()));
    EraseEventsSizeWarning->setText(hint.text);
    ui::setBackColor(EraseEventsSizeWarning, hint.back);
    ui::setForeColor(EraseEventsSizeWarning, hint.fore);

    // Taken after the status box was set to text 1255 above, so that text is what returns at the
    // end, not the one shown before the halt.
    const QString statusBefore = sys[2]->text();
    common::Command_Buffer = QString::fromLatin1(vxlink::EemRequest);
    if (serial::CommPort *port = openLinkPort()) {
        // Empties the receive buffer right before the request, so the first byte waited for is not
        // an old one.
        port->setInBufferCount(0);
        port->output(QByteArray(vxlink::EemRequest));
    }
    ui::setBackColor(sys[2], ErasingColor);
    const QString erasing = LoadResString(1281) + QLatin1Char(' ');
    // The callback shows progress at five seconds a cycle. Each setText on this box also triggers
    // sys_Change(2).
    const vxlink::FirstByte first =
        vxlink::waitForFirstByte(line, vxlink::CycleWait{}, [this, &erasing](int cycle, int frame) {
            if (sys[2])
                sys[2]->setText(erasing + QString::number(cycle * 5) +
                                QLatin1String(ProgressFrames[frame]));
        });
    if (first == vxlink::FirstByte::Arrived) {
        const QString reply =
            vxlink::collectUntilQuiet(line, PieceQuietSeconds, AnswerLimitSeconds);
        if (vxlink::holdsReplyHeader(reply, vxlink::EemReply))
            platform::dialogs::MsgBox(LoadResString(1282), platform::dialogs::vbOKOnly,
                                      LoadResString(1232));
        else
            platform::dialogs::MsgBox(LoadResString(1283), platform::dialogs::vbOKOnly,
                                      LoadResString(1263));
    } else if (first != vxlink::FirstByte::Aborted) {
        // An aborted wait gets no message; the other outcome without a first byte is reported
        // here.
        platform::dialogs::MsgBox(LoadResString(1284), platform::dialogs::vbOKOnly,
                                  LoadResString(1079));
    }
    sys[2]->setText(statusBefore);
    ui::setBackColor(sys[2], ui::vbWhite);
    restore();
}
