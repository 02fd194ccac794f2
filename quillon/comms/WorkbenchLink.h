#pragma once
// The workbench's link operations without a window, each in one place: the
// unlock and lock with the reply mode they learn, the summary with its
// fallback, the clock read, the configuration record read, the event request,
// the log request, the monitoring halt and start, and the firmware start's
// port. The link holds the program's one port and works it directly (opens,
// closes, wakes, reads its carrier); its exchanges run over the line its owner
// lends over that port in a reply mode (in the program the link window's line,
// whose port goes with the window, in the tests the simulator's) and it shows
// what it does through a small view: the link window's status line, its boxes
// and the download windows.
//
// The summary: a bare CR LF wakes the instrument, then the quick summary
// (DQM, 3 tries); when it is neither answered nor cancelled the full one
// (DSM, 3 tries) follows. Without either the box "Summary not received"
// is shown, the dialogue stops (Abort_Flag "Yes") and the download window's
// status turns red.
//
// The reply deadline: a dialogue that waits for its reply too long is ended
// by the link, on the platform clock (a test's virtual clock takes no real
// time). The log gives each try TDelay seconds, the halt 30 s and the start
// 60 s; the VX200 text dialogue arms it with TDelay in its own waits
// (KRPDialog_Vx200.cpp), where only received data restarts its count. Every
// wait of the link's exchanges and of those dialogues looks at it; once it
// passed, the port closes, the box "Communications failed!" titled "Timeout:"
// (texts 1418 and 1211, 1079) is shown, Summary_Retry turns true, Abort_Flag
// "Yes", and the link window and a VX200 download window in front go: the
// exchange ends as stopped, or as one whose port went (the start does not
// read the abort flag). A window whose dialogue ends otherwise (the
// configuration window goes offline) arms the deadline with that ending.

#include "link/Exchange.h"
#include "quillon/instrument/ConfigRead.h"

#include "platform/clock/Clock.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace serial {
class CommPort;
}

namespace comms {

// How an unlock or lock ended.
enum class UnlockResult { Unlocked, Locked, Failed, NotSent };

// What the link shows while it works.
class LinkView {
public:
    virtual ~LinkView() = default;

    // The link window comes up, or goes away.
    virtual void showLinkWindow() = 0;
    virtual void hideLinkWindow() = 0;
    // The status line's text, shown at once.
    virtual void showStatus(const QString &text) = 0;
    // The reply form learnt at the unlock (".VXC" or ".VXH").
    virtual void showReplyMode(const QString &mode) = 0;
    // A box the user confirms: the text, its title.
    virtual void showNotice(const QString &text, const QString &title) = 0;
    // The download window no longer shows a summary: its status turns red.
    virtual void showSummaryLost() = 0;
    // The VX200 download window goes when it is the window in front.
    virtual void hideDownloadWindowInFront() = 0;
    // The unlock code the link took on its own (the default one), shown masked.
    virtual void showUnlockCode(const QString &code) = 0;
};

class WorkbenchLink {
public:
    // The line the link talks over, with the reply mode its replies come in.
    using LineFor = std::function<vxlink::Line(const QString &replyMode)>;

    WorkbenchLink(LinkView &view, LineFor lineFor);
    ~WorkbenchLink();
    WorkbenchLink(const WorkbenchLink &) = delete;
    WorkbenchLink &operator=(const WorkbenchLink &) = delete;

    // The program's one port, new as port 1 at 9600,N,8,1. The link window
    // lends it to the line while loaded (KRPDialog::VXInstrument).
    serial::CommPort &port() { return *port_; }
    // Closes the port and puts a new one in its place: the next load of the
    // link window finds it as its first load did, and no event of the old
    // one arrives any more.
    void resetPort();

    // The default unlock code: a setting (application Quillon, section
    // Startup, key DefaultUnlockCode) whose initial value is the factory code.
    static QString defaultUnlockCode();

    // The form the replies come in (".VXC" or ".VXH"), learnt at each
    // unlock; empty before the first.
    QString replyMode() const { return replyMode_; }

    // The unlock code; empty when none was given.
    QString unlockCode() const { return unlockCode_; }
    void setUnlockCode(const QString &code) { unlockCode_ = code; }

    // Unlocks with the code's first 4 characters, binary form first, then
    // hex form (an instrument on a carrier without a code gets the default
    // one): the reply mode is learnt, and the instrument code (VX3 or VX4)
    // once unlocked. Without a code nothing is sent.
    UnlockResult unlock();
    // The same command locks again; nothing is sent with the port closed.
    UnlockResult lock();

