// KRPUpdater: the roads into the instrument's upload mode. A switched-off
// instrument is caught by its boot loader at power-on; a running one is
// unlocked and told to take an image; a modem call comes through the
// address book. The dialogue itself is FirmwareUpload.

#include "quillon/instrument/KRPUpdater.h"

#include "quillon/comms/KRPAddressBook.h"
#include "quillon/comms/KRPComms.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/WorkbenchLine.h"
#include "quillon/instrument/FirmwareUpload.h"
#include "quillon/instrument/UpdaterStartRun.h"
#include "quillon/instrument/UpdaterStates.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "link/Exchange.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "platform/vb/Convert.h"
#include "texts/Texts.h"

#include <optional>

using common::Abort_Flag;
using texts::LoadResString;
namespace up = instrument::upload;
namespace colour = instrument::updater_colour;

namespace {

using namespace instrument::upload::updatertext;
// Brings an instrument to the point where it takes an image, then hands over to Send_VX300_File or
// Send_VX400_File. BeginVX300 and BeginVX400 search for a switched-off instrument, optRun_Click
// unlocks a running one and goes on to InstructULVX300 or InstructULVX400, and optDial_Click opens
// the address book for a modem call. The roads share the link window's port, Abort_Flag and the
// link's reply deadline. Waiting can handle window events, so the user may abort or close the
// window in the middle of a step; this is why so many steps are followed by tests of the flag and
// of windowGone.
constexpr int UnlockingText = 1171, FailedText = 1211, PortInUse = 1303,
              InvalidConfiguration = 1254, CommsFailed = 1302, UnlockingGraph = 1385,
              AddressBook = 1386;
constexpr double AfterPromptSeconds = 5, AfterCommandSeconds = 2, BannerSeconds = 5,
                 Vx400MenuReadSeconds = 20;
const QString IncompatibleFile = QStringLiteral("You have selected an incompatible upload file.");
const QString Vx300Title = QStringLiteral("Try again! Click ABORT");
const QString Vx400Title = QStringLiteral("Try again! Cilck ABORT");

// The port is dereferenced without a test, so it must exist when this is called; BeginVX400 does
// so only after its reopen succeeded and the banner arrived.
serial::CommPort &linkPort()
{
    return *Forms::KRPDialog().VXInstrument;
}

double timeoutSeconds()
{
    // Val reads the leading number of the text: "30" gives 30, and a text that does not begin with
    // a number gives 0.
    return vb::Val(common::Settings_Cache.TDelay);
}

// The link's port reopened as `number` with `settings` and DTR as asked.
bool reopen(int number, const QString &settings, bool dtr)
{
    return Forms::KRPDialog().link().reopenPort(number, settings, dtr) != nullptr;
}

} // namespace

// Bundles the line, the time limit and callbacks into this window, so the dialogue code can draw
// progress and wait without knowing the window. The callbacks hold a plain this, so a session must
// not outlive the window.
up::Session KRPUpdater::uploadSession()
{
    up::Session s;
    s.line = comms::ProgramLink::current().link().line(QString());
    s.timeoutSeconds = timeoutSeconds();
    s.progress = [this](double f) { UpdateStatus(*picProgress, float(f)); };
    s.delay = [this](double seconds) { DelayTimer(seconds); };
    // A reply renews the deadline only while one is running. With 30 seconds set, a reply after 20
    // moves the end to 50 seconds from the start; an exchange begun without a deadline does not
    // get one here.
    s.replied = [this] {
        if (comms::ProgramLink::current().link().replyDeadlineRunning())
            startTimeout();
    };
    return s;
}

void KRPUpdater::startTimeout()
{
    // The deadline belongs to the link, not to this window. The QPointer turns null when the
    // window is destroyed, so a deadline that ends later does nothing.
    comms::ProgramLink::current().link().armReplyDeadline(timeoutSeconds(),
                                                          [w = QPointer<KRPUpdater>(this)] {
                                                              if (w)
                                                                  w->uploadTimedOut();
                                                          });
}

void KRPUpdater::stopTimeout()
{
    comms::ProgramLink::current().link().stopReplyDeadline();
}

void KRPUpdater::incompatibleFile(bool vx400Road)
{
    platform::dialogs::MsgBox(IncompatibleFile, platform::dialogs::vbCritical,
                              vx400Road ? Vx400Title : Vx300Title);
}

