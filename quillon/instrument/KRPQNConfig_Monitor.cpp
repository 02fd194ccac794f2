// Monitoring from the status page: the mode cycle, and the start or halt of
// the instrument's monitoring within the link's reply deadline. The
// requests and their acknowledgements are ConfigWrite's; while one runs the
// other port commands are held disabled, and the state it ends in enables
// them again.

#include "quillon/instrument/KRPQNConfig.h"

#include "platform/ui/CommandHold.h"
#include "quillon/comms/KRPComms.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/WorkbenchLink.h"
#include "quillon/instrument/ConfigWrite.h"
#include "quillon/instrument/InstrumentFields.h"

#include "common/LinkBuffers.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "platform/ui/VbTimer.h"
#include "texts/Texts.h"

#include <QLineEdit>
#include <QPushButton>

using texts::LoadResString;

namespace {

// Switches the instrument's monitoring on and off and steps its display mode, with the status box
// sys[2] and mode box sys[0] holding the state between clicks. cmdSS_Click reads sys[2] to pick
// startSampling or haltSampling. Each arms the reply deadline, holds the request commands, waits
// for the outcome, then stops the deadline and releases the hold. An acknowledged outcome goes to
// showMonitoring, which writes the text the next click will read.
constexpr int IdleText = 1255, SamplingText = 1256, PleaseWaitText = 1261;
constexpr int StartText = 1106, HaltText = 1107;

// Both written as the status after a failed start and searched for by cmdSS_Click; the two must
// match, or a failed start could not be retried.
QString failedSampling()
{
    return QStringLiteral("Failed ") + LoadResString(SamplingText);
}

QString pleaseWait()
{
    return LoadResString(PleaseWaitText) + QStringLiteral(" ..........");
}

comms::WorkbenchLink &link()
{
    return comms::ProgramLink::current().link();
}

} // namespace

// sys[0] is the mode's own store: Waveform, BarGraph, Combo, then Waveform again. Other text is
// left alone, though the rate and time lists are still refilled.
void KRPQNConfig::cmdCM_Click()
{
    const QString mode = sys[0]->text();
    if (mode == u"Waveform") {
        sys[0]->setText(QStringLiteral("BarGraph"));
        GreyFor_Bar_Mode();
    } else if (mode == u"BarGraph") {
        sys[0]->setText(QStringLiteral("Combo"));
        NoGreyFor_Combo_Mode();
    } else if (mode == u"Combo") {
        sys[0]->setText(QStringLiteral("Waveform"));
        GreyFor_Wave_Mode();
    }
    Fill_Rate_Time_Lists(true);
}

void KRPQNConfig::cmdSS_Click()
{
    const QString state = sys[2]->text();
    if (state.contains(LoadResString(IdleText)) || state.contains(failedSampling()))
        startSampling();
    else
        haltSampling();
}

std::vector<QWidget *> KRPQNConfig::requestCommands() const
{
    return {cmdSS, cmdCM, Command1, Command2, Command3, cmdLoadConfig, cmdSaveProfile};
}

bool KRPQNConfig::wentOffline() const
{
    return common::Abort_Flag == QLatin1String("Yes") && ui::backColor(text5) == ui::vbRed;
}

void KRPQNConfig::startSampling()
{
    if (txtChanges->text() == instrument::cfg::Changed &&
        platform::dialogs::MsgBox(LoadResString(1259), platform::dialogs::vbYesNo,
                                  LoadResString(1260)) == platform::dialogs::vbYes)
        Command1_Click();
    // The question and the write can outlast the window, so nothing of it is touched until this
    // check passes.
    if (!isLoaded())
        return;
    comms::Dialogue dialogue(*this);
    armReplyDeadline(instrument::StartTimeoutSeconds);
    ui::CommandHold hold(requestCommands());
    sys[2]->setText(pleaseWait());
    const instrument::MonitorEnd end =
        instrument::startMonitoring(comms::dialogLine(), sys[0]->text());
    if (!isLoaded())
        return;
    link().stopReplyDeadline();
    // Releasing comes before showMonitoring: the hold gives back the earlier enabled states, which
    // would otherwise overwrite what is set for cmdCM there.
    hold.release(!wentOffline());
    if (end == instrument::MonitorEnd::Acknowledged) {
        showMonitoring(true);
    } else {
        platform::dialogs::MsgBox(LoadResString(1262), platform::dialogs::vbOKOnly,
                                  LoadResString(1263));
        sys[2]->setText(failedSampling());
    }
}

void KRPQNConfig::haltSampling()
{
    comms::Dialogue dialogue(*this);
    armReplyDeadline(instrument::HaltTimeoutSeconds);
    ui::CommandHold hold(requestCommands());
    sys[2]->setText(pleaseWait());
    const instrument::MonitorEnd end = instrument::haltMonitoring(comms::dialogLine());
    if (!isLoaded())
        return;
    // The cycles' own bound and the deadline end together; the window goes offline either way.
    if (end == instrument::MonitorEnd::TimedOut && link().replyDeadlineRunning())
        link().endAtReplyDeadline();
    link().stopReplyDeadline();
    hold.release(!wentOffline());
    if (end == instrument::MonitorEnd::Acknowledged)
        showMonitoring(false);
}

// Status and button show opposite things: while sampling, sys[2] gets string 1256 and cmdSS offers
// 1107, the halt. The mode button is enabled only when idle.
void KRPQNConfig::showMonitoring(bool sampling)
{
    sys[2]->setText(LoadResString(sampling ? SamplingText : IdleText));
    cmdSS->setText(LoadResString(sampling ? HaltText : StartText));
    cmdCM->setEnabled(!sampling);
}
