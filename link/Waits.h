#pragma once
// Two waits of the dialogues that write straight to the port (the erase):
// a collection that ends after a quiet time once the first characters are
// in, and a wait for the first byte over cycles of progress frames. The
// rules are pure (QuietCollection, CycleWait); the drivers poll the port on
// the platform clock, process window events and stop at the line's abort test.

#include "link/Exchange.h"

#include <QString>

#include <functional>

namespace vxlink {

// Pure: the text so far and whether the line has been quiet long enough.
class QuietCollection {
public:
    explicit QuietCollection(qint64 quietMs) : quietMs_(quietMs) {}
    void feed(const QString &chars, qint64 nowMs);
    bool started() const { return !text_.isEmpty(); }
    // Started, and nothing came for the quiet time.
    bool finished(qint64 nowMs) const { return started() && nowMs - lastMs_ >= quietMs_; }
    const QString &text() const { return text_; }

private:
    qint64 quietMs_;
    qint64 lastMs_ = 0;
    QString text_;
};

// What the port delivers until it is quiet for quietSeconds after the first
// characters, for at most limitSeconds, or until the port goes or the abort
// test of the line holds. Reads every pollSeconds.
QString collectUntilQuiet(const Line &line, double quietSeconds, double limitSeconds,
                          double pollSeconds = 0.5);

// Input pending or still arriving is read and dropped until the line is
// quiet for one poll, for at most limitSeconds: a talking instrument never
// holds the caller for longer.
void discardPendingInput(const Line &line, double limitSeconds);

// Pure: the cycles of a first-byte wait. A cycle shows `frames` frames of
// frameSeconds each, again while less than cycleSeconds have passed since
// the cycle began (so 5 s of 0.5 s frames make a cycle of about 6 s).
struct CycleWait {
    int cycles = 50;
    int frames = 4;
    double frameSeconds = 0.5;
    double cycleSeconds = 5;
    bool passAgain(double elapsedInCycle) const { return elapsedInCycle < cycleSeconds; }
};

enum class FirstByte { Arrived, Exhausted, Aborted, NotOpen };

// Waits for the port's first byte, testing it before each cycle as the
// dialogue does; onFrame(cycle, frame) shows each frame. The abort test is
// tested at every frame.
FirstByte waitForFirstByte(const Line &line, const CycleWait &wait,
                           const std::function<void(int cycle, int frame)> &onFrame);

// A wait for one of several texts or bytes in all that arrived since the
// step began (never in single reads, so a text split over two reads
// counts). Between passes it waits on the port (CommPort::waitForInput), so
// on the system clock a reply is seen as it arrives, not a poll period on.
struct AnyOf {
    std::vector<QByteArray> marks; // found when the arrived bytes hold one
    double seconds = 0;            // the deadline; 0: none
    bool pumpEvents = true;        // false: a busy wait, no window events
    std::function<bool()> aborted; // unset: the line's abort test
};

enum class Awaited { Found, Deadline, Aborted, PortGone };

struct AwaitResult {
    Awaited how = Awaited::Deadline;
    int mark = -1; // the first of AnyOf::marks the bytes hold
};

// The index of the first mark `bytes` holds, or -1 (pure).
int firstMarkHeld(const QByteArray &bytes, const std::vector<QByteArray> &marks);

// Appends what arrives to `arrived` until it holds a mark, the deadline
// passes, the abort test holds or the port closes or loses its carrier.
// Each pass processes events (when asked) and tests the abort first.
AwaitResult awaitAny(const Line &line, QByteArray &arrived, const AnyOf &wait);

} // namespace vxlink