void KRPUpdater::portFailure()
{
    platform::dialogs::MsgBox(LoadResString(PortInUse), platform::dialogs::vbOKOnly,
                              LoadResString(InvalidConfiguration));
    closeLinkPort();
    stopTimeout();
    Display_Functions(QStringLiteral("FirmConf"));
}

void KRPUpdater::closeLinkPort()
{
    // Asks only for a link window already loaded: closing must not create one.
    if (KRPDialog *link = ui::formIfLoaded<KRPDialog>())
        link->link().closePort();
}

bool KRPUpdater::windowGone() const
{
    // A pending unload counts as gone too, so a road that was waiting when the user closed the
    // window does not go on to set its states.
    return !isLoaded() || isUnloadPending();
}

// A step that did not end with its mark ends the update: the time-out box,
// the lost line's box or the port's error first, then the abort steps.
void KRPUpdater::endUpdate(up::Step step)
{
    // Stopped before any box opens, so the deadline cannot end and report a time-out while the
    // user is still reading another message.
    stopTimeout();
    if (windowGone())
        return;
    // The link window's Abort unloads it and its port: the flag stays "Yes".
    const bool linkWindowGone = !ui::formIfLoaded<KRPDialog>();
    switch (step) {
    case up::Step::TimedOut:
        if (!comms::abortRequested())
            uploadTimedOut();
        break;
    case up::Step::PortGone:
        // On a modem call the link window reports the lost carrier itself.
        ui::DoEvents();
        // Handling the waiting events just before this test lets an abort click still in the queue
        // count, and no box is then shown for a port that the abort closed.
        if (!comms::abortRequested() && common::Settings_Cache.comType != QLatin1String("Modem"))
            platform::dialogs::MsgBox(LoadResString(CommsFailed), platform::dialogs::vbOKOnly,
                                      LoadResString(KRPUpdater::EndOfUploadText));
        break;
    case up::Step::WriteFailed:
        platform::dialogs::MsgBox(LoadResString(PortInUse), platform::dialogs::vbOKOnly,
                                  LoadResString(InvalidConfiguration));
        break;
    // These three need no box here; they go straight to the common closing steps.
    case up::Step::Refused:
    case up::Step::Aborted:
    case up::Step::Done:
        break;
    }
    closeLinkPort();
    Display_Functions(QStringLiteral("FirmConf"));
    // Uses the answer taken before the switch, because the boxes and event handling there can
    // change which windows are loaded.
    if (!linkWindowGone)
        Abort_Flag = QStringLiteral("No");
}

// The type of the image the check accepted; empty after a refusal, whatever
// RECType still shows.
QString KRPUpdater::acceptedType() const
{
    return image_.accepted() ? RECType->text() : QString();
}

// The VX300 start's view of the window: its status boxes and states, the
// link window's port, and the dialogue held from the search on.
class KRPUpdater::StartWindowView : public instrument::upload::Vx300StartView {
public:
    explicit StartWindowView(KRPUpdater &w) : w_(w) {}

    QString imageType() const override { return w_.acceptedType(); }
    bool aborted() const override { return comms::abortRequested(); }
    void clearAbort() override { Abort_Flag = QStringLiteral("No"); }
    bool windowGone() const override { return w_.windowGone(); }
    void pump() override { ui::DoEvents(); }
    bool confirm(const QString &text, const QString &title) override
    {
        return platform::dialogs::MsgBox(text, platform::dialogs::vbOKCancel, title) ==
               platform::dialogs::vbOK;
    }
    void showIncompatibleFile() override { w_.incompatibleFile(false); }
    void showStatus(const QString &text) override { w_.txtStatus->setText(text); }
    void showBusyStatus(const QString &text) override
    {
        ui::setBackColor(w_.txtStatus, colour::Yellow);
        w_.txtStatus->setText(text);
    }
    // The dialogue begins here rather than with the view, so a start refused earlier never opens
    // one. It ends when the view is destroyed, which means it also covers sendImage.
    void beginSearch() override
    {
        dialogue_.emplace(w_);
        w_.FrameComms->hide();
        ui::setBackColor(w_.txtStatus, colour::Yellow);
    }
    void showSearchRate(const QString &rate) override
    {
        w_.txtGraph->setText(rate);
        ui::setBackColor(w_.txtGraph, colour::Red);
    }
    void showState(const QString &key) override { w_.Display_Functions(key); }
    serial::CommPort *reopen(int number, const QString &settings) override
    {
        // DTR is off on this road, whereas BeginVX400 opens the port with DTR on.
        return Forms::KRPDialog().link().reopenPort(number, settings, false);
    }
    void closePort() override { w_.closeLinkPort(); }
    up::Session session() override { return w_.uploadSession(); }
    void startTimeout() override { w_.startTimeout(); }
    void stopTimeout() override { w_.stopTimeout(); }
    void endUpdate(up::Step step) override { w_.endUpdate(step); }
    void sendImage() override { w_.Send_VX300_File(); }

private:
    KRPUpdater &w_;
    std::optional<comms::Dialogue> dialogue_;
};

