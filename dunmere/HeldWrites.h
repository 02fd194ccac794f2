#pragma once
// Call database writes that could not be made (the file held by another program past its
// busy time-out, or missing), kept in their order for the next chance: the next write of
// the call, the next call. While one waits no later write is tried, so a file still held
// costs one busy time-out per step, and a later value never lands before an earlier one.

#include "common/calldb/CallDb.h"

#include <deque>
#include <functional>

namespace dunmere {

class HeldWrites {
public:
    // One write; it must hold its values itself, since it may run after its step.
    using Write = std::function<calldb::WriteResult()>;
    struct Outcome {
        calldb::WriteResult result; // of the write given, or of the held one that failed
        bool held = false;          // the write given waits for the next chance
        bool cleared = false;       // every write that waited was made now
    };

    // Makes the held writes in their order, then write; from the first that fails on,
    // every one (write included) waits.
    Outcome run(Write write);
    // The held writes alone; result is Written when none failed.
    Outcome flush();
    bool empty() const { return held_.empty(); }

private:
    std::deque<Write> held_;
};

} // namespace dunmere
