// The VX200 download window's event download: all events or the marked
// ones, one text dialogue per event, each complete reply saved as a .VXB
// file in the destination folder. A run that did not store every event it
// asked for ends by naming those events; they keep their marks.

#include "quillon/comms/KRPPresentVX200Data.h"

#include "link/vx200/Vx200Dialogue.h"
#include "quillon/comms/KRPComms.h"
#include "quillon/comms/KRPDialog.h"
#include "quillon/comms/ui/EventMarks.h"

#include "common/Downloads.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "platform/dialogs/Dialogs.h"
#include "texts/Texts.h"

#include <algorithm>
#include <optional>

using common::Abort_Flag;
using texts::LoadResString;

namespace {

constexpr int EventsDownloaded = 1605; // "%1 event(s) downloaded to %2"
constexpr int NoReplyCame = 1534;      // "there was no reply"
constexpr int AbortedText = 1558;      // "Aborted"
constexpr int ReconnectHow = 1559;     // "The link ... is closed: press %1, then %2, ..."
constexpr int ExitCaption = 1478, ContactCaption = 1031;

// The wake-up typed before each download command. Each pass tests the port
// anew; a wait lets the link window's Abort close it meanwhile.
void wakeInstrument()
{
    for (int pass = 0; pass < vx200::WakePasses; ++pass) {
        if (!comms::openLinkPort())
            continue;
        for (const vx200::WakeStep &step : vx200::WakePass) {
            if (serial::CommPort *port = comms::openLinkPort())
                port->output(QByteArray(1, step.byte));
            comms::Wait_Seconds(step.pauseSeconds);
        }
    }
}

void showStatus(const QString &text)
{
    if (auto *dlg = ui::formIfLoaded<KRPDialog>())
        dlg->setStatus(text);
}

QString reasonText(vx200::EventOutcome outcome)
{
    using vx200::EventOutcome;
    switch (outcome) {
    case EventOutcome::IncompleteReply:
        return LoadResString(1551);
    case EventOutcome::NoReply:
        return LoadResString(NoReplyCame);
    case EventOutcome::NoAnswer:
        return LoadResString(1552);
    case EventOutcome::LineLost:
        return LoadResString(1553);
    case EventOutcome::LinkClosed:
        return LoadResString(1554);
    case EventOutcome::Aborted:
        return LoadResString(AbortedText);
    case EventOutcome::NotSaved:
        return LoadResString(1555);
    case EventOutcome::Received:
        break;
    }
    return QString();
}

struct MissedEvent {
    QString name;
    vx200::EventOutcome outcome;
};

// The message that ends a run which did not store every event asked for:
// one line per reason, in the order the reasons came, with its events.
QString notDownloadedText(const std::vector<MissedEvent> &missed)
{
    std::vector<std::pair<vx200::EventOutcome, QStringList>> byReason;
    for (const MissedEvent &m : missed) {
        auto it = std::find_if(byReason.begin(), byReason.end(),
                               [&m](const auto &r) { return r.first == m.outcome; });
        if (it == byReason.end())
            it = byReason.insert(byReason.end(), {m.outcome, {}});
        it->second << m.name.trimmed();
    }
    QString text = LoadResString(1550);
    for (const auto &[outcome, names] : byReason)
        text += QLatin1Char('\n') + names.join(QStringLiteral(", ")) + QStringLiteral(": ") +
                reasonText(outcome);
    return text;
}

// How to get the link back once it is closed (Abort closes it): the window's
// Exit, then the browser's Contact.
QString reconnectText()
{
    return LoadResString(ReconnectHow)
        .arg(LoadResString(ExitCaption), LoadResString(ContactCaption));
}

} // namespace

void KRPPresentVX200Data::DLAll_Click()
{
    downloadEvents(true);
}

void KRPPresentVX200Data::DLSelected_Click()
{
    downloadEvents(false);
}

void KRPPresentVX200Data::downloadEvents(bool all)
{
    if (isBusy())
        return; // one dialogue at a time on the port
    std::optional<comms::Dialogue> guard(std::in_place, *this);
    if (!all)
        Abort_Flag = QStringLiteral("No");
    const int n = std::max(0, comms::Instrument_Event_Count);
    bool any = n > 0;
    if (!all) {
        any = false;
        for (int r = 1; r <= n; ++r)
            any = any || isMarked(r);
    }
    if (!any) {
        platform::dialogs::MsgBox(LoadResString(1422), platform::dialogs::vbOKOnly);
    } else {
        downloading_ = true;
        runDownload(all, n);
        downloading_ = false;
        // Closed during the run: the link goes now that the run is over.
        if (isUnloadPending())
            releaseLink();
    }
    guard.reset(); // the run is over: this unload closes the window, it aborts nothing
    if (isLoaded() && common::Settings_Cache.comType == QLatin1String("Modem"))
        Unload();
}

