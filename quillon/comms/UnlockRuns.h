#pragma once
// The dialogues that start with the instrument's unlock, as runs over a small
// view: the download window's unlock and summary, and the configuration
// window's unlock and record reads. A run drives the workbench's link
// (WorkbenchLink.h) and tells its view what to show; the windows implement
// the views on their controls, the logic tests with recording views, both
// over a real link (the tests' on the simulator's line).
//
// unlockAndSummary as a state picture (CDelay: the settings' longest silence within a reply;
// every collection reads the port each 0.5 s):
//
//        abort cleared
//             |
//             v
//   +-------------------+ 5 sent,         +-------------------+ 5 more sent, not unlocked
//   | UNLOCK            | not unlocked    | UNLOCK            | (no code: none sent)
//   | binary form       |---------------->| hex form          |------------------+
//   | "UNL" code "B"    |                 | "UNL" code        |                  |
//   +-------------------+                 +-------------------+                  v
//             | unlocked: mode .VXC                 | unlocked: mode .VXH   box "1171: 1211"
//             |<------------------------------------+                       unless aborted;
//             |                                                             abort
//             +-- aborted meanwhile, also when unlocked ------------------------->|
//             v                                                                  |
//   +-------------------+ 3 tries failed,  +-------------------+                 |
//   | QUICK SUMMARY     | or the line lost | FULL SUMMARY      |                 |
//   | bare CR LF, then  |----------------->| "DSM..."          |                 |
//   | "DQM...", its     |                  |                   |                 |
//   | answer DQS        |                  |                   |                 |
//   +-------------------+                  +-------------------+                 |
//     |        |                             |         | 3 tries failed,         |
//     |        | aborted                     |         | the line lost           |
//     |        +-----------------------------|-------->| or aborted              |
//     | CRC passed               CRC passed  |         v                         |
//     |<-------------------------------------+   box "Summary not received",     |
//     v                                          abort, status red               |
//   summary parsed? -- no: abort ---------------+      |                         |
//     | yes                                     v      v                         v
//     v                                         NOT CONNECTED: status red and empty
//   LISTED: the rows, the model and the count;
//   the clock read over the link (DisplayTime) or "not shown"
//
// Every end hides the link window.
//
// An unlock command (link/Unlock.h) is sent after the input come since is read, so a late
// reply still counts and may already end the tries; it collects until every command sent has
// its reply, or the line was quiet for CDelay (once a reply came late: its lateness plus
// CDelay). The reply to the last command decides: "UNLx010" is unlocked, a VX400's
// "UNLx810" too (model VX4, else VX3). The abort flag is not read; a lost line ends each
// command at once. A summary try (link/Requests.h) collects to the length its header gives,
// or until CDelay of silence, the carrier's loss or the abort; its hex text must hold the
// header (DQSx01, DSMx01) and pass the CRC. Silence, no header and a bad CRC take the next
// try; a lost line and an abort end the request.

#include "link/VxFrames.h"
#include "quillon/instrument/ConfigRead.h"

#include <QString>

namespace comms {

class WorkbenchLink;

// What every unlocking run asks of its window.
class UnlockView {
public:
    virtual ~UnlockView() = default;

    // The user, the reply deadline or a failure stopped the dialogue.
    virtual bool aborted() const = 0;
    // Clears (false) or raises (true) the dialogue's abort.
    virtual void setAborted(bool stopped) = 0;
    // A box the user confirms: the text, its title.
    virtual void showFailure(const QString &text, const QString &title) = 0;
    // The link window's status goes away.
    virtual void hideLinkWindow() = 0;
};

// The unlock that opens each run, with any earlier abort cleared: a refused
// or unanswered unlock that nobody stopped is shown as a failure and stops
// the dialogue. True when the run may go on.
bool unlockOrStop(WorkbenchLink &link, UnlockView &view);

class SummaryView : public UnlockView {
public:
    // The summary's rows, the model and the event count on the window.
    virtual void showSummary(const vxlink::Summary &summary) = 0;
    // The clock read (with DisplayTime): each try without a header by its
    // count from 1, then the clock's text, or that it was not read.
    virtual void showClockTry(int tries) = 0;
    virtual void showClock(const QString &text) = 0;
    virtual void showClockUnread() = 0;
    // Without DisplayTime the window says the clock is not shown.
    virtual void showClockNotShown() = 0;
    // No summary: the window's status turns red and empty.
    virtual void showNotConnected() = 0;
};

// Unlocks and lists the instrument's events; without a summary the dialogue
// ends stopped. True when the summary is shown.
bool unlockAndSummary(WorkbenchLink &link, SummaryView &view);

// The configuration records in the order they are read.
enum class ConfigPart { Main, Modem, Flash };

// How a configuration read ended.
enum class ReadEnd { Read, Failed, Aborted };

// The record the link reads for each part.
instrument::RecordKind recordKind(ConfigPart part);

class ConfigReadView : public UnlockView {
public:
    // The window's hooks for the link's read of one record with its tries.
    virtual instrument::ReadHooks readHooks(ConfigPart part) = 0;
    // How that read ended; an accepted record is then in common::Receive_Buffer.
    virtual void showRecordRead(ConfigPart part, instrument::ReadOutcome outcome) = 0;
    virtual void showRecord(ConfigPart part) = 0;
    // The main record shown named its firmware: the modem and flash records follow.
    virtual bool firmwareKnown() const = 0;
    // The request commands held during the read come back as they were, or
    // (false) stay disabled after a read that was aborted.
    virtual void releaseCommands(bool restore) = 0;
    // The window's state once the commands are back: a read or failed read
    // (not aborted), then an aborted one.
    virtual void showReadEnd(bool read) = 0;
    virtual void showAborted() = 0;
};

// Unlocks and reads over the link the main record and, for an instrument that
// names its firmware, the modem and flash records, each shown as it is accepted; a
// record that fails its tries ends the reads.
ReadEnd unlockAndConfig(WorkbenchLink &link, ConfigReadView &view);

} // namespace comms
