#pragma once
// The VX200 text dialogue as pure rules, without a port or a window: the
// directory answer in both firmware languages, the listing's records, the
// echo check, the progress stars of the status line, the download command
// and its wake-up, the terminal's text rules and the file name of a
// downloaded event.

#include <QString>

#include <vector>

namespace vx200 {

inline constexpr char Prompt[] = "TQD>";

// What a directory answer says.
struct Directory {
    QString name;       // the 15 characters after the name marker; empty without one
    int count = 0;      // the 3 characters before the count marker, read as a number
    QString listing;    // from position 35 up to 6 before the count marker
    bool found = false; // a count marker that reads as a number and a listing end at 35 or later
};

// Parses the collected answer to "DIR" or "REP". Without a usable count
// marker (none, a count that is not a number, a marker closer than 4
// characters to the start) or with a listing end before position 35,
// found is false: the caller may try again (Summary_Retry).
Directory parseDirectory(const QString &answer);

// The answer of French firmware to "DIR": it asks for "REP" instead.
bool asksForFrenchCommand(const QString &dirAnswer);

// One event line of the listing.
struct ListingRecord {
    QString name; // 8 characters at offset 0: the operand of "OUTD "
    QString date; // 9 at offset 9
    QString time; // 8 at offset 20
};

// Records 29 characters apart from the listing's first "E"; always `count`
// records (short or empty texts where the listing ends early or has no "E").
std::vector<ListingRecord> splitListing(const QString &listing, int count);

// Whether the echo so far equals the first `typed` characters of command
// (an empty echo never does).
bool echoMatches(const QString &echo, const QString &command, int typed);

// The status line after one more growth of a reply: back to the remembered
// caption after ten stars, then one star more.
QString withProgressStar(const QString &status, const QString &caption);

// "OUTD " and the event's name exactly as the listing gives it, trailing
// blanks too.
inline QString downloadCommand(const QString &eventName)
{
    return QStringLiteral("OUTD ") + eventName;
}

// Before each download command the wake-up pass runs twice: CR, a pause, LF,
// a pause.
struct WakeStep {
    char byte;
    double pauseSeconds;
};
inline constexpr int WakePasses = 2;
inline constexpr WakeStep WakePass[] = {{'\r', 0.25}, {'\n', 0.25}};

// A download reply: its first 6 characters (CR LF "OK" CR LF), the event's
// packed record, the prompt. The saved file leaves the 6 out.
inline constexpr int EventReplyLeadChars = 6;

// Whether a download reply can be saved: exactly one packed record lies
// between its first 6 characters and its first prompt. A reply that lost or
// gained bytes on the line, an error answer and an empty reply are none.
bool isCompleteEventReply(const QString &reply);

// The line during a download run: closed without a port; lost when the
// carrier it held at the run's start is gone (a line that never held it,
// such as a cable without the carrier wire, is taken as up).
enum class LineState { Up, Lost, Closed };
LineState lineState(bool portOpen, bool carrierAtStart, bool carrierNow);

// What became of one event asked for in a download run.
enum class EventOutcome {
    Received,        // a complete reply, to be saved
    IncompleteReply, // answered, or cut by the reply time-out, but not with one whole record
    NoReply,         // the command was taken, then nothing came until the reply time-out
    NoAnswer,        // the instrument did not take the command, the line up
    LineLost,        // the line went before or during its dialogue
    LinkClosed,      // the port was closed: the window closing, an earlier time-out
    Aborted,         // the user pressed Abort during its dialogue or before it
    NotSaved,        // received, but its file could not be written
};

// How an event's dialogue ended: the line after it, whether it ended answered
// (Abort_Flag "No"), whether the reply time-out ended it (and closed the port
// on a line that was up), its reply, and whether the user pressed Abort.
struct DialogueEnd {
    LineState line = LineState::Up;
    bool answered = false;
    bool timedOut = false;
    QString reply;
    bool aborted = false;
};

// A complete reply that was answered counts, whatever became of the line
// after it. A reply the time-out ended is named by what came of it, not by
// the port the time-out closed: nothing but blanks is no reply, anything
// more an incomplete one (as the VX300 download tells "No reply" from a
// partial one).
EventOutcome dialogueOutcome(const DialogueEnd &end);

// The event name as a file name part: '/', '\\', control characters, a
// leading '.' and a '.' after another become '_', so the file always lands in
// its folder under a name the saving accepts.
QString eventFileName(const QString &eventName);

// The terminal's text rules for one piece of received text.
inline constexpr int TerminalTrimAbove = 16000;   // a box holding more is trimmed first
inline constexpr int TerminalTrimmedChars = 4096; // ... of its first 4096 characters

struct TerminalAppend {
    bool trim = false;        // drop the box's first 4096 characters first
    bool replaceLast = false; // the text replaces the box's last character
    QString insert;           // appended at the end
};
TerminalAppend terminalAppend(qsizetype boxLength, const QString &received);
// The box's text after the append.
QString applyTerminalAppend(const QString &box, const TerminalAppend &append);

} // namespace vx200