void KRPUpdater::BeginVX300()
{
    // The whole start runs inside the call below. The view lives on the stack, so no reference to
    // it may be kept after the return.
    StartWindowView view(*this);
    instrument::upload::startVx300Upload(view);
}

void KRPUpdater::BeginVX400()
{
    Abort_Flag = QStringLiteral("No");
    // acceptedType is empty after a refused check, so such a file ends here too, whatever RECType
    // shows.
    if (!up::isVx400Image(acceptedType()))
        return incompatibleFile(true);
    txtStatus->setText(LoadResString(ReadyToSearch));
    FrameComms->hide();
    const auto &settings = common::Settings_Cache;
    const int number = int(vb::Val(settings.comPort));
    ui::setBackColor(txtStatus, colour::Yellow);
    if (platform::dialogs::MsgBox(LoadResString(PowerOnQuestion), platform::dialogs::vbOKCancel,
                                  LoadResString(Important)) != platform::dialogs::vbOK)
        return Display_Functions(QStringLiteral("NoGraph"));
    // Begun only after the question, so Cancel returns without a dialogue having been opened.
    comms::Dialogue dialogue(*this);
    txtStatus->setText(instrument::upload::searchingText(number));
    txtGraph->setText(settings.comSpeed);
    ui::setBackColor(txtGraph, colour::Red);
    // A speed of "9600" gives "9600,N,8,1": no parity, eight data bits and one stop bit.
    if (!reopen(number, settings.comSpeed + QStringLiteral(",N,8,1"), true)) {
        platform::dialogs::MsgBox(LoadResString(PortInUse), platform::dialogs::vbOKOnly,
                                  LoadResString(InvalidConfiguration));
        return;
    }
    up::Session session = uploadSession();
    QByteArray arrived;
    vxlink::AnyOf banner;
    banner.marks = {up::vx400BannerMark()};
    banner.seconds = BannerSeconds;
    // Anything but the banner within BannerSeconds counts as no instrument found. The window is
    // tested before the state is set, because it may have been closed during the wait.
    if (vxlink::awaitAny(session.line, arrived, banner).how != vxlink::Awaited::Found) {
        if (!windowGone())
            Display_Functions(QStringLiteral("NoGraph")); // the port stays open
        return;
    }
    serial::CommPort &port = linkPort();
    // Drops what is left of the banner, so the menu mark is looked for only among bytes that
    // arrive from here on.
    port.setInBufferCount(0);
    // The menu: asked for once, then read every 2 s for TDelay seconds.
    const up::Step step =
        up::sendAndAwait(session, up::vx400Wake(), up::menuMark(), session.timeoutSeconds);
    if (windowGone())
        return;
    // Only a failed write is reported as a port failure; a missing menu closes the port and shows
    // "NoGraph" instead.
    if (step == up::Step::WriteFailed)
        return portFailure();
    if (step != up::Step::Done) {
        txtGraph->setText(settings.comSpeed);
        ui::setBackColor(txtGraph, colour::Red);
        closeLinkPort();
        return Display_Functions(QStringLiteral("NoGraph"));
    }
    Display_Functions(QStringLiteral("Awake"));
    Found_VX400();
}

