// Writing the configuration to the instrument: the link check, the main
// record (halt first) and then the modem record, each with up to three
// attempts over the link window's port (ConfigWrite), and the instrument's
// verdict in plain words (WriteReply). However the write ends, the window
// is left tidy: the write button back, the mode box as it was, the link
// window hidden; the change marks are reset only when the instrument took
// what was written.

#include "quillon/instrument/KRPQNConfig.h"

#include "quillon/comms/KRPAddressBook.h"
#include "quillon/comms/KRPComms.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/instrument/ConfigBuild.h"
#include "quillon/instrument/ConfigRead.h"
#include "quillon/instrument/ConfigWrite.h"
#include "quillon/instrument/InstrumentFields.h"
#include "quillon/instrument/WriteReply.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/serial/CommPort.h"
#include "platform/ui/CommandHold.h"
#include "platform/ui/VbColor.h"
#include "platform/ui/VbTimer.h"
#include "platform/vb/Convert.h"
#include "texts/Texts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

using texts::LoadResString;
using namespace instrument;

namespace {

const QString NotConnectedMessage =
    QStringLiteral("Your graph is not connected. Click OK then turn it on or re-connect it.");

serial::CommPort *linkWindowPort()
{
    auto *dlg = ui::formIfLoaded<KRPDialog>();
    return dlg ? dlg->VXInstrument.data() : nullptr;
}

bool linkWindowPortOpen()
{
    serial::CommPort *port = linkWindowPort();
    return port && port->portOpen();
}

// The link window as it is: an Abort unloads it, and the write must not
// bring a new one up. A refused attempt is counted on the mode box.
WriteHooks linkHooks(QLineEdit *modeBox)
{
    WriteHooks h;
    h.refused = [box = QPointer<QLineEdit>(modeBox)](int failures) {
        if (!box)
            return;
        ui::setBackColor(box, ui::vbMagenta);
        box->setText(failureNotice(failures));
    };
    h.caption = [](const QString &text) {
        if (auto *dlg = ui::formIfLoaded<KRPDialog>())
            dlg->setStatus(text);
    };
    h.currentCaption = [] {
        auto *dlg = ui::formIfLoaded<KRPDialog>();
        return dlg && dlg->vxmessages ? dlg->vxmessages->text() : QString();
    };
    h.showLink = [] {
        if (auto *dlg = ui::formIfLoaded<KRPDialog>())
            dlg->Show();
    };
    h.timeoutSeconds = vb::Val(common::Settings_Cache.TDelay);
    return h;
}

// The instrument was halted: the status box and the start button say so.
void showHalted(KRPQNConfig &w)
{
    w.sys[2]->setText(LoadResString(1255)); // "Idle"
    w.cmdSS->setText(LoadResString(1106));  // "Start"
}

} // namespace

bool KRPQNConfig::linkReadyForWrite()
{
    if (ui::backColor(text5) == ui::vbGreen)
        return true;
    if (common::linkTypeIs("Serial")) {
        platform::dialogs::MsgBox(NotConnectedMessage, platform::dialogs::vbOKOnly,
                                  LoadResString(1071));
        return false;
    }
    if (common::linkTypeIs("Modem")) {
        if (serial::CommPort *port = linkWindowPort(); port && port->portOpen())
            port->setPortOpen(false);
        comms::handToAddressBook(QStringLiteral("RC"));
        return false;
    }
    return true;
}

// An abort or a time-out ends the attempts; the time-out is the reply
// timer's: the message, the port closed, the link offline.
bool KRPQNConfig::writeEndedEarly(const WriteOutcome &o)
{
    if (o.end == WriteEnd::TimedOut)
        goOfflineAtReplyDeadline();
    return o.end == WriteEnd::Aborted || o.end == WriteEnd::TimedOut;
}

void KRPQNConfig::closeWrite(const QString &modeText, bool built, bool tookEdits)
{
    if (!isLoaded() || !Command1)
        return;
    Command1->setEnabled(true);
    ui::setBackColor(sys[0], ui::vbWhite);
    sys[0]->setText(modeText);
    if (tookEdits) {
        txtChanges->setText(instrument::cfg::Unedited);
        txtChangeDT->setText(instrument::cfg::Unedited);
    }
    if (built && cmdSS->isEnabled())
        cmdSS->setFocus();
    if (auto *dlg = ui::formIfLoaded<KRPDialog>())
        dlg->Hide();
}

