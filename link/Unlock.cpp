/*
 * Drives a toggling command until the reply to the last one sent tells the wanted state.
 * unlockInstrument runs unlockTries once for each reply form over one tally; each try sends
 * through sendAndCollect, whose hook feeds input and send times into that tally. Late replies
 * therefore stay matched to their own commands, and a new command goes out only after the pending
 * input has been read.
 */
#include "link/Unlock.h"

#include "link/ReplyHeaders.h"
#include "platform/clock/Clock.h"
#include "platform/serial/CommPort.h"

namespace vxlink {

namespace {

// "UNLx" as hex text; the three characters after it tell the state.
const QLatin1String ReplyStart("554E4C78");
// Seven header characters, as in "UNLx010", at two hex digits each.
constexpr qsizetype ReplyChars = 14;

struct Known {
    const ReplyHeader &header;
    LockState state;
    bool vx400;
};

const Known KnownReplies[] = {
    {UnlockedVx300, LockState::Unlocked, false},
    {UnlockedVx400, LockState::Unlocked, true},
    {LockedReply, LockState::Locked, false},
};

} // namespace

QString unlockCommand(const QString &code, bool binaryForm)
{
    return QStringLiteral("UNL") + code.left(4) + (binaryForm ? QStringLiteral("B") : QString());
}

void UnlockTally::sent(qint64 nowMs)
{
    sentMs_.push_back(nowMs);
}

void UnlockTally::read(const QString &input, qint64 nowMs)
{
    const QString text = tail_ + input;
    // The kept tail is at most 13 characters, one short of a reply, so a finished reply cannot be
    // counted twice. If 10 characters of a reply end one read, they are kept and the next 4
    // complete it.
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(ReplyStart); at >= 0; at = text.indexOf(ReplyStart, from)) {
        if (text.size() - at < ReplyChars) {
            from = at; // arriving: kept for the next read
            break;
        }
        const QStringView reply = QStringView(text).mid(at, ReplyChars);
        for (const Known &k : KnownReplies)
            if (reply == QLatin1String(k.header.hex))
                take(k.state, k.vx400, nowMs);
        // A reply whose state is none of the known three is stepped over whole and leaves the
        // tally unchanged.
        from = at + ReplyChars;
    }
    // Keep only what may still begin a reply.
    tail_ = text.mid(std::max(from, text.size() - (ReplyChars - 1)));
}

// replies_ is both the count of matched replies and the index of the oldest unanswered command. A
// surplus reply changes the state but has no send time to measure lateness from.
void UnlockTally::take(LockState state, bool vx400, qint64 nowMs)
{
    last_ = state;
    vx400_ = vx400;
    if (replies_ < sentMs_.size())
        lateMs_ = std::max(lateMs_, nowMs - sentMs_[replies_++]);
}

qint64 UnlockTally::waitMs(qint64 silenceMs) const
{
    // With 2000 ms of silence allowed, a worst lateness of 3500 waits 5500, while one of 1500
    // still waits 2000.
    return lateMs_ > silenceMs ? lateMs_ + silenceMs : silenceMs;
}

void UnlockTally::forgetUnanswered()
{
    // Dropping the unmatched send times makes answered() true again and lets the next reply pair
    // with the next command.
    sentMs_.resize(replies_);
}

void UnlockTally::restartIfNothingHeard()
{
    if (!heardAny())
        sentMs_.clear();
}

void readPendingUnlockReplies(const Line &line, UnlockTally &tally)
{
    serial::CommPort *port = line.port ? line.port() : nullptr;
    if (!port || !port->portOpen())
        return;
    tally.read(QString::fromLatin1(port->input()), platform::clock::current().steadyMs());
}

namespace {

// The tally reads every unlock collection: the late replies of earlier
// commands too, and it says when every command has its reply.
RequestHook tallyHook(UnlockTally &tally)
{
    // The hook holds the tally by reference, so the tally must outlive it.
    RequestHook hook;
    hook.read = [&tally](const QString &input, qint64 nowMs) { tally.read(input, nowMs); };
    hook.sent = [&tally](qint64 nowMs) { tally.sent(nowMs); };
    hook.complete = [&tally] { return tally.answered(); };
    hook.allowanceMs = [&tally](qint64 silenceMs) { return tally.waitMs(silenceMs); };
    return hook;
}

} // namespace

UnlockOutcome unlockTries(const Line &line, const QString &request, LockState target, int tries,
                          UnlockTally &tally, const std::function<bool()> &stopped)
{
    UnlockOutcome out;
    const RequestHook hook = tallyHook(tally);
    const auto reached = [&] { return tally.answered() && tally.last() == target; };
    for (int i = 0; i < tries && !out.reached && !(stopped && stopped()); ++i) {
        readPendingUnlockReplies(line, tally);
        if (reached())
            break;
        if (line.sending)
            line.sending();
        bool done = false;
        sendAndCollect(line, request, done, false, &hook);
        if (line.sent)
            line.sent();
        ++out.sent;
        // The line was quiet for as long as the instrument takes: what did
        // not come is not coming.
        if (tally.heardAny() && !tally.answered())
            tally.forgetUnanswered();
        out.reached = reached();
    }
    // Needed for the break above, which leaves the loop before out.reached is set.
    out.reached = reached();
    out.vx400 = out.reached && tally.lastFromVx400();
    return out;
}

UnlockOutcome unlockInstrument(const Line &line, const QString &code, LockState target)
{
    UnlockTally tally;
    UnlockOutcome out;
    for (const bool binaryForm : {true, false}) {
        tally.restartIfNothingHeard();
        // unlockTries returns a fresh outcome counting its own commands only, so the first form's
        // count is carried over here.
        const int sentBefore = out.sent;
        out = unlockTries(line, unlockCommand(code, binaryForm), target, UnlockTriesPerForm, tally);
        out.sent += sentBefore;
        out.binaryForm = binaryForm;
        if (out.reached)
            break;
    }
    return out;
}

} // namespace vxlink
