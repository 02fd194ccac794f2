#pragma once
// The modem's side of a telephone call as pure rules, without a port or a
// window: what the replies collected after "ATDT" mean, the text a failed
// dial reports, and which numbers may be dialled at all.

#include <QString>

#include <vector>

namespace vxlink {

// The dial's result bound and the bound of its polling loop, in seconds from
// the moment "ATDT" was sent.
inline constexpr double DialResultSeconds = 90;
inline constexpr double DialLoopSeconds = 95;

enum class DialOutcome {
    Pending,    // nothing decisive yet ("RING", the echo, the "OK" of "AT")
    Connected,  // "CONNECT", with or without a speed
    NoDialTone, // "NO DIAL TONE" or "NO DIALTONE"
    NoCarrier,
    NoAnswer,
    Busy,
    ModemError, // "ERROR": the modem refused the dial, no use waiting
    Timeout,    // no result within DialResultSeconds, or the loop ran out
};

// The result words the replies collected so far hold, as their outcomes in the
// order the words are tested ("NO DIAL TONE", "NO DIALTONE", "NO CARRIER",
// "NO ANSWER", "BUSY", "ERROR", "CONNECT"), each outcome once. A program that
// heeds only some of the words reads them here and gives each its own text.
std::vector<DialOutcome> dialRepliesFound(const QString &replies);

// What the replies collected so far say, `elapsedSeconds` after "ATDT".
// The words are tested in the order above, each on its own, and a later
// failure overrides an earlier one; then the result bound. Any failure outweighs
// a "CONNECT" in the same replies. Past DialResultSeconds the dial has timed
// out, so a loop that runs to DialLoopSeconds never ends without a result and
// never passes for connected.
DialOutcome classifyDialReplies(const QString &replies, double elapsedSeconds);

inline bool isDialFailure(DialOutcome outcome)
{
    return outcome != DialOutcome::Pending && outcome != DialOutcome::Connected;
}

// The text a failed dial reports in the language table in use: 1314 for no
// dial tone, "No Carrier", "No Answer", 1414 for busy, 1072 " " 1212
// ("Modem Error"), 1079 for a time-out. Empty for Pending and Connected.
QString dialResultText(DialOutcome outcome);

// Whether every character of `text` is printable ASCII: each goes to the
// modem as one byte, and none ends the command line (no CR or LF).
bool isModemText(const QString &text);

// Whether `number` (a telephone number or an IP call string) may follow
// "ATDT": not empty or blank, not the "N/A" of an empty entry, modem text,
// and no ";", which would end the dial and let the rest run as further modem
// commands.
bool isDialableNumber(const QString &number);

} // namespace vxlink