void KRPQNConfig::Command1_Click()
{
    if (!linkReadyForWrite())
        return;
    TabStrip1->setCurrentIndex(0);
    ui::CommandHold hold(requestCommands()); // one request on the port at a time
    const int rateField = instrument::cfg::field::SampleRate;
    if (const auto rate = barGraphRate(common::Instrument_Code, sys[0]->text(),
                                       cmbFields[rateField]->currentText())) {
        showInField(rateField, *rate);
        platform::dialogs::MsgBox(LoadResString(1264), platform::dialogs::vbOKOnly,
                                  LoadResString(1265));
    }
    const QString modeText = sys[0]->text();
    if (!Build_UCM_Output()) {
        hold.release(true);
        closeWrite(modeText, false, false);
        return;
    }
    if (platform::dialogs::MsgBox(LoadResString(1271), platform::dialogs::vbYesNo,
                                  LoadResString(1272)) != platform::dialogs::vbYes) {
        hold.release(true);
        closeWrite(modeText, true, false);
        return;
    }

    comms::Dialogue dialogue(*this); // closing the window aborts the write
    const bool tookEdits = sendRecords();
    if (!isLoaded())
        return;
    hold.release(true);
    if (!linkWindowPortOpen()) {
        // Ended offline: the link window's Abort or the time-out closed the port.
        for (QPushButton *b : {cmdSS.data(), cmdCM.data(), Command2.data(), Command3.data()})
            b->setEnabled(false);
        text5->clear();
        ui::setBackColor(text5, ui::vbRed);
    } else {
        cmdCM->setEnabled(sys[2]->text() == LoadResString(1255)); // idle: the mode can change
    }
    closeWrite(modeText, true, tookEdits);
}

bool KRPQNConfig::sendRecords()
{
    modemSent_ = modemTook_ = false;
    const WriteOutcome main =
        writeRecord(comms::dialogLine(), WriteTarget::Main, Record_Text, linkHooks(sys[0]));
    if (!isLoaded() || writeEndedEarly(main))
        return false;
    showHalted(*this);
    const bool accepted = main.end == WriteEnd::Accepted;
    if (!accepted || MainFrame[0]->title().isEmpty())
        Report_Any_Errors(main.decoded);
    else
        Send_Modem_Config();
    return writeTookEdits(accepted, modemSent_, modemTook_);
}

void KRPQNConfig::Send_Modem_Config()
{
    modemSent_ = true; // due: a refused build leaves the modem edits unwritten
    if (!Build_UMM_Output())
        return;
    const WriteOutcome modem =
        writeRecord(comms::dialogLine(), WriteTarget::Modem, Record_Text, linkHooks(sys[0]));
    if (!isLoaded() || writeEndedEarly(modem))
        return;
    modemTook_ = modem.end == WriteEnd::Accepted;
    Report_Any_Errors(modem.decoded);
    showHalted(*this);
}

void KRPQNConfig::Report_Any_Errors(const QString &decodedAnswer)
{
    WriteMessage m = writeMessage(decodedAnswer);
    if (m.verdict == WriteVerdict::Success && txtChangeDT->text() == instrument::cfg::Changed) {
        namespace f = instrument::cfg::field;
        const auto text = [this](int field) { return cmbFields[field]->currentText(); };
        const auto clock =
            clockAfterWrite(text(f::ClockMonth), text(f::ClockDay), text(f::ClockYear),
                            text(f::ClockHour), text(f::ClockMinute));
        if (clock) {
            GraphDateSet->setText(clock->dateSet);
            GraphTimeSet->setText(clock->timeSet);
            GraphTime->setText(clock->shown);
            TimerTime->setEnabled(false);
            TimerTime->setEnabled(true);
            txtChanges->setText(instrument::cfg::Unedited);
            txtChangeDT->setText(instrument::cfg::Unedited);
        } else {
            m = noInformation();
        }
    }
    platform::dialogs::MsgBox(m.message, platform::dialogs::vbOKOnly, m.title);
}
