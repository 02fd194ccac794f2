// The address book's calls: the connection-ready alert, the wait between
// redials, the modem call with redial (VX200 and VX300) and the radio network
// connection. Every wait runs on the platform clock with the window events
// going on, so the link window's Abort acts during a call; however a call
// ends, the modem is left on hook.
#include "quillon/comms/KRPAddressBook.h"
#include "quillon/comms/WorkbenchLine.h"

#include "link/modem/ModemReplies.h"
#include "link/modem/RadioAddress.h"
#include "quillon/comms/AlertSound.h"
#include "quillon/comms/KRPComms.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/KRPPresentVX200Data.h"
#include "quillon/comms/KRPPresentVX300Data.h"
#include "quillon/comms/MousePosition.h"
#include "quillon/instrument/KRPQNConfig.h"
#include "quillon/instrument/KRPUpdater.h"

#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "link/Exchange.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/sound/Sound.h"
#include "platform/ui/VbColor.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "texts/Texts.h"

using common::Abort_Flag;
using common::Receive_Buffer;
using texts::LoadResString;

namespace {

// The longest gap between two rings; alertOn cuts it short as soon as the box is hidden or the
// call is aborted.
constexpr double AlertPauseSeconds = 2;
constexpr int AlertPointerPixel = 2000;
constexpr double Vx200ModemOkSeconds = 10; // the modem's "OK" to "AT"

const QString ConnectedText = QStringLiteral("Connected!");

// The link window without loading it (Abort unloads it in mid-call).
KRPDialog *linkWindow()
{
    return ui::formIfLoaded<KRPDialog>();
}

// The window is looked up anew on every call, because an Abort handled since the last step may
// have unloaded it. Without a window the text is simply dropped.
void setLinkStatus(const QString &text)
{
    if (KRPDialog *d = linkWindow())
        d->setStatus(text);
}

void hideLinkWindow()
{
    if (KRPDialog *d = linkWindow())
        d->Hide();
}

// Closing the port drops DTR: the modem hangs up.
void closeLinkPort()
{
    // With no port to close this does nothing, so a failure path may come through here twice, as
    // dialVx200 does after reportFailedCall.
    if (serial::CommPort *port = comms::openLinkPort())
        port->setPortOpen(false);
}

// Without a port the bytes are dropped without a report; the caller finds out when the reply it
// waits for does not come.
void send(const QByteArray &bytes)
{
    if (serial::CommPort *port = comms::openLinkPort())
        port->output(bytes);
}

// The test looks for OK anywhere in the text, so an echoed command or line breaks around the reply
// do not hide it.
bool collectOk(QString &text, double seconds)
{
    return comms::collectFromLinkPort(text, seconds,
                                      [&] { return text.contains(QLatin1String("OK")); });
}

// A number or radio value that must not reach the modem: refused before
// anything is sent.
void refuseStoredValue()
{
    platform::dialogs::MsgBox(LoadResString(1410), platform::dialogs::vbOKOnly,
                              LoadResString(1263));
    // Leaves the same state as an aborted call, so that code testing the flag afterwards does not
    // take the line for connected.
    Abort_Flag = QStringLiteral("Yes");
}

// The failures after which another attempt cannot help: the port will not
// open, or the number was refused.
bool worthRedialling(const QString &failure)
{
    // Failures are told apart by their displayed text, so both sides must load it from the same
    // string numbers. Every other text, an empty one included, allows another attempt.
    return failure != LoadResString(1303) && failure != LoadResString(1410);
}

QString dialStatus(const QString &phone)
{
    return LoadResString(1228) + QStringLiteral(": ") + phone + QStringLiteral(" .... ") +
           LoadResString(1261);
}

// The call failed for good: the user is told why, and nothing keeps the
// line up.
void reportFailedCall(const QString &failure)
{
    // The port is closed before the message box, which waits for the user: the other way round the
    // line would stay up until the box was answered.
    closeLinkPort();
    hideLinkWindow();
    platform::dialogs::MsgBox(failure, platform::dialogs::vbOKOnly, LoadResString(1302));
    Abort_Flag = QStringLiteral("Yes");
}

} // namespace

// Waits for the given seconds or until Redial_Wait turns false, whichever comes first. The events
// must run meanwhile, or the click that clears the flag would not be handled.
void KRPAddressBook::DelayTimer(double &seconds)
{
    platform::clock::waitUntil(
        seconds, [] { return !comms::Redial_Wait; }, [] { ui::DoEvents(); });
}

