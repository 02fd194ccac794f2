#pragma once
// The unlock and lock of a VX300/VX400. One command does both: it toggles,
// and its reply tells the state the instrument is in afterwards ("UNLx010"
// or "UNLx810" unlocked, "UNLx011" locked). A reply later than the silence
// allowance belongs to an earlier command, and a try sent meanwhile has
// toggled the instrument again: the state that counts is the one the reply
// to the last command sent tells.
//
// UnlockTally (pure) matches the replies to the commands in order, learns
// how late the instrument answers and says when every command has its
// reply. unlockTries drives one reply form's tries over a line with it (the
// tally reads each collection through the exchange's RequestHook); the
// workbench's link window and the automatic caller both unlock through it.

#include "link/Exchange.h"

#include <QString>

#include <functional>
#include <vector>

namespace vxlink {

enum class LockState { Unknown, Unlocked, Locked };

class UnlockTally {
public:
    // A command went out at nowMs.
    void sent(qint64 nowMs);
    // Input read at nowMs (hex text): its unlock replies, also one split
    // over two reads, are matched to the commands in the order sent. A reply
    // beyond the commands sent still tells the latest state.
    void read(const QString &input, qint64 nowMs);

    // Every command sent has its reply (and at least one reply came).
    bool answered() const { return heardAny() && replies_ >= sentMs_.size(); }
    bool heardAny() const { return last_ != LockState::Unknown; }
    // The state the last reply tells, and whether a VX400 sent it.
    LockState last() const { return last_; }
    bool lastFromVx400() const { return vx400_; }

    // How long a collection waits for the line to speak again: the silence
    // allowance, or, once a reply came later than that, its lateness on top.
    qint64 waitMs(qint64 silenceMs) const;

    // Commands still without a reply after such a wait are taken as unheard:
    // the last reply tells the state.
    void forgetUnanswered();
    // With no reply at all so far, every command sent is taken as unheard (an
    // instrument that ignores the binary form, before the hex form begins).
    void restartIfNothingHeard();

private:
    void take(LockState state, bool vx400, qint64 nowMs);

    std::vector<qint64> sentMs_;
    std::size_t replies_ = 0;
    LockState last_ = LockState::Unknown;
    bool vx400_ = false;
    qint64 lateMs_ = 0;
    QString tail_; // the start of a reply still arriving
};

// Reads what the port holds into the tally (nothing when it is closed).
void readPendingUnlockReplies(const Line &line, UnlockTally &tally);

// Commands sent in each reply form.
inline constexpr int UnlockTriesPerForm = 5;

// "UNL" + the code's first 4 characters, + "B" in the binary form (the
// instrument then answers in binary form).
QString unlockCommand(const QString &code, bool binaryForm);

struct UnlockOutcome {
    bool reached = false;    // the instrument is in the state asked for
    bool vx400 = false;      // the reply that says so came from a VX400
    bool binaryForm = false; // reached with the binary-form command
    int sent = 0;            // commands sent
};

// Up to `tries` commands `request` until the reply to the last command sent
// tells `target`. Before each try the input that arrived since is read: late
// replies that already tell `target` for every command sent end the tries
// without a further command. A try collects until every command has its
// reply or the line was quiet for the tally's wait. `stopped`, when set, is
// asked before each try (the automatic caller's abort and time-out).
UnlockOutcome unlockTries(const Line &line, const QString &request, LockState target, int tries,
                          UnlockTally &tally, const std::function<bool()> &stopped = {});

// The workbench's unlock (target Unlocked) or lock (Locked): the binary
// form's tries, then, unless it reached the target, the hex form's, one
// tally over both. The abort flag is not read, so a window closing after an
// abort still locks.
UnlockOutcome unlockInstrument(const Line &line, const QString &code, LockState target);

} // namespace vxlink