void KRPUpdater::Found_VX400()
{
    // The last chance to stop: on Cancel this method returns before it has sent anything.
    if (platform::dialogs::MsgBox(LoadResString(ReadyQuestion), platform::dialogs::vbOKCancel,
                                  LoadResString(PointOfNoReturn)) != platform::dialogs::vbOK)
        return;
    comms::Dialogue dialogue(*this);
    Abort_Flag = QStringLiteral("No");
    serial::CommPort *port = comms::openLinkPort();
    if (!port)
        return portFailure();
    port->setDtr(true);
    // Old input is thrown away so that bytes from before the menu choice cannot be taken for the
    // file prompt.
    port->setInBufferCount(0);
    // Armed before the exchange, because the session's replied callback only renews a deadline
    // that is already running.
    startTimeout();
    // The choice goes again about once a second until the prompt.
    const up::Step step =
        up::repeatUntil(uploadSession(), up::vx400MenuChoice(), up::filePromptMark());
    stopTimeout();
    if (windowGone())
        return;
    // The abort button closes the port: an abort, not a port failure.
    if (!comms::abortRequested() && (step == up::Step::WriteFailed || step == up::Step::PortGone))
        return portFailure();
    if (step != up::Step::Done) {
        if (step == up::Step::TimedOut && !comms::abortRequested())
            uploadTimedOut();
        return Display_Functions(QStringLiteral("NoGraph"));
    }
    // The pause lies between the prompt and the first byte of the image.
    up::busyWait(AfterPromptSeconds);
    ui::setBackColor(txtStatus, colour::Yellow);
    txtStatus->setText(LoadResString(Uploading));
    // setText alone would be painted only when events are next handled; repaint shows the message
    // before the transfer starts.
    txtStatus->repaint();
    Send_VX400_File();
}

// The unlock must report the instrument unlocked and its model must fit
// the image; otherwise nothing is sent and the choice is shown again.
bool KRPUpdater::unlockedForImage(comms::UnlockResult unlock, bool vx400Road)
{
    if (unlock != comms::UnlockResult::Unlocked) {
        platform::dialogs::MsgBox(LoadResString(UnlockingText) + QStringLiteral(": ") +
                                      LoadResString(FailedText),
                                  platform::dialogs::vbOKOnly, LoadResString(CommsFailed));
        closeLinkPort();
        Display_Functions(QStringLiteral("FirmConf"));
        return false;
    }
    // The model is compared only after a successful unlock. A mismatch closes the port and returns
    // to the connection choice, so the caller need only stop on false.
    if (common::Instrument_Code != up::instrumentCodeFor(RECType->text())) {
        incompatibleFile(vx400Road);
        closeLinkPort();
        Display_Functions(QStringLiteral("FirmConf"));
        return false;
    }
    return true;
}

void KRPUpdater::optRun_Click()
{
    if (acceptedType().isEmpty())
        return incompatibleFile(false);
    FrameComms->hide();
    KRPDialog &link = Forms::KRPDialog();
    if (!reopenConfigured(link)) {
        platform::dialogs::MsgBox(LoadResString(PortInUse), platform::dialogs::vbOKOnly,
                                  LoadResString(InvalidConfiguration));
        return;
    }
    comms::Dialogue dialogue(*this);
    Abort_Flag = QStringLiteral("No");
    ui::setBackColor(txtStatus, colour::Yellow);
    txtStatus->setText(LoadResString(UnlockingGraph));
    auto &settings = common::Settings_Cache;
    const QString comType = settings.comType;
    // The unlock runs with the connection type set to "Serial" whatever is configured, for example
    // "Modem". The configured value is put back before the first return below, so no exit leaves
    // the shared settings changed.
    settings.comType = QStringLiteral("Serial");
    const comms::UnlockResult unlock = link.Unlock_VX300();
    // The link window is looked up again instead of using the reference from above, since it may
    // have been unloaded during the unlock.
    if (KRPDialog *shown = ui::formIfLoaded<KRPDialog>())
        shown->Hide();
    settings.comType = comType;
    if (comms::abortRequested() || windowGone())
        return;
    const bool vx400 = up::isVx400Image(RECType->text());
    if (!unlockedForImage(unlock, vx400))
        return;
    Display_Functions(QStringLiteral("GraphUnlocked"));
    if (vx400)
        InstructULVX400();
    else
        InstructULVX300();
}