void KRPAddressBook::Ready_Alert()
{
    // Only "DL" and "RC" have a window to bring forward. For other purposes the target stays null
    // and the alert goes to whichever window is active.
    const QString purpose = DLorRCorFU ? DLorRCorFU->text() : QString();
    ui::Form *target = nullptr;
    if (purpose == QLatin1String("DL"))
        target = &Forms::KRPPresentVX300Data();
    else if (purpose == QLatin1String("RC"))
        target = &Forms::KRPQNConfig();
    alertOn(target);
}

void KRPAddressBook::alertOn(ui::Form *target)
{
    if (!comms::abortRequested() && target)
        target->bringToFront();
    // A failed or aborted call leaves the flag at "Yes", so nothing rings for it.
    if (Abort_Flag != QLatin1String("No"))
        return;
    comms::MousePosition::Set_Mouse_Position(AlertPointerPixel, AlertPointerPixel);
    // Looked up after bringToFront, so that the box is normally that of the target window. A
    // window without a txtDing box gets no alert at all.
    ui::Form *active = ui::Forms::ActiveForm();
    // The box goes with its window: an unloaded window ends the alert.
    QPointer<QLineEdit> box =
        active ? active->findChild<QLineEdit *>(QStringLiteral("txtDing")) : nullptr;
    if (!box)
        return;
    box->show();
    // The visible box is the alert's state: hiding it, destroying it or aborting the call each
    // ends the ringing. The box pointer is tested first because it turns null when the widget is
    // deleted.
    auto ringing = [&box] { return box && box->isVisible() && !comms::abortRequested(); };
    const QString sound = comms::alertSoundPath();
    while (ringing()) {
        platform::sound::play(sound, true);
        platform::clock::waitUntil(
            AlertPauseSeconds, [&] { return !ringing(); }, [] { ui::DoEvents(); });
        ui::DoEvents();
    }
    // Cuts off a sound that is still playing when the loop ends.
    platform::sound::stopAll();
}

void KRPAddressBook::Dial_Graph()
{
    if (!KRPVXData || KRPVXData->Row() < 1)
        return; // the heading row
    CallScope call(*this);
    // The call may unload this window itself; its controls stay until the
    // call returns. A close by the user ends the call.
    endingCall_ = false;
    ui::Form::BusyScope busy(*this, [this] {
        // endingCall_ marks an unload made by the call itself, which must not be taken for the
        // user giving up.
        if (endingCall_)
            return;
        // Both flags are needed: the first stops the step in progress, the second ends the pause
        // and the redial loop and tells dialVx300 that no failure message is due.
        Abort_Flag = QStringLiteral("Yes");
        comms::Redial_Wait = false;
    });
    const QString purpose = DLorRCorFU->text();
    const QString type = common::Settings_Cache.VXType;
    // The cached instrument type picks the dialler. False from dialVx300 means that nothing was
    // dialled, so the address book stays open for another choice; in the other cases endCall
    // closes it or, for a network entry, hides the link window.
    if (type == QLatin1String("VX200"))
        dialVx200();
    else if (type == QLatin1String("VX300") && !dialVx300(purpose))
        return;
    endCall();
}

void KRPAddressBook::endCall()
{
    if (!Network_Entry) {
        // Set before Unload, or the busy handler in Dial_Graph would abort the connection that was
        // just made.
        endingCall_ = true;
        Unload();
    } else {
        hideLinkWindow();
    }
}

