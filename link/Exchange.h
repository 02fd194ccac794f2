#pragma once
// One request and its reply over the instrument's port: send, collect,
// convert, check, and try again when the reply timed out or failed its
// check. The windows lend the port, their event pump and their status
// display; the exchange knows nothing of windows.
//
// Collection polls the port every 0.5 s on the platform clock and ends when
// the reply is complete, the line was silent for longer than the silence
// allowance (the first wait of a monitoring start is 30 s), the carrier
// is lost, or (for a request that honours it) the line's abort test is true.
// The line's reply buffer holds the reply as collected, then in the form the
// check reads (hex text when the request asks for it).
//
// The exchange keeps no state of its own: each program binds its own to the
// line (the reply buffer, the abort test, the event-complete action). The
// workbench binds its program-wide buffers (quillon/comms/WorkbenchLine.h),
// the automatic caller the values of its Caller.

#include "link/ReplyCollector.h"

#include "platform/clock/Clock.h"

#include <QString>

#include <functional>
#include <vector>

namespace serial {
class CommPort;
}

namespace vxlink {

enum class Status { Ok, Timeout, Protocol, CarrierLost, Cancelled };

// How a reply whose header was found is judged.
enum class Verdict { Accept, Reject, CheckCrc };

struct ExpectedReply {
    QString header;      // the header text the reply is searched for
    QString crcMnemonic; // checkReply's mnemonic (link/ReplyFrame.h); empty: no CRC test
};

struct Request {
    QString text;                       // sent with one CR appended
    std::vector<ExpectedReply> replies; // accepted replies, the preferred first
    int tries = 1;
    bool asHex = false; // converted to hex text by the reply mode before the search
    bool honoursAbort = true;
    // A shorter reply is asked for again within the same try, until the
    // abort test ends it (the log: the workbench link's reply deadline sets it).
    int resendBelowChars = 0;
    // The reply carries a secret (the modem unlock code): the port's trace
    // masks what is read while it is collected.
    bool secretReply = false;
    // Judges the reply from its header on; unset: CheckCrc when the reply
    // has a CRC mnemonic, Accept otherwise.
    std::function<Verdict(const QString &fromHeader)> inspect;
    // The reply as collected into the form the search and the check read;
    // unset: as collected, or hex text by the line's reply mode with asHex.
    std::function<QString(const QString &received)> convert;
    // With honoursAbort: false reads the abort test before each try only,
    // never within a collection.
    bool abortEndsCollection = true;
    // A try whose line was gone (port closed, carrier lost) is followed by
    // the next, as one that timed out.
    bool retryLostLine = false;
};

// What an event reply at its completion point turned out to be.
enum class EventReply {
    NotTaken,   // the converter did not accept it: collection goes on
    Taken,      // converted: the collection ends
    OtherEvent, // converted, but it names another event than the request (a late
                // reply to an earlier request): dropped, collection goes on
};

// What the program and its window lend to an exchange.
struct Line {
    // The program's own state.
    QString *reply = nullptr;      // the reply as collected; unset: one of the call's own
    QString *command = nullptr;    // the request as its reply names it ("DQS" for "DQM"); optional
    std::function<bool()> aborted; // the user asked to stop; unset: never
    // The program's converter takes an event reply whose "DEM" is at
    // `demPosition` (1-based) of the reply buffer; unset: never taken.
    std::function<EventReply(const QString &request, qsizetype demPosition)> eventComplete;
    const CollectorRules *rules = &workbenchRules();
    // Between two reads of the port: a wait of this many seconds, or the
    // clock's idle step when 0 (the automatic caller reads as fast as it can).
    double pollSeconds = 0.5;

    // The window's side.
    // Asked again after every wait: a window that closes takes its port away.
    std::function<serial::CommPort *()> port;
    platform::clock::Pump pump;    // window events during waits
    std::function<void()> sending; // a send begins (the status line remembers its text)
    std::function<void()> grew;    // a poll brought reply characters (the status stars)
    std::function<void()> sent;    // a collection ended (the status line gets its text back)
    double silenceSeconds = 2;     // CDelay
    QString replyMode;             // ".VXC" or ".VXH", learnt at unlock
};

struct TryReport {
    int index = 0; // 0-based
    Status status = Status::Timeout;
    bool headerFound = false;
    bool crcChecked = false;
    bool crcPassed = false;
};

// The handlers' own steps around each try.
struct Hooks {
    std::function<void(int index)> beforeTry;
    std::function<void(const QString &raw)> collected; // before any conversion
    std::function<void(const TryReport &)> tried;
};

struct Outcome {
    Status status = Status::Timeout;
    QString reply;    // from the accepted header on (checked form)
    int matched = -1; // index into Request::replies
    int tries = 0;    // tries made
};

Outcome exchange(const Line &line, const Request &request, const Hooks &hooks = {});

// How one collection ended.
enum class Ended { NotOpen, Complete, EventAccepted, Silence, CarrierLost, Cancelled };

// A sender that reads the replies itself (the unlock, whose late replies to
// earlier commands still count, link/Unlock.h) stands below a collection
// through these steps, every one set: `read` takes the input waiting before
// the send (in place of its being dropped) and every read after it, `sent`
// hears of the send, `complete` ends the collection in place of the reply's
// own completion, and `allowanceMs` turns the silence allowance into the
// wait for the line to speak again.
struct RequestHook {
    std::function<void(const QString &input, qint64 nowMs)> read;
    std::function<void(qint64 nowMs)> sent; // the request went out
    std::function<bool()> complete;
    std::function<qint64(qint64 silenceMs)> allowanceMs;
};

// The line's abort test: unset is never.
bool abortRequested(const Line &line);

// One send and collection into the line's reply buffer. With the port closed
// nothing is sent and the buffer keeps its content. Input of earlier
// requests is dropped before the send. An event reply at its completion
// point goes to the line's event-complete action, which sets done when it
// took the reply (a late reply naming another event is dropped and
// collection goes on); a done flag already true ends the collection.
// A request with a hook collects as the hook says (RequestHook).
Ended sendAndCollect(const Line &line, const QString &request, bool &done, bool honoursAbort,
                     const RequestHook *hook = nullptr);

// Writes a request with its CR. Every unlock frame goes through here.
void writeRequest(serial::CommPort &port, const QString &request);

} // namespace vxlink
