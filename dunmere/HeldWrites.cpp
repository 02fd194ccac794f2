/*
 * Runs database writes in order through one queue. run flushes the waiting writes first and tries
 * the new one only if none failed; a failed write stays in front.
 */
#include "dunmere/HeldWrites.h"

namespace dunmere {

HeldWrites::Outcome HeldWrites::flush()
{
    Outcome out;
    out.result.write = calldb::Write::Written;
    // Noted before the loop empties the queue, so cleared stays false when nothing had waited.
    const bool waited = !held_.empty();
    while (!held_.empty()) {
        const calldb::WriteResult r = held_.front()();
        if (r.write == calldb::Write::Failed) {
            out.result = r;
            return out;
        }
        held_.pop_front();
    }
    out.cleared = waited;
    return out;
}

HeldWrites::Outcome HeldWrites::run(Write write)
{
    Outcome out = flush();
    if (out.result.write == calldb::Write::Failed) {
        held_.push_back(std::move(write));
        out.held = true;
        return out;
    }
    out.result = write();
    if (out.result.write == calldb::Write::Failed) {
        held_.push_back(std::move(write));
        out.held = true;
    }
    return out;
}

} // namespace dunmere
