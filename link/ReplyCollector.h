#pragma once
// Collects the reply to one request from the pieces a port delivers and
// tells when it is complete. Pure: no port, no clock, no window.
//
// The rules follow the request's first three characters:
// - "UNL": the reply is 14 characters;
// - "DEM": the header's length is not used; the reply is at its completion
//   point when it ends in CR LF and holds "DEM" or its hex text, and the
//   caller then has the event converter read it (the line's event-complete action);
// - any other: once 30 characters are in, the 8 length digits of the header
//   (binary or hex form) give the length, plus 4. A request that starts with
//   a line end (monitoring start and halt) finds no header of its own
//   characters, so its reply ends by silence only.

#include <QString>

#include <functional>

namespace vxlink {

enum class Collected { NeedMore, Complete, DemComplete };

// How a program reads the replies it collects. The workbench's rules are the default;
// the automatic caller has its own (dunmere/CallerLink.h).
struct CollectorRules {
    // The header's length is read once this many characters are in.
    qsizetype lengthReadableFrom = 30;
    // The frame length from the text and the reply's mnemonic; -1 while it cannot be
    // read yet (asked again as more arrives).
    std::function<long long(const QString &text, const QString &mnemonic)> lengthOf;
    // The 0-based start of an event reply at its completion point, else -1.
    std::function<qsizetype(const QString &text)> eventStartOf;
};

// replyLengthFromHeader and demReplyStart.
const CollectorRules &workbenchRules();

class ReplyCollector {
public:
    explicit ReplyCollector(const QString &request, const CollectorRules &rules = workbenchRules());

    // Appends what arrived and says how far the reply is.
    Collected feed(const QString &chars);
    Collected state() const;

    const QString &text() const { return text_; }
    // The mnemonic the header search uses ("DQS" for a DQM request).
    const QString &mnemonic() const { return mnemonic_; }
    // Position (0-based) of the event reply's start once at its completion point, else -1.
    qsizetype demStart() const;

private:
    const CollectorRules *rules_;
    QString text_;
    QString mnemonic_;
    bool event_ = false;
    bool lengthSet_ = false;
    long long expected_;
    int addend_ = 4;
};

// The request with a leading "DQM" turned into "DQS", as its reply is named.
QString replyMnemonicRequest(const QString &request);

// How long the first reply characters may take: `silenceSeconds`, or 30 s
// for the monitoring start, whose instrument answers only once armed.
double firstReplyAllowanceSeconds(const QString &request, double silenceSeconds);

} // namespace vxlink