// Checks the number, wakes the modem with AT, dials, then reads the instrument's directory. The
// number is copied from the grid first because the address book is unloaded in mid-call. Unlike
// dialVx300 it makes one attempt only.
void KRPAddressBook::dialVx200()
{
    const QString number = KRPVXData->TextMatrix(KRPVXData->Row(), 4);
    if (!vxlink::isDialableNumber(number)) {
        refuseStoredValue();
        return;
    }
    platform::dialogs::MsgBox(LoadResString(1427), platform::dialogs::vbOKOnly,
                              LoadResString(1418) + LoadResString(1072));
    KRPDialog &dlg = Forms::KRPDialog();
    dlg.showModelCaption();
    dlg.setStatus(LoadResString(1316));
    dlg.Show();
    // Must be "No" before the waits below, which report an abort otherwise. The VX300 redial loop
    // starts from the opposite value.
    Abort_Flag = QStringLiteral("No");
    // A port that is already open is used as it is; only a closed one is opened with the
    // configured settings.
    if (!dlg.VXInstrument->portOpen() && !dlg.OpenConfiguredPort()) {
        Abort_Flag = QStringLiteral("Yes");
        hideLinkWindow();
        return;
    }
    // Bytes left in the port from earlier could hold an OK and pass for the answer to AT.
    dlg.VXInstrument->setInBufferCount(0);
    send(QByteArrayLiteral("AT\r"));
    common::clearVx200Exchange();
    if (!collectOk(Receive_Buffer, Vx200ModemOkSeconds)) {
        // After an Abort the user knows why the call ended, so only a silent modem is reported.
        if (!comms::abortRequested())
            reportFailedCall(vxlink::dialResultText(vxlink::DialOutcome::Timeout));
        closeLinkPort();
        return;
    }
    setLinkStatus(LoadResString(1315) + QStringLiteral(" ..... ") + number);
    // For the number 5551234 the modem receives ATDT5551234 and a carriage return.
    send(comms::bytesOf(QStringLiteral("ATDT") + number + QStringLiteral("\r")));
    common::clearVx200Exchange();
    // Raised just around the unload, so that the busy handler ignores this one and still treats a
    // later close as the user's.
    endingCall_ = true;
    Unload(); // the call goes on without the address book
    endingCall_ = false;
    const vxlink::DialOutcome outcome = comms::awaitDialResult(Receive_Buffer);
    if (outcome != vxlink::DialOutcome::Connected) {
        if (!comms::abortRequested())
            reportFailedCall(vxlink::dialResultText(outcome));
        closeLinkPort();
        return;
    }
    setLinkStatus(ConnectedText);
    dlg.DelayTimer(KRPDialog::AfterConnectSeconds);
    if (comms::abortRequested())
        return;
    // Only a directory that was read without an abort skips the hang-up below. An abort that comes
    // during the reading still reaches it.
    if (Forms::KRPDialog().ReadVX200Directory() && !comms::abortRequested()) {
        KRPPresentVX200Data::showFreshListing();
        return;
    }
    // No directory: the call is of no use.
    if (comms::openLinkPort())
        comms::hangUpModem();
    closeLinkPort();
}

// Returns false only if nothing was dialled, because the number was refused or the user answered
// No. A call that failed or was aborted returns true, since the address book is then done with.
// The number comes from Selected_Phone, not from the grid.
bool KRPAddressBook::dialVx300(const QString &purpose)
{
    const QString phone = comms::Selected_Phone;
    if (!vxlink::isDialableNumber(phone)) {
        refuseStoredValue();
        return false;
    }
    if (platform::dialogs::MsgBox(LoadResString(1186) + QStringLiteral(" ----->") + phone,
                                  platform::dialogs::vbYesNo,
                                  LoadResString(1213)) == platform::dialogs::vbNo) {
        Abort_Flag = QStringLiteral("Yes");
        return false;
    }
    // Firmware branches off before the code prompt and the redial loop: handOverFirmware dials
    // once by itself.
    if (purpose == QLatin1String("FU")) {
        handOverFirmware();
        return true;
    }
    // For a network entry no code is asked here; Connect_Net fills in the code of the row chosen
    // later.
    if (!Network_Entry) {
        // The code goes only into the link window's masked box.
        const QString code = platform::dialogs::InputBoxMasked(
            LoadResString(1419) + QStringLiteral(" ####? "), LoadResString(1420));
        Forms::KRPDialog().UnlockCode->setText(code);
    }
    const QString failure = redialUntilConnected();
    if (comms::abortRequested()) {
        // The user's Abort needs no message; a failed call does.
        if (comms::Redial_Wait)
            reportFailedCall(failure);
        closeLinkPort();
        return true;
    }
    if (Network_Entry)
        return true; // the connect action lists the gateway's network
    if (purpose == QLatin1String("DL"))
        handOverDownload();
    else if (purpose == QLatin1String("RC"))
        handOverConfiguration();
    return true;
}