bool KRPUpdater::reopenConfigured(KRPDialog &link)
{
    link.Load();
    // A port still open is closed first, so that the configured port and settings are opened
    // afresh.
    link.link().closePort();
    return link.openConfiguredPortSilently();
}

void KRPUpdater::optDial_Click()
{
    // Only VX300 images may go by modem; an image that was not accepted has an empty type and is
    // turned away here as well.
    if (!up::isVx300Image(acceptedType()))
        return incompatibleFile(false);
    FrameComms->hide();
    txtStatus->setText(LoadResString(AddressBook));
    KRPAddressBook &book = Forms::KRPAddressBook();
    book.Load();
    // Set after Load, which makes the book's controls available, and before Show. The book is
    // modeless, so this method returns at once and the upload follows later from the book's own
    // road.
    book.DLorRCorFU->setText(QStringLiteral("FU"));
    book.Show(ui::vbModeless);
}

void KRPUpdater::InstructULVX300()
{
    comms::Dialogue dialogue(*this);
    // The modem road reaches this after its own unlock: the model is checked here too.
    if (common::Instrument_Code != up::instrumentCodeFor(RECType->text())) {
        incompatibleFile(false);
        closeLinkPort();
        return Display_Functions(QStringLiteral("FirmConf"));
    }
    ui::setBackColor(txtStatus, colour::Yellow);
    txtStatus->setText(LoadResString(SendingCommand));
    startTimeout();
    if (!comms::openLinkPort()) {
        // Nothing has been sent yet; the flag tells a caller that the update did not start.
        Abort_Flag = QStringLiteral("Yes");
        stopTimeout();
        return;
    }
    const up::Step step =
        up::repeatUntil(uploadSession(), up::vx300UploadCommand(), up::filePromptMark());
    stopTimeout();
    if (step != up::Step::Done) {
        endUpdate(step);
        // endUpdate may have put the flag back to "No", so a lost port is marked only after that
        // call; in the opposite order the mark would be wiped out.
        if (step == up::Step::PortGone)
            Abort_Flag = QStringLiteral("Yes");
        return;
    }
    up::busyWait(AfterCommandSeconds);
    // The link window may be gone after the wait, so it is hidden only if still loaded.
    if (KRPDialog *link = ui::formIfLoaded<KRPDialog>())
        link->Hide();
    VFUAbort->setEnabled(true);
    txtStatus->setText(LoadResString(Uploading));
    Send_VX300_File();
}

void KRPUpdater::InstructULVX400()
{
    comms::Dialogue dialogue(*this);
    ui::setBackColor(txtStatus, colour::Yellow);
    txtStatus->setText(LoadResString(SendingCommand));
    startTimeout();
    const up::Session session = uploadSession();
    serial::CommPort *port = session.port();
    // The early returns go through endUpdate, which stops the deadline armed above; a plain return
    // would leave it running.
    if (!port)
        return endUpdate(up::Step::PortGone);
    if (!port->output(up::vx400UploadCommand()))
        return endUpdate(up::Step::WriteFailed);
    // The last moment at which an abort click can be handled before the busy read, so the flag is
    // tested straight after it.
    ui::DoEvents();
    if (comms::abortRequested())
        return endUpdate(up::Step::Aborted);
    // The menu is read busily for up to 20 s: nothing else runs meanwhile.
    const up::Step step = up::awaitBusily(session, up::menuMark(), Vx400MenuReadSeconds);
    stopTimeout();
    if (windowGone())
        return;
    if (step == up::Step::PortGone)
        return endUpdate(step);
    // An abort counts even if the menu did arrive: the upload is not selected, and the flag is
    // left at "Yes".
    if (step != up::Step::Done || comms::abortRequested()) {
        Abort_Flag = QStringLiteral("Yes");
        return Display_Functions(QStringLiteral("NoGraph"));
    }
    up::busyWait(AfterCommandSeconds);
    if (KRPDialog *link = ui::formIfLoaded<KRPDialog>())
        link->Hide();
    VFUAbort->setEnabled(true);
    txtStatus->setText(LoadResString(SendingCommand));
    txtStatus->repaint();
    // Asks the user once more, clears the flag and opens a dialogue of its own while the one begun
    // here is still alive, so the two are nested.
    Found_VX400();
}
