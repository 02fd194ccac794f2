/*
 * Runs the instrument dialogues over one owned serial port: an operation builds a request, sends
 * it with vxlink::exchange over a line from lineFor_, and reports through the view. line() wraps
 * the lent line's pump so that its waits also look at the reply deadline; once that has expired,
 * the dialogue's own ending runs, or the port closes and the abort flag goes up. Replies and the
 * stop signal pass through the shared buffers in common. The unlock belongs first, because it
 * learns the reply mode that the summary, clock and record reads use.
 */
#include "quillon/comms/WorkbenchLink.h"

#include "common/EventRecord.h"
#include "common/LinkBuffers.h"
#include "common/SettingsCache.h"
#include "link/Requests.h"
#include "link/Unlock.h"
#include "link/VxFrames.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/serial/CommPort.h"
#include "platform/settings/Settings.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "texts/Texts.h"

#include <utility>

namespace comms {

bool Summary_Retry = false;

using texts::LoadResString;

namespace {

constexpr double HaltReplySeconds = 30;
constexpr double StartReplySeconds = 60;

// TDelay: the seconds a reply may take.
double replySeconds()
{
    // vb::Val gives 0 for text without a leading number, so an empty TDelay ends up as no deadline
    // in armReplyDeadline().
    return vb::Val(common::Settings_Cache.TDelay);
}

// Each summary try starts from an empty reply, after its status text.
vxlink::Hooks withClearedReply(vxlink::Hooks hooks, std::function<void()> status)
{
    // Replaces a beforeTry already set in hooks. The status function is captured by copy because
    // the hook outlives this call.
    hooks.beforeTry = [status](int) {
        common::Receive_Buffer.clear();
        status();
    };
    return hooks;
}

} // namespace

WorkbenchLink::WorkbenchLink(LinkView &view, LineFor lineFor)
    : view_(view), lineFor_(std::move(lineFor)), port_(std::make_unique<serial::CommPort>())
{}

WorkbenchLink::~WorkbenchLink() = default;

void WorkbenchLink::resetPort()
{
    stopReplyDeadline(); // the dialogue went with its port
    // The assignment destroys the old port, so a reference from port() or a pointer from
    // reopenPort() taken earlier must not be used afterwards.
    port_ = std::make_unique<serial::CommPort>();
}

QString WorkbenchLink::defaultUnlockCode()
{
    return platform::settings::GetSetting(QStringLiteral("Quillon"), QStringLiteral("Startup"),
                                          QStringLiteral("DefaultUnlockCode"),
                                          QStringLiteral("6194"));
}

vxlink::Line WorkbenchLink::line(const QString &replyMode)
{
    vxlink::Line l = lineFor_(replyMode);
    // The wrapped pump captures this link, so the line must not outlive it.
    l.pump = watched(std::move(l.pump));
    return l;
}

void WorkbenchLink::armReplyDeadline(double seconds, DeadlineEnding ending)
{
    // The cast drops fractions of a millisecond: 30 s gives 30000, 0.0005 s gives 0 and so no
    // deadline.
    replyDeadlineMs_ = int(1000 * seconds);
    if (replyDeadlineMs_ <= 0) {
        stopReplyDeadline(); // a TDelay of 0 (or none) sets no deadline
        return;
    }
    replyDeadline_ = platform::clock::Deadline::afterMs(replyDeadlineMs_);
    deadlineEnding_ = std::move(ending);
}

void WorkbenchLink::holdReplyDeadline(double seconds)
{
    // A running deadline of equal length keeps its start point and its ending, so a wait that
    // calls this repeatedly cannot push the end away. Another length starts afresh with the link's
    // own ending.
    if (!replyDeadline_ || replyDeadlineMs_ != int(1000 * seconds))
        armReplyDeadline(seconds);
}

void WorkbenchLink::stopReplyDeadline()
{
    replyDeadline_.reset();
    deadlineEnding_ = {};
}

platform::clock::Pump WorkbenchLink::watched(platform::clock::Pump pump)
{
    return [this, pump = std::move(pump)] {
        // Window events go first, so a handler that stops or restarts the deadline is heeded by
        // the check in the same round.
        if (pump)
            pump();
        if (replyDeadline_ && replyDeadline_->expired())
            endAtReplyDeadline();
    };
}

void WorkbenchLink::endAtReplyDeadline()
{
    // The ending is taken out and the deadline stopped before anything else runs: the ending or
    // the box may pump events again, and an expired deadline still in place would end the same
    // dialogue twice.
    const DeadlineEnding ending = std::move(deadlineEnding_);
    stopReplyDeadline();
    // Counted before the ending is chosen, so dialogues with their own ending raise the number
    // too.
    ++replyTimeouts_;
    if (ending) {
        ending();
        return;
    }
    // Closed ahead of the box, so the line is not held open while the box waits for the user.
    closePort();
    view_.showNotice(LoadResString(1418) + QLatin1Char(' ') + LoadResString(1211),
                     LoadResString(1079));
    Summary_Retry = true;
    // A line bound by bindWorkbenchState() reads this flag as the request to stop.
    common::Abort_Flag = QStringLiteral("Yes");
    view_.hideLinkWindow();
    view_.hideDownloadWindowInFront();
}

void WorkbenchLink::wakeInstrument()
{
    if (port_->portOpen())
        port_->output(QByteArrayLiteral("\r\n"));
}

UnlockResult WorkbenchLink::unlock()
{
    return unlockOrLock(false);
}

UnlockResult WorkbenchLink::lock()
{
    if (!port_->portOpen())
        return UnlockResult::NotSent;
    return unlockOrLock(true);
}

UnlockResult WorkbenchLink::unlockOrLock(bool lock)
{
    // The default code is stored, not just used once, so a later lock() sends the same one.
    if (port_->cdHolding() && unlockCode_.isEmpty()) {
        unlockCode_ = defaultUnlockCode();
        view_.showUnlockCode(unlockCode_);
    }
    const QString code = unlockCode_.left(4);
    if (code.isEmpty())
        return UnlockResult::NotSent;
    view_.showLinkWindow();
    view_.showStatus(lock ? QStringLiteral("LOCKING instrument - PLEASE WAIT")
                          : LoadResString(1171));
    // Both forms recognise the VX300 and the VX400 answer.
    const vxlink::UnlockOutcome o = vxlink::unlockInstrument(
        line(replyMode()), code, lock ? vxlink::LockState::Locked : vxlink::LockState::Unlocked);
    // Set after a failed command too: an instrument not reached leaves ".VXH", the same as one
    // that answered in hex form.
    learnReplyMode(o.reached && o.binaryForm ? QStringLiteral(".VXC") : QStringLiteral(".VXH"));
    if (!o.reached)
        return UnlockResult::Failed;
    if (lock)
        return UnlockResult::Locked;
    // Only an unlock gets here; a lock leaves the instrument code as the last unlock set it.
    common::Instrument_Code = o.vx400 ? QStringLiteral("VX4") : QStringLiteral("VX3");
    return UnlockResult::Unlocked;
}

void WorkbenchLink::learnReplyMode(const QString &mode)
{
    replyMode_ = mode;
    view_.showReplyMode(mode);
}

void WorkbenchLink::showConversionProgress(qsizetype length)
{
    // Updates come only where i * 100 divides evenly by the length: 200 characters give 100
    // updates, 150 give one at every third character, from 2% to 100%. A length of 0 never enters
    // the loop, so the division by it does not happen.
    for (qsizetype i = 1; i <= length; ++i)
        if (i * 100 % length == 0)
            view_.showStatus(LoadResString(1413) +
                             vb::Format(double(i * 100 / length), QStringLiteral("###")) +
                             QLatin1Char('%'));
}

bool WorkbenchLink::requestSummary()
{
    view_.showStatus(LoadResString(1172) + QStringLiteral(" ..... "));
    wakeInstrument();
    vxlink::Hooks hooks;
    hooks.collected = [this](const QString &raw) {
        view_.showStatus(LoadResString(1413));
        showConversionProgress(raw.size());
    };
    vxlink::Outcome o = vxlink::exchange(line(replyMode()), vxlink::quickSummaryRequest(),
                                         withClearedReply(hooks, [] {}));
    if (o.status != vxlink::Status::Ok && o.status != vxlink::Status::Cancelled)
        o = vxlink::exchange(line(replyMode()), vxlink::fullSummaryRequest(),
                             withClearedReply(hooks, [this] {
                                 view_.showStatus(LoadResString(1412) + QStringLiteral(" ..... ") +
                                                  LoadResString(1261));
                             }));
    // A cancelled request ends here as well, with the same notice and abort flag as an unanswered
    // one.
    if (o.status != vxlink::Status::Ok) {
        view_.showNotice(QStringLiteral("Summary not received"), LoadResString(1396));
        common::Abort_Flag = QStringLiteral("Yes");
        view_.showSummaryLost();
        return false;
    }
    // Callers decode this buffer, so it must hold the accepted reply and not what the last try
    // left there.
    common::Receive_Buffer = o.reply;
    if (!common::Settings_Cache.DisplayTime)
        view_.hideLinkWindow();
    return true;
}

std::optional<QString> WorkbenchLink::readClock(const std::function<void(int)> &unheadedTry)
{
    wakeInstrument();
    view_.showStatus(LoadResString(1170));
    common::Receive_Buffer.clear();
    vxlink::Hooks hooks;
    // Holding unheadedTry by reference is enough, since the hooks live no longer than this call.
    hooks.tried = [this, &unheadedTry](const vxlink::TryReport &t) {
        if (!t.headerFound)
            unheadedTry(t.index + 1);
        else if (t.crcChecked && !t.crcPassed)
            view_.showStatus(QStringLiteral("CRC failure count ") + QString::number(t.index) +
                             QStringLiteral(" of 3"));
    };
    const vxlink::Outcome o = vxlink::exchange(line(replyMode()), vxlink::clockRequest(), hooks);
    if (o.status != vxlink::Status::Ok)
        return std::nullopt;
    common::Receive_Buffer = o.reply;
    const std::optional<vxlink::ClockReading> clock = vxlink::parseClock(o.reply);
    if (!clock)
        return std::nullopt;
    return clock->text;
}

instrument::ReadResult WorkbenchLink::readRecord(instrument::RecordKind kind,
                                                 const instrument::ReadHooks &hooks)
{
    return instrument::readRecord(line(replyMode()), kind, hooks);
}

void WorkbenchLink::requestEvent(const QString &eventNo, const QString &replyMode)
{
    if (!port_->portOpen())
        port_->setPortOpen(true);
    const vxlink::Line l = line(replyMode);
    // A flag left at "Yes" by an earlier dialogue would make abortRequested() true from the start.
    common::Abort_Flag = QStringLiteral("No");
    // The outcome is not passed on; a caller judges the request by Receive_Buffer and
    // replyTimeouts().
    vxlink::exchange(l, vxlink::eventRequest(eventNo.toInt(), l.replyMode));
    writeScratch("event", common::Receive_Buffer);
    stopReplyDeadline();
}

vxlink::Outcome
WorkbenchLink::requestLog(const QString &replyMode,
                          const std::function<void(const vxlink::TryReport &)> &tried)
{
    const vxlink::Line l = line(replyMode);
    const double trySeconds = replySeconds();
    vxlink::Hooks hooks;
    // The deadline is armed anew here, so a try gets the full TDelay and not the rest of the one
    // before. The line is held by reference and has to stay declared ahead of the exchange.
    hooks.beforeTry = [this, &l, trySeconds](int) {
        common::Receive_Buffer.clear();
        common::Abort_Flag = QStringLiteral("No");
        armReplyDeadline(trySeconds);
        l.pump();
    };
    hooks.collected = [this, &replyMode](const QString &raw) {
        // Stopped once the reply is in, so writing the scratch files does not use up its time.
        stopReplyDeadline();
        writeScratch("e.txt", raw);
        writeScratch("e.txt", vxlink::replyAsHex(raw, replyMode));
    };
    hooks.tried = tried;
    return vxlink::exchange(l, vxlink::logRequest(), hooks);
}

bool WorkbenchLink::monitoringCommand(const vxlink::Request &request, const QString &replyMode,
                                      double seconds, bool pumpBeforeTry)
{
    // Armed once for the whole command, unlike in requestLog(), so the seconds bound the repeats
    // together.
    armReplyDeadline(seconds);
    // Bytes that arrived earlier could otherwise be read as the confirmation.
    if (port_->portOpen())
        port_->setInBufferCount(0);
    const vxlink::Line l = line(replyMode);
    vxlink::Hooks hooks;
    if (pumpBeforeTry)
        hooks.beforeTry = [&l](int) { l.pump(); };
    const bool confirmed = vxlink::exchange(l, request, hooks).status == vxlink::Status::Ok;
    stopReplyDeadline();
    return confirmed;
}

bool WorkbenchLink::haltMonitoring(const QString &replyMode)
{
    // Repeated until confirmed, the port closes, the carrier drops, the
    // deadline passes or the user stops it.
    return monitoringCommand(vxlink::haltRequest(), replyMode, HaltReplySeconds, true);
}

bool WorkbenchLink::startMonitoring(const QString &replyMode)
{
    return monitoringCommand(vxlink::startRequest(), replyMode, StartReplySeconds, false);
}

serial::CommPort *WorkbenchLink::reopenPort(int number, const QString &settings, bool dtr)
{
    closePort();
    // The first failing step ends the chain, and a number or settings already accepted stay set on
    // the port. The returned pointer remains owned by the link.
    if (!port_->setCommPort(number) || !port_->setSettings(settings) || !port_->setPortOpen(true))
        return nullptr;
    port_->setDtr(dtr);
    return port_.get();
}

void WorkbenchLink::closePort()
{
    if (port_->portOpen())
        port_->setPortOpen(false);
}

void writeScratch(const char *name, const QString &text)
{
    // toLatin1 gives one byte per character up to 0xFF, so a reply collected as raw characters
    // keeps its bytes.
    platform::fs::writeFileOwnerOnly(
        platform::fs::Paths::join(platform::fs::Paths::workFolder(), QString::fromLatin1(name)),
        text.toLatin1() + "\r\n");
}

} // namespace comms