// Dials until a connection stands, the attempts are used up, the failure is not worth repeating or
// the user gives up. Returns the last failure text, empty on success; dialVx300 judges the result
// by the abort flag, not by this text.
QString KRPAddressBook::redialUntilConnected()
{
    const auto &s = common::Settings_Cache;
    // With RedialNum "3" and RedialMin "2" there are up to four attempts, the first call and three
    // redials, with pauses of 120 seconds between them. An empty RedialNum gives 0 and so a single
    // attempt.
    const int redials = int(vb::Val(s.RedialNum));
    double pause = vb::Val(s.RedialMin) * 60;
    // In this loop "Yes" means not connected yet. An attempt succeeded if the flag no longer asks
    // for an abort when KRPDialVX300 returns.
    Abort_Flag = QStringLiteral("Yes");
    comms::Redial_Wait = true;
    Forms::KRPDialog().Show();
    if (!Network_Entry)
        Hide();
    QString failure;
    auto goOn = [] { return comms::abortRequested() && comms::Redial_Wait; };
    for (int attempts = 0; attempts <= redials && goOn();) {
        KRPDialog &dlg = Forms::KRPDialog();
        dlg.Abort->show();
        dlg.setStatus(dialStatus(comms::Selected_Phone));
        dlg.KRPDialVX300(comms::Selected_Phone, failure);
        ++attempts;
        if (!comms::abortRequested())
            return QString();
        if (!worthRedialling(failure))
            break;
        // Tested again after the count went up: with three redials the fourth failure makes
        // attempts 4, so no pause follows the last call. An Abort during dialling skips the pause
        // as well.
        if (attempts <= redials && goOn()) {
            setLinkStatus(failure + QStringLiteral(" @ ") +
                          vb::Format(platform::clock::Time(), QStringLiteral("hh:mm:ss")) +
                          QStringLiteral(". (") + QString::number(attempts) +
                          QStringLiteral(") Re-dialling in ") + s.RedialMin +
                          QStringLiteral(" mins."));
            DelayTimer(pause);
        }
    }
    return failure;
}

void KRPAddressBook::handOverDownload()
{
    KRPPresentVX300Data &w = Forms::KRPPresentVX300Data();
    w.VXText->setToolTip(KRPVXData->TextMatrix(KRPVXData->Row(), 2));
    ui::setBackColor(w.text5, ui::vbGreen);
    // The details stay hidden while the unlock and summary run, so that no half-filled data shows.
    // The pointer is tested before showing them again, since the window may have closed meanwhile.
    w.KRPDataDetail->hide();
    w.UnlockandSummary();
    if (w.KRPDataDetail)
        w.KRPDataDetail->show();
    Ready_Alert();
}

void KRPAddressBook::handOverConfiguration()
{
    KRPQNConfig &c = Forms::KRPQNConfig();
    ui::setBackColor(c.text5, ui::vbGreen);
    if (!comms::abortRequested())
        c.UnlockandConfig();
    if (!comms::abortRequested())
        Ready_Alert();
}

// Dials once, unlocks the instrument and asks before the update starts. The port stays open only
// if the user answers OK.
void KRPAddressBook::handOverFirmware()
{
    if (comms::abortRequested())
        return;
    KRPDialog &dlg = Forms::KRPDialog();
    dlg.Show();
    dlg.setStatus(dialStatus(comms::Selected_Phone));
    QString failure;
    dlg.KRPDialVX300(comms::Selected_Phone, failure);
    if (comms::abortRequested()) {
        // An empty failure text means there is nothing to tell, so the call ends without a
        // message.
        if (!failure.isEmpty())
            reportFailedCall(failure);
        return;
    }
    auto &s = common::Settings_Cache;
    const QString comType = s.comType;
    // The unlock has to run as over a modem, whatever connection is set. The setting is shared by
    // the whole program, so it is put back at once, before the result is looked at, and every path
    // below sees the user's own value.
    s.comType = QStringLiteral("Modem");
    const comms::UnlockResult unlock = Forms::KRPDialog().Unlock_VX300();
    s.comType = comType;
    KRPUpdater &updater = Forms::KRPUpdater();
    if (unlock != comms::UnlockResult::Unlocked || comms::abortRequested()) {
        // An instrument that is not unlocked takes no firmware.
        updater.Display_Functions(QStringLiteral("FirmConf"));
        closeLinkPort();
        Abort_Flag = QStringLiteral("Yes");
        return;
    }
    updater.Display_Functions(QStringLiteral("GraphUnlocked"));
    hideLinkWindow();
    if (platform::dialogs::MsgBox(LoadResString(1379), platform::dialogs::vbOKCancel,
                                  LoadResString(1380)) == platform::dialogs::vbOK) {
        updater.InstructULVX300();
    } else {
        updater.Display_Functions(QStringLiteral("FirmConf"));
        closeLinkPort();
    }
}

