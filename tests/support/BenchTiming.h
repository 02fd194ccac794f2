#pragma once
// Timing of a benchmark's rounds: the seconds one piece of work takes, the
// median of a round's figures, and the process held on one core.

#include <QElapsedTimer>

#include <sched.h>

#include <algorithm>
#include <vector>

namespace benchsupport {

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F> double seconds(F &&work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e9;
}

// Holds the calling thread, and every thread it starts from now on, on the
// processor it runs on, so that both sides of a comparison run alike;
// called first in main. The processor's number.
inline int pinToOneCore()
{
    const int cpu = sched_getcpu();
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    sched_setaffinity(0, sizeof one, &one);
    return cpu;
}

} // namespace benchsupport
