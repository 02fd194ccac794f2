#include "link/Exchange.h"

#include "link/Unlock.h"
#include "link/VxFrames.h"

#include "common/Crc.h"
#include "common/Downloads.h"
#include "common/LinkBuffers.h"
#include "platform/serial/CommPort.h"

namespace vxlink {

bool abortRequested()
{
    return common::Abort_Flag == QLatin1String("Yes");
}

using common::Receive_Buffer;
using platform::clock::current;

namespace {

constexpr double PollSeconds = 0.5;

bool isEventRequest(const QString& request)
{
    return request.startsWith(QLatin1String("DEM"));
}

void pumpOnce(const Line& line)
{
    if (line.pump) line.pump();
}

// One send as the status line shows it: its text is kept and given back.
Ended collectShown(const Line& line, const QString& request, bool& done, bool honoursAbort)
{
    if (line.sending) line.sending();
    const Ended how = sendAndCollect(line, request, done, honoursAbort);
    if (line.sent) line.sent();
    return how;
}

bool lineGone(Ended how)
{
    return how == Ended::NotOpen || how == Ended::CarrierLost;
}

// Marks the port's input secret for a collection, and plain again after
// (on the port the line has then: a window that closed took its port away).
class SecretInput {
public:
    SecretInput(const Line& line, bool secret) : line_(line), secret_(secret && line.port) { mark(true); }
    ~SecretInput() { mark(false); }
    SecretInput(const SecretInput&) = delete;
    SecretInput& operator=(const SecretInput&) = delete;

private:
    void mark(bool on)
    {
        if (!secret_) return;
        if (serial::CommPort* port = line_.port()) port->setInputSecret(on);
    }
    const Line& line_;
    bool secret_;
};

Ended collectTry(const Line& line, const Request& r, bool& done)
{
    const SecretInput secret(line, r.secretReply);
    Ended how = collectShown(line, r.text, done, r.honoursAbort);
    while (r.resendBelowChars > 0 && Receive_Buffer.size() < r.resendBelowChars && !abortRequested()) {
        // Without a line a resend returns at once: let the clock and the
        // window's reply timer move on.
        if (lineGone(how)) platform::clock::waitSeconds(PollSeconds, line.pump);
        else pumpOnce(line);
        how = collectShown(line, r.text, done, r.honoursAbort);
    }
    return how;
}

int findReply(const Request& r, qsizetype& at)
{
    for (size_t k = 0; k < r.replies.size(); ++k) {
        at = Receive_Buffer.indexOf(r.replies[k].header);
        if (at >= 0) return int(k);
    }
    return -1;
}

Verdict verdictOf(const Request& r, const ExpectedReply& expected, const QString& fromHeader)
{
    if (r.inspect) return r.inspect(fromHeader);
    return expected.crcMnemonic.isEmpty() ? Verdict::Accept : Verdict::CheckCrc;
}

TryReport tryOnce(const Line& line, const Request& r, const Hooks& hooks, int index, Outcome& out)
{
    TryReport t;
    t.index = index;
    common::Command_Buffer = replyMnemonicRequest(r.text);
    bool done = false;
    const Ended how = collectTry(line, r, done);
    if (hooks.collected) hooks.collected(Receive_Buffer);
    if (r.asHex) Receive_Buffer = replyAsHex(Receive_Buffer, line.replyMode);

    bool accepted = false;
    qsizetype at = -1;
    const int k = how == Ended::NotOpen ? -1 : findReply(r, at);
    t.headerFound = k >= 0;
    if (isEventRequest(r.text)) {
        accepted = done;  // the event converter took the reply
    } else if (t.headerFound) {
        const QString fromHeader = Receive_Buffer.mid(at);
        switch (verdictOf(r, r.replies[size_t(k)], fromHeader)) {
        case Verdict::Accept: accepted = true; break;
        case Verdict::Reject: break;
        case Verdict::CheckCrc: {
            QString crc;
            t.crcChecked = true;
            common::Check_Reply_CRC(t.crcPassed, r.replies[size_t(k)].crcMnemonic, crc);
            accepted = t.crcPassed;
            break;
        }
        }
    }
    if (accepted) {
        out.matched = k;
        out.reply = t.headerFound ? Receive_Buffer.mid(at) : Receive_Buffer;
    }

    if (accepted) t.status = Status::Ok;
    else if (r.honoursAbort && abortRequested()) t.status = Status::Cancelled;
    else if (lineGone(how)) t.status = Status::CarrierLost;
    else if (!t.headerFound && how == Ended::Silence) t.status = Status::Timeout;
    else t.status = Status::Protocol;
    return t;
}

bool retried(Status s)
{
    return s == Status::Timeout || s == Status::Protocol;
}

// An event reply at its completion point goes to the converter; one that
// names another event than the request (a late answer to an earlier
// request) is dropped, and collection goes on for the event asked for.
void takeEventReply(const QString& request, ReplyCollector& reply, bool& done)
{
    Receive_Buffer = reply.text();
    common::Process_Raw_Reply(done, reply.demStart() + 1);
    if (!done || common::convertedEventNumber() == demRequestEventNumber(request)) return;
    done = false;
    reply = ReplyCollector(request);
    Receive_Buffer.clear();
}

// Input still arriving from an earlier request (a late reply) is read and
// dropped before a new request goes out, so its reply starts clean.
void drainLateInput(serial::CommPort& port)
{
    port.setInBufferCount(0);
}

} // namespace

void writeRequest(serial::CommPort& port, const QString& request)
{
    const QByteArray bytes = (request + QLatin1Char('\r')).toLatin1();
    // The unlock request carries the instrument's unlock code: a trace shows it masked.
    if (request.startsWith(QLatin1String("UNL"))) port.outputSecret(bytes);
    else port.output(bytes);
}

Ended sendAndCollect(const Line& line, const QString& request, bool& done, bool honoursAbort,
                     UnlockTally* unlockTally)
{
    serial::CommPort* port = line.port ? line.port() : nullptr;
    if (!port || !port->portOpen()) return Ended::NotOpen;
    if (unlockTally) readPendingUnlockReplies(line, *unlockTally);
    else drainLateInput(*port);
    Receive_Buffer.clear();
    if (port->cdHolding()) {
        writeRequest(*port, request);
        if (unlockTally) unlockTally->sent(current().steadyMs());
    }

    ReplyCollector reply(request);
    const qint64 silenceMs = qint64(line.silenceSeconds * 1000);
    qint64 allowMs = qint64(firstReplyAllowanceSeconds(request, line.silenceSeconds) * 1000);
    // The silence clock runs on the steady counter, so midnight does not matter.
    qint64 lastGrowth = current().steadyMs();
    Ended how = Ended::Silence;
    const auto complete = [&] {
        return unlockTally ? unlockTally->answered() : reply.state() == Collected::Complete;
    };
    const auto allowance = [&] { return unlockTally ? unlockTally->waitMs(allowMs) : allowMs; };
    for (;;) {
        if (!port || !port->cdHolding()) how = Ended::CarrierLost;
        else if (current().steadyMs() - lastGrowth > allowance()) how = Ended::Silence;
        else if (done) how = Ended::EventAccepted;
        else if (complete()) how = Ended::Complete;
        else if (honoursAbort && abortRequested()) how = Ended::Cancelled;
        else {
            pumpOnce(line);
            platform::clock::waitSeconds(PollSeconds, line.pump);
            port = line.port();
            if (!port || !port->cdHolding()) continue;
            const QString in = QString::fromLatin1(port->input());
            if (in.isEmpty()) continue;
            reply.feed(in);
            lastGrowth = current().steadyMs();
            if (unlockTally) unlockTally->read(in, lastGrowth);
            allowMs = silenceMs;
            if (line.grew) line.grew();
            if (reply.state() == Collected::DemComplete) takeEventReply(request, reply, done);
            continue;
        }
        break;
    }
    Receive_Buffer = reply.text();
    return how;
}

Outcome exchange(const Line& line, const Request& request, const Hooks& hooks)
{
    Outcome out;
    for (int i = 0; i < request.tries; ++i) {
        if (request.honoursAbort && abortRequested()) {
            out.status = Status::Cancelled;
            break;
        }
        if (hooks.beforeTry) hooks.beforeTry(i);
        ++out.tries;
        const TryReport t = tryOnce(line, request, hooks, i, out);
        if (hooks.tried) hooks.tried(t);
        out.status = t.status;
        if (!retried(t.status)) break;
    }
    return out;
}

} // namespace vxlink