void KRPPresentVX200Data::runDownload(bool all, int n)
{
    if (!comms::openLinkPort()) { // closed by an Abort or a time-out: nothing can be asked
        platform::dialogs::MsgBox(reconnectText(),
                                  platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation,
                                  LoadResString(1556));
        return;
    }
    KRPDialog &dlg = Forms::KRPDialog();
    dlg.showModelCaption();
    dlg.Show(ui::vbModeless);
    dlg.setStatus(LoadResString(all ? 1421 : 1423));
    if (all)
        for (int r = 1; r <= n; ++r)
            comms::mark(*KRPDataDetail, r);
    serial::CommPort *port = comms::openLinkPort();
    if (port)
        port->setInBufferCount(0);
    carrierHeld_ = carrierHeld_ || (port && port->cdHolding());
    std::vector<MissedEvent> missed;
    int requested = 0;
    bool aborted = false;
    for (int r = 1; r <= n; ++r) {
        if (!all && !isMarked(r))
            continue;
        ++requested;
        const QString name = KRPDataDetail->TextMatrix(r, 1);
        if (aborted) { // after an Abort nothing more is asked
            unstoredRows_.insert(r);
            missed.push_back({name, vx200::EventOutcome::Aborted});
            continue;
        }
        const QString line = all ? LoadResString(1182) + QStringLiteral(" #") + QString::number(r) +
                                       QStringLiteral(" of ") + QString::number(n)
                                 : LoadResString(1182) + QStringLiteral(": ") + name;
        showStatus(line);
        dlg.setRunLine(line); // the dialogue's attempts follow it
        const vx200::EventOutcome outcome = downloadRow(r);
        aborted = outcome == vx200::EventOutcome::Aborted;
        if (outcome == vx200::EventOutcome::Received) {
            unstoredRows_.remove(r);
            continue;
        }
        unstoredRows_.insert(r);
        missed.push_back({name, outcome});
    }
    if (auto *d = ui::formIfLoaded<KRPDialog>()) {
        d->setRunLine(QString());
        d->Hide();
    }
    const bool saveFailed = std::any_of(missed.begin(), missed.end(), [](const MissedEvent &m) {
        return m.outcome == vx200::EventOutcome::NotSaved;
    });
    if (saveFailed)
        platform::dialogs::MsgBox(lstfolders->Path() + QLatin1Char(' ') + LoadResString(1331),
                                  platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation);
    if (!missed.empty())
        platform::dialogs::MsgBox(
            notDownloadedText(missed) +
                (comms::openLinkPort() ? QString() : QLatin1Char('\n') + reconnectText()),
            platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation, LoadResString(1556));
    else if (requested > 0)
        platform::dialogs::MsgBox(
            LoadResString(EventsDownloaded).arg(requested).arg(lstfolders->Path()),
            platform::dialogs::vbOKOnly, LoadResString(1347));
}

// One event: its command, and its file once the instrument answered it with
// exactly one record. An event not saved keeps its mark, so a later download
// of the marked events asks for exactly those again. Nothing is sent once
// the line is gone or the window closes.
vx200::EventOutcome KRPPresentVX200Data::downloadRow(int row)
{
    auto line = [this] {
        serial::CommPort *port = comms::openLinkPort();
        return vx200::lineState(port && !isUnloadPending(), carrierHeld_,
                                port && port->cdHolding());
    };
    const int abortsBefore = KRPDialog::abortsPressed();
    auto abortedSince = [abortsBefore] { return KRPDialog::abortsPressed() != abortsBefore; };
    auto unasked = [&line, &abortedSince] {
        return vx200::dialogueOutcome({line(), false, false, QString(), abortedSince()});
    };
    if (line() != vx200::LineState::Up)
        return unasked();
    KRPDataDetail->setRow(row);
    KRPDataDetail->setCol(1); // the dialogue's status line names the current cell
    const QString name = KRPDataDetail->Text();
    common::Command_Buffer = vx200::downloadCommand(name);
    wakeInstrument();
    if (line() != vx200::LineState::Up)
        return unasked();
    const int timeoutsBefore = Forms::KRPDialog().link().replyTimeouts();
    Forms::KRPDialog().InstructVX200();
    auto *dlg = ui::formIfLoaded<KRPDialog>(); // Abort unloads it
    const vx200::EventOutcome outcome =
        vx200::dialogueOutcome({line(), Abort_Flag == QLatin1String("No"),
                                dlg && dlg->link().replyTimeouts() != timeoutsBefore,
                                common::Receive_Buffer, abortedSince()});
    if (outcome != vx200::EventOutcome::Received)
        return outcome;
    if (common::Save_VXB_Unique(lstfolders->Path(), vx200::eventFileName(name)).isEmpty())
        return vx200::EventOutcome::NotSaved;
    comms::unmarkStored(*KRPDataDetail, row);
    return vx200::EventOutcome::Received;
}