// Reaches one instrument of a gateway's network by radio: checks the row, opens the port, selects
// the instrument, then unlocks it and shows its summary. The row number is kept, so that the code
// and the tooltip come from the same row even if the selection moves.
void KRPAddressBook::Connect_Net()
{
    if (!KRPVXData)
        return;
    const int row = KRPVXData->Row();
    if (row < 1)
        return; // the heading row
    CallScope call(*this);
    const QString address = KRPVXData->TextMatrix(row, 3);
    const QString escape = KRPVXData->TextMatrix(row, 5);
    // Both values are sent to the radio modem as stored, so they are refused before the port is
    // opened.
    if (!vxlink::isValidCallAddress(address) || !vxlink::isValidRadioEscape(escape)) {
        refuseStoredValue();
        return;
    }
    KRPDialog &dlg = Forms::KRPDialog();
    if (!dlg.VXInstrument->portOpen() && !dlg.OpenConfiguredPort()) {
        Abort_Flag = QStringLiteral("Yes");
        return;
    }
    // This row's code, for this connection only.
    dlg.UnlockCode->setText(unlockCodeOf(row));
    const bool connected = selectRadioInstrument(escape, address);
    KRPPresentVX300Data &w = Forms::KRPPresentVX300Data();
    if (!connected || comms::abortRequested()) {
        // The code must not outlive a failed connection. The window is looked up again because an
        // Abort may have unloaded it while selecting.
        if (KRPDialog *d = linkWindow())
            d->UnlockCode->clear();
        platform::dialogs::MsgBox(LoadResString(1302), platform::dialogs::vbOKOnly,
                                  LoadResString(1396));
        ui::setBackColor(w.text5, ui::vbRed);
        Abort_Flag = QStringLiteral("Yes");
        hideLinkWindow();
        return;
    }
    setLinkStatus(ConnectedText);
    dlg.DelayTimer(KRPDialog::AfterConnectSeconds);
    ui::setBackColor(w.text5, ui::vbGreen);
    w.KRPDataDetail->hide();
    w.UnlockandSummary(); // says itself what failed
    if (comms::abortRequested()) {
        ui::setBackColor(w.text5, ui::vbRed);
        return;
    }
    w.KRPDataDetail->show();
    // The address book may have been closed during the unlock, so its grid is tested again.
    if (KRPVXData)
        w.VXText->setToolTip(KRPVXData->TextMatrix(row, 2));
    w.Show();
    alertOn(&w); // a radio connection always ends in the download window
}

// Repeats whole attempts until one connects or TDelay seconds have passed. The limit is tested
// only between attempts: with TDelay "10" and CDelay "3", an attempt begun at second 9 may wait
// for four replies and end at about second 21. A limit of 0 makes no attempt.
bool KRPAddressBook::selectRadioInstrument(const QString &escape, const QString &address)
{
    const auto &s = common::Settings_Cache;
    const double bound = vb::Val(s.TDelay);
    const double replySeconds = vb::Val(s.CDelay);
    const platform::clock::Stopwatch selecting;
    QString collected;
    bool connected = false;
    while (!connected && selecting.seconds() < bound) {
        // Cleared for each attempt. An Abort is not lost by this, because the test at the end of
        // the loop leaves before the flag is set again.
        Abort_Flag = QStringLiteral("No");
        KRPDialog &dlg = Forms::KRPDialog();
        dlg.setStatus(QStringLiteral("Radio: Selecting Command Mode"));
        dlg.Show();
        // Each escape character on its own, back to back: the radio modem
        // wants no guard time.
        for (const QChar c : escape.left(vxlink::RadioEscapeLength))
            send(comms::bytesOf(QString(c)));
        collectOk(collected, replySeconds); // an attempt goes on without it
        if (comms::abortRequested())
            break;
        setLinkStatus(QStringLiteral("Radio: Call Address Check"));
        collected.clear();
        send(QByteArrayLiteral("ATDT\r\n"));
        comms::collectFromLinkPort(collected, replySeconds,
                                   [&] { return vxlink::holdsReportedLine(collected); });
        // ATDT without an address makes the modem report the one it holds. A match is left alone,
        // another address is replaced below, and silence sets nothing and leads to a new attempt.
        bool confirmed = vxlink::confirmsCallAddress(collected, address);
        if (!collected.isEmpty() && !confirmed) {
            // The rest of the report is thrown away, or an OK in it could pass for the answer to
            // the new address.
            if (serial::CommPort *port = comms::openLinkPort())
                port->setInBufferCount(0);
            collected.clear();
            send(comms::bytesOf(QStringLiteral("ATDT") + address + QStringLiteral("\r\n")));
            confirmed = collectOk(collected, replySeconds);
        }
        if (confirmed) {
            setLinkStatus(QStringLiteral("Radio: Returning to Network ....."));
            collected.clear();
            // Leaves command mode. Only the OK to this command counts as connected, because until
            // then the modem would take data for commands.
            send(QByteArrayLiteral("ATCN\r\n"));
            connected = collectOk(collected, replySeconds);
        }
        if (comms::abortRequested() || !comms::openLinkPort())
            break;
    }
    return connected && !comms::abortRequested();
}
