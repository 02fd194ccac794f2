#include "link/Exchange.h"

#include "link/ReplyFrame.h"
#include "link/VxFrames.h"

#include "common/Crc.h"
#include "platform/serial/CommPort.h"

namespace vxlink {

bool abortRequested(const Line &line)
{
    return line.aborted && line.aborted();
}

using platform::clock::current;

namespace {

constexpr double PollSeconds = 0.5;

bool isEventRequest(const QString &request)
{
    return request.startsWith(QLatin1String("DEM"));
}

void pumpOnce(const Line &line)
{
    if (line.pump)
        line.pump();
}

// One send as the status line shows it: its text is kept and given back.
Ended collectShown(const Line &line, const QString &request, bool &done, bool honoursAbort)
{
    if (line.sending)
        line.sending();
    const Ended how = sendAndCollect(line, request, done, honoursAbort);
    if (line.sent)
        line.sent();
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
    SecretInput(const Line &line, bool secret) : line_(line), secret_(secret && line.port)
    {
        mark(true);
    }
    ~SecretInput() { mark(false); }
    SecretInput(const SecretInput &) = delete;
    SecretInput &operator=(const SecretInput &) = delete;

private:
    void mark(bool on)
    {
        if (!secret_)
            return;
        if (serial::CommPort *port = line_.port())
            port->setInputSecret(on);
    }
    const Line &line_;
    bool secret_;
};

Ended collectTry(const Line &line, const Request &r, bool &done)
{
    const SecretInput secret(line, r.secretReply);
    const bool abortEnds = r.honoursAbort && r.abortEndsCollection;
    Ended how = collectShown(line, r.text, done, abortEnds);
    while (r.resendBelowChars > 0 && line.reply->size() < r.resendBelowChars &&
           !abortRequested(line)) {
        // Without a line a resend returns at once: let the clock and the
        // reply deadline move on.
        if (lineGone(how))
            platform::clock::waitSeconds(PollSeconds, line.pump);
        else
            pumpOnce(line);
        how = collectShown(line, r.text, done, abortEnds);
    }
    return how;
}

int findReply(const QString &buffer, const Request &r, qsizetype &at)
{
    for (size_t k = 0; k < r.replies.size(); ++k) {
        at = buffer.indexOf(r.replies[k].header);
        if (at >= 0)
            return int(k);
    }
    return -1;
}

Verdict verdictOf(const Request &r, const ExpectedReply &expected, const QString &fromHeader)
{
    if (r.inspect)
        return r.inspect(fromHeader);
    return expected.crcMnemonic.isEmpty() ? Verdict::Accept : Verdict::CheckCrc;
}

TryReport tryOnce(const Line &line, const Request &r, const Hooks &hooks, int index, Outcome &out)
{
    TryReport t;
    t.index = index;
    QString &buffer = *line.reply;
    if (line.command)
        *line.command = replyMnemonicRequest(r.text);
    bool done = false;
    const Ended how = collectTry(line, r, done);
    if (hooks.collected)
        hooks.collected(buffer);
    if (r.convert)
        buffer = r.convert(buffer);
    else if (r.asHex)
        buffer = replyAsHex(buffer, line.replyMode);

    bool accepted = false;
    qsizetype at = -1;
    const int k = how == Ended::NotOpen ? -1 : findReply(buffer, r, at);
    t.headerFound = k >= 0;
    if (isEventRequest(r.text)) {
        accepted = done; // the event converter took the reply
    } else if (t.headerFound) {
        const QString fromHeader = buffer.mid(at);
        switch (verdictOf(r, r.replies[size_t(k)], fromHeader)) {
        case Verdict::Accept:
            accepted = true;
            break;
        case Verdict::Reject:
            break;
        case Verdict::CheckCrc: {
            t.crcChecked = true;
            t.crcPassed = checkReply(buffer, r.replies[size_t(k)].crcMnemonic).passed;
            accepted = t.crcPassed;
            break;
        }
        }
    }
    if (accepted) {
        out.matched = k;
        out.reply = t.headerFound ? buffer.mid(at) : buffer;
    }

    if (accepted)
        t.status = Status::Ok;
    else if (r.honoursAbort && abortRequested(line))
        t.status = Status::Cancelled;
    else if (lineGone(how))
        t.status = Status::CarrierLost;
    else if (!t.headerFound && how == Ended::Silence)
        t.status = Status::Timeout;
    else
        t.status = Status::Protocol;
    return t;
}

bool retried(const Request &r, Status s)
{
    return s == Status::Timeout || s == Status::Protocol ||
           (r.retryLostLine && s == Status::CarrierLost);
}

// An event reply at its completion point goes to the line's converter; one
// that names another event than the request (a late answer to an earlier
// request) is dropped, and collection goes on for the event asked for.
void takeEventReply(const Line &line, const QString &request, ReplyCollector &reply, bool &done)
{
    *line.reply = reply.text();
    if (!line.eventComplete)
        return;
    switch (line.eventComplete(request, reply.demStart() + 1)) {
    case EventReply::NotTaken:
        break;
    case EventReply::Taken:
        done = true;
        break;
    case EventReply::OtherEvent:
        reply = ReplyCollector(request, *line.rules);
        line.reply->clear();
        break;
    }
}

// Between two reads of the port.
void pollWait(const Line &line)
{
    if (line.pollSeconds > 0)
        platform::clock::waitSeconds(line.pollSeconds, line.pump);
    else
        current().idle();
}

// Input still arriving from an earlier request (a late reply) is read and
// dropped before a new request goes out, so its reply starts clean.
void drainLateInput(serial::CommPort &port)
{
    port.setInBufferCount(0);
}

// A line bound to no reply buffer collects into one of its own for the call.
template <typename Step> auto withOwnReply(const Line &line, Step step)
{
    QString reply;
    Line own = line;
    own.reply = &reply;
    return step(own);
}

} // namespace

void writeRequest(serial::CommPort &port, const QString &request)
{
    const QByteArray bytes = (request + QLatin1Char('\r')).toLatin1();
    // The unlock request carries the instrument's unlock code: a trace shows it masked.
    if (request.startsWith(QLatin1String("UNL")))
        port.outputSecret(bytes);
    else
        port.output(bytes);
}

Ended sendAndCollect(const Line &line, const QString &request, bool &done, bool honoursAbort,
                     const RequestHook *hook)
{
    if (!line.reply)
        return withOwnReply(line, [&](const Line &own) {
            return sendAndCollect(own, request, done, honoursAbort, hook);
        });
    serial::CommPort *port = line.port ? line.port() : nullptr;
    if (!port || !port->portOpen())
        return Ended::NotOpen;
    if (hook)
        hook->read(QString::fromLatin1(port->input()), current().steadyMs());
    else
        drainLateInput(*port);
    QString &buffer = *line.reply;
    buffer.clear();
    if (port->cdHolding()) {
        writeRequest(*port, request);
        if (hook)
            hook->sent(current().steadyMs());
    }

    ReplyCollector reply(request, *line.rules);
    const qint64 silenceMs = qint64(line.silenceSeconds * 1000);
    qint64 allowMs = qint64(firstReplyAllowanceSeconds(request, line.silenceSeconds) * 1000);
    // The silence clock runs on the steady counter, so midnight does not matter.
    qint64 lastGrowth = current().steadyMs();
    Ended how = Ended::Silence;
    const auto complete = [&] {
        return hook ? hook->complete() : reply.state() == Collected::Complete;
    };
    const auto allowance = [&] { return hook ? hook->allowanceMs(allowMs) : allowMs; };
    for (;;) {
        if (!port || !port->cdHolding())
            how = Ended::CarrierLost;
        else if (current().steadyMs() - lastGrowth > allowance())
            how = Ended::Silence;
        else if (done)
            how = Ended::EventAccepted;
        else if (complete())
            how = Ended::Complete;
        else if (honoursAbort && abortRequested(line))
            how = Ended::Cancelled;
        else {
            pumpOnce(line);
            pollWait(line);
            port = line.port();
            if (!port || !port->cdHolding())
                continue;
            const QString in = QString::fromLatin1(port->input());
            if (in.isEmpty())
                continue;
            reply.feed(in);
            lastGrowth = current().steadyMs();
            if (hook)
                hook->read(in, lastGrowth);
            allowMs = silenceMs;
            if (line.grew)
                line.grew();
            if (reply.state() == Collected::DemComplete)
                takeEventReply(line, request, reply, done);
            continue;
        }
        break;
    }
    buffer = reply.text();
    return how;
}

Outcome exchange(const Line &line, const Request &request, const Hooks &hooks)
{
    if (!line.reply)
        return withOwnReply(line, [&](const Line &own) { return exchange(own, request, hooks); });
    Outcome out;
    for (int i = 0; i < request.tries; ++i) {
        if (request.honoursAbort && abortRequested(line)) {
            out.status = Status::Cancelled;
            break;
        }
        if (hooks.beforeTry)
            hooks.beforeTry(i);
        ++out.tries;
        const TryReport t = tryOnce(line, request, hooks, i, out);
        if (hooks.tried)
            hooks.tried(t);
        out.status = t.status;
        if (!retried(request, t.status))
            break;
    }
    return out;
}

} // namespace vxlink