    // Asks for the summary (see above): true with common::Receive_Buffer
    // holding its checked reply as hex text.
    bool requestSummary();

    // Reads the instrument's clock after a bare CR LF, with its tries: the
    // clock's text, or nothing when no reply passed or it reads as no clock
    // (common::Receive_Buffer holds a reply that passed). `unheadedTry` hears
    // each try, counted from 1, whose reply had no header (a silence too).
    std::optional<QString> readClock(const std::function<void(int)> &unheadedTry);

    // Reads one configuration record with its tries in the reply mode
    // learnt at the unlock (quillon/instrument/ConfigRead.h); the hooks are
    // the reading window's.
    instrument::ReadResult readRecord(instrument::RecordKind kind,
                                      const instrument::ReadHooks &hooks);

    // Asks for one event, in the reply mode the download holds, with any
    // earlier abort cleared and the port opened when it is closed:
    // common::Receive_Buffer holds the reply as collected, the work
    // folder's scratch file "event" a copy. No reply deadline runs after it.
    void requestEvent(const QString &eventNo, const QString &replyMode);

    // Asks for the log in `replyMode`, each try within TDelay seconds and
    // with any abort cleared first; each reply is kept in the work folder's
    // scratch file "e.txt" as collected, then as hex text. `tried` hears each
    // try (the window's status marks one that passed).
    vxlink::Outcome requestLog(const QString &replyMode,
                               const std::function<void(const vxlink::TryReport &)> &tried);
    // Halts the monitoring (within 30 s) or starts it (within 60 s), the
    // port's waiting input dropped first: true when the instrument confirmed.
    bool haltMonitoring(const QString &replyMode);
    bool startMonitoring(const QString &replyMode);

    // The ending of a dialogue whose reply deadline passed, shown by the
    // window that runs it (the configuration window goes offline); without
    // one the link's own ending (see above) applies.
    using DeadlineEnding = std::function<void()>;
    // The reply deadline (see above), `seconds` from now; a running one is
    // replaced. Under a millisecond sets none (a TDelay of 0 bounds nothing).
    void armReplyDeadline(double seconds, DeadlineEnding ending = {});
    // The same, unless one of the same length runs: its count goes on.
    void holdReplyDeadline(double seconds);
    void stopReplyDeadline();
    bool replyDeadlineRunning() const { return replyDeadline_.has_value(); }
    // The dialogue ends as at its passed reply deadline, now (a dialogue's
    // own bound that ran out with it).
    void endAtReplyDeadline();
    // The line in `replyMode` with the reply deadline looked at in its waits.
    vxlink::Line line(const QString &replyMode);
    // The pump of a wait in a dialogue: `pump` (the window events), then the
    // reply deadline's look.
    platform::clock::Pump watched(platform::clock::Pump pump);
    // How often the reply deadline ended a dialogue; a caller compares it
    // before and after its dialogue.
    int replyTimeouts() const { return replyTimeouts_; }

    // The firmware start's port: closed when open, then opened as `number`
    // with `settings` and DTR as asked (a line without modem lines keeps
    // none); null when it does not open.
    serial::CommPort *reopenPort(int number, const QString &settings, bool dtr);
    // The port closed when it is open.
    void closePort();

private:
    UnlockResult unlockOrLock(bool lock);
    // A monitoring command within `seconds`, the port's waiting input
    // dropped; the window events may go on before each try.
    bool monitoringCommand(const vxlink::Request &request, const QString &replyMode, double seconds,
                           bool pumpBeforeTry);
    void learnReplyMode(const QString &mode);
    // A bare CR LF on an open port wakes the instrument before a request.
    void wakeInstrument();
    // The status during the conversion of a reply of `length` characters:
    // text 1413 and each whole percentage.
    void showConversionProgress(qsizetype length);

    LinkView &view_;
    LineFor lineFor_;
    std::unique_ptr<serial::CommPort> port_;
    QString replyMode_;
    QString unlockCode_;
    std::optional<platform::clock::Deadline> replyDeadline_;
    int replyDeadlineMs_ = 0;
    DeadlineEnding deadlineEnding_;
    int replyTimeouts_ = 0;
};

// Whether the VX200 directory read is tried again (program-wide): a reply
// deadline that ended a dialogue or a listing not found sets it, Abort clears it.
extern bool Summary_Retry;

// The work folder's scratch file `name`: text and CR LF, for its owner alone.
void writeScratch(const char *name, const QString &text);

} // namespace comms
