#pragma once
// One request and its reply over the instrument's port: send, collect,
// convert, check, and try again when the reply timed out or failed its
// check. The windows lend the port, their event pump and their status
// display; the exchange knows nothing of windows.
//
// Collection polls the port every 0.5 s on the platform clock and ends when
// the reply is complete, the line was silent for longer than the silence
// allowance (the first wait of a monitoring start is 30 s), the carrier
// is lost, or (for a request that honours it) common::Abort_Flag is "Yes".
// common::Receive_Buffer holds the reply as collected, then in the form the
// check reads (hex text when the request asks for it).

#include "link/ReplyCollector.h"

#include "platform/clock/Clock.h"

#include <QString>

#include <functional>
#include <vector>

namespace serial {
class CommPort;
}

namespace vxlink {

class UnlockTally;

// The user asked to stop: common::Abort_Flag is "Yes".
bool abortRequested();

enum class Status { Ok, Timeout, Protocol, CarrierLost, Cancelled };

// How a reply whose header was found is judged.
enum class Verdict { Accept, Reject, CheckCrc };

struct ExpectedReply {
    QString header;        // the header text the reply is searched for
    QString crcMnemonic;   // common::Check_Reply_CRC's mnemonic; empty: no CRC test
};

struct Request {
    QString text;                        // sent with one CR appended
    std::vector<ExpectedReply> replies;  // accepted replies, the preferred first
    int tries = 1;
    bool asHex = false;                  // converted to hex text by the reply mode before the search
    bool honoursAbort = true;
    // A shorter reply is asked for again within the same try, until the
    // abort flag ends it (the log: the window's reply timer sets it).
    int resendBelowChars = 0;
    // The reply carries a secret (the modem unlock code): the port's trace
    // masks what is read while it is collected.
    bool secretReply = false;
    // Judges the reply from its header on; unset: CheckCrc when the reply
    // has a CRC mnemonic, Accept otherwise.
    std::function<Verdict(const QString& fromHeader)> inspect;
};

// What the window side lends to an exchange.
struct Line {
    // Asked again after every wait: a window that closes takes its port away.
    std::function<serial::CommPort*()> port;
    platform::clock::Pump pump;          // window events during waits
    std::function<void()> sending;       // a send begins (the status line remembers its text)
    std::function<void()> grew;          // a poll brought reply characters (the status stars)
    std::function<void()> sent;          // a collection ended (the status line gets its text back)
    double silenceSeconds = 2;           // CDelay
    QString replyMode;                   // ".VXC" or ".VXH", learnt at unlock
};

struct TryReport {
    int index = 0;             // 0-based
    Status status = Status::Timeout;
    bool headerFound = false;
    bool crcChecked = false;
    bool crcPassed = false;
};

// The handlers' own steps around each try.
struct Hooks {
    std::function<void(int index)> beforeTry;
    std::function<void(const QString& raw)> collected;  // before any conversion
    std::function<void(const TryReport&)> tried;
};

struct Outcome {
    Status status = Status::Timeout;
    QString reply;            // from the accepted header on (checked form)
    int matched = -1;         // index into Request::replies
    int tries = 0;            // tries made
};

Outcome exchange(const Line& line, const Request& request, const Hooks& hooks = {});

// How one collection ended.
enum class Ended { NotOpen, Complete, EventAccepted, Silence, CarrierLost, Cancelled };

// One send and collection into common::Receive_Buffer. With the port closed
// nothing is sent and the buffer keeps its content. Input of earlier
// requests is dropped before the send. An event reply at its completion
// point goes to common::Process_Raw_Reply, which sets done when the
// converter accepts it and the event converted is the one requested (a
// late reply naming another event is dropped and collection goes on); a
// done flag already true ends the collection.
// An unlock command collects with a tally (link/Unlock.h): the input of
// earlier commands is read into it, not dropped, and the collection ends
// when every command sent has its reply or the line was quiet for the
// tally's wait.
Ended sendAndCollect(const Line& line, const QString& request, bool& done, bool honoursAbort,
                     UnlockTally* unlockTally = nullptr);

// Writes a request with its CR. Every unlock frame goes through here.
void writeRequest(serial::CommPort& port, const QString& request);

} // namespace vxlink
